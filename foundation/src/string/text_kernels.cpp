// Comparison kernels over raw native or UTF-16 buffers: each drives text
// filter chains (folding and normalising as the option asks) side by side.
#include <unicode/uchar.h>

#include <algorithm>
#include <functional>

#include "foundation/unicode.h"
#include "text_filter.h"
#include "text_kernels_private.h"

namespace {

// The text from unit offset on.
inline const void* Offset(const void* chars, bool native, uint32_t offset) {
  // The offset counts units, not bytes: the cast makes the pointer arithmetic scale by the size of
  // the text's own unit type. Nothing is checked here, so callers pass an offset no greater than
  // the text's unit count.
  if (native) return static_cast<const ZnNativeChar*>(chars) + offset;
  return static_cast<const ZnChar*>(chars) + offset;
}

inline bool IsCaseless(uint32_t option) {
  return option == kZnStringOptionCaseless || option == kZnStringOptionCaselessNormalized;
}

// Applies simple case folding, which maps one code point to one code point, so "A" (0x41) becomes
// "a" (0x61). The character searches use it to bring the sought code point into the form that a
// folding chain gives for the text.
inline ZnCodepoint FoldForOption(ZnCodepoint cp, uint32_t option) {
  if (!IsCaseless(option)) return cp;
  return static_cast<ZnCodepoint>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

// The units of the text before the chain's read position.
inline uint32_t ConsumedUnits(ZnTextFilter& chain) {
  chain.Mark();
  return chain.MarkedLength() - 1;
}

}  // namespace

// Both chains are left standing on the first difference, which is not counted in either length.
// The lengths are in each text's own units and can differ for the same run, since normalisation
// may match one composed unit against a base letter and a combining mark.
ZnSharedRun ZnTextFilterSharedRun(ZnTextFilter& left, ZnTextFilter& right) {
  while (left.HasMore() && right.HasMore()) {
    if (left.Current() != right.Current()) break;
    left.Advance();
    right.Advance();
  }
  ZnSharedRun run;
  // Both flags are true when the texts agree to the end. If only the right one is true, the right
  // text is a proper prefix of the left one, or a proper suffix when the chains run backwards.
  run.left_exhausted = !left.HasMore();
  run.right_exhausted = !right.HasMore();
  run.left_length = ConsumedUnits(left);
  run.right_length = ConsumedUnits(right);
  return run;
}

ZnSharedRun ZnUnicodeSharedRun(const void* left, uint32_t left_count, bool left_native, const void* right,
                               uint32_t right_count, bool right_native, uint32_t option, bool reversed) {
  // No chain is built for an empty side and both lengths stay 0. With counts 3 and 0, only
  // right_exhausted is set, which is how an empty prefix or suffix comes to match every text.
  if (left_count == 0 || right_count == 0) {
    ZnSharedRun run;
    run.left_exhausted = left_count == 0;
    run.right_exhausted = right_count == 0;
    return run;
  }
  ZnTextChain a(left, left_count, left_native, option, reversed);
  ZnTextChain b(right, right_count, right_native, option, reversed);
  return ZnTextFilterSharedRun(*a, *b);
}

// The sign gives the order, by code point value after filtering. "abc" against "abd" gives 99 -
// 100 = -1. When one text runs out first the longer one is greater, so "ab" against "abc" also
// gives -1. The size of the result carries no further meaning.
int32_t ZnUnicodeCompare(const void* left, uint32_t left_count, bool left_native, const void* right,
                         uint32_t right_count, bool right_native, uint32_t option) {
  ZnTextChain a(left, left_count, left_native, option, false);
  ZnTextChain b(right, right_count, right_native, option, false);
  while (a->HasMore() && b->HasMore()) {
    ZnCodepoint x = a->Current();
    ZnCodepoint y = b->Current();
    // Unicode code points go no higher than 0x10FFFF, so the signed subtraction cannot overflow.
    if (x != y) return static_cast<int32_t>(x) - static_cast<int32_t>(y);
    a->Advance();
    b->Advance();
  }
  if (a->HasMore()) return 1;
  if (b->HasMore()) return -1;
  return 0;
}

// Each length is in units of its own text, so a caller must not use one to cut the other. The
// exhausted flags are dropped here.
void ZnUnicodeSharedPrefix(const void* left, uint32_t left_count, bool left_native, const void* right,
                           uint32_t right_count, bool right_native, uint32_t option, uint32_t* r_left_length,
                           uint32_t* r_right_length) {
  ZnSharedRun run =
      ZnUnicodeSharedRun(left, left_count, left_native, right, right_count, right_native, option, false);
  *r_left_length = run.left_length;
  *r_right_length = run.right_length;
}

// The lengths count back from the ends: a shared suffix of the left text starts at left_count
// minus its length.
void ZnUnicodeSharedSuffix(const void* left, uint32_t left_count, bool left_native, const void* right,
                           uint32_t right_count, bool right_native, uint32_t option, uint32_t* r_left_length,
                           uint32_t* r_right_length) {
  ZnSharedRun run = ZnUnicodeSharedRun(left, left_count, left_native, right, right_count, right_native, option, true);
  *r_left_length = run.left_length;
  *r_right_length = run.right_length;
}

bool ZnUnicodeBeginsWith(const void* text, uint32_t text_count, bool text_native, const void* prefix,
                         uint32_t prefix_count, bool prefix_native, uint32_t option, uint32_t* r_matched) {
  // The whole prefix must have been read: a count alone can mislead where
  // normalisation lengthens a chunk.
  ZnSharedRun run =
      ZnUnicodeSharedRun(text, text_count, text_native, prefix, prefix_count, prefix_native, option, false);
  if (!run.right_exhausted) return false;
  // The matched length is measured in the text, not the prefix, and may differ from prefix_count
  // when folding or normalising. On failure *r_matched is left untouched.
  if (r_matched != nullptr) *r_matched = run.left_length;
  return true;
}

bool ZnUnicodeEndsWith(const void* text, uint32_t text_count, bool text_native, const void* suffix,
                       uint32_t suffix_count, bool suffix_native, uint32_t option, uint32_t* r_matched) {
  ZnSharedRun run =
      ZnUnicodeSharedRun(text, text_count, text_native, suffix, suffix_count, suffix_native, option, true);
  if (!run.right_exhausted) return false;
  // Counted from the end of the text, so the matched part starts at text_count minus this value.
  if (r_matched != nullptr) *r_matched = run.left_length;
  return true;
}

// ---------------------------------------------------------------------------
// Searching.

bool ZnUnicodeFirstIndexOfChar(const ZnChar* text, uint32_t text_count, ZnCodepoint cp, uint32_t option,
                               uint32_t* r_index) {
  if (text_count == 0) return false;
  // The chain yields text that is already folded, so an unfolded capital would never compare equal
  // to it under a caseless option.
  ZnCodepoint sought = FoldForOption(cp, option);
  ZnTextChain chain(text, text_count, false, option, false);
  while (chain->HasMore()) {
    // Tested before advancing, so the units consumed so far are the index of the match. A
    // surrogate pair ahead of it counts as two units.
    if (chain->Current() == sought) {
      *r_index = ConsumedUnits(*chain);
      return true;
    }
    chain->Advance();
  }
  return false;
}

bool ZnUnicodeLastIndexOfChar(const ZnChar* text, uint32_t text_count, ZnCodepoint cp, uint32_t option,
                              uint32_t* r_index) {
  if (text_count == 0) return false;
  ZnCodepoint sought = FoldForOption(cp, option);
  // Reading from the end makes the first hit the last occurrence. For the units "x", "a", high,
  // low and the pair's code point, one advance consumes 2 units and the index is 4 - 2 = 2.
  ZnTextChain chain(text, text_count, false, option, true);
  while (chain->HasMore()) {
    if (chain->Current() == sought) {
      // The index of the code point's first unit: count the units from the
      // end through the match.
      chain->Advance();
      *r_index = text_count - ConsumedUnits(*chain);
      return true;
    }
    chain->Advance();
  }
  return false;
}

namespace {

// Option 0 over two UTF-16 texts compares code points literally, which is the
// same as comparing code units so long as a match neither begins nor ends
// inside a surrogate pair of the text. This finds the first such match
// without building a filter chain at every position.
bool ZnPlainUnitFind(const ZnChar* text, uint32_t text_count, const ZnChar* needle, uint32_t needle_count,
                     uint32_t* r_index) {
  auto is_high = [](ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  auto is_low = [](ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  const ZnChar* end = text + text_count;
  const ZnChar* from = text;
  // Built once and reused for each restart of the search. It refers to the needle rather than
  // copying it, and the needle must hold at least one unit, which both callers ensure.
  std::boyer_moore_horspool_searcher searcher(needle, needle + needle_count);
  for (;;) {
    const ZnChar* found = needle_count == 1 ? std::find(from, end, needle[0]) : std::search(from, end, searcher);
    // Both std::find and std::search return the end of the range when nothing is found.
    if (found == end) return false;
    uint32_t start = static_cast<uint32_t>(found - text);
    uint32_t stop = start + needle_count;
    // A hit on a low surrogate preceded by a high one covers only half a code point. In the text
    // D83D DE00, the needle DE00 is found at 1 and rejected, because the two units together are
    // one code point.
    bool splits_start = start > 0 && is_low(text[start]) && is_high(text[start - 1]);
    bool splits_end = stop < text_count && is_low(text[stop]) && is_high(text[stop - 1]);
    if (!splits_start && !splits_end) {
      *r_index = start;
      return true;
    }
    // Moves on by one unit rather than by the needle's length, so a match overlapping the rejected
    // one is still found.
    from = found + 1;
  }
}

}  // namespace

bool ZnUnicodeFirstIndexOf(const void* text, uint32_t text_count, bool text_native, const void* needle,
                           uint32_t needle_count, bool needle_native, uint32_t option, uint32_t* r_index) {
  if (text_count == 0 || needle_count == 0) return false;
  if (option == kZnStringOptionExact && !text_native && !needle_native)
    return ZnPlainUnitFind(static_cast<const ZnChar*>(text), text_count, static_cast<const ZnChar*>(needle),
                           needle_count, r_index);
  ZnTextChain needle_chain(needle, needle_count, needle_native, option, false);
  // Reading Current needs a non-empty needle, which the test above ensures. This code point is a
  // cheap filter: the full comparison runs only where the text has the same one.
  ZnCodepoint first = needle_chain->Current();
  ZnTextChain chain(text, text_count, text_native, option, false);
  while (chain->HasMore()) {
    if (chain->Current() == first) {
      uint32_t p = ConsumedUnits(*chain);
      // Builds new chains at p, leaving the outer chain's position alone, so the scan can go on
      // from there after a failed attempt.
      ZnSharedRun run = ZnUnicodeSharedRun(Offset(text, text_native, p), text_count - p, text_native, needle,
                                           needle_count, needle_native, option, false);
      if (run.right_exhausted) {
        *r_index = p;
        return true;
      }
    }
    chain->Advance();
  }
  return false;
}

bool ZnUnicodeLastIndexOf(const void* text, uint32_t text_count, bool text_native, const void* needle,
                          uint32_t needle_count, bool needle_native, uint32_t option, uint32_t* r_index) {
  if (text_count == 0 || needle_count == 0) return false;
  ZnTextChain needle_chain(needle, needle_count, needle_native, option, true);
  // The needle is read backwards, so this is its last code point.
  ZnCodepoint last = needle_chain->Current();
  ZnTextChain chain(text, text_count, text_native, option, true);
  while (chain->HasMore()) {
    if (chain->Current() == last) {
      // q: the index just after the matching code point.
      uint32_t q = text_count - ConsumedUnits(*chain);
      // Compares backwards over the first q units only. For "abcab" and "ab", the first hit is the
      // final "b" with nothing consumed: q is 5, the run covers 2 units and the index is 3.
      ZnSharedRun run =
          ZnUnicodeSharedRun(text, q, text_native, needle, needle_count, needle_native, option, true);
      if (run.right_exhausted) {
        *r_index = q - run.left_length;
        return true;
      }
    }
    chain->Advance();
  }
  return false;
}

// An empty needle is reported as not contained, whereas an empty prefix or suffix does match.
bool ZnUnicodeContains(const void* text, uint32_t text_count, bool text_native, const void* needle,
                       uint32_t needle_count, bool needle_native, uint32_t option) {
  uint32_t index;
  return ZnUnicodeFirstIndexOf(text, text_count, text_native, needle, needle_count, needle_native, option, &index);
}

bool ZnUnicodeFind(const void* text, uint32_t text_count, bool text_native, const void* needle,
                   uint32_t needle_count, bool needle_native, uint32_t option, ZnRange* r_range) {
  if (text_count == 0 || needle_count == 0) return false;
  if (option == kZnStringOptionExact && !text_native && !needle_native) {
    uint32_t index;
    if (!ZnPlainUnitFind(static_cast<const ZnChar*>(text), text_count, static_cast<const ZnChar*>(needle),
                         needle_count, &index))
      return false;
    // In a literal match the text's range has exactly as many units as the needle.
    r_range->start = index;
    r_range->count = needle_count;
    return true;
  }
  const ZnChar* units = static_cast<const ZnChar*>(text);
  // Tries a fresh comparison at each unit instead of following one chain, so the work can grow
  // with the text length times the matched length.
  for (uint32_t i = 0; i < text_count; ++i) {
    // Never start inside a surrogate pair.
    if (!text_native && i > 0 && units[i] >= 0xDC00 && units[i] <= 0xDFFF && units[i - 1] >= 0xD800 &&
        units[i - 1] <= 0xDBFF)
      continue;
    ZnSharedRun run = ZnUnicodeSharedRun(Offset(text, text_native, i), text_count - i, text_native, needle,
                                         needle_count, needle_native, option, false);
    if (run.right_exhausted) {
      r_range->start = i;
      // The count is the text's units read for the match, which can differ from needle_count.
      r_range->count = run.left_length;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Hashing.

uint32_t ZnUnicodeHash(const ZnChar* chars, uint32_t count, uint32_t option) {
  // These are the 32-bit FNV-1a parameters. The products wrap modulo 2^32, which is well defined
  // for unsigned values.
  constexpr uint32_t kOffsetBasis = 0x811C9DC5u;
  constexpr uint32_t kPrime = 16777619u;
  uint32_t hash = kOffsetBasis;
  ZnTextChain chain(chars, count, false, option, false);
  while (chain->HasMore()) {
    // Only the low 16 bits of each filtered code point are hashed, so U+1F600 and U+F600
    // contribute the same. Texts that filter to the same code points hash alike under the same
    // option; equal hashes do not prove equal texts.
    uint32_t unit = chain->Current() & 0xFFFF;
    // Mixes the low byte first and then the high one by arithmetic, so the result does not depend
    // on the host's byte order.
    hash = (hash ^ (unit & 0xFF)) * kPrime;
    hash = (hash ^ (unit >> 8)) * kPrime;
    chain->Advance();
  }
  return hash;
}
