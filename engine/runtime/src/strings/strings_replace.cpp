// Replace, replacetext, matchtext and matchchunk.
#include "runtime/strings_replace.h"

#include "engine/exec_context.h"
#include "engine/regex.h"
#include "foundation/chunk.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"

namespace {

// The regular expressions of these operations are case-sensitive; a
// pattern asks for caseless matching itself ("(?i)").
ZnRegex* Compile(ZnExecContext& context, ZnStringRef pattern, uint16_t error) {
  ZnRegex* compiled = ZnRegexCompile(pattern, true);
  if (compiled == nullptr) {
    // Whatever the failed compile left pending is dropped first, so that the script sees the one
    // error the caller chose for its operation.
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, error);
  }
  // Null tells the caller that the error is already thrown; it must return without throwing
  // another.
  return compiled;
}

// The range of slot j: group 1 first, then up to group 49, then the whole
// match and group 1 again.
const ZnRegexMatchRange& SlotRange(const ZnRegex& compiled, uint32_t j) {
  // The remainder keeps the index inside the array for any slot count: with 50 ranges, j = 0 gives
  // group 1, j = 48 group 49, j = 49 the whole match and j = 50 group 1 again.
  return compiled.ranges[(j + 1) % kZnRegexMaximumRanges];
}

// False means only that the pattern did not compile and an error is thrown; a text that does not
// match is a true return with *r_matched false. The compiled expression is handed back because the
// ranges of the match are read from it.
bool MatchOnce(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnRegex** r_compiled,
               bool* r_matched) {
  ZnRegex* compiled = Compile(context, pattern, kZnExecErrorMatchPattern);
  if (compiled == nullptr) return false;
  *r_compiled = compiled;
  *r_matched = ZnRegexExecute(compiled, text, 0, ZnStringGetLength(text));
  return true;
}

// Goes over all the slots, not just those filled so far, so each must come in as null or as a
// reference that may be given up. Setting them to null keeps the caller from releasing them twice.
void ReleaseSlots(ZnStringRef* x_slots, uint32_t count) {
  for (uint32_t j = 0; j < count; ++j) {
    ZnValueRelease(x_slots[j]);
    x_slots[j] = nullptr;
  }
}

bool CreateNumberText(uint32_t number, ZnStringRef* r_text) { return ZnStringFormat(r_text, "%u", number); }

}  // namespace

// Changes x_text itself, so it must be a mutable string. No regular expression is compiled here;
// the context's string options govern the comparison.
void ZnStringsExecReplace(ZnExecContext& context, ZnStringRef pattern, ZnStringRef replacement, ZnStringRef x_text) {
  if (!ZnStringFindAndReplace(x_text, pattern, replacement, context.string_options)) ZnRuntimeFail(context);
}

// Copies the stretch before each match, then the replacement as it stands, with no group
// references expanded. Match ranges count from the search position, not from the text's start.
// With "abcabc", "b" and "X", the first match is 1 to 2 and moves position to 2; the next, also
// searched from there, is 2 to 3, adds "ca" and "X" and moves it to 5; the tail "c" makes
// "aXcaXc".
void ZnStringsEvalReplaceText(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef replacement,
                              ZnStringRef* r_result) {
  ZnRegex* compiled = Compile(context, pattern, kZnExecErrorReplaceTextPattern);
  if (compiled == nullptr) return;
  // Each search starts at a new position, where "^" could match again. Stopping after one
  // replacement makes "^a" change just the first letter of "aab".
  const bool anchored = ZnStringGetLength(pattern) != 0 && ZnStringGetCharAtIndex(pattern, 0) == '^';
  const uint32_t length = ZnStringGetLength(text);
  ZnStringRef result = nullptr;
  if (!ZnStringCreateMutable(0, &result)) {
    ZnRuntimeFail(context);
    return;
  }
  bool ok = true;
  uint32_t position = 0;
  while (ok && position <= length && ZnRegexExecute(compiled, text, position, length - position)) {
    const ZnRegexMatchRange& match = compiled->ranges[0];
    // An empty match would leave position where it is and loop for ever, so it ends the work: "x*"
    // on "abc" gives "abc" back. The test for a negative start also guards the casts below.
    if (match.start < 0 || match.end <= match.start) break;
    ok = ZnStringAppendSubstring(result, text, ZnRange{position, static_cast<uint32_t>(match.start)}) &&
         ZnStringAppend(result, replacement);
    position += static_cast<uint32_t>(match.end);
    if (anchored) break;
  }
  // Adds what follows the last match, or the whole text when there was none. Once the last call
  // succeeds the mutable string is no longer ours, so it is released only on failure.
  ok = ok && ZnStringAppendSubstring(result, text, ZnRange{position, length - position}) &&
       ZnStringCopyAndRelease(result, r_result);
  if (!ok) {
    ZnValueRelease(result);
    ZnRuntimeFail(context);
  }
}

