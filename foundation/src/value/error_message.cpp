// Expansion of error message templates: "%{key}" takes the description of the
// info array's value for the key, "%%" gives one percent sign.
#include "error_private.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

constexpr ZnChar kPercent = u'%';
constexpr ZnChar kOpenBrace = u'{';
constexpr ZnChar kCloseBrace = u'}';

bool AppendRange(ZnStringRef target, ZnStringRef source, uint32_t start, uint32_t end) {
  if (end <= start) return true;
  return ZnStringAppendSubstring(target, source, ZnRange{start, end - start});
}

// Appends the value stored under the key text [start, end) of the template,
// if any. A value whose description is refused without an error (records)
// adds nothing rather than failing the whole error.
bool AppendPlaceholder(ZnStringRef target, ZnStringRef message_template, uint32_t start, uint32_t end,
                       ZnArrayRef info) {
  if (info == nullptr) return true;
  ZnStringRef key_text;
  if (!ZnStringCopySubstring(message_template, start, end - start, &key_text)) return false;
  ZnNameRef key;
  if (!ZnNameCreateAndRelease(key_text, &key)) {
    ZnValueRelease(key_text);
    return false;
  }
  ZnValueRef value;
  bool found = ZnArrayFetchValue(info, false, key, &value);
  ZnValueRelease(key);
  if (!found) return true;
  ZnErrorRef pending_before = ZnErrorPeek();
  if (ZnStringAppendFormat(target, "%@", value)) return true;
  return ZnErrorPeek() == pending_before;
}

}  // namespace

bool ZnErrorExpandMessage(ZnStringRef message_template, ZnArrayRef info, ZnStringRef* r_message) {
  ZnStringRef result;
  if (!ZnStringCreateMutable(0, &result)) return false;
  uint32_t length = message_template != nullptr ? ZnStringGetLength(message_template) : 0;
  // Units from `run_start` up to the scan position are copied as one run.
  uint32_t run_start = 0;
  uint32_t index = 0;
  bool ok = true;
  while (ok && index < length) {
    if (ZnStringGetCharAtIndex(message_template, index) != kPercent || index + 1 >= length) {
      index++;
      continue;
    }
    ZnChar next = ZnStringGetCharAtIndex(message_template, index + 1);
    if (next == kOpenBrace && index + 2 < length) {
      ok = AppendRange(result, message_template, run_start, index);
      uint32_t close = index + 2;
      while (close < length && ZnStringGetCharAtIndex(message_template, close) != kCloseBrace) close++;
      if (close == length) {
        // No closing brace: the rest after "%{" is kept as it is and the scan ends.
        ok = ok && AppendRange(result, message_template, index + 2, length);
        run_start = index = length;
        break;
      }
      ok = ok && AppendPlaceholder(result, message_template, index + 2, close, info);
      run_start = index = close + 1;
    } else if (next == kPercent) {
      // Keep the first percent sign, drop the second.
      ok = AppendRange(result, message_template, run_start, index + 1);
      run_start = index = index + 2;
    } else {
      index++;
    }
  }
  ok = ok && AppendRange(result, message_template, run_start, length);
  if (!ok || !ZnStringCopyAndRelease(result, r_message)) {
    ZnValueRelease(result);
    return false;
  }
  return true;
}
