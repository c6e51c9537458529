// Waits for the runtime library, the installer mode and the resource service.
// What URL put calls on them.
#include "url_put_standin.h"

#include "engine/engine_globals.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/value.h"

constinit ZnUrlGlobalsStandIn ZnEngineGlobalsForUrl;

namespace {

// The stand-in's slots may hold no value at all.
ZnValueRef RetainOrNull(ZnValueRef value) { return value == nullptr ? nullptr : ZnValueRetain(value); }

}  // namespace

void ZnUrlGlobalsStandInReset() {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  ZnValueRelease(globals.last_message.message);
  ZnValueRelease(globals.last_message.first);
  ZnValueRelease(globals.last_message.second);
  ZnValueRelease(globals.result);
  ZnValueRelease(globals.builtin_store_url);
  ZnValueRelease(globals.builtin_store_data);
  globals = ZnUrlGlobalsStandIn{};
}

int32_t ZnUrlObjectStandIn::SendMessageWithValues(ZnNameRef message, ZnValueRef first, ZnValueRef second) {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  if (Znlockmessages) return kZnExecStatusNotHandled;
  ZnUrlMessageStandIn& last = globals.last_message;
  ZnValueRelease(last.message);
  ZnValueRelease(last.first);
  ZnValueRelease(last.second);
  last.target = this;
  last.message = RetainOrNull(message);
  last.first = RetainOrNull(first);
  last.second = RetainOrNull(second);
  last.lock_messages = Znlockmessages;
  globals.message_count += 1;
  return globals.message_status;
}

void ZnResultSetStringStandIn(ZnStringRef string) {
  RetainOrNull(string);
  ZnValueRelease(ZnEngineGlobalsForUrl.result);
  ZnEngineGlobalsForUrl.result = string;
}

void ZnResultClearStandIn() { ZnResultSetStringStandIn(nullptr); }

ZnStringRef ZnResultGetStandIn() {
  return ZnEngineGlobalsForUrl.result != nullptr ? ZnEngineGlobalsForUrl.result : kZnEmptyString;
}

void ZnModeStoreUrlStandIn(ZnExecContext& /*ctx*/, ZnDataRef data, ZnStringRef url) {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  RetainOrNull(data);
  RetainOrNull(url);
  ZnValueRelease(globals.builtin_store_data);
  ZnValueRelease(globals.builtin_store_url);
  globals.builtin_store_data = data;
  globals.builtin_store_url = url;
  globals.builtin_store_count += 1;
}

bool ZnSFileWriteResourceForkStandIn(ZnStringRef /*path*/, ZnDataRef /*data*/) {
  ZnResultSetStringStandIn(ZnSTR("not supported"));
  return false;
}
