// The field's values as paragraph code reads them: each one from the field
// when the paragraph has one, else the default.
#include "text/field_values.h"

#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/font.h"

namespace zn_field_values {

namespace {

constexpr uint16_t kDefaultTextSize = 14;
// The text-align bits of the flag word.
constexpr uint32_t kTextAlignBits = 0x600;
// Brings the two align bits down to a value from 0 to 3: a flag word with 0x400 set and 0x200
// clear gives 0x400 >> 9 = 2, right.
constexpr uint32_t kTextAlignShift = 9;
// Default tab stops stand 8 spaces apart; 8 pixels stand in for a space
// that measures nothing.
constexpr uint32_t kSpacesPerTab = 8;
constexpr uint16_t kSpaceWhenUnmeasured = 8;

}  // namespace

ZnFont* Font(const ZnField* field) { return field != nullptr ? field->GetFont() : nullptr; }

ZnFontAttrs FontAttrs(const ZnField* field) {
  // The defaults go in first; a field is then handed pointers to the same three members and writes
  // its own values there.
  ZnFontAttrs attrs = {ZnNAME("Helvetica"), kDefaultTextSize, 0};
  if (field != nullptr) field->GetFontAttrs(&attrs.name, &attrs.size, &attrs.style);
  return attrs;
}

// The -1 for no field is neither 0 nor 1, so ZnParagraph::SetBidiLevels takes the direction from
// the text itself.
int32_t TextDirection(const ZnField* field) { return field != nullptr ? field->GetTextDirection() : -1; }

uint32_t TextAlign(const ZnField* field) {
  return field != nullptr ? (field->GetFlags() & kTextAlignBits) >> kTextAlignShift : 0;
}

bool HGrid(const ZnField* field) { return field != nullptr && field->HasFlag(kZnFieldFlagHGrid); }

bool VGrid(const ZnField* field) { return field != nullptr && field->HasFlag(kZnFieldFlagVGrid); }

bool DontWrap(const ZnField* field) { return field != nullptr && field->HasFlag(kZnFieldFlagDontWrap); }

bool FixedLineHeight(const ZnField* field) {
  return field != nullptr && field->HasFlag(kZnFieldFlagFixedLineHeight);
}

bool VisualCursorMovement(const ZnField* field) { return field != nullptr && field->IsVisualCursorMovement(); }

int32_t FirstIndent(const ZnField* field) { return field != nullptr ? field->GetFirstIndent() : 0; }

int32_t LeftMargin(const ZnField* field) { return field != nullptr ? field->GetLeftMargin() : 0; }

float SpaceWidth(const ZnField* field) {
  ZnFont* font = Font(field);
  // A field without a font handle gives 0, the same as no field at all, so callers must allow for
  // a space of no width.
  if (font == nullptr) return 0;
  return ZnFontMeasureTextFloat(font, ZnSTR(" "), DeviceTransform(field));
}

const uint16_t* TabStops(const ZnField* field, uint16_t* r_count, uint16_t* x_default) {
  if (field != nullptr) return field->GetTabStops(r_count, x_default);
  const float space = SpaceWidth(field);
  // With no field SpaceWidth finds no font and gives 0, so the stop is 8 * 8 = 64. The result
  // points at the caller's own x_default, which must live as long as the stops are read.
  const uint32_t stop = kSpacesPerTab * (space > 0 ? static_cast<uint32_t>(space) : kSpaceWhenUnmeasured);
  *x_default = static_cast<uint16_t>(stop > 65535 ? 65535 : stop);
  *r_count = 1;
  return x_default;
}

const int32_t* TabAlignments(const ZnField* field, uint16_t* r_count) {
  if (field != nullptr) return field->GetTabAlignments(r_count);
  *r_count = 0;
  return nullptr;
}

// The 1 without a field keeps the width positive; line layout also raises its own widths to at
// least 1 after taking margins off.
int32_t WrapWidth(const ZnField* field) { return field != nullptr ? field->GetWrapWidth() : 1; }

ZnParagraph* FirstParagraph(const ZnField* field) { return field != nullptr ? field->GetView() : nullptr; }

// The identity: text is measured in unscaled units, whatever the field.
ZnGAffineTransform DeviceTransform(const ZnField*) { return {1, 0, 0, 1, 0, 0}; }

// Drops const because object lookups take a plain ZnObject; a null field stays null through the
// conversion.
ZnObject* AsObject(const ZnField* field) { return const_cast<ZnField*>(field); }

}  // namespace zn_field_values
