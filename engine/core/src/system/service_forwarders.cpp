// The forwarders of the Windows services (service 1 of the system object):
// the registry, media control strings and the clock's resynchronisation.
// Without the service each answers as a platform that lacks it.
#include "engine/system_services.h"
#include "foundation/foundation.h"

namespace {

constexpr const char* kNotSupported = "not supported";

ZnWin32Service* Service() { return Znsystem != nullptr ? Znsystem->GetService(1) : nullptr; }

}  // namespace

bool ZnSRegistryQuery(ZnStringRef key, ZnValueRef* r_value, ZnStringRef* r_type, const char** r_error) {
  if (ZnWin32Service* service = Service()) return service->QueryRegistry(key, r_value, r_type, r_error);
  *r_value = nullptr;
  *r_type = nullptr;
  *r_error = kNotSupported;
  return true;
}

bool ZnSRegistrySet(ZnStringRef key, ZnValueRef value, uint32_t type, const char** r_error) {
  if (ZnWin32Service* service = Service()) return service->SetRegistry(key, value, type, r_error);
  *r_error = kNotSupported;
  return true;
}

bool ZnSRegistryDelete(ZnStringRef key, const char** r_error) {
  if (ZnWin32Service* service = Service()) return service->DeleteRegistry(key, r_error);
  *r_error = kNotSupported;
  return true;
}

bool ZnSRegistryList(ZnStringRef key, ZnStringRef* r_list, const char** r_error) {
  if (ZnWin32Service* service = Service()) return service->ListRegistry(key, r_list, r_error);
  *r_list = nullptr;
  *r_error = kNotSupported;
  return true;
}

bool ZnSRegistryCanDeleteKey(ZnStringRef key) {
  ZnWin32Service* service = Service();
  return service != nullptr && service->CanDeleteKey(key);
}

bool ZnSMciSendString(ZnStringRef command, ZnStringRef* r_reply, bool* r_error) {
  if (ZnWin32Service* service = Service()) return service->SendMciCommand(command, r_reply, r_error);
  *r_error = true;
  return ZnStringCreateWithCString(kNotSupported, r_reply);
}

void ZnSTimeResync() {
  if (ZnWin32Service* service = Service()) service->ResyncTime();
}
