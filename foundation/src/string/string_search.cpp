// Searching and counting in string values. Two native sides go to the byte
// kernels below; a native text with a UTF-16 needle is first tried against
// the native-compatibility rule; everything else goes to the Unicode
// kernels, which fold and normalise on the fly.
#include "foundation/string_search.h"

#include <cstring>

#include "foundation/unicode.h"
#include "string_search_private.h"

namespace {

// ---------------------------------------------------------------------------
// Byte kernels.

inline const uint8_t* Bytes(const ZnNativeChar* chars) { return reinterpret_cast<const uint8_t*>(chars); }

// This rests on the numeric order of the option constants: values above kZnStringOptionNormalized
// fold case, while that value and those below it compare native bytes exactly. Renumbering the
// options would change which searches fold.
inline bool NativeCaseless(uint32_t option) { return option > kZnStringOptionNormalized; }

// The scratch buffer that holds a lower-cased needle.
constexpr uint32_t kScratchSize = 64;

// The bytes whose lower-case form is the given lower-case byte: itself and
// at most one upper-case partner (the tables are inverse bijections on the
// cased letters).
inline uint8_t UpperPartner(uint8_t lower) {
  // The round trip guards against bytes whose upper-case form does not map back; such a byte is
  // its own partner. For 'a' (0x61) the upper form 'A' (0x41) lowers to 'a' again, so 'A' is
  // returned; for '1' both mappings leave the byte alone and '1' is returned.
  uint8_t upper = ZnNativeToUpper(static_cast<ZnNativeChar>(lower));
  return ZnNativeToLower(static_cast<ZnNativeChar>(upper)) == lower ? upper : lower;
}

// Finds, forwards, the next position at or after p that holds either of
// two bytes. Both are sought with memchr in a window that doubles from a
// small start, so a call costs about the distance to the hit, however
// rarely the other byte occurs (callers that step from hit to hit, such as
// find-and-replace, stay linear in the text).
class ForwardPair {
 public:
  ForwardPair(const uint8_t* text, uint32_t length, uint8_t a, uint8_t b) : text_(text), length_(length), a_(a), b_(b) {}
  // The position, or the text length when there is none.
  uint32_t Next(uint32_t p) {
    // With a single distinct byte there is no second search whose cost needs bounding, so one
    // memchr over the whole remainder is enough.
    if (a_ == b_) return Find(a_, p, length_);
    uint32_t window = kFirstWindow;
    for (uint32_t from = p; from < length_;) {
      // Comparing the remaining length with the window, instead of computing from + window first,
      // keeps the sum from overflowing near the top of the 32-bit range. With length 1000 and p 0
      // the windows are [0,64), [64,192), [192,448), [448,960) and [960,1000).
      uint32_t to = length_ - from > window ? from + window : length_;
      uint32_t hit = Find(a_, from, to);
      // The second byte is sought only in front of the first byte's hit, since a later one could
      // not win. When the first byte is absent, hit equals to and this call covers the whole
      // window.
      uint32_t other = Find(b_, from, hit);
      if (other < hit) hit = other;
      // Find reports a miss as the end of its range, so hit == to means that neither byte is in
      // this window and the scan moves on to the next.
      if (hit < to) return hit;
      from = to;
      if (window < kLargestWindow) window *= 2;
    }
    return length_;
  }

 private:
  static constexpr uint32_t kFirstWindow = 64;
  static constexpr uint32_t kLargestWindow = 1u << 20;

  // The first position of the byte in [p, end), else end.
  uint32_t Find(uint8_t byte, uint32_t p, uint32_t end) const {
    // An empty or inverted range is answered as a miss here; otherwise end - p would wrap to a
    // huge length for memchr.
    if (p >= end) return end;
    const void* hit = std::memchr(text_ + p, byte, end - p);
    return hit == nullptr ? end : static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - text_);
  }

  const uint8_t* text_;
  uint32_t length_;
  uint8_t a_;
  uint8_t b_;
};