// Slots are written only on a match; otherwise they stay as they came and *r_matched is false.
// After an error *r_matched is not written at all.
void ZnStringsEvalMatchText(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef* r_slots,
                            uint32_t count, bool* r_matched) {
  ZnRegex* compiled = nullptr;
  bool matched = false;
  if (!MatchOnce(context, text, pattern, &compiled, &matched)) return;
  for (uint32_t j = 0; matched && j < count; ++j) {
    const ZnRegexMatchRange& range = SlotRange(*compiled, j);
    // A group that took no part in the match has a negative start and gives an empty string. The
    // comma expression stores it and yields true, as retaining it is not a step that reports
    // failure.
    bool made = range.start < 0 ? (r_slots[j] = ZnValueRetain(kZnEmptyString), true)
                                : ZnStringCopySubstring(text, static_cast<uint32_t>(range.start),
                                                        static_cast<uint32_t>(range.end - range.start), &r_slots[j]);
    if (!made) {
      ReleaseSlots(r_slots, count);
      ZnRuntimeFail(context);
      return;
    }
  }
  *r_matched = matched;
}

// Fills the slots in pairs, the first and last character number of a group: slots 0 and 1 for
// group 1, slots 2 and 3 for group 2.
void ZnStringsEvalMatchChunk(ZnExecContext& context, ZnStringRef text, ZnStringRef pattern, ZnStringRef* r_slots,
                             uint32_t count, bool* r_matched) {
  ZnRegex* compiled = nullptr;
  bool matched = false;
  if (!MatchOnce(context, text, pattern, &compiled, &matched)) return;
  for (uint32_t j = 0; matched && j < count; j += 2) {
    const ZnRegexMatchRange& range = SlotRange(*compiled, j / 2);
    bool made;
    // With an odd count the last slot has no partner for the end number and is left empty: of
    // three slots, slot 2 gets no number even if group 2 matched.
    if (range.start < 0 || j + 1 == count) {
      r_slots[j] = ZnValueRetain(kZnEmptyString);
      if (j + 1 < count) r_slots[j + 1] = ZnValueRetain(kZnEmptyString);
      made = true;
    } else {
      uint32_t start = static_cast<uint32_t>(range.start);
      uint32_t end = static_cast<uint32_t>(range.end);
      // Ranges are in code units, while scripts count characters from 1. For "ell" in "hello",
      // units 1 to 4, first is 1 + 1 = 2 and last is 2 + 3 - 1 = 4. An empty group gives a last
      // one below its first.
      uint32_t first = ZnChunkCountGraphemes(text, 0, start) + 1;
      uint32_t last = first + ZnChunkCountGraphemes(text, start, end - start) - 1;
      made = CreateNumberText(first, &r_slots[j]) && CreateNumberText(last, &r_slots[j + 1]);
    }
    if (!made) {
      ReleaseSlots(r_slots, count);
      ZnRuntimeFail(context);
      return;
    }
  }
  *r_matched = matched;
}
