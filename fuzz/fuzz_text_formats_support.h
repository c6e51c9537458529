// What the fuzz targets of the text formats share: a ring's invariants with
// no lone surrogate left in its text, and the HTML or RTF of a ring.
#pragma once

#include <string>

#include "fields/formats/text_formats.h"
#include "foundation/foundation.h"
#include "fuzz_text_support.h"
#include "objects/field.h"

// A null ring passes without a check. Each paragraph is judged by its own text, so a pair split
// between two paragraphs fails at its high half.
inline void FuzzCheckNoLoneSurrogate(const ZnParagraph* ring) {
  const ZnParagraph* paragraph = ring;
  if (paragraph == nullptr) return;
  do {
    ZnStringRef text = paragraph->GetTextRef();
    const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
    for (uint32_t i = 0; i < length; ++i) {
      const ZnChar unit = ZnStringGetCharAtIndex(text, i);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // At the last unit there is no next one; the 0 stands outside the low range, so text
        // ending in a high surrogate fails.
        const ZnChar next = i + 1 < length ? ZnStringGetCharAtIndex(text, i + 1) : 0;
        FuzzCheck(next >= 0xDC00 && next <= 0xDFFF, "a high surrogate has its low one");
        // Steps over the low half just checked, which would otherwise fail as standing alone: D83D
        // DE00 at 0 moves on to 2.
        i += 1;
      } else {
        FuzzCheck(unit < 0xDC00 || unit > 0xDFFF, "no low surrogate stands alone");
      }
    }
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
}

// The null check has to be here, since the surrogate walk accepts a null ring.
inline void FuzzCheckImportedRing(const ZnParagraph* ring) {
  FuzzCheck(ring != nullptr, "an import gives a ring");
  FuzzCheck(FuzzCheckRing(ring) >= 1, "the ring holds a paragraph");
  FuzzCheckNoLoneSurrogate(ring);
}

// The bytes are copied before the data is released, so the result outlives it.
inline std::string FuzzHtmlOf(ZnField& field, ZnParagraph* ring) {
  ZnDataRef data = nullptr;
  FuzzCheck(ZnHtmlExport(&field, ring, 0, kZnTextNone, false, &data), "the HTML is written");
  std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

inline std::string FuzzRtfOf(ZnField& field, ZnParagraph* ring) {
  ZnStringRef text = nullptr;
  FuzzCheck(ZnRtfExport(&field, ring, 0, kZnTextNone, &text), "the RTF is written");
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
  std::string bytes(chars, length);
  ZnValueRelease(text);
  return bytes;
}