// The backward counterpart: the last position at or before hi that holds
// either byte.
class BackwardPair {
 public:
  BackwardPair(const uint8_t* text, uint8_t a, uint8_t b) : text_(text), a_(a), b_(b) {}
  // The position, or -1 when there is none.
  int64_t Previous(int64_t hi) {
    // The last hit for each byte is kept between calls and sought again only once hi has dropped
    // below it. That is valid only if hi does not rise from one call to the next: a later, larger
    // hi would miss occurrences above the kept position. As each new scan starts below the
    // previous hit, all scans for one byte together pass over the text at most once.
    if (prev_a_ > hi) prev_a_ = Find(a_, hi);
    if (a_ == b_) return prev_a_;
    if (prev_b_ > hi) prev_b_ = Find(b_, hi);
    // A byte with no occurrence left is held as -1, so it loses to a real position, and the result
    // is -1 only when both have run out. Since -1 is not above any hi that the search loop passes,
    // an exhausted byte is not sought again.
    return prev_a_ > prev_b_ ? prev_a_ : prev_b_;
  }

 private:
  int64_t Find(uint8_t byte, int64_t hi) const {
    if (hi < 0) return -1;
    // The length is hi + 1 because the byte at hi itself is a candidate.
    const void* hit = memrchr(text_, byte, static_cast<size_t>(hi) + 1);
    return hit == nullptr ? -1 : static_cast<const uint8_t*>(hit) - text_;
  }

  const uint8_t* text_;
  uint8_t a_;
  uint8_t b_;
  // Above every hi until first asked for.
  int64_t prev_a_ = INT64_MAX;
  int64_t prev_b_ = INT64_MAX;
};

// How a needle is compared, chosen once per kernel call.
struct NeedlePlan {
  // For a short folded needle this points into scratch of the same plan, so a copied plan would
  // still refer to the original's buffer. In the other cases it points at the caller's needle,
  // which has to stay alive as long as the plan is used.
  const uint8_t* bytes;  // the needle as compared (lower-cased when folded)
  uint32_t length;
  bool fold;             // compare haystack bytes through the lower-case table
  bool fold_needle;      // the needle bytes too (long needles: no scratch)
  uint8_t first;         // the first byte to look for
  uint8_t first_partner; // the other byte that matches it (or first again)
  // Filled only when a folded needle is shorter than the buffer; otherwise its contents are left
  // uninitialised and must not be read.
  uint8_t scratch[kScratchSize];
};

// The needle must have at least one byte, because bytes[0] is read at the end without a check;
// both search kernels turn away empty needles before calling.
void PlanNeedle(const ZnNativeChar* needle, uint32_t length, uint32_t option, NeedlePlan* plan) {
  plan->bytes = Bytes(needle);
  plan->length = length;
  plan->fold = false;
  plan->fold_needle = false;
  if (NativeCaseless(option)) {
    bool cased = false;
    // A needle without cased letters, such as "12-34", matches the same bytes folded or not, so it
    // keeps the exact comparison and, in the forward kernel, can still use memmem. The loop stops
    // at the first cased letter.
    for (uint32_t i = 0; i < length && !cased; ++i) cased = ZnNativeIsCasedLetter(needle[i]);
    if (cased) {
      plan->fold = true;
      // The test is strict, so needles of up to 63 bytes are lowered once into scratch. From 64
      // bytes on, the needle stays as it is and its bytes are lowered again during each
      // comparison.
      if (length < kScratchSize) {
        for (uint32_t i = 0; i < length; ++i) plan->scratch[i] = ZnNativeToLower(needle[i]);
        plan->bytes = plan->scratch;
      } else {
        plan->fold_needle = true;
      }
    }
  }
  // Long needles are still in their original case here, so the first byte has to be lowered before
  // its partner is looked up. For a needle already in scratch the second lowering changes nothing.
  plan->first = plan->fold ? ZnNativeToLower(static_cast<ZnNativeChar>(plan->bytes[0])) : plan->bytes[0];
  plan->first_partner = plan->fold ? UpperPartner(plan->first) : plan->first;
}

