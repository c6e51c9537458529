// The control property table: the margins (one by one and as the
// "Interface.Margins" value), the tooltip, the layer mode and the bitmap
// effects; and the layer mode the control is drawn in.
#include <cstring>

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

// The adapters below use the result without testing it, so the rows of this table may only be
// reached with a target that is a control.
ZnControl* Of(const ZnPropertyTarget& target) { return ZnControl::From(target.object); }

// ---- Interface.Margins: one number for all four, or four ---------------------------------

struct MarginsValue {
  // With 1 the numbers are left, top, right and bottom in that order; with 0 only a counts and
  // stands for all four sides.
  uint8_t four;
  int16_t a;
  int16_t b;
  int16_t c;
  int16_t d;
};

// A single number is tried first, then four as a rectangle: "8" gives four = 0 and a = 8, while
// "4,6,4,6" gives four = 1 and the numbers in order. Other text throws the margins error and
// leaves the record untouched.
bool ParseMargins(ZnExecContext& context, ZnStringRef text, void* r_record) {
  MarginsValue value = {0, 0, 0, 0, 0};
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  if (ZnUtilStringToInt16(text, &value.a)) {
    value.four = 0;
  } else if (ZnUtilStringToRectangle(text, &left, &top, &right, &bottom)) {
    // Replaces the whole value, so nothing the failed attempt at a single number may have left in
    // a survives.
    value = {1, left, top, right, bottom};
  } else {
    ZnExecContextThrow(context, kZnExecErrorMargins, nullptr);
    return false;
  }
  // The record is plain memory supplied by the caller, so it is filled and read by copying bytes;
  // the struct must therefore stay free of members that own something.
  std::memcpy(r_record, &value, sizeof value);
  return true;
}

// The inverse of ParseMargins. On success the new string passes to the caller through r_value and
// isn't released here; on failure r_value is left alone and the context carries the error status.
bool FormatMargins(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  MarginsValue value;
  std::memcpy(&value, record, sizeof value);
  ZnStringRef text = nullptr;
  const bool made = value.four != 0 ? ZnStringFormat(&text, "%d,%d,%d,%d", value.a, value.b, value.c, value.d)
                                    : ZnStringFormat(&text, "%d", value.a);
  if (!made) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  *r_value = text;
  return true;
}

// The record holds only numbers, so there is nothing to release.
void NoFree(ZnExecContext&, void*) {}

// The size given here has to match what the two functions copy in and out of the record.
const ZnExecCustomTypeInfo kMarginsType = {"Interface.Margins", sizeof(MarginsValue), ParseMargins, FormatMargins,
                                           NoFree};

// The numbers pass to and from the control without translation, so they must equal the
// kZnLayerMode constants. "container" is listed although SetLayerMode refuses it, because a value
// that is read is named from the same entries.
constexpr ZnExecEnumEntry kLayerModeEntries[] = {
    {"static", 0, false}, {"dynamic", 1, false}, {"scrolling", 2, false}, {"container", 3, false}};
// The 4 must follow the number of entries above when one is added or removed.
const ZnExecEnumTypeInfo kLayerModeType = {"Interface.LayerMode", 4, kLayerModeEntries};

// ---- Adapters ---------------------------------------------------------------------------------

template <int16_t (ZnControl::*Get)() const>
void GetMargin(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_margin) {
  *r_margin = (Of(target)->*Get)();
}
// The setter is a template argument, so one body yields a separate function for each margin row.
// The number arrives as an int32_t and is narrowed to the 16 bits the control stores.
template <void (ZnControl::*Set)(int16_t)>
void SetMargin(ZnExecContext&, const ZnPropertyTarget& target, int32_t margin) {
  (Of(target)->*Set)(static_cast<int16_t>(margin));
}

void GetMargins(ZnExecContext&, const ZnPropertyTarget& target, void* r_record) {
  ZnControl* control = Of(target);
  MarginsValue value = {1, control->GetLeftMargin(), control->GetTopMargin(), control->GetRightMargin(),
                        control->GetBottomMargin()};
  // Four equal margins are reported as one number: 8,8,8,8 reads as "8", while 4,8,4,8 keeps its
  // four parts.
  if (value.a == value.b && value.a == value.c && value.a == value.d) value.four = 0;
  std::memcpy(r_record, &value, sizeof value);
}

void SetMargins(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  MarginsValue value;
  std::memcpy(&value, record, sizeof value);
  // The flag and not the numbers picks the setter, because a record parsed from a single number
  // has zeros in b, c and d.
  if (value.four != 0) {
    Of(target)->SetMarginsEach(value.a, value.b, value.c, value.d);
  } else {
    Of(target)->SetMargins(value.a);
  }
}

