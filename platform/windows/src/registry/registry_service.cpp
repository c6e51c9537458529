// The registry operations of the Windows services.
#include "foundation/foundation.h"
#include "system/win32_system.h"

bool ZnWin32ServiceObject::QueryRegistry(ZnStringRef, ZnValueRef* r_value, ZnStringRef* r_type, const char** r_error) {
  *r_value = nullptr;
  *r_type = nullptr;
  *r_error = "not supported";
  return true;
}

bool ZnWin32ServiceObject::SetRegistry(ZnStringRef, ZnValueRef, uint32_t, const char** r_error) {
  *r_error = "not supported";
  return true;
}

bool ZnWin32ServiceObject::DeleteRegistry(ZnStringRef, const char** r_error) {
  *r_error = "not supported";
  return true;
}

bool ZnWin32ServiceObject::ListRegistry(ZnStringRef, ZnStringRef* r_list, const char** r_error) {
  *r_list = nullptr;
  *r_error = "not supported";
  return true;
}
