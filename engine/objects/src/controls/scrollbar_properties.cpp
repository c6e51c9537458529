// The scrollbar's property table: its style, thumb size and position, line
// and page steps (signed by the direction of the range), orientation,
// number format, range and showValue.
#include <cmath>

#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/scrollbar.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

constexpr uint16_t kExecErrorRangeValue = 354;

ZnScrollbar* Of(const ZnPropertyTarget& target) { return ZnScrollbar::From(target.object); }

// Shared failure path for handlers whose formatting or copying returned false: the pending error
// is dropped, so the caller learns of the failure from the context's status alone.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

constexpr ZnExecEnumEntry kStyleEntries[] = {
    {"scrollbar", kZnScrollbarStyleScrollbar, false},
    {"scale", kZnScrollbarStyleScale, false},
    {"progress", kZnScrollbarStyleProgress, false}};
// The count is written by hand and has to match the rows of kStyleEntries. A further style would
// also need a branch in ZnScrollbar::GetStyle and SetStyle, which map these values to flag bits.
const ZnExecEnumTypeInfo kStyleType = {"Interface.ScrollbarStyle", 3, kStyleEntries};

constexpr ZnExecEnumEntry kOrientationEntries[] = {{"horizontal", 0, false}, {"vertical", 1, false}};
// The values 0 and 1 are the ones GetOrientation returns for horizontal and vertical, so the two
// must change together.
const ZnExecEnumTypeInfo kOrientationType = {"Interface.ScrollbarOrientation", 2, kOrientationEntries};

void GetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_style) { *r_style = Of(target)->GetStyle(); }
void SetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t style) { Of(target)->SetStyle(style); }

void GetThumbSize(ZnExecContext&, const ZnPropertyTarget& target, double* r_value) {
  *r_value = Of(target)->GetThumbSize();
}
void SetThumbSize(ZnExecContext&, const ZnPropertyTarget& target, double value) { Of(target)->SetThumbSize(value); }

// The position as the number format shows it, read back as a number.
void GetThumbPosition(ZnExecContext& context, const ZnPropertyTarget& target, double* r_value) {
  ZnScrollbar* bar = Of(target);
  uint16_t width = 0, trailing = 0, forced = 0;
  bar->GetNumberFormat(&width, &trailing, &forced);
  ZnStringRef text = nullptr;
  // Going through text means the script sees the position as rounded by the format, which can
  // differ from the exact thumb_ the control holds.
  if (!ZnUtilFormatReal(bar->GetThumbPosition(), width, trailing, forced, &text)) {
    Failed(context);
    return;
  }
  const bool read = ZnUtilStringToReal(text, r_value);
  // The text is released before the result is looked at, so the success and failure paths both
  // free it.
  ZnValueRelease(text);
  if (!read) context.status = kZnExecStatusError;
}
void SetThumbPosition(ZnExecContext&, const ZnPropertyTarget& target, double value) {
  ZnScrollbar* bar = Of(target);
  // The position goes through Update rather than straight into thumb_. SetThumbSize and
  // SetRangeEnd use the same call, passing the current position, after they change the size or the
  // range.
  bar->Update(value, ZnNAME("scrollbarDrag"));
  bar->FinishPropertySet(true);
}

void GetLineInc(ZnExecContext&, const ZnPropertyTarget& target, double* r_value) {
  *r_value = Of(target)->GetLineIncrement();
}
// The flag selects the step: false is the line step, true the page step. The sign of the value is
// ignored, because SetStep derives it from the range.
void SetLineInc(ZnExecContext&, const ZnPropertyTarget& target, double value) { Of(target)->SetStep(false, value); }
void GetPageInc(ZnExecContext&, const ZnPropertyTarget& target, double* r_value) {
  *r_value = Of(target)->GetPageIncrement();
}
void SetPageInc(ZnExecContext&, const ZnPropertyTarget& target, double value) { Of(target)->SetStep(true, value); }

void GetOrientation(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->IsVertical() ? 1 : 0;
}

void GetNumberFormat(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_pattern) {
  uint16_t width = 0, trailing = 0, forced = 0;
  Of(target)->GetNumberFormat(&width, &trailing, &forced);
  if (!ZnUtilFormatNumberFormat(width, trailing, forced, r_pattern)) Failed(context);
}
void SetNumberFormat(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef pattern) {
  ZnScrollbar* bar = Of(target);
  uint16_t width = 0, trailing = 0, forced = 0;
  ZnUtilParseNumberFormat(pattern, &width, &trailing, &forced);
  uint16_t old_width = 0, old_trailing = 0, old_forced = 0;
  bar->GetNumberFormat(&old_width, &old_trailing, &old_forced);
  // An unchanged format returns before FinishPropertySet, so it neither redraws nor marks the
  // values for saving.
  if (width == old_width && trailing == old_trailing && forced == old_forced) return;
  bar->SetNumberFormat(width, trailing, forced);
  bar->FinishPropertySet(true);
}

