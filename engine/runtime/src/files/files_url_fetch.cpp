// Reading URL containers: the local schemes the engine serves itself, and
// every other URL offered to the scripts.
#include <cstring>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/system_services.h"
#include "engine/url_put.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"
#include "script/variable.h"

namespace {

// The URL without its first count characters, when more follows.
bool Rest(ZnStringRef url, const char* scheme, ZnStringRef* r_rest) {
  uint32_t length = ZnStringGetLength(url);
  uint32_t count = static_cast<uint32_t>(std::strlen(scheme));
  return length > count && ZnStringBeginsWithCString(url, scheme, kZnStringOptionCaseless) &&
         ZnStringCopySubstring(url, count, length - count, r_rest);
}

// What a script library left in the URL result for the URL.
void UrlResult(ZnValueRef* r_value) {
  ZnVariable* variable = ZnGlobalVariableFindByCString("Znurlresult");
  ZnValueRef value = variable != nullptr ? variable->GetValue() : nullptr;
  *r_value = value != nullptr ? ZnValueRetain(value) : ZnValueRetain(kZnEmptyString);
}

}  // namespace

void ZnEngineFetchUrl(ZnExecContext& context, ZnStringRef url, ZnValueRef* r_value) {
  ZnStringRef path = nullptr;
  ZnValueRef value = nullptr;
  const char* failure = nullptr;
  if (Rest(url, "file:", &path)) {
    if (ZnSFileReadAllText(path, &value, &failure)) ZnResultClear();
  } else if (Rest(url, "binfile:", &path)) {
    if (ZnSFileReadAllData(path, &value, &failure)) ZnResultClear();
  } else if (Rest(url, "resfile:", &path)) {
    // There are no resource forks here.
    failure = "not supported";
  } else if (ZnUtilStringHasUrlScheme(url)) {
    // A library stack must see "getURL" even while messages are locked; its
    // handler leaves the value in the URL result (this engine fetches
    // nothing itself).
    if (context.object != nullptr) {
      bool locked = Znlockmessages;
      Znlockmessages = false;
      int32_t status = context.object->SendMessageWithValue(Zngeturlname, url);
      Znlockmessages = locked;
      if (status == kZnExecStatusError) context.status = kZnExecStatusError;
    }
    UrlResult(&value);
  } else {
    ZnStringRef text = nullptr;
    if (ZnStringFormat(&text, "invalid URL: %@", url)) {
      ZnResultSetToValue(text);
      ZnValueRelease(text);
    } else {
      ZnExecDropPendingError();
    }
  }
  ZnExecDropPendingError();
  ZnValueRelease(path);
  if (failure != nullptr) ZnResultSetToCString(failure);
  *r_value = value != nullptr ? value : ZnValueRetain(kZnEmptyString);
}
