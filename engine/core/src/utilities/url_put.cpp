// Putting values into URL containers, and the URL-scheme test.
#include "engine/url_put.h"

#include <cctype>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

namespace {

// The range test comes first because the cast keeps only the low byte: U+0141 would otherwise pass
// as the letter A.
bool IsSchemeCharacter(uint32_t c) {
  return (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) || c == '+' || c == '-' || c == '.';
}

bool IsLetter(uint32_t c) { return c < 0x80 && std::isalpha(static_cast<unsigned char>(c)); }

// The scheme test over any sequence of characters.
template <typename CharAt>
bool HasUrlScheme(uint32_t length, CharAt char_at) {
  // The length is tested first, so char_at is not called on empty text.
  if (length == 0 || !IsLetter(char_at(0))) return false;
  uint32_t index = 0;
  while (index < length && char_at(index) != ':') {
    if (!IsSchemeCharacter(char_at(index))) return false;
    index += 1;
  }
  // index is the scheme's length: at the ":" or at the end.
  if (index < 2) return false;
  // A bare scheme such as "http" passes, but a colon needs something after it, so "http:" fails.
  // The minimum of two characters above turns away drive letters such as "c:/x".
  return index == length || index + 1 < length;
}

// The URL without its first count characters.
bool CopyRest(ZnStringRef url, uint32_t count, ZnStringRef* r_rest) {
  uint32_t length = ZnStringGetLength(url);
  return ZnStringCopySubstring(url, count, length - count, r_rest);
}

// Only the result reports a bad URL; the context's status is not changed, so the script does not
// stop with an error here.
void SetInvalidUrlResult(ZnStringRef url) {
  ZnStringRef text = nullptr;
  if (ZnStringFormat(&text, "invalid URL: %@", url)) {
    ZnEngineScriptSetResult(text);
    ZnValueRelease(text);
  }
}

// A whole-file write clears the result, or leaves its failure text there.
void ReportWrite(bool written, const char* failure) {
  // Without a failure text from the writer, a general message is used.
  ZnEngineScriptSetResult(written ? nullptr : ZnSTR(failure != nullptr ? failure : "error writing file"));
}

void StoreFile(ZnExecContext& ctx, ZnStringRef url, ZnValueRef value) {
  ZnStringRef path = nullptr;
  ZnStringRef text = nullptr;
  // 5 is the length of "file:", so "file:/tmp/a" leaves "/tmp/a". A failed copy or conversion sets
  // the error status, while a failed write is reported only in the result.
  if (CopyRest(url, 5, &path) && ZnEngineScriptConvertToString(ctx, value, &text)) {
    const char* failure = nullptr;
    bool written = ZnSFileWriteAllText(path, text, &failure);
    ReportWrite(written, failure);
  } else {
    ctx.status = kZnExecStatusError;
  }
  ZnValueRelease(text);
  ZnValueRelease(path);
}

// "binfile:" and "resfile:" share their length.
void StoreBinary(ZnExecContext& ctx, ZnStringRef url, ZnValueRef value, bool resource_fork) {
  ZnStringRef path = nullptr;
  ZnDataRef data = nullptr;
  if (CopyRest(url, 8, &path) && ZnEngineScriptConvertToData(ctx, value, &data)) {
    const char* failure = nullptr;
    bool written = resource_fork ? ZnSFileWriteResourceFork(path, data, &failure)
                                 : ZnSFileWriteAllData(path, data, &failure);
    ReportWrite(written, failure);
  } else {
    ctx.status = kZnExecStatusError;
  }
  ZnValueRelease(data);
  ZnValueRelease(path);
}

// Scripts get the first chance at the URL, with the value unconverted. The engine's mode stores it
// only when they pass the message on or leave it unhandled; any other status except an error means
// that the work is done.
void StoreThroughScripts(ZnExecContext& ctx, ZnStringRef url, ZnValueRef value) {
  int32_t status = kZnExecStatusNotHandled;
  // Without an object there is nobody to send to: nothing handles it.
  if (ctx.object != nullptr) {
    // A library stack must see "putURL" even while a script has locked
    // messages.
    bool locked = Znlockmessages;
    // The flag is global, so its old value is put back straight after the send, before any of the
    // returns below.
    Znlockmessages = false;
    status = ctx.object->SendMessageWithValues(Znputurlname, value, url);
    Znlockmessages = locked;
  }
  if (status == kZnExecStatusError) {
    ctx.status = kZnExecStatusError;
    return;
  }
  if (status == kZnExecStatusPass || status == kZnExecStatusNotHandled) {
    ZnDataRef data = nullptr;
    // The conversion to data waits until here, as it is needed only when no script has dealt with
    // the value.
    if (!ZnEngineScriptConvertToData(ctx, value, &data)) {
      ctx.status = kZnExecStatusError;
      return;
    }
    ZnEngineModeStoreUrl(ctx, data, url);
    ZnValueRelease(data);
  }
}

}  // namespace

// Each byte is tested as one character, and bytes from 0x80 up cannot be part of a scheme.
bool ZnUtilHasUrlScheme(ZnCStringRef text) {
  if (text.chars == nullptr) return false;
  return HasUrlScheme(text.length, [&text](uint32_t i) { return uint32_t{static_cast<uint8_t>(text.chars[i])}; });
}

bool ZnUtilStringHasUrlScheme(ZnStringRef text) {
  if (text == nullptr) return false;
  return HasUrlScheme(ZnStringGetLength(text), [text](uint32_t i) { return uint32_t{ZnStringGetCharAtIndex(text, i)}; });
}

// Chooses the destination by prefix, ignoring case. The three file prefixes must be tested before
// the general scheme test, because "file:/tmp/a" passes that too and would go to the scripts. Text
// that fails all the tests, such as "c:/x", is stored nowhere and leaves a message in the result.
void ZnEngineStoreUrl(ZnExecContext& ctx, ZnStringRef url, ZnValueRef value) {
  if (ZnStringBeginsWithCString(url, "file:", kZnStringOptionCaseless)) {
    StoreFile(ctx, url, value);
  } else if (ZnStringBeginsWithCString(url, "binfile:", kZnStringOptionCaseless)) {
    StoreBinary(ctx, url, value, false);
  } else if (ZnStringBeginsWithCString(url, "resfile:", kZnStringOptionCaseless)) {
    // The last argument sends the data to the file's resource fork instead of its contents.
    StoreBinary(ctx, url, value, true);
  } else if (ZnUtilStringHasUrlScheme(url)) {
    StoreThroughScripts(ctx, url, value);
  } else {
    SetInvalidUrlResult(url);
  }
}