// The needle's bytes after the first against the text at position at.
bool RestMatches(const uint8_t* text, uint32_t at, const NeedlePlan& plan) {
  const uint8_t* candidate = text + at;
  // The first byte was already matched by the scanner, so comparison starts at the second. The
  // caller must ensure that plan.length bytes are available from at; both kernels do so by
  // accepting only starts up to text_length - needle_length.
  if (!plan.fold) return std::memcmp(candidate + 1, plan.bytes + 1, plan.length - 1) == 0;
  for (uint32_t k = 1; k < plan.length; ++k) {
    uint8_t want = plan.fold_needle ? ZnNativeToLower(static_cast<ZnNativeChar>(plan.bytes[k])) : plan.bytes[k];
    if (ZnNativeToLower(static_cast<ZnNativeChar>(candidate[k])) != want) return false;
  }
  return true;
}

}  // namespace

uint32_t ZnNativeSearchForward(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* needle,
                               uint32_t needle_length, uint32_t max_count, uint32_t option, uint32_t* r_offset) {
  // This check must come before the rest: it protects the unsigned subtraction that gives
  // last_start from wrapping, and PlanNeedle from reading the first byte of an empty needle.
  if (needle_length == 0 || needle_length > text_length) return 0;
  NeedlePlan plan;
  PlanNeedle(needle, needle_length, option, &plan);
  const uint8_t* bytes = Bytes(text);
  const uint32_t last_start = text_length - needle_length;
  uint32_t count = 0;
  uint32_t found = 0;
  uint32_t p = 0;
  // One-byte needles take the scanner branch even when exact, where both bytes of the pair are the
  // same and each step is a plain memchr.
  if (!plan.fold && needle_length > 1) {
    // Exact substrings: the C library's two-way search.
    while (p <= last_start) {
      const void* hit = memmem(bytes + p, text_length - p, plan.bytes, needle_length);
      if (hit == nullptr) break;
      found = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - bytes);
      // The count is raised before the comparison, so it is at least 1 here and a max_count of 0
      // does not stop the loop.
      if (++count == max_count) break;
      // Resuming after the whole match keeps matches from overlapping. For "aa" in "aaaaa",
      // last_start is 3: matches are found at 0 and 2, then p becomes 4 and the loop ends with
      // count 2 and offset 2.
      p = found + needle_length;
    }
  } else {
    ForwardPair scanner(bytes, text_length, plan.first, plan.first_partner);
    while (p <= last_start) {
      uint32_t at = scanner.Next(p);
      // The scanner looks through the whole text, so it can report a first byte too close to the
      // end for the needle to fit, or the text length for no hit. Both lie above last_start, and
      // RestMatches must not see either.
      if (at > last_start) break;
      if (needle_length > 1 && !RestMatches(bytes, at, plan)) {
        // After a failed comparison only one position is skipped, because a real match may begin
        // inside the rejected candidate.
        p = at + 1;
        continue;
      }
      found = at;
      if (++count == max_count) break;
      p = at + needle_length;
    }
  }
  if (count != 0) *r_offset = found;
  return count;
}

uint32_t ZnNativeSearchBackward(const ZnNativeChar* text, uint32_t text_length, const ZnNativeChar* needle,
                                uint32_t needle_length, uint32_t max_count, uint32_t option, uint32_t* r_offset) {
  if (needle_length == 0 || needle_length > text_length) return 0;
  NeedlePlan plan;
  PlanNeedle(needle, needle_length, option, &plan);
  const uint8_t* bytes = Bytes(text);
  // Exact needles of several bytes also go through this scanner and RestMatches; there is no
  // memmem path in this direction.
  BackwardPair scanner(bytes, plan.first, plan.first_partner);
  uint32_t count = 0;
  uint32_t found = 0;
  // The position is signed and 64 bits wide so that stepping below the start of the text gives a
  // negative value that ends the loop instead of wrapping.
  int64_t hi = static_cast<int64_t>(text_length) - needle_length;
  while (hi >= 0) {
    int64_t at = scanner.Previous(hi);
    if (at < 0) break;
    if (needle_length > 1 && !RestMatches(bytes, static_cast<uint32_t>(at), plan)) {
      // Both updates of hi lower it, which is what the positions kept in BackwardPair depend on.
      hi = at - 1;
      continue;
    }
    found = static_cast<uint32_t>(at);
    if (++count == max_count) break;
    // The next match must end at or before the start of this one. For "aa" in "aaaaa", hi goes
    // from 3 to 1 to -1, giving matches at 3 and 1, whereas the forward kernel finds 0 and 2. The
    // two directions can therefore report different offsets for the same text.
    hi = at - needle_length;
  }
  if (count != 0) *r_offset = found;
  return count;
}