// One body serves both ends of the range: the table instantiates it with false for startvalue and
// true for endvalue.
template <bool End>
void GetRangeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!Of(target)->CopyRangeText(End, r_text)) Failed(context);
}
template <bool End>
void SetRangeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  double value = 0;
  // The parse here only checks the text; the number is discarded and SetRangeEnd parses again
  // without looking at the result, so it depends on this check. Empty text is let through because
  // SetRangeEnd treats it as a request to reset the range. Unreadable text throws and leaves the
  // range untouched.
  if (!ZnStringIsEmpty(text) && !ZnUtilStringToReal(text, &value)) {
    ZnExecContextThrow(context, kExecErrorRangeValue, text);
    return;
  }
  if (!Of(target)->SetRangeEnd(End, text)) Failed(context);
}

void GetShowValue(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & kZnScrollbarFlagShowValue) != 0;
}
void SetShowValue(ZnExecContext&, const ZnPropertyTarget& target, bool on) { Of(target)->SetShowValue(on); }

// A row ties a property number, value kind and script name to its getter and setter. Enum rows
// also carry their type info, where the other kinds pass nullptr. Orientation has kReadOnly in
// place of a setter.
constexpr ZnObjectPropertyInfo kScrollbarRows[] = {
    Both(456, kEnum, &kStyleType, Op<&GetStyle>("Scrollbar.Style"), Op<&SetStyle>("Scrollbar.SetStyle"), "style"),
    Both(538, kZnPropertyKindReal, nullptr, Op<&GetThumbSize>("Scrollbar.ThumbSize"),
         Op<&SetThumbSize>("Scrollbar.SetThumbSize"), "thumbsize"),
    Both(539, kZnPropertyKindReal, nullptr, Op<&GetThumbPosition>("Scrollbar.ThumbPosition"),
         Op<&SetThumbPosition>("Scrollbar.SetThumbPosition"), "thumbposition"),
    Both(540, kZnPropertyKindReal, nullptr, Op<&GetLineInc>("Scrollbar.LineIncrement"),
         Op<&SetLineInc>("Scrollbar.SetLineIncrement"), "lineinc"),
    Both(541, kZnPropertyKindReal, nullptr, Op<&GetPageInc>("Scrollbar.PageIncrement"),
         Op<&SetPageInc>("Scrollbar.SetPageIncrement"), "pageinc"),
    Both(542, kEnum, &kOrientationType, Op<&GetOrientation>("Scrollbar.Orientation"), kReadOnly, "orientation"),
    Both(17, kString, nullptr, Op<&GetNumberFormat>("Scrollbar.NumberFormat"),
         Op<&SetNumberFormat>("Scrollbar.SetNumberFormat"), "numberformat"),
    Both(543, kString, nullptr, Op<&GetRangeText<false>>("Scrollbar.StartValue"),
         Op<&SetRangeText<false>>("Scrollbar.SetStartValue"), "startvalue"),
    Both(544, kString, nullptr, Op<&GetRangeText<true>>("Scrollbar.EndValue"),
         Op<&SetRangeText<true>>("Scrollbar.SetEndValue"), "endvalue"),
    Both(545, kBool, nullptr, Op<&GetShowValue>("Scrollbar.ShowValue"), Op<&SetShowValue>("Scrollbar.SetShowValue"),
         "showvalue"),
};

}  // namespace

// The first member links to the table shared by controls. The row count is computed from the
// array, so adding a row needs no second edit.
const ZnPropertyTable kZnScrollbarPropertyTable = {
    &kZnControlPropertyTable, sizeof kScrollbarRows / sizeof kScrollbarRows[0], kScrollbarRows};

const ZnPropertyTable* ZnScrollbar::GetPropertyTable() const { return &kZnScrollbarPropertyTable; }

// ---- The setters' work ----------------------------------------------------------------------

uint32_t ZnScrollbar::GetStyle() const {
  // Scale is tested first and wins if both bits are set; with neither bit the style is the plain
  // scrollbar.
  if ((GetFlags() & kZnScrollbarFlagScale) != 0) return kZnScrollbarStyleScale;
  if ((GetFlags() & kZnScrollbarFlagProgress) != 0) return kZnScrollbarStyleProgress;
  return kZnScrollbarStyleScrollbar;
}

