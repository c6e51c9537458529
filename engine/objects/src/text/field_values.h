// What paragraph code reads of the field its text belongs to: the font and
// its attributes, the field-wide paragraph settings (text align, grids,
// wrapping, first indent, tab stops and their alignments, the text
// direction, fixed line heights), the left margin, the wrap width, the
// field's first view paragraph and the device transform text is measured
// under. A paragraph without a field reads the defaults.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "objects/text_block.h"

class ZnField;
class ZnParagraph;
struct ZnFont;

namespace zn_field_values {

// The field's font handle while it is open, else null.
ZnFont* Font(const ZnField* field);
// The field's effective font attributes ("Helvetica", 14, plain without).
ZnFontAttrs FontAttrs(const ZnField* field);
// -1 auto, 0 left-to-right, 1 right-to-left.
int32_t TextDirection(const ZnField* field);
// 0 left, 1 center, 2 right, 3 justify.
uint32_t TextAlign(const ZnField* field);
bool HGrid(const ZnField* field);
bool VGrid(const ZnField* field);
bool DontWrap(const ZnField* field);
bool FixedLineHeight(const ZnField* field);
bool VisualCursorMovement(const ZnField* field);
int32_t FirstIndent(const ZnField* field);
int32_t LeftMargin(const ZnField* field);
// The field's own stops, or one stop at 8 spaces in its font (64 when the
// space measures 0), written to *x_default.
const uint16_t* TabStops(const ZnField* field, uint16_t* r_count, uint16_t* x_default);
const int32_t* TabAlignments(const ZnField* field, uint16_t* r_count);
// The width of a space in the field's font.
float SpaceWidth(const ZnField* field);
// The text area's width, at least 1.
int32_t WrapWidth(const ZnField* field);
// The first paragraph of the field's view, or null when closed.
ZnParagraph* FirstParagraph(const ZnField* field);
ZnGAffineTransform DeviceTransform(const ZnField* field);
// The field as an object, for image and font lookups (null without one).
ZnObject* AsObject(const ZnField* field);

}  // namespace zn_field_values