// ---------------------------------------------------------------------------
// Dispatch helpers.

bool ZnStringNeedleCantMatchNative(ZnStringRef needle, uint32_t option) {
  // The scan has to run before the check below, which reads what it leaves behind; its own result
  // is not used here.
  if (option == kZnStringOptionExact || option == kZnStringOptionCaseless) ZnStringScan(ZnStringResolved(needle));
  return ZnStringCantBeEqualToNative(needle, option);
}

uint32_t ZnStringFindOption(const void* needle, uint32_t needle_length, bool needle_native, uint32_t option) {
  if (needle_length != 1) return option;
  // The needle's storage decides the width of the read: one byte for native text, a whole ZnChar
  // for UTF-16.
  uint32_t unit = needle_native ? static_cast<const uint8_t*>(needle)[0] : static_cast<const ZnChar*>(needle)[0];
  // A comma (0x2C) is therefore sought exactly whatever option was asked for, while 'a' (0x61)
  // keeps the caller's option.
  return unit < 0x41 ? kZnStringOptionExact : option;
}

uint32_t ZnUnicodeCountMatches(const void* text, uint32_t text_length, bool text_native, const void* needle,
                               uint32_t needle_length, bool needle_native, uint32_t option, uint32_t max_count,
                               ZnRange* r_last) {
  uint32_t count = 0;
  uint32_t p = 0;
  ZnRange last = {0, 0};
  while (p < text_length) {
    // The step p counts units, so the pointer has to be cast to the text's own unit type before
    // adding it.
    const void* rest = text_native ? static_cast<const void*>(static_cast<const ZnNativeChar*>(text) + p)
                                   : static_cast<const void*>(static_cast<const ZnChar*>(text) + p);
    ZnRange found;
    if (!ZnUnicodeFind(rest, text_length - p, text_native, needle, needle_length, needle_native, option, &found))
      break;
    // The kernel sees only the rest of the text and reports positions relative to it. With p at 5,
    // a found range of {2, 3} becomes {7, 3} in the text, and the walk continues at 10.
    last = ZnRange{p + found.start, found.count};
    ++count;
    if (count == max_count) break;
    // A match always covers at least one unit; the guard keeps the walk
    // moving whatever the kernels report.
    p = last.start + (last.count != 0 ? last.count : 1);
  }
  if (count != 0 && r_last != nullptr) *r_last = last;
  return count;
}

