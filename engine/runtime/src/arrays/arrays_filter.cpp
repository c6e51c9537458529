// The filter command over the keys or elements of an array.
#include "runtime/arrays_filter.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "runtime/strings_replace.h"
#include "script/filter_matchers.h"

namespace {

// Filters an array by a wildcard or regular expression, the matcher type being the only difference
// between the two. The matcher is compiled first, so a bad pattern throws before anything is
// copied. Entries are then removed from a mutable copy while the source is iterated, which keeps
// the iteration undisturbed. The entry points either return the finished array or put it into it.
template <typename Matcher>
bool FilterWith(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without, bool keys,
                ZnArrayRef* r_result) {
  Matcher matcher(pattern, nullptr, array, context.string_options);
  if (!matcher.Compile()) {
    ZnRuntimeThrow(context, kZnExecErrorMatchPattern);
    return false;
  }
  ZnArrayRef result = nullptr;
  if (!ZnArrayMutableCopy(array, &result)) {
    ZnRuntimeFail(context);
    return false;
  }
  bool ok = true;
  uint32_t position = 0;
  ZnNameRef key = nullptr;
  ZnValueRef element = nullptr;
  while (ok && ZnArrayIterate(array, &position, &key, &element)) {
    // Equal flags mean the entry goes: a match is dropped when without is true, a non-match when
    // it is false.
    if (matcher.MatchElement(context, key, keys) == without) ok = ZnArrayRemoveValue(result, true, key);
  }
  if (ok && ZnArrayCopyAndRelease(result, r_result)) return true;
  // Reached when a removal or the final copy fails; the mutable copy still belongs to this
  // function then and has to be released here.
  ZnValueRelease(result);
  ZnRuntimeFail(context);
  return false;
}

template <typename Matcher>
void FilterIntoIt(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without, bool keys) {
  ZnArrayRef result = nullptr;
  FilterWith<Matcher>(context, array, pattern, without, keys, &result);
  ZnRuntimePutIntoIt(context, result);
  // FilterWith hands over an owned array, so this reference is given up after the put.
  ZnValueRelease(result);
}

}  // namespace

void ZnArraysExecFilterWildcard(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                bool keys, ZnArrayRef* r_result) {
  FilterWith<ZnWildcardMatcher>(context, array, pattern, without, keys, r_result);
}

void ZnArraysExecFilterRegex(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without, bool keys,
                             ZnArrayRef* r_result) {
  FilterWith<ZnRegexMatcher>(context, array, pattern, without, keys, r_result);
}

void ZnArraysExecFilterWildcardIntoIt(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                      bool keys) {
  FilterIntoIt<ZnWildcardMatcher>(context, array, pattern, without, keys);
}

void ZnArraysExecFilterRegexIntoIt(ZnExecContext& context, ZnArrayRef array, ZnStringRef pattern, bool without,
                                   bool keys) {
  FilterIntoIt<ZnRegexMatcher>(context, array, pattern, without, keys);
}
