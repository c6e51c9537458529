// Measuring and drawing text in pieces: a range goes to the platform a
// piece at a time, each piece of at most 63 units unless no boundary lies
// within its first 64, cut before a space, at a "/" or before a code point
// that is not a combining mark, never inside a surrogate pair. Each piece is
// one platform request, so the platform's width cache sees short keys.
#include <cmath>
#include <new>

#include "fonts/text_units.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "script/exec_context_ops.h"

namespace {

// Pieces grow to this many units before a recorded cut ends them.
constexpr uint32_t kPieceLimit = 64;
// Pieces up to this length are copied on the stack.
constexpr uint32_t kLocalPiece = 256;

// A code point of a unit array (pairs joined) and its units, reading
// forwards at the index or backwards before it.
ZnCodepoint ForwardCodepoint(const ZnChar* units, uint32_t index, uint32_t count, uint32_t* r_length) {
  ZnChar unit = units[index];
  if (unit >= 0xD800 && unit < 0xDC00 && index + 1 < count && units[index + 1] >= 0xDC00 && units[index + 1] < 0xE000) {
    *r_length = 2;
    return 0x10000 + ((ZnCodepoint{unit} - 0xD800) << 10) + (ZnCodepoint{units[index + 1]} - 0xDC00);
  }
  *r_length = 1;
  return unit;
}

ZnCodepoint BackwardCodepoint(const ZnChar* units, uint32_t end, uint32_t* r_length) {
  ZnChar unit = units[end - 1];
  if (unit >= 0xDC00 && unit < 0xE000 && end >= 2 && units[end - 2] >= 0xD800 && units[end - 2] < 0xDC00) {
    *r_length = 2;
    return 0x10000 + ((ZnCodepoint{units[end - 2]} - 0xD800) << 10) + (ZnCodepoint{unit} - 0xDC00);
  }
  *r_length = 1;
  return unit;
}

// A piece may begin at a code point that is not a combining mark of the
// Basic Multilingual Plane.
bool IsCharacterCut(ZnCodepoint c) { return c < 0x300 || c > 0xFFFF || !ZnUnicodeIsCombiningMark(c); }

bool HasPlatform(ZnFontRef font) {
  const ZnFontPlatform* platform = ZnFontGetPlatform();
  return font != nullptr && font->platform_font != nullptr && platform != nullptr;
}

ZnDrawFontRecord DrawFont(ZnFontRef font) {
  const ZnPlatformFont& platform = *font->platform_font;
  return {platform.handle,  platform.size,    font->fixed_advance, platform.ascent,
          platform.descent, platform.leading, static_cast<uint8_t>(platform.printer_metrics != 0 ? 1 : 0)};
}

// The units of a range: a pointer into a UTF-16 string's storage, or a copy
// of a native string's range (on the stack when short).
class RangeUnits {
 public:
  RangeUnits(ZnStringRef string, uint32_t start, uint32_t length) {
    ZnTextUnits text(string);
    if (start > text.length()) start = text.length();
    if (length > text.length() - start) length = text.length() - start;
    length_ = length;
    units_ = text.Pointer(start);
    if (units_ != nullptr || length == 0) return;
    ZnChar* buffer = local_;
    if (length > kLocalPiece) {
      heap_ = new (std::nothrow) ZnChar[length];
      if (heap_ == nullptr) {
        length_ = 0;
        return;
      }
      buffer = heap_;
    }
    text.Copy(start, length, buffer);
    units_ = buffer;
  }
  ~RangeUnits() { delete[] heap_; }
  RangeUnits(const RangeUnits&) = delete;
  RangeUnits& operator=(const RangeUnits&) = delete;

  const ZnChar* units() const { return units_; }
  uint32_t length() const { return length_; }

 private:
  const ZnChar* units_ = nullptr;
  uint32_t length_ = 0;
  ZnChar local_[kLocalPiece];
  ZnChar* heap_ = nullptr;
};

// Calls the visit for each piece of the units in order (forwards), or from
// the last piece to the first (backwards), with the piece's offset and
// length in the units.
template <typename Visit>
void EachPiece(const ZnChar* units, uint32_t length, bool backwards, Visit visit) {
  uint32_t start = 0;
  uint32_t end = length;
  while (start < end) {
    uint32_t piece = ZnFontNextPieceLength(units + start, end - start, backwards);
    if (backwards) {
      visit(end - piece, piece);
      end -= piece;
    } else {
      visit(start, piece);
      start += piece;
    }
  }
}

}  // namespace

uint32_t ZnFontNextPieceLength(const ZnChar* units, uint32_t remaining, bool backwards) {
  if (remaining == 0) return 0;
  uint32_t step = 0;
  if (!backwards) {
    ForwardCodepoint(units, 0, remaining, &step);
    uint32_t d = step;
    int64_t cut = -1;
    bool slash = false;
    for (;;) {
      if ((d >= kPieceLimit && cut >= 0) || d >= remaining) break;
      ZnCodepoint c = ForwardCodepoint(units, d, remaining, &step);
      if (c == ' ') return d;
      if (c == '/') {
        cut = d;
        slash = true;
      } else if (!slash && IsCharacterCut(c)) {
        cut = d;
      }
      d += step;
    }
    return remaining < kPieceLimit || cut < 0 ? remaining : static_cast<uint32_t>(cut);
  }
  // Backwards: the piece grows from the end of the range towards its start.
  BackwardCodepoint(units, remaining, &step);
  uint32_t d = step;
  int64_t cut = -1;
  bool slash = false;
  for (;;) {
    if ((d >= kPieceLimit && cut >= 0) || d >= remaining) break;
    ZnCodepoint c = BackwardCodepoint(units, remaining - d, &step);
    if (c == ' ') return d + step;
    if (c == '/') {
      cut = d + step;
      slash = true;
    } else if (!slash && IsCharacterCut(c)) {
      cut = d + step;
    }
    d += step;
  }
  return remaining < kPieceLimit || cut < 0 ? remaining : static_cast<uint32_t>(cut);
}