namespace {

// The searched run of a string: its clamped range.
struct Text {
  // Already points at the first unit of the run, not of the string. Kernel offsets are relative to
  // it, so callers must add start before handing a position back as an offset into the string.
  const void* chars;
  uint32_t start;
  uint32_t length;
  bool native;
};

Text RangeText(ZnStringRef string, ZnRange range) {
  const ZnStringCell* cell = ZnStringResolved(string);
  uint32_t start;
  uint32_t count;
  // Clamping comes before the pointer is formed, so callers may pass an oversized count such as
  // UINT32_MAX to mean "up to the end".
  ZnStringClampRange(cell->length, range.start, range.count, &start, &count);
  bool native = ZnStringCellIsNative(cell);
  const void* chars = native ? static_cast<const void*>(cell->native_chars + start)
                             : static_cast<const void*>(cell->chars + start);
  return Text{chars, start, count, native};
}

inline ZnRange WholeRange() { return ZnRange{0, UINT32_MAX}; }

// The needle, and which road the search takes.
struct Needle {
  const void* chars = nullptr;
  uint32_t length = 0;
  bool native = true;
};

// kNone means the answer is already known to be "no match" and no kernel needs to run.
enum class Road { kNone, kNative, kUnicode };

Road Choose(const Text& text, ZnStringRef needle_string, uint32_t option, Needle* r_needle) {
  // A null needle and an empty one both count as not found. On these early returns the caller's
  // Needle keeps its defaults, so it must not be used when the road is kNone.
  if (needle_string == nullptr) return Road::kNone;
  const ZnStringCell* cell = ZnStringResolved(needle_string);
  if (cell->length == 0) return Road::kNone;
  *r_needle = Needle{cell->buffer, cell->length, ZnStringCellIsNative(cell)};
  if (text.native && r_needle->native) return Road::kNative;
  // Only a UTF-16 needle gets this far with native text, and this check can spare the slower
  // Unicode search. UTF-16 text with a native needle skips it and goes to the Unicode kernels.
  if (text.native && ZnStringNeedleCantMatchNative(needle_string, option)) return Road::kNone;
  return Road::kUnicode;
}

// On failure *r_offset is left untouched; on success it is relative to the whole string, not to
// the searched run.
bool FirstInText(const Text& text, ZnStringRef needle_string, uint32_t option, uint32_t* r_offset) {
  Needle needle;
  uint32_t offset;
  switch (Choose(text, needle_string, option, &needle)) {
    case Road::kNone:
      return false;
    case Road::kNative:
      // A max_count of 1 ends the scan at the first match, so the offset written is that match's.
      if (ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length,
                                static_cast<const ZnNativeChar*>(needle.chars), needle.length, 1, option,
                                &offset) == 0)
        return false;
      break;
    case Road::kUnicode:
      if (!ZnUnicodeFirstIndexOf(text.chars, text.length, text.native, needle.chars, needle.length, needle.native,
                                 option, &offset))
        return false;
      break;
  }
  *r_offset = text.start + offset;
  return true;
}

bool LastInText(const Text& text, ZnStringRef needle_string, uint32_t option, uint32_t* r_offset) {
  Needle needle;
  uint32_t offset;
  switch (Choose(text, needle_string, option, &needle)) {
    case Road::kNone:
      return false;
    case Road::kNative:
      // Scanning backwards with a max_count of 1 stops at the match nearest the end, without
      // walking through the earlier ones.
      if (ZnNativeSearchBackward(static_cast<const ZnNativeChar*>(text.chars), text.length,
                                 static_cast<const ZnNativeChar*>(needle.chars), needle.length, 1, option,
                                 &offset) == 0)
        return false;
      break;
    case Road::kUnicode:
      if (!ZnUnicodeLastIndexOf(text.chars, text.length, text.native, needle.chars, needle.length, needle.native,
                                option, &offset))
        return false;
      break;
  }
  *r_offset = text.start + offset;
  return true;
}

// Counting and finding the n-th match share one walk; find_step says
// whether the finding step's exact rule for one-unit needles applies.
uint32_t CountInText(const Text& text, ZnStringRef needle_string, uint32_t option, uint32_t max_count,
                     bool find_step, ZnRange* r_last) {
  Needle needle;
  switch (Choose(text, needle_string, option, &needle)) {
    case Road::kNone:
      return 0;
    case Road::kNative: {
      uint32_t offset;
      uint32_t count = ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length,
                                             static_cast<const ZnNativeChar*>(needle.chars), needle.length,
                                             max_count, option, &offset);
      // Native folding maps one byte to one byte, so a match is exactly as long as the needle. On
      // the Unicode road the length has to come from the kernel instead.
      if (count != 0 && r_last != nullptr) *r_last = ZnRange{text.start + offset, needle.length};
      return count;
    }
    case Road::kUnicode: {
      // The plain count passes false and searches with the option as given, while finding the n-th
      // or last match passes true. The native road needs no such step, as its table folding leaves
      // bytes that are not letters alone.
      if (find_step) option = ZnStringFindOption(needle.chars, needle.length, needle.native, option);
      ZnRange last;
      uint32_t count = ZnUnicodeCountMatches(text.chars, text.length, text.native, needle.chars, needle.length,
                                             needle.native, option, max_count, &last);
      if (count != 0 && r_last != nullptr) *r_last = ZnRange{text.start + last.start, last.count};
      return count;
    }
  }
  return 0;
}

