// Fonts of the canvas module: values over the shared font handles, found
// by name, style bits and size, and the bounds of a text measured through
// the handle's text layout.
#include "extension/canvas_drawing.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "objects/font.h"

namespace {

// Makes canvas font values from a name, style bits and a size, reads and changes those properties,
// and measures text. Making and setting meet in ZnCanvasFontCreateWithName, which looks up a
// shared handle and wraps it in a value. A setter never alters a font in place: it reads the
// properties it keeps from the old font, makes a new one and stores that in the caller's variable.
// Measuring takes either a font, with the identity transform, or a canvas, with its current font
// and device transform. The default font is made at first use and kept until
// ZnCanvasFontsFinalize.
constexpr uint32_t kDefaultSize = 12;

// Owned here and handed out without an extra reference by ZnCanvasDefaultFont; null until first
// use and again after finalization.
ZnCanvasFontRef s_default_font = nullptr;


// Accepts null, a name or a string and gives a string without a new reference, so callers must not
// release the result. Any value that is not a name is cast to a string unchecked, so the caller
// must rule out other types.
ZnStringRef TextOf(ZnValueRef value) {
  if (value == nullptr) return kZnEmptyString;
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeName ? ZnNameGetString(static_cast<ZnNameRef>(value))
                                                           : static_cast<ZnStringRef>(value);
}

// Masks the handle's flags down to bold and italic, so that other flags do not travel into a new
// font when a setter passes the style on.
uint32_t StyleOf(ZnValueRef font) {
  return ZnFontGetFlags(ZnCanvasFontGetFont(font)) & (kZnCanvasFontStyleBold | kZnCanvasFontStyleItalic);
}

// Writes the result only on success; on failure the caller's variable keeps what it had.
void Make(ZnValueRef name, uint32_t style, uint32_t size, ZnValueRef* r_font) {
  ZnValueRef made = nullptr;
  if (ZnCanvasFontCreateWithName(TextOf(name), style, size, &made)) *r_font = made;
}

// The setters' counterpart of Make, for a variable that already holds a font. The new font is made
// first, since the name may belong to the old font and must stay valid until the lookup is done.
void Store(ZnStringRef name, uint32_t style, uint32_t size, ZnValueRef* x_font) {
  ZnValueRef made = nullptr;
  if (ZnCanvasFontCreateWithName(name, style, size, &made)) ZnCanvasStoreInOut(x_font, made);
}

uint32_t StyleBits(bool bold, bool italic) {
  return (bold ? uint32_t(kZnCanvasFontStyleBold) : 0u) | (italic ? uint32_t(kZnCanvasFontStyleItalic) : 0u);
}

// Sets or clears one bit and leaves the other: clearing bold in bold|italic gives italic.
uint32_t WithBit(uint32_t style, uint32_t bit, bool set) { return set ? style | bit : style & ~bit; }

// The rectangle {0, -ascent, width, ascent + descent} of the text.
void TypographicBounds(ZnValueRef text, ZnFont* font, const ZnGAffineTransform& transform, ZnValueRef* r_rectangle) {
  // The baseline lies at y = 0 and y grows downwards. With an ascent of 9, a descent of 3 and a
  // width of 40 the rectangle is {0, -9, 40, 12}.
  float ascent = ZnFontGetAscent(font);
  float descent = ZnFontGetDescent(font);
  float width = ZnFontMeasureTextFloat(font, TextOf(text), transform);
  ZnValueRef made = nullptr;
  if (ZnCanvasRectangleCreate({0.0f, -ascent, width, ascent + descent}, &made)) *r_rectangle = made;
}

// Leaves the rectangle unset when the layout cannot tell.
void ImageBounds(ZnValueRef text, ZnFont* font, const ZnGAffineTransform& transform, ZnValueRef* r_rectangle) {
  ZnGRectangle bounds = {};
  // A false result returns without throwing here, and the caller's rectangle is not written.
  if (!ZnFontMeasureTextBounds(font, TextOf(text), transform, &bounds)) return;
  ZnValueRef made = nullptr;
  if (ZnCanvasRectangleCreate(bounds, &made)) *r_rectangle = made;
}

// The canvas's current font and device transform.
ZnFont* CanvasFont(ZnValueRef canvas, ZnGAffineTransform* r_transform) {
  // A canvas may have no context yet; text is then measured under the identity transform instead.
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  *r_transform = payload->context != nullptr ? ZnGContextGetDeviceTransform(payload->context)
                                             : ZnGAffineTransformMakeIdentity();
  // Takes the font from the state now on top, so the result follows the canvas's saved and
  // restored states. No reference is added for the caller.
  return ZnCanvasFontGetFont(payload->states[payload->current].font);
}

}  // namespace

// Goes from string to name to handle to font value and returns false as soon as one step fails. A
// null name is looked up as the empty string.
bool ZnCanvasFontCreateWithName(ZnStringRef name, uint32_t style, uint32_t size, ZnCanvasFontRef* r_font) {
  ZnNameRef font_name = nullptr;
  if (!ZnNameCreate(name != nullptr ? name : kZnEmptyString, &font_name)) return false;
  ZnFontRef handle = nullptr;
  bool found = ZnFontCreate(font_name, style, size, &handle);
  // Released before the result is tested, so that the found and the not-found path both drop the
  // name.
  ZnValueRelease(font_name);
  if (!found) return false;
  bool made = ZnCanvasFontCreate(handle, r_font);
  // Drops this function's own reference to the handle whether or not the value was made.
  ZnFontRelease(handle);
  return made;
}