void GetTooltip(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // The caller gets a string of its own through r_text; a failed copy becomes the error status on
  // the context.
  if (!ZnStringCopy(Of(target)->GetTooltip(), r_text)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

void SetTooltip(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnStringRef old = Of(target)->GetTooltip();
  // Setting the same text again does nothing. The comparison is exact, so a change of case alone
  // still reaches the control, and so does a null on either side.
  if (old != nullptr && text != nullptr && ZnStringIsEqualTo(old, text, kZnStringOptionExact)) return;
  Of(target)->SetTooltip(text);
}

// The same tooltip as above, handed out as UTF-16 bytes in a data value instead of as a string.
void GetUnicodeTooltip(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  if (!ZnStringEncode(Of(target)->GetTooltip(), kZnStringEncodingUTF16, false, r_data)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}

void SetUnicodeTooltip(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = nullptr;
  // Null data is treated like bytes that can't be decoded: the error status is set and the old
  // tooltip stays.
  if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  Of(target)->SetTooltip(text);
  // The decoded string belongs to this function, so it is released once the setter has returned.
  ZnValueRelease(text);
}

void GetLayerMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mode) {
  *r_mode = Of(target)->GetLayerMode();
}

void SetLayerMode(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t mode) {
  // The context goes along because the control may refuse the mode and throws its error there.
  Of(target)->SetLayerMode(context, mode);
}

// Reports the mode the control would be drawn in, which can differ from the one that was set.
// Passing false keeps a mere read from committing the result and clearing the dirty mark.
void GetEffectiveLayerMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mode) {
  *r_mode = Of(target)->ComputeLayerMode(false);
}

// The five bitmap effects, by property id, with or without a key.
template <uint32_t Property>
void GetBitmapEffect(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // The property id is fixed at compile time, so one body serves the five effects; target.index
  // tells the control which key, if any, is meant.
  Of(target)->GetBitmapEffect(context, Property, target.index, r_value);
}
template <uint32_t Property>
void SetBitmapEffect(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  Of(target)->SetBitmapEffect(context, Property, target.index, value);
}

// An effect row carries its id twice, as the row's own id and as the template argument, and the
// two must agree or the row would reach another effect. Property 621 has two rows: one reads and
// sets the chosen mode, the other only reads the effective one.
const ZnObjectPropertyInfo kControlRows[] = {
    Both(488, kInt16, nullptr, Op<&GetMargin<&ZnControl::GetLeftMargin>>("Control.LeftMargin"),
         Op<&SetMargin<&ZnControl::SetLeftMargin>>("Control.SetLeftMargin"), "leftmargin"),
    Both(489, kInt16, nullptr, Op<&GetMargin<&ZnControl::GetRightMargin>>("Control.RightMargin"),
         Op<&SetMargin<&ZnControl::SetRightMargin>>("Control.SetRightMargin"), "rightmargin"),
    Both(490, kInt16, nullptr, Op<&GetMargin<&ZnControl::GetTopMargin>>("Control.TopMargin"),
         Op<&SetMargin<&ZnControl::SetTopMargin>>("Control.SetTopMargin"), "topmargin"),
    Both(491, kInt16, nullptr, Op<&GetMargin<&ZnControl::GetBottomMargin>>("Control.BottomMargin"),
         Op<&SetMargin<&ZnControl::SetBottomMargin>>("Control.SetBottomMargin"), "bottommargin"),
    Both(487, kCustom, &kMarginsType, Op<&GetMargins>("Control.Margins"), Op<&SetMargins>("Control.SetMargins"),
         "margins"),
    Both(365, kString, nullptr, Op<&GetTooltip>("Control.Tooltip"), Op<&SetTooltip>("Control.SetTooltip"), "tooltip"),
    Both(366, kData, nullptr, Op<&GetUnicodeTooltip>("Control.UnicodeTooltip"),
         Op<&SetUnicodeTooltip>("Control.SetUnicodeTooltip"), "unicodetooltip"),
    Plain(621, kEnum, &kLayerModeType, Op<&GetLayerMode>("Control.LayerMode"), Op<&SetLayerMode>("Control.SetLayerMode"),
          "layermode"),
    Effective(621, kEnum, &kLayerModeType, Op<&GetEffectiveLayerMode>("Control.EffectiveLayerMode"), kReadOnly,
              "layermode"),
    // Indexed rows come before the plain rows of the same property.
    Indexed(653, kAny, nullptr, Op<&GetBitmapEffect<653>>("Control.BitmapEffect"),
                Op<&SetBitmapEffect<653>>("Control.SetBitmapEffect"), "dropshadow"),
    Both(653, kAny, nullptr, Op<&GetBitmapEffect<653>>("Control.BitmapEffect"),
             Op<&SetBitmapEffect<653>>("Control.SetBitmapEffect"), "dropshadow"),
    Indexed(654, kAny, nullptr, Op<&GetBitmapEffect<654>>("Control.BitmapEffect"),
                Op<&SetBitmapEffect<654>>("Control.SetBitmapEffect"), "innershadow"),
    Both(654, kAny, nullptr, Op<&GetBitmapEffect<654>>("Control.BitmapEffect"),
             Op<&SetBitmapEffect<654>>("Control.SetBitmapEffect"), "innershadow"),
    Indexed(655, kAny, nullptr, Op<&GetBitmapEffect<655>>("Control.BitmapEffect"),
                Op<&SetBitmapEffect<655>>("Control.SetBitmapEffect"), "outerglow"),
    Both(655, kAny, nullptr, Op<&GetBitmapEffect<655>>("Control.BitmapEffect"),
             Op<&SetBitmapEffect<655>>("Control.SetBitmapEffect"), "outerglow"),
    Indexed(656, kAny, nullptr, Op<&GetBitmapEffect<656>>("Control.BitmapEffect"),
                Op<&SetBitmapEffect<656>>("Control.SetBitmapEffect"), "innerglow"),
    Both(656, kAny, nullptr, Op<&GetBitmapEffect<656>>("Control.BitmapEffect"),
             Op<&SetBitmapEffect<656>>("Control.SetBitmapEffect"), "innerglow"),
    Indexed(657, kAny, nullptr, Op<&GetBitmapEffect<657>>("Control.BitmapEffect"),
                Op<&SetBitmapEffect<657>>("Control.SetBitmapEffect"), "coloroverlay"),
    Both(657, kAny, nullptr, Op<&GetBitmapEffect<657>>("Control.BitmapEffect"),
             Op<&SetBitmapEffect<657>>("Control.SetBitmapEffect"), "coloroverlay"),
};

}  // namespace