// A character as a one-byte native needle; false when native text cannot
// hold it.
bool CharToNative(ZnCodepoint character, ZnNativeChar* r_nchar) {
  // Without this check the cast to ZnChar would drop the high bits: 0x10041 would turn into 0x0041
  // and be found wherever the text has an 'A'.
  if (character > 0xFFFF) return false;
  return ZnUnicodeUnitToNative(static_cast<ZnChar>(character), r_nchar);
}

bool FirstCharInText(const Text& text, ZnCodepoint character, uint32_t option, uint32_t* r_offset) {
  uint32_t offset;
  if (text.native) {
    ZnNativeChar nchar;
    // A character with no native form is reported as absent from native text without any search.
    if (!CharToNative(character, &nchar)) return false;
    if (ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length, &nchar, 1, 1, option,
                              &offset) == 0)
      return false;
  } else if (!ZnUnicodeFirstIndexOfChar(static_cast<const ZnChar*>(text.chars), text.length, character, option,
                                        &offset)) {
    return false;
  }
  *r_offset = text.start + offset;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Strings.

bool ZnStringContains(ZnStringRef string, ZnStringRef needle, uint32_t option) {
  return ZnStringSubstringContains(string, WholeRange(), needle, option);
}

bool ZnStringSubstringContains(ZnStringRef string, ZnRange range, ZnStringRef needle_string, uint32_t option) {
  Text text = RangeText(string, range);
  Needle needle;
  uint32_t offset;
  switch (Choose(text, needle_string, option, &needle)) {
    case Road::kNone:
      return false;
    case Road::kNative:
      // Only the existence of a match matters, so the offset that the kernel writes is dropped.
      return ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length,
                                   static_cast<const ZnNativeChar*>(needle.chars), needle.length, 1, option,
                                   &offset) != 0;
    case Road::kUnicode:
      return ZnUnicodeContains(text.chars, text.length, text.native, needle.chars, needle.length, needle.native,
                               option);
  }
  return false;
}

bool ZnStringFind(ZnStringRef string, ZnRange range, ZnStringRef needle_string, uint32_t option, ZnRange* r_found) {
  Text text = RangeText(string, range);
  Needle needle;
  ZnRange found;
  switch (Choose(text, needle_string, option, &needle)) {
    case Road::kNone:
      return false;
    case Road::kNative: {
      uint32_t offset;
      if (ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length,
                                static_cast<const ZnNativeChar*>(needle.chars), needle.length, 1, option,
                                &offset) == 0)
        return false;
      found = ZnRange{offset, needle.length};
      break;
    }
    case Road::kUnicode:
      if (!ZnUnicodeFind(text.chars, text.length, text.native, needle.chars, needle.length, needle.native,
                         ZnStringFindOption(needle.chars, needle.length, needle.native, option), &found))
        return false;
      break;
  }
  // The found range is shifted from the run to the whole string here, once for both roads. Callers
  // that only want the yes or no may pass null.
  if (r_found != nullptr) *r_found = ZnRange{text.start + found.start, found.count};
  return true;
}

bool ZnStringFirstIndexOf(ZnStringRef string, ZnStringRef needle, uint32_t start, uint32_t option,
                          uint32_t* r_offset) {
  return FirstInText(RangeText(string, ZnRange{start, UINT32_MAX}), needle, option, r_offset);
}

bool ZnStringFirstIndexOfStringInRange(ZnStringRef string, ZnStringRef needle, ZnRange range, uint32_t option,
                                       uint32_t* r_offset) {
  return FirstInText(RangeText(string, range), needle, option, r_offset);
}