// Makes the font on the first call. If that fails the result is null, and the next call tries
// again.
ZnCanvasFontRef ZnCanvasDefaultFont() {
  if (s_default_font == nullptr)
    ZnCanvasFontCreateWithName(ZnSTR("Helvetica"), 0, kDefaultSize, &s_default_font);
  return s_default_font;
}

// Nulling the variable matters: ZnCanvasDefaultFont would otherwise hand out the released font.
void ZnCanvasFontsFinalize() {
  ZnValueRelease(s_default_font);
  s_default_font = nullptr;
}

void ZnCanvasFontMake(ZnValueRef name, ZnValueRef* r_font) { Make(name, 0, kDefaultSize, r_font); }

void ZnCanvasFontMakeWithStyle(ZnValueRef name, bool bold, bool italic, ZnValueRef* r_font) {
  Make(name, StyleBits(bold, italic), kDefaultSize, r_font);
}

void ZnCanvasFontMakeWithSize(ZnValueRef name, bool bold, bool italic, int32_t size, ZnValueRef* r_font) {
  // A negative size has no font; it is taken as 0, which the platform
  // layer maps to its smallest.
  Make(name, StyleBits(bold, italic),
       size > 0 ? uint32_t(size) : 0, r_font);
}

void ZnCanvasFontGetName(ZnValueRef font, ZnValueRef* r_name) {
  // A handle without a name reads as the empty string. The string is retained because the caller
  // receives a reference of its own.
  ZnNameRef name = ZnFontGetName(ZnCanvasFontGetFont(font));
  *r_name = ZnValueRetain(name != nullptr ? ZnNameGetString(name) : kZnEmptyString);
}

void ZnCanvasFontGetBold(ZnValueRef font, bool* r_bold) { *r_bold = (StyleOf(font) & kZnCanvasFontStyleBold) != 0; }

void ZnCanvasFontGetItalic(ZnValueRef font, bool* r_italic) {
  *r_italic = (StyleOf(font) & kZnCanvasFontStyleItalic) != 0;
}

void ZnCanvasFontGetSize(ZnValueRef font, uint32_t* r_size) { *r_size = ZnFontGetSize(ZnCanvasFontGetFont(font)); }

void ZnCanvasFontSetName(ZnValueRef name, ZnValueRef* x_font) {
  // Style and size are read from the old font before Store replaces it.
  Store(TextOf(name), StyleOf(*x_font), ZnFontGetSize(ZnCanvasFontGetFont(*x_font)), x_font);
}

void ZnCanvasFontSetBold(bool bold, ZnValueRef* x_font) {
  ZnFont* font = ZnCanvasFontGetFont(*x_font);
  Store(ZnNameGetString(ZnFontGetName(font)), WithBit(StyleOf(*x_font), kZnCanvasFontStyleBold, bold),
        ZnFontGetSize(font), x_font);
}

void ZnCanvasFontSetItalic(bool italic, ZnValueRef* x_font) {
  ZnFont* font = ZnCanvasFontGetFont(*x_font);
  Store(ZnNameGetString(ZnFontGetName(font)), WithBit(StyleOf(*x_font), kZnCanvasFontStyleItalic, italic),
        ZnFontGetSize(font), x_font);
}

// The size goes on as given, with no lower limit applied here.
void ZnCanvasFontSetSize(uint32_t size, ZnValueRef* x_font) {
  ZnFont* font = ZnCanvasFontGetFont(*x_font);
  Store(ZnNameGetString(ZnFontGetName(font)), StyleOf(*x_font), size, x_font);
}

void ZnCanvasFontMeasureTextTypographicBounds(ZnValueRef text, ZnValueRef font, ZnValueRef* r_rectangle) {
  TypographicBounds(text, ZnCanvasFontGetFont(font), ZnGAffineTransformMakeIdentity(), r_rectangle);
}

void ZnCanvasFontMeasureTextTypographicBoundsOnCanvas(ZnValueRef text, ZnValueRef canvas, ZnValueRef* r_rectangle) {
  ZnGAffineTransform transform;
  // The device transform is taken along because the measured width can depend on the scale at
  // which the text is laid out.
  ZnFont* font = CanvasFont(canvas, &transform);
  TypographicBounds(text, font, transform, r_rectangle);
}

void ZnCanvasFontMeasureTextImageBounds(ZnValueRef text, ZnValueRef font, ZnValueRef* r_rectangle) {
  ImageBounds(text, ZnCanvasFontGetFont(font), ZnGAffineTransformMakeIdentity(), r_rectangle);
}

void ZnCanvasFontMeasureTextImageBoundsOnCanvas(ZnValueRef text, ZnValueRef canvas, ZnValueRef* r_rectangle) {
  ZnGAffineTransform transform;
  ZnFont* font = CanvasFont(canvas, &transform);
  ImageBounds(text, font, transform, r_rectangle);
}
