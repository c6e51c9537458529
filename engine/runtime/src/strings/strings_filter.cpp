// The filter command over lines and items.
#include "runtime/strings_filter.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_it.h"
#include "frame/runtime_throw.h"
#include "runtime/strings_replace.h"
#include "script/filter_matchers.h"

namespace {

// The error of a result that cannot be made.
constexpr uint16_t kExecErrorFilterList = 1;

// The kept pieces joined with the delimiter; the text holds one more piece
// than it holds delimiters.
bool FilterPieces(ZnExecContext& context, ZnFilterMatcher& matcher, ZnStringRef text, ZnStringRef delimiter,
                  bool without, ZnStringRef* r_result) {
  const uint32_t length = ZnStringGetLength(text);
  // The loop would treat empty text as one empty piece, and the result would be empty whether or
  // not that piece matched, so the matcher is not asked at all.
  if (length == 0) {
    *r_result = ZnValueRetain(kZnEmptyString);
    return true;
  }
  ZnStringRef out = nullptr;
  if (!ZnStringCreateMutable(0, &out)) return false;
  bool ok = true;
  bool first = true;
  const uint32_t options = context.string_options;
  uint32_t start = 0;
  for (;;) {
    ZnRange found{length, 0};
    // An empty delimiter is never searched for: the whole text is then a single piece. The search
    // follows the context's string options, as the matcher does.
    bool more = !ZnStringIsEmpty(delimiter) && start < length &&
                ZnStringFind(text, ZnRange{start, length - start}, delimiter, options, &found);
    uint32_t end = more ? found.start : length;
    // `without` turns the test round, since a piece is kept when the match differs from it. The
    // matcher is given positions, not text, so it must have been built over this same text.
    if (matcher.MatchText(start, end - start) != without) {
      // The delimiter goes before each kept piece except the first, so a dropped piece leaves no
      // stray delimiter: "a,b,c" without "b" gives "a,c". A flag is used because `out` may still
      // be empty after a kept empty piece, and the next piece needs its delimiter all the same.
      ok = (first || ZnStringAppend(out, delimiter)) && ZnStringAppendSubstring(out, text, ZnRange{start, end - start});
      first = false;
      if (!ok) break;
    }
    // The end is the piece that no delimiter follows, not `start` reaching the length: "a," has a
    // second, empty piece at position 2, and it is matched like the others.
    if (!more) break;
    start = found.start + found.count;
  }
  // On success the mutable string is used up by the copy; after a failed append or a failed copy
  // it is still owned here and is released below.
  if (ok && ZnStringCopyAndRelease(out, r_result)) return true;
  ZnValueRelease(out);
  return false;
}

// Filters with the matcher; false with the status failed.
bool Filter(ZnExecContext& context, ZnFilterMatcher& matcher, ZnStringRef text, bool without, bool lines,
            ZnStringRef* r_result) {
  // The pattern has to be compiled before the first MatchText. One that does not compile gets its
  // own error, apart from that of a result that cannot be made.
  if (!matcher.Compile()) {
    ZnRuntimeThrow(context, kZnExecErrorMatchPattern);
    return false;
  }
  ZnStringRef delimiter = lines ? context.GetLineDelimiter() : context.GetItemDelimiter();
  if (FilterPieces(context, matcher, text, delimiter, without, r_result)) return true;
  ZnRuntimeThrow(context, kExecErrorFilterList);
  return false;
}

template <typename Matcher>
bool FilterWith(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without, bool lines,
                ZnStringRef* r_result) {
  // The matcher is built for one filter only, over the text whose positions FilterPieces will pass
  // to it.
  Matcher matcher(pattern, text, nullptr, context.string_options);
  return Filter(context, matcher, text, without, lines, r_result);
}

template <typename Matcher>
void FilterIntoIt(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without, bool lines) {
  // A failed filter leaves its error and an empty "it".
  ZnStringRef result = nullptr;
  // The returned flag is not needed: `result` stays null on failure, and the error is in the
  // context already.
  FilterWith<Matcher>(context, text, pattern, without, lines, &result);
  ZnRuntimePutIntoIt(context, result);
  ZnValueRelease(result);
}

}  // namespace

// The four entry points differ only in the matcher they name and in where the result goes, to the
// caller or into "it".
void ZnStringsExecFilterWildcard(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                 bool lines, ZnStringRef* r_result) {
  FilterWith<ZnWildcardMatcher>(context, text, pattern, without, lines, r_result);
}

void ZnStringsExecFilterRegex(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                              bool lines, ZnStringRef* r_result) {
  FilterWith<ZnRegexMatcher>(context, text, pattern, without, lines, r_result);
}

void ZnStringsExecFilterWildcardIntoIt(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                       bool lines) {
  FilterIntoIt<ZnWildcardMatcher>(context, text, pattern, without, lines);
}

void ZnStringsExecFilterRegexIntoIt(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, bool without,
                                    bool lines) {
  FilterIntoIt<ZnRegexMatcher>(context, text, pattern, without, lines);
}