// The row count is computed from the array, so a new row needs no second change here.
const ZnPropertyTable kZnControlPropertyTable = {&kZnRootPropertyTable, sizeof kControlRows / sizeof kControlRows[0],
                                                 kControlRows};

const ZnPropertyTable* ZnControl::GetPropertyTable() const { return &kZnControlPropertyTable; }

// ---- Layer mode ---------------------------------------------------------------------------------

uint32_t ZnControl::GetLayerMode() const { return layer_mode_bits_ & 0x7; }

void ZnControl::SetLayerMode(ZnExecContext& context, uint32_t mode) {
  // A script can't choose this mode; the error is thrown before anything has changed.
  if (mode == kZnLayerModeContainer) {
    ZnExecContextThrow(context, kZnExecErrorLayerModeContainer, nullptr);
    return;
  }
  if (mode == GetLayerMode()) return;
  MarkLayerChanged();
  // Replaces only the chosen mode. The effective mode in the higher bits stays until
  // ComputeLayerMode is called with commit.
  layer_mode_bits_ = (layer_mode_bits_ & ~0x7u) | (mode & 0x7);
  RedrawAll();
}

uint32_t ZnControl::ComputeLayerMode(bool commit) {
  // While the dirty bit is clear the committed answer stands, and the flags, ink and colours
  // aren't looked at again.
  if ((layer_dirty_ & 1) == 0) return (layer_mode_bits_ >> 3) & 0x7;
  // Without a layer, the committed mode and the attribute bits 0x02 to 0x10 describe nothing, so
  // they are cleared even when the caller doesn't commit.
  if (layer_id_ == 0) {
    layer_mode_bits_ &= 0x7;
    layer_attrs_ &= static_cast<uint8_t>(~0x1E);
  }
  const uint32_t flags = GetFlags();
  const bool opaque = (flags & kZnObjectFlagOpaque) != 0;
  const bool scrollbars = (flags & (kZnControlFlagHScrollbar | kZnControlFlagVScrollbar)) != 0;
  // The extra flag says that there is no focus border, so this is true unless that bit is set.
  const bool focus_border = (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0;
  const bool selected = (GetState() & kZnObjectStateSelected) != 0;
  // Stays false for a selected control. A selected group set to scrolling therefore comes out as
  // dynamic below, and one set to container as static.
  bool unadorned = false;
  if (!selected) {
    switch (GetType()) {
      case kZnObjectTypeGroup: {
        constexpr uint32_t kShowName = 0x40000;
        constexpr uint32_t kUnbounded = 0x30000000;
        ZnColor back;
        // An opaque group qualifies only if it has a background colour and neither kUnbounded bit
        // is set; one that isn't opaque needs neither.
        unadorned = (flags & (kZnObjectFlagShowBorder | kShowName)) == 0 && !scrollbars &&
                    (!opaque || (GetColor(1, &back) && (flags & kUnbounded) == 0));
        break;
      }
      case kZnObjectTypeField:
        unadorned = (flags & (kZnObjectFlagShowBorder | kZnObjectFlagShadow)) == 0 && !scrollbars && !focus_border;
        break;
      case kZnObjectTypeImage:
        unadorned = (flags & kZnObjectFlagShowBorder) == 0 && !focus_border;
        break;
      case kZnObjectTypeButton: {
        constexpr uint32_t kShowIcon = 0x20000;
        constexpr uint32_t kAdornments = kZnObjectFlagShowBorder | kZnObjectFlagShadow | 0x40000 | 0x20000000 | 0x80000000;
        // Style 11 ("opaque"): code 0, opaque, without shadow or border.
        const bool opaque_style = (flags & 0x7) == 0 && opaque &&
                                  (flags & (kZnObjectFlagShadow | kZnObjectFlagShowBorder)) == 0;
        // A button has to show an icon to qualify, must not be of the opaque style and may have
        // none of the listed adornments or a focus border.
        unadorned = !opaque_style && (flags & kShowIcon) != 0 && (flags & kAdornments) == 0 && !focus_border;
        break;
      }
      default:
        break;
    }
  }
  // The control paints every pixel of its rectangle.
  bool paints_all = false;
  // Only groups and fields can qualify; other types leave this false. Unlike unadorned, it doesn't
  // depend on the selection.
  if (GetType() == kZnObjectTypeGroup) {
    constexpr uint32_t kShowName = 0x40000;
    paints_all = opaque && (flags & (kZnObjectFlagShowBorder | kShowName)) == 0 && !scrollbars;
  } else if (GetType() == kZnObjectTypeField) {
    paints_all = opaque && (flags & (kZnObjectFlagShowBorder | kZnObjectFlagShadow)) == 0 && !scrollbars &&
                 !focus_border;
  }
  constexpr uint8_t kInkSourceCopy = 3;
  constexpr uint8_t kInkBlendSourceOver = 29;
  uint32_t effective = kZnLayerModeStatic;
  switch (GetLayerMode()) {
    case kZnLayerModeStatic:
      // A static control keeps its mode only with one of these two inks; with another ink it is
      // treated as dynamic.
      effective = GetInk() == kInkSourceCopy || GetInk() == kInkBlendSourceOver ? kZnLayerModeStatic
                                                                                 : kZnLayerModeDynamic;
      break;
    case kZnLayerModeDynamic:
      effective = kZnLayerModeDynamic;
      break;
    case kZnLayerModeScrolling:
      // Scrolling works only for an unadorned group and otherwise falls back to dynamic, whereas
      // container below falls back to static and also rules out an opaque group.
      effective = GetType() == kZnObjectTypeGroup && unadorned ? kZnLayerModeScrolling : kZnLayerModeDynamic;
      break;
    case kZnLayerModeContainer:
      effective = GetType() == kZnObjectTypeGroup && unadorned && !opaque ? kZnLayerModeContainer : kZnLayerModeStatic;
      break;
    default:
      // A chosen value outside the four modes returns the stored mode and commits nothing, so the
      // dirty bit stays set.
      return (layer_mode_bits_ >> 3) & 0x7;
  }
  if (commit) {
    // An unadorned opaque group that scrolls gets 0x02 + 0x08 + 0x10 = 0x1A. The 0x04 bit is added
    // only for an unadorned image or button that is dynamic.
    uint8_t attrs = 0;
    if (paints_all) attrs |= 0x02;
    if (unadorned) attrs |= 0x08;
    if (effective == kZnLayerModeDynamic || effective == kZnLayerModeScrolling) {
      attrs |= 0x10;
      if (unadorned && (GetType() == kZnObjectTypeImage || GetType() == kZnObjectTypeButton)) attrs |= 0x04;
    }
    // Only bits 1 to 4 are replaced; the remaining attribute bits belong to others and are kept.
    layer_attrs_ = static_cast<uint8_t>((layer_attrs_ & ~0x1E) | attrs);
    layer_mode_bits_ = (layer_mode_bits_ & 0x7) | (effective << 3);
    // From here the early return at the top answers, until something marks the control as changed
    // again.
    layer_dirty_ &= static_cast<uint8_t>(~1);
  }
  return effective;
}