bool ZnStringFirstIndexOfChar(ZnStringRef string, ZnCodepoint character, uint32_t start, uint32_t option,
                              uint32_t* r_offset) {
  return FirstCharInText(RangeText(string, ZnRange{start, UINT32_MAX}), character, option, r_offset);
}

bool ZnStringFirstIndexOfCharInRange(ZnStringRef string, ZnCodepoint character, ZnRange range, uint32_t option,
                                     uint32_t* r_offset) {
  return FirstCharInText(RangeText(string, range), character, option, r_offset);
}

bool ZnStringLastIndexOf(ZnStringRef string, ZnStringRef needle, uint32_t before, uint32_t option,
                         uint32_t* r_offset) {
  // The limit applies to the end of a match, not just its start. Looking for "abc" in "abcabc"
  // with before 5 searches only "abcab" and gives 0, because the match at 3 would end at 6.
  return LastInText(RangeText(string, ZnRange{0, before}), needle, option, r_offset);
}

bool ZnStringLastIndexOfStringInRange(ZnStringRef string, ZnStringRef needle, ZnRange range, uint32_t option,
                                      uint32_t* r_offset) {
  return LastInText(RangeText(string, range), needle, option, r_offset);
}

bool ZnStringLastIndexOfChar(ZnStringRef string, ZnCodepoint character, uint32_t before, uint32_t option,
                             uint32_t* r_offset) {
  // The run begins at 0, so the kernel's offset is already an offset into the string and needs no
  // shift at the end.
  Text text = RangeText(string, ZnRange{0, before});
  uint32_t offset;
  if (text.native) {
    ZnNativeChar nchar;
    if (!CharToNative(character, &nchar)) return false;
    if (ZnNativeSearchBackward(static_cast<const ZnNativeChar*>(text.chars), text.length, &nchar, 1, 1, option,
                               &offset) == 0)
      return false;
  } else if (!ZnUnicodeLastIndexOfChar(static_cast<const ZnChar*>(text.chars), text.length, character, option,
                                       &offset)) {
    return false;
  }
  *r_offset = offset;
  return true;
}

uint32_t ZnStringCount(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option) {
  // The 0 asks for all matches, and the null says that the position of the last one is not wanted.
  return CountInText(RangeText(string, range), needle, option, 0, false, nullptr);
}

uint32_t ZnStringCountChar(ZnStringRef string, ZnRange range, ZnCodepoint character, uint32_t option) {
  Text text = RangeText(string, range);
  if (text.native) {
    ZnNativeChar nchar;
    uint32_t offset;
    if (!CharToNative(character, &nchar)) return 0;
    // The 1 is the needle length and the 0 the missing maximum; the offset exists only because the
    // kernel writes one when it finds a match.
    return ZnNativeSearchForward(static_cast<const ZnNativeChar*>(text.chars), text.length, &nchar, 1, 0, option,
                                 &offset);
  }
  // UTF-16 text: the character as a needle of one unit (two above 0xFFFF).
  ZnChar units[2];
  uint32_t count = ZnUnicodeCodepointToSurrogates(character, units) ? 2 : 1;
  return ZnUnicodeCountMatches(text.chars, text.length, false, units, count, false, option, 0, nullptr);
}

bool ZnStringFindNth(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t n, uint32_t option,
                     ZnRange* r_found) {
  // Zero has to be refused here because CountInText takes it as "no maximum". A text without
  // matches would then return 0, equal n, and lead to found being copied without ever having been
  // set.
  if (n == 0) return false;
  ZnRange found;
  // The walk stops at n matches, so a different count means there are fewer than n. In that case
  // found may hold the last earlier match, and *r_found is left as it was.
  if (CountInText(RangeText(string, range), needle, option, n, true, &found) != n) return false;
  *r_found = found;
  return true;
}

uint32_t ZnStringCountAndFindLast(ZnStringRef string, ZnRange range, ZnStringRef needle, uint32_t option,
                                  ZnRange* r_last) {
  // When nothing matches, the result is 0 and *r_last is not written, so callers must look at the
  // count before reading the range.
  return CountInText(RangeText(string, range), needle, option, 0, true, r_last);
}
