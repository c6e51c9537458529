// The grapheme-cluster boundary rule between two adjacent code points: the
// pairwise rule over Grapheme_Cluster_Break values (controls, Hangul
// syllable sequences, regional indicators, extending and spacing marks,
// prepended characters).
#include <unicode/uchar.h>

#include "foundation/unicode.h"

bool ZnUnicodeIsGraphemeBreak(ZnCodepoint left, ZnCodepoint right) {
  int32_t a = u_getIntPropertyValue(static_cast<UChar32>(left), UCHAR_GRAPHEME_CLUSTER_BREAK);
  int32_t b = u_getIntPropertyValue(static_cast<UChar32>(right), UCHAR_GRAPHEME_CLUSTER_BREAK);

  // Controls break on both sides, so CR LF is two clusters as well.
  if (a == U_GCB_CONTROL || a == U_GCB_CR || a == U_GCB_LF) return true;
  if (b == U_GCB_CONTROL || b == U_GCB_CR || b == U_GCB_LF) return true;

  auto is_hangul = [](int32_t value) {
    return value == U_GCB_L || value == U_GCB_LV || value == U_GCB_LVT || value == U_GCB_T || value == U_GCB_V;
  };
  if (is_hangul(a) && is_hangul(b)) {
    bool joined = false;
    if (a == U_GCB_L) joined = b != U_GCB_T;
    else if (a == U_GCB_LV || a == U_GCB_V) joined = b == U_GCB_V || b == U_GCB_T;
    else joined = b == U_GCB_T;  // LVT or T
    if (joined) return false;
  }

  if (a == U_GCB_REGIONAL_INDICATOR && b == U_GCB_REGIONAL_INDICATOR) return false;
  if (b == U_GCB_EXTEND || b == U_GCB_SPACING_MARK) return false;
  if (a == U_GCB_PREPEND) return false;
  return true;
}
