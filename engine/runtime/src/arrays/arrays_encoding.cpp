// arrayEncode and arrayDecode over the hooks of the stack-file layer.
#include "runtime/arrays_encoding.h"

#include <cctype>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/runtime_binding.h"

namespace {

// Turns an optional version text into a choice between two encoding forms, and passes arrays and
// data on to the encode and decode hooks held in one shared pointer. The pointer starts null, and
// while it is null both entry points report their function as not available. Encoding checks the
// version before the pointer, so a bad version is reported first. A hook that returns false
// becomes a runtime failure.
const ZnArrayEncodingHooks* s_hooks = nullptr;

constexpr int32_t kFirstValueFormVersion = 7000;

// One "%d" of a scanf: blanks, a sign and digits. The value is clamped so
// that a long run cannot overflow (any such version is out of range).
bool ScanNumber(const char*& x_text, int64_t* r_number) {
  const char* at = x_text;
  while (std::isspace(static_cast<unsigned char>(*at))) ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
  int64_t number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at)
    if (number < 1000000000) number = number * 10 + (*at - '0');
  *r_number = negative ? -number : number;
  // The caller's position moves only once a digit has been read, so a failed scan leaves both it
  // and the number as they were.
  x_text = at;
  return true;
}

// The version of "%d.%d.%d", or false after 632.
bool ParseVersion(ZnExecContext& context, ZnStringRef text, int64_t* r_version) {
  char* chars = nullptr;
  if (!ZnStringConvertToCString(text, &chars)) {
    ZnRuntimeFail(context);
    return false;
  }
  const char* at = chars;
  int64_t parts[3] = {0, 0, 0};
  int matched = 0;
  while (matched < 3) {
    if (matched > 0 && *at++ != '.') break;
    if (!ScanNumber(at, &parts[matched])) break;
    ++matched;
  }
  ZnMemoryDeallocate(chars);
  // Parts carry decimal weights: "5.5.1" gives 5000 + 500 + 10 = 5510. A part that was not scanned
  // stays 0, so "7.0" gives 7000.
  int64_t version = parts[0] * 1000 + parts[1] * 100 + parts[2] * 10;
  if (matched < 2 || ((version < 2400 || version > 8098) && version != 8100)) {
    ZnRuntimeThrow(context, kZnExecErrorArrayEncodeVersion);
    return false;
  }
  *r_version = version;
  return true;
}

}  // namespace

void ZnRuntimeSetArrayEncodingHooks(const ZnArrayEncodingHooks* hooks) { s_hooks = hooks; }

void ZnArraysEvalArrayEncode(ZnExecContext& context, ZnArrayRef array, ZnStringRef version, ZnDataRef* r_data) {
  int64_t number = kFirstValueFormVersion;
  if (version != nullptr && !ParseVersion(context, version, &number)) return;
  if (s_hooks == nullptr) {
    ZnExecContextThrowNotAvailable(context, "arrayEncode", "Arrays.ArrayEncode");
    return;
  }
  // An absent version counts as 7000, so it selects the same form as any accepted version from
  // there up.
  if (!s_hooks->encode(array, number >= kFirstValueFormVersion, r_data)) ZnRuntimeFail(context);
}

void ZnArraysEvalArrayDecode(ZnExecContext& context, ZnDataRef data, ZnArrayRef* r_array) {
  if (s_hooks == nullptr) {
    ZnExecContextThrowNotAvailable(context, "arrayDecode", "Arrays.ArrayDecode");
    return;
  }
  if (!s_hooks->decode(data, r_array)) ZnRuntimeFail(context);
}