void ZnScrollbar::SetStyle(uint32_t style) {
  // Both style bits are cleared before one is set. Otherwise a change from scale to progress would
  // leave the scale bit behind, and GetStyle would go on reporting scale.
  SetFlagBits(false, kZnScrollbarFlagScale | kZnScrollbarFlagProgress);
  if (style == kZnScrollbarStyleScale) SetFlagBits(true, kZnScrollbarFlagScale);
  else if (style == kZnScrollbarStyleProgress) SetFlagBits(true, kZnScrollbarFlagProgress);
  // Only a scale may show its value, so leaving that style drops the bit. SetShowValue keeps the
  // same rule from its side.
  if (style != kZnScrollbarStyleScale) SetFlagBits(false, kZnScrollbarFlagShowValue);
  FinishPropertySet(true);
}

void ZnScrollbar::SetThumbSize(double value) {
  // Setting the size it already has skips the block, so line and page steps chosen by a script
  // survive.
  if (value != thumb_size_) {
    thumb_size_ = value;
    Update(thumb_, ZnNAME("scrollbarDrag"));
    // A new size overwrites both steps: size 8000 gives a page step of 8000 and a line step of
    // 500. Custom steps therefore have to be set after the size, not before it.
    page_increment_ = thumb_size_;
    line_increment_ = thumb_size_ / 16;
  }
  FinishPropertySet(true);
}

void ZnScrollbar::SetStep(bool page, double value) {
  // With a range of 0 to 100, both 5 and -5 are stored as 5; with 100 to 0 both become -5. Equal
  // ends take the negative branch too.
  const double signed_value = end_value_ > start_value_ ? std::fabs(value) : -std::fabs(value);
  (page ? page_increment_ : line_increment_) = signed_value;
  FinishPropertySet(true);
}

void ZnScrollbar::GetNumberFormat(uint16_t* r_width, uint16_t* r_trailing, uint16_t* r_forced) const {
  *r_width = format_width_;
  *r_trailing = format_trailing_;
  *r_forced = format_forced_;
}

bool ZnScrollbar::CopyRangeText(bool end, ZnStringRef* r_text) const {
  ZnStringRef text = end ? end_text_ : start_text_;
  // A kept text is returned exactly as it was set, with a reference retained for the caller. Only
  // an end without text is formatted from its number.
  if (text != nullptr) {
    *r_text = static_cast<ZnStringRef>(ZnValueRetain(text));
    return true;
  }
  return ZnUtilFormatReal(end ? end_value_ : start_value_, format_width_, format_trailing_, format_forced_, r_text);
}

bool ZnScrollbar::SetRangeEnd(bool end, ZnStringRef text) {
  // Empty text for either end passes null for both, so it acts on the whole range and not just the
  // named end.
  if (ZnStringIsEmpty(text)) {
    SetRange(nullptr, nullptr);
  } else {
    double value = 0;
    ZnUtilStringToReal(text, &value);
    // The new value is paired with the other end's current one to judge the range that would
    // result: setting the end to 100 while the start is 0 tests 0 and 100.
    const double start = end ? start_value_ : value;
    const double finish = end ? value : end_value_;
    // 0 to 65535 counts as the default range. Setting the end to 65535 while the start is 0 goes
    // to SetRange with nulls instead of keeping the text.
    if (start != 0 || finish != 65535) {
      ZnStringRef kept = nullptr;
      // The copy is made before the old text is released, so a failed copy returns with the old
      // text and number still in place.
      if (!ZnStringCopy(text, &kept)) return false;
      ZnValueRelease(end ? end_text_ : start_text_);
      (end ? end_text_ : start_text_) = kept;
      (end ? end_value_ : start_value_) = value;
      // Save writes the range texts and the number format only when this bit is set.
      SetFlagBits(true, kZnScrollbarFlagRangeSaved);
    } else {
      SetRange(nullptr, nullptr);
    }
  }
  Update(thumb_, ZnNAME("scrollbarDrag"));
  FinishPropertySet(true);
  return true;
}

void ZnScrollbar::SetShowValue(bool on) {
  // The old bit is kept for comparison so that a redraw happens only if the setting really flips.
  // Asking for the value on a style other than scale ends with the bit off.
  const uint32_t before = GetFlags() & kZnScrollbarFlagShowValue;
  SetFlagBits(on && IsScale(), kZnScrollbarFlagShowValue);
  if (!(on && IsScale())) SetFlagBits(false, kZnScrollbarFlagShowValue);
  FinishPropertySet((GetFlags() & kZnScrollbarFlagShowValue) != before);
}

void ZnScrollbar::FinishPropertySet(bool changed) {
  // Set even when nothing changed, since Save writes the position, size and steps only under this
  // bit.
  SetFlagBits(true, kZnScrollbarFlagValuesSaved);
  if (!changed || !IsOpen()) return;
  // The thickness is recomputed before the redraw so that drawing does not use the old one. A
  // closed scrollbar skips both.
  ComputeSliderThickness();
  RedrawAll();
}