void ZnFontSplitForPlatform(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                            ZnFontPieceCallback callback, void* user_data, bool backwards) {
  if (!HasPlatform(font) || length == 0) return;
  RangeUnits range(string, start, length);
  EachPiece(range.units(), range.length(), backwards, [&](uint32_t offset, uint32_t count) {
    ZnStringRef piece = nullptr;
    if (!ZnStringCreateWithChars(range.units() + offset, count, &piece)) {
      ZnExecDropPendingError();
      return;
    }
    callback(font, piece, 0, count, user_data);
    ZnValueRelease(piece);
  });
}

float ZnFontMeasureSubstringFloat(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                                  const ZnGAffineTransform& transform) {
  if (!HasPlatform(font) || length == 0) return 0;
  const ZnFontPlatform* platform = ZnFontGetPlatform();
  if (platform->text_measure == nullptr) return 0;
  const ZnDrawFontRecord record = DrawFont(font);
  RangeUnits range(string, start, length);
  float width = 0;
  EachPiece(range.units(), range.length(), false, [&](uint32_t offset, uint32_t count) {
    width += platform->text_measure(nullptr, range.units() + offset, count * 2, record, transform);
  });
  return width;
}

int32_t ZnFontMeasureSubstring(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                               const ZnGAffineTransform& transform) {
  return static_cast<int32_t>(std::floor(ZnFontMeasureSubstringFloat(font, string, start, length, transform)));
}

float ZnFontMeasureTextFloat(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform) {
  return ZnFontMeasureSubstringFloat(font, string, 0, ZnStringGetLength(string), transform);
}

int32_t ZnFontMeasureText(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform) {
  return ZnFontMeasureSubstring(font, string, 0, ZnStringGetLength(string), transform);
}

bool ZnFontMeasureSubstringBounds(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                                  const ZnGAffineTransform& transform, ZnGRectangle* r_bounds) {
  ZnGRectangle bounds = {0, 0, 0, 0};
  if (HasPlatform(font) && length > 0 && ZnFontGetPlatform()->text_bounds != nullptr) {
    const ZnFontPlatform* platform = ZnFontGetPlatform();
    const ZnDrawFontRecord record = DrawFont(font);
    RangeUnits range(string, start, length);
    EachPiece(range.units(), range.length(), false, [&](uint32_t offset, uint32_t count) {
      ZnGRectangle piece = {0, 0, 0, 0};
      if (!platform->text_bounds(nullptr, range.units() + offset, count * 2, record, transform, &piece)) return;
      piece.x += bounds.width;
      bounds = ZnGRectangleUnion(bounds, piece);
    });
  }
  *r_bounds = bounds;
  return true;
}

bool ZnFontMeasureTextBounds(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform,
                             ZnGRectangle* r_bounds) {
  return ZnFontMeasureSubstringBounds(font, string, 0, ZnStringGetLength(string), transform, r_bounds);
}

void ZnFontDrawSubstring(ZnGContextRef context, float x, float y, ZnStringRef string, uint32_t start, uint32_t length,
                         ZnFontRef font, bool right_to_left, bool piecewise) {
  if (!HasPlatform(font) || length == 0 || ZnFontGetPlatform()->text_draw == nullptr) return;
  const ZnFontPlatform* platform = ZnFontGetPlatform();
  const ZnDrawFontRecord record = DrawFont(font);
  RangeUnits range(string, start, length);
  if (!piecewise) {
    platform->text_draw(context, range.units(), range.length() * 2, x, y, record, right_to_left);
    return;
  }
  const ZnGAffineTransform transform = platform->get_device_transform != nullptr
                                           ? platform->get_device_transform(context)
                                           : ZnGAffineTransform{1, 0, 0, 1, 0, 0};
  EachPiece(range.units(), range.length(), right_to_left, [&](uint32_t offset, uint32_t count) {
    platform->text_draw(context, range.units() + offset, count * 2, x, y, record, right_to_left);
    if (platform->text_measure != nullptr)
      x += platform->text_measure(context, range.units() + offset, count * 2, record, transform);
  });
}

void ZnFontDrawText(ZnGContextRef context, float x, float y, ZnStringRef string, ZnFontRef font, bool right_to_left,
                    bool piecewise) {
  ZnFontDrawSubstring(context, x, y, string, 0, ZnStringGetLength(string), font, right_to_left, piecewise);
}

void ZnTextSkipWhitespace(ZnStringRef string, uint32_t* x_index) {
  const uint32_t length = ZnStringGetLength(string);
  while (*x_index < length && ZnUnicodeIsWhitespace(ZnStringGetCharAtIndex(string, *x_index))) *x_index += 1;
}
