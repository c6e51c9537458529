// The graphic's property table and the work of its setters: style, stroke
// (line size, caps, joins, miter limit, dashes), angles, corner radius,
// sides, arrows, markers, points in both forms, fill and fill rule, label,
// the edit mode, and the fill and stroke gradients as arrays or by key.
// Every setter ends with Changed.
#include <algorithm>
#include <cstring>

#include "foundation/foundation.h"
#include "graphics/graphic_geometry.h"
#include "objects/graphic.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

// The result of From is used unchecked by the accessors below, so a row of this table must only be
// reached with a target whose object is a graphic.
ZnGraphic* Of(const ZnPropertyTarget& target) { return ZnGraphic::From(target.object); }

// For failures that have no script error of their own, such as a failed allocation or string copy:
// the library's pending error is dropped and only the status marks the run as failed. Cases a
// script can cause, such as too many points, go through ZnExecContextThrow with a specific code
// instead.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Raw memory with no constructors run, so T has to be a plain type such as ZnPoint or int32_t.
// Gives null on failure and leaves the error pending for Failed to clear; on success the block
// belongs to whoever receives the pointer.
template <typename T>
T* AllocateItems(size_t count) {
  void* block = nullptr;
  return ZnMemoryAllocate(count * sizeof(T), &block) ? static_cast<T*>(block) : nullptr;
}

// The styles whose shape is the stored point list. The plain points getter gives nothing for the
// others, and a change to one of these styles makes SetScriptStyle recompute the rectangle.
bool IsPathStyle(uint32_t style) {
  return style == kZnGraphicStylePolygon || style == kZnGraphicStyleCurve || style == kZnGraphicStyleLine;
}

// The script's names for styles. Text and arc can be chosen here but are not stored as such:
// SetScriptStyle turns them into a rectangle and an oval with other fields set. The count in the
// type info below is written by hand and has to follow this list.
constexpr ZnExecEnumEntry kStyleEntries[] = {
    {"rectangle", kZnGraphicStyleRectangle, false}, {"roundrect", kZnGraphicStyleRoundRect, false},
    {"polygon", kZnGraphicStylePolygon, false},     {"curve", kZnGraphicStyleCurve, false},
    {"oval", kZnGraphicStyleOval, false},           {"regular", kZnGraphicStyleRegular, false},
    {"line", kZnGraphicStyleLine, false},           {"text", kZnGraphicStyleText, false},
    {"arc", kZnGraphicStyleArc, false}};
const ZnExecEnumTypeInfo kStyleType = {"Interface.GraphicStyle", 9, kStyleEntries};

constexpr ZnExecEnumEntry kCapEntries[] = {
    {"butt", kZnGraphicCapButt, false}, {"round", kZnGraphicCapRound, false}, {"square", kZnGraphicCapSquare, false}};
const ZnExecEnumTypeInfo kCapType = {"Interface.GraphicCapStyle", 3, kCapEntries};

constexpr ZnExecEnumEntry kJoinEntries[] = {
    {"round", kZnGraphicJoinRound, false}, {"miter", kZnGraphicJoinMiter, false}, {"bevel", kZnGraphicJoinBevel, false}};
const ZnExecEnumTypeInfo kJoinType = {"Interface.GraphicJoinStyle", 3, kJoinEntries};

constexpr ZnExecEnumEntry kFillRuleEntries[] = {{"none", kZnGraphicFillRuleNone, false},
                                                {"nonzero", kZnGraphicFillRuleNonZero, false},
                                                {"evenodd", kZnGraphicFillRuleEvenOdd, false}};
const ZnExecEnumTypeInfo kFillRuleType = {"Interface.GraphicFillRule", 3, kFillRuleEntries};

constexpr ZnExecEnumEntry kEditModeEntries[] = {{"none", kZnGraphicEditNone, false},
                                                {"fillgradient", kZnGraphicEditFillGradient, false},
                                                {"strokegradient", kZnGraphicEditStrokeGradient, false},
                                                {"polygon", kZnGraphicEditPolygon, false}};
const ZnExecEnumTypeInfo kEditModeType = {"Interface.GraphicEditMode", 4, kEditModeEntries};

// Two tags share kZnGradientNone. EnumValue returns the first tag that matches, so "none" has to
// stay ahead of "0": a script may set either, and reads back "none".
constexpr ZnExecEnumEntry kGradientKindEntries[] = {
    {"linear", kZnGradientLinear, false}, {"radial", kZnGradientRadial, false},   {"conical", kZnGradientConical, false},
    {"diamond", kZnGradientDiamond, false}, {"spiral", kZnGradientSpiral, false}, {"xy", kZnGradientXY, false},
    {"sqrtxy", kZnGradientSqrtXY, false},   {"none", kZnGradientNone, false},     {"0", kZnGradientNone, false}};
const ZnExecEnumTypeInfo kGradientKindType = {"Interface.GradientFillKind", 9, kGradientKindEntries};

constexpr ZnExecEnumEntry kGradientQualityEntries[] = {{"normal", 0, false}, {"good", 1, false}};
const ZnExecEnumTypeInfo kGradientQualityType = {"Interface.GradientFillQuality", 2, kGradientQualityEntries};

// ---- Plain rows ----------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->HasFlag(Bit);
}
// A flag that changes no geometry.
template <uint32_t Bit>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnGraphic* graphic = Of(target);
  const ZnRectangle old = graphic->GetRect();
  // Changed is called only when ChangeFlags reports a difference, so setting a flag to the value
  // it already has ends here.
  if (graphic->ChangeFlags(on, Bit)) graphic->Changed(old);
}
// A flag the rectangle depends on.
template <uint32_t Bit>
void SetGeometryFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  // For arrows, markers, round ends and the resize flag, where the bit takes part in how large the
  // rectangle is; unlike SetFlag, this recomputes and reports a change even when the bit was
  // already set that way.
  Of(target)->SetFlagRecomputing(Bit, on);
}

void GetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_style) {
  *r_style = Of(target)->GetScriptStyle();
}
void SetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t style) { Of(target)->SetScriptStyle(style); }

void GetLineSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_size) {
  *r_size = Of(target)->GetLineSize();
}
void SetLineSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t size) {
  Of(target)->SetLineSize(static_cast<uint16_t>(size));
}

void GetAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_angle) {
  // For an oval, angle and startangle are two names for one field. SetAngle makes the same choice,
  // so a value written through angle is read back through it as long as the style stays the same.
  ZnGraphic* graphic = Of(target);
  *r_angle = graphic->GetStyle() == kZnGraphicStyleOval ? graphic->GetStartAngle() : graphic->GetAngle();
}
void SetAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t angle) { Of(target)->SetAngle(angle); }
void GetStartAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_angle) {
  *r_angle = Of(target)->GetStartAngle();
}
void SetStartAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t angle) {
  Of(target)->SetStartAngle(angle);
}
void GetArcAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_angle) {
  *r_angle = Of(target)->GetArcAngle();
}
void SetArcAngle(ZnExecContext&, const ZnPropertyTarget& target, int32_t angle) { Of(target)->SetArcAngle(angle); }

template <uint16_t (ZnGraphic::*Get)() const>
void GetUInt(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = (Of(target)->*Get)();
}
// Adapts a 16-bit setter of the class to the 32-bit value the row hands over. The cast keeps the
// low 16 bits, so a row using this has to be declared kUInt16.
template <void (ZnGraphic::*Set)(uint16_t)>
void SetUInt(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) {
  (Of(target)->*Set)(static_cast<uint16_t>(value));
}

void GetMiterLimit(ZnExecContext&, const ZnPropertyTarget& target, double* r_limit) {
  *r_limit = Of(target)->GetMiterLimit();
}
void SetMiterLimit(ZnExecContext&, const ZnPropertyTarget& target, double limit) { Of(target)->SetMiterLimit(limit); }

void GetCap(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) { *r_value = Of(target)->GetCapStyle(); }
void SetCap(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) { Of(target)->SetCapStyle(value); }
void GetJoin(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->GetJoinStyle();
}
void SetJoin(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) { Of(target)->SetJoinStyle(value); }
void GetFillRule(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->GetFillRule();
}
void SetFillRule(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) { Of(target)->SetFillRule(value); }
void GetEditMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_value) {
  *r_value = Of(target)->GetEditMode();
}
void SetEditMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t value) { Of(target)->SetEditMode(value); }

// Filling can be refused because a polygon's subpaths must be closed first, which may not succeed;
// that is why a boolean property reports the error used for points.
void SetFilled(ZnExecContext& context, const ZnPropertyTarget& target, bool on) {
  if (!Of(target)->SetFilled(on)) ZnExecContextThrow(context, kZnExecErrorGraphicPoints, nullptr);
}
void SetMarkerFilled(ZnExecContext& context, const ZnPropertyTarget& target, bool on) {
  if (!Of(target)->SetMarkerFilled(on)) ZnExecContextThrow(context, kZnExecErrorGraphicPoints, nullptr);
}

// ---- Lists ---------------------------------------------------------------------------------

bool HandOut(ZnExecContext& context, const std::vector<ZnPoint>& points, int32_t dx, int32_t dy, uint32_t* r_count,
             ZnPoint** r_items) {
  *r_count = 0;
  *r_items = nullptr;
  // No points is a valid answer, handed out as a zero count and a null pointer, and not as an
  // allocation of zero bytes.
  if (points.empty()) return true;
  // The caller receives this block through r_items and owns it from then on. The count and pointer
  // stay zero and null until the block is filled, so a failed allocation leaves nothing half made.
  auto* items = AllocateItems<ZnPoint>(points.size());
  if (items == nullptr) {
    Failed(context);
    return false;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const ZnPoint& p = points[i];
    // A gap entry separates subpaths and is no position, so it is passed on unshifted; moving it
    // would make it look like an ordinary vertex. Other points are shifted in 32 bits and then
    // clamped: x 100 with dx 30 gives 70, while x -30000 with dx 10000 would be -40000 and gives
    // -32767.
    items[i] = p.x == kZnPointGap ? p
                                  : ZnPoint{static_cast<int16_t>(std::clamp<int32_t>(p.x - dx, -32767, 32767)),
                                            static_cast<int16_t>(std::clamp<int32_t>(p.y - dy, -32767, 32767))};
  }
  *r_count = static_cast<uint32_t>(points.size());
  *r_items = items;
  return true;
}

// Four getters in one. Relative measures from the top left of the shape's bounds, and Effective
// takes the outline that any style can give in place of the stored list.
template <bool Relative, bool Effective>
void GetPoints(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, ZnPoint** r_items) {
  ZnGraphic* graphic = Of(target);
  const bool path = IsPathStyle(graphic->GetStyle());
  ZnPoint origin = {0, 0};
  if (Relative) {
    const ZnRectangle shape = graphic->GetShapeBounds();
    origin = {shape.x, shape.y};
  }
  // Not limited to path styles: GetEffectivePoints is asked whatever the style is, so a script can
  // get points from an oval or a rectangle here while the plain property is empty.
  if (Effective) {
    HandOut(context, graphic->GetEffectivePoints(), origin.x, origin.y, r_count, r_items);
    return;
  }
  // Points may still be stored after the style has changed to one that does not use them, so other
  // styles give an empty list and not the leftover points.
  HandOut(context, path ? graphic->GetPointList() : std::vector<ZnPoint>{}, origin.x, origin.y, r_count, r_items);
}

template <bool Relative>
void SetPoints(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t count, const ZnPoint* items) {
  ZnGraphic* graphic = Of(target);
  // Checked before the vector is built, so an oversized list is refused without being copied.
  // ZnGraphic::SetPoints checks again for callers that do not come through the property.
  if (count > kZnGraphicMaxPoints) {
    ZnExecContextThrow(context, kZnExecErrorGraphicPoints, nullptr);
    return;
  }
  std::vector<ZnPoint> points(items, items + count);
  if (Relative) {
    // The origin is that of the shape as it stands before the new points replace it. With bounds
    // starting at 100,50 a relative point 10,5 becomes 110,55, the reverse of the subtraction in
    // GetPoints.
    const ZnRectangle shape = graphic->GetShapeBounds();
    ZnPointArrayOffset(points.data(), count, shape.x, shape.y);
  }
  if (!graphic->SetPoints(points.data(), count)) ZnExecContextThrow(context, kZnExecErrorGraphicPoints, nullptr);
}

void GetMarkerPoints(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, ZnPoint** r_items) {
  HandOut(context, Of(target)->GetMarkerPoints(), 0, 0, r_count, r_items);
}
void SetMarkerPoints(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t count, const ZnPoint* items) {
  if (count > kZnGraphicMaxPoints || !Of(target)->SetMarkerPoints(items, count))
    ZnExecContextThrow(context, kZnExecErrorGraphicPoints, nullptr);
}

void GetDashes(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, int32_t** r_items) {
  const std::vector<uint8_t>& dashes = Of(target)->GetDashes();
  *r_count = 0;
  *r_items = nullptr;
  // A pattern counts only while its flag is on, so stored dashes with the flag off read as an
  // empty list, just like no dashes at all.
  if (dashes.empty() || !Of(target)->HasFlag(kZnGraphicFlagDashes)) return;
  auto* items = AllocateItems<int32_t>(dashes.size());
  if (items == nullptr) {
    Failed(context);
    return;
  }
  // Dashes are kept as one byte each and widened one by one to the 32-bit integers of the
  // property, so a block copy would not do here.
  for (size_t i = 0; i < dashes.size(); ++i) items[i] = dashes[i];
  *r_count = static_cast<uint32_t>(dashes.size());
  *r_items = items;
}
void SetDashes(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t count, const int32_t* items) {
  if (!Of(target)->SetDashes(items, count)) ZnExecContextThrow(context, kZnExecErrorGraphicDash, nullptr);
}

// ---- The label -----------------------------------------------------------------------------

void GetLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  ZnStringRef label = Of(target)->GetLabel();
  // A graphic that never had a label holds null, which scripts see as an empty string.
  if (!ZnStringCopy(label != nullptr ? label : kZnEmptyString, r_label)) Failed(context);
}
void GetEffectiveLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  ZnGraphic* graphic = Of(target);
  ZnStringRef label = graphic->GetLabel();
  // A null label and an empty one both fall through to the graphic's name, and a graphic without a
  // name gives the empty string. The plain label property does not do this, so a script can still
  // tell whether a label was set.
  if (label != nullptr && !ZnStringIsEmpty(label)) {
    if (!ZnStringCopy(label, r_label)) Failed(context);
    return;
  }
  ZnNameRef name = graphic->GetName();
  if (!ZnStringCopy(name != nullptr ? ZnNameGetString(name) : kZnEmptyString, r_label)) Failed(context);
}
void SetLabel(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef label) { Of(target)->SetLabel(label); }

void GetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  ZnStringRef label = Of(target)->GetLabel();
  if (!ZnStringEncode(label != nullptr ? label : kZnEmptyString, kZnStringEncodingUTF16, false, r_data))
    Failed(context);
}
void SetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = nullptr;
  // Missing data is an error and does not clear the label; to clear it, a script passes data that
  // decodes to an empty string.
  if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    Failed(context);
    return;
  }
  Of(target)->SetLabel(text);
  // SetLabel keeps a copy of its own, so the string decoded here is released whether or not the
  // label changed.
  ZnValueRelease(text);
}

// ---- Gradients -----------------------------------------------------------------------------

enum GradientKey : uint32_t { kType, kRamp, kFrom, kTo, kVia, kQuality, kMirror, kRepeat, kWrap, kKeyCount };
// Indexed by GradientKey, so the two lists must keep the same order. A new key goes before
// kKeyCount, with a name here and a case in both KeyValue and SetKey; without those cases the
// default branch would treat it as the repeat count.
constexpr const char* kGradientKeys[kKeyCount] = {"type",    "ramp",   "from",   "to",  "via",
                                                  "quality", "mirror", "repeat", "wrap"};

// A null or an empty index both mean the property as a whole, which is then read and written as an
// array.
bool HasIndex(ZnNameRef key) { return key != nullptr && !ZnNameIsEmpty(key); }

// Compares without regard to case, so "Ramp" and "ramp" name the same key. An unknown name throws
// an error that carries the name, and r_key is left as it was.
bool LookupGradientKey(ZnExecContext& context, ZnNameRef key, uint32_t* r_key) {
  for (uint32_t k = 0; k < kKeyCount; ++k) {
    if (ZnNameIsEqualToCaseless(key, ZnNAME(kGradientKeys[k]))) {
      *r_key = k;
      return true;
    }
  }
  ZnExecContextThrow(context, kZnExecErrorGradientKey, ZnNameGetString(key));
  return false;
}

// Leaves a new string in r_value that the caller has to release or pass on. When creation fails
// r_value is not written.
bool MakeText(ZnExecContext& context, const std::string& text, ZnValueRef* r_value) {
  ZnStringRef made = nullptr;
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text.data()),
                                     static_cast<uint32_t>(text.size()), &made)) {
    Failed(context);
    return false;
  }
  *r_value = made;
  return true;
}

// Turns a stored number back into its script tag by a linear search, first match first. A value
// with no entry gives an empty string and not an error, so one odd field does not stop the whole
// gradient from being read.
bool EnumValue(ZnExecContext& context, const ZnExecEnumTypeInfo& type, uint32_t value, ZnValueRef* r_value) {
  for (uint32_t i = 0; i < type.count; ++i)
    if (type.entries[i].value == value) return MakeText(context, type.entries[i].tag, r_value);
  return MakeText(context, "", r_value);
}

bool NumberValue(ZnExecContext& context, int32_t number, ZnValueRef* r_value) {
  ZnNumberRef made = nullptr;
  if (!ZnNumberCreateWithInteger(number, &made)) {
    Failed(context);
    return false;
  }
  *r_value = made;
  return true;
}

// Reads one key as a script value and gives the caller a reference to it. Points become text, so
// 10 and 20 come out as "10,20", the ramp is formatted as text too, and the enumerations become
// tags.
bool KeyValue(ZnExecContext& context, const ZnGradient& g, uint32_t key, ZnValueRef* r_value) {
  auto point = [&](const ZnPoint& p) { return MakeText(context, std::to_string(p.x) + "," + std::to_string(p.y), r_value); };
  switch (key) {
    case kType: return EnumValue(context, kGradientKindType, g.kind, r_value);
    case kRamp: return MakeText(context, ZnGradientFormatRamp(g.ramp), r_value);
    case kFrom: return point(g.from);
    case kTo: return point(g.to);
    case kVia: return point(g.via);
    case kQuality: return EnumValue(context, kGradientQualityType, g.quality, r_value);
    // The two boolean constants are shared, so they are retained here; the caller releases what it
    // gets and cannot tell these from freshly made values.
    case kMirror: *r_value = ZnValueRetain(g.mirror ? kZnTrue : kZnFalse); return true;
    case kWrap: *r_value = ZnValueRetain(g.wrap ? kZnTrue : kZnFalse); return true;
    // This is the repeat count. Callers pass keys from LookupGradientKey or from a loop bounded by
    // kKeyCount, so no other key arrives here.
    default: return NumberValue(context, g.repeat, r_value);
  }
}

// Serves both the indexed and the whole form of the property. With a key it gives that one value,
// without a key an array with an entry for each gradient key.
template <bool Fill>
void GetGradient(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnGraphic* graphic = Of(target);
  const ZnGradient* gradient = Fill ? graphic->GetFillGradient() : graphic->GetStrokeGradient();
  if (HasIndex(target.index)) {
    uint32_t key = 0;
    if (!LookupGradientKey(context, target.index, &key)) return;
    // Asking for a key of a gradient that does not exist gives an empty string, but only after the
    // key was checked: a misspelt name is an error even then.
    if (gradient == nullptr) {
      *r_value = ZnValueRetain(kZnEmptyString);
      return;
    }
    KeyValue(context, *gradient, key, r_value);
    return;
  }
  ZnArrayRef array = nullptr;
  if (!ZnArrayCreateMutable(&array)) {
    Failed(context);
    return;
  }
  // Without a gradient the loop does not run and the script gets an empty array. SetGradient takes
  // an empty array as removal, so a value read from a graphic without a gradient can be written to
  // another with the same result.
  for (uint32_t k = 0; gradient != nullptr && k < kKeyCount; ++k) {
    ZnValueRef value = nullptr;
    // KeyValue has already marked the context as failed, so only the unfinished array has to be
    // let go.
    if (!KeyValue(context, *gradient, k, &value)) {
      ZnValueRelease(array);
      return;
    }
    const bool stored = ZnArrayStoreValue(array, false, ZnNAME(kGradientKeys[k]), value);
    // The reference from KeyValue is dropped before the result is tested, so that success and
    // failure both release it exactly once.
    ZnValueRelease(value);
    if (!stored) {
      ZnValueRelease(array);
      Failed(context);
      return;
    }
  }
  *r_value = array;
}

// Wraps the value for ZnExecParseEnum so that a tag inside a gradient goes through the same kind
// of entry list as the enumerated properties in the row table.
bool ConvertEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, ZnValueRef value, uint32_t* r_value) {
  ZnExecValue x_value = ZnExecValueMakeNone();
  ZnExecValueSetValue(x_value, ZnValueRetain(value));
  return ZnExecParseEnum(context, type, x_value, r_value);
}

// One key into the gradient: false (the gradient as it was) with the error
// on the context when the value does not apply.
bool SetKey(ZnExecContext& context, ZnGradient* gradient, uint32_t key, ZnValueRef value) {
  uint32_t n = 0;
  switch (key) {
    case kType:
      if (!ConvertEnum(context, kGradientKindType, value, &n)) return false;
      gradient->kind = static_cast<uint8_t>(n);
      return true;
    case kQuality:
      if (!ConvertEnum(context, kGradientQualityType, value, &n)) return false;
      gradient->quality = static_cast<uint8_t>(n);
      return true;
    case kRamp: {
      ZnStringRef text = nullptr;
      if (!ZnExecConvertToString(context, value, &text)) return false;
      ZnNativeChar* chars = nullptr;
      uint32_t length = 0;
      // The text is released straight after this, because the parser works on the native
      // characters and not on the string.
      const bool native = ZnStringConvertToNative(text, &chars, &length);
      ZnValueRelease(text);
      if (!native) {
        Failed(context);
        return false;
      }
      std::vector<ZnGradientRampStop> ramp;
      // Parsed into a local list, so a ramp that does not parse leaves the gradient's own
      // untouched. The characters are freed before the result is looked at, which covers both
      // outcomes.
      const bool parsed = ZnGradientParseRamp(reinterpret_cast<const char*>(chars), length, &ramp);
      ZnMemoryDeallocate(chars);
      if (!parsed) {
        ZnExecContextThrow(context, kZnExecErrorGradientRamp, nullptr);
        return false;
      }
      gradient->ramp = std::move(ramp);
      return true;
    }
    case kFrom:
    case kTo:
    case kVia: {
      ZnPoint* point = key == kFrom ? &gradient->from : key == kTo ? &gradient->to : &gradient->via;
      ZnPoint converted = *point;
      // Points are more lenient than the other keys. When the value is not a point, the old one is
      // kept, the error is dropped and the status goes back to what it was here, so the rest of an
      // array is still applied and the call returns true.
      const auto status = context.status;
      if (ZnExecConvertToPoint(context, value, &converted)) {
        *point = converted;
      } else {
        ZnExecDropPendingError();
        context.status = status;
      }
      // Reached for a failed conversion as well, so naming a point key clears the reference even
      // if the point itself stayed the same.
      gradient->ClearReference();
      return true;
    }
    case kMirror:
    case kWrap: {
      bool on = false;
      if (!ZnExecConvertToBool(context, value, &on)) return false;
      (key == kMirror ? gradient->mirror : gradient->wrap) = on;
      return true;
    }
    default: {
      int32_t repeat = 1;
      if (!ZnExecConvertToInteger(context, value, &repeat)) return false;
      // The count is stored in one byte and is at least 1. Clamping comes before the cast: 0
      // becomes 1 and 300 becomes 255, where the bare cast would have turned 300 into 44.
      gradient->repeat = static_cast<uint8_t>(std::clamp<int32_t>(repeat, 1, 255));
      return true;
    }
  }
}

// Applies the change to a copy and stores it only when every given key was accepted, so a script
// error in one entry of an array does not leave the gradient half updated.
template <bool Fill>
void SetGradient(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  ZnGraphic* graphic = Of(target);
  uint32_t key = 0;
  if (HasIndex(target.index) && !LookupGradientKey(context, target.index, &key)) return;
  const bool whole = !HasIndex(target.index);
  // Anything but an array with entries removes the gradient: empty, a plain string, a number. This
  // holds only without a key; with one, the value goes to SetKey and an unsuitable value is an
  // error or is ignored, depending on the key.
  if (whole && (value == nullptr || ZnValueIsEmpty(value) || ZnValueGetTypeCode(value) != kZnValueTypeCodeArray ||
                ZnArrayIsEmpty(static_cast<ZnArrayRef>(value)))) {
    const ZnRectangle old = graphic->GetRect();
    graphic->RemoveGradient(Fill);
    graphic->Changed(old);
    return;
  }
  bool made = false;
  // Setting a single key on a graphic that has no gradient creates one first, and the other keys
  // keep the values it was created with. made remembers this for the failure path below.
  ZnGradient* gradient = graphic->EnsureGradient(Fill, &made);
  ZnGradient working = *gradient;
  bool applied = true;
  if (!whole) {
    applied = SetKey(context, &working, key, value);
  } else {
    auto* array = static_cast<ZnArrayRef>(value);
    // Walks from the last key down to the first, so wrap is applied first and type last. The test
    // compares before it decrements: k runs from 8 to 0 inside the body and the unsigned counter
    // never wraps there.
    for (uint32_t k = kKeyCount; applied && k-- > 0;) {
      ZnValueRef element = nullptr;
      // Keys missing from the array keep their current values, and entries under names that are
      // not gradient keys are never looked up, so they are ignored without an error.
      if (!ZnArrayFetchValue(array, false, ZnNAME(kGradientKeys[k]), &element)) continue;
      applied = SetKey(context, &working, k, element);
    }
  }
  if (!applied) {
    // A gradient made only for this call must go again, or a failed set would leave the graphic
    // with one it did not have before. An older gradient needs nothing, since only the copy was
    // altered.
    if (made) graphic->RemoveGradient(Fill);
    // Covers a conversion that returned false without marking the context, so that the script
    // still sees the set fail.
    if (!context.IsFailedStatus()) context.status = kZnExecStatusError;
    return;
  }
  // Done on the copy after the keys are in, because a new ramp brings new stops whose steps have
  // not been worked out.
  ZnGradientComputeSteps(&working.ramp);
  *gradient = std::move(working);
  const ZnRectangle old = graphic->GetRect();
  graphic->GradientChanged(Fill);
  graphic->Changed(old);
}

// Several names lead to one field: linesize, penwidth and penheight share the line size, filled
// and opaque share one flag, and label and text share the label. Round ends works on the same bit
// that the cap style uses. A Plain and Effective pair is used where the effective value differs
// from the stored one, and those effective rows are read only. Each gradient has an indexed row
// and a whole row with the same handlers, which tell the two apart by target.index.
constexpr ZnObjectPropertyInfo kGraphicRows[] = {
    Both(532, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagAntialiased>>("Graphic.Antialiased"),
         Op<&SetFlag<kZnGraphicFlagAntialiased>>("Graphic.SetAntialiased"), "antialiased"),
    Both(533, kEnum, &kFillRuleType, Op<&GetFillRule>("Graphic.FillRule"), Op<&SetFillRule>("Graphic.SetFillRule"),
         "fillrule"),
    Both(534, kEnum, &kEditModeType, Op<&GetEditMode>("Graphic.EditMode"), Op<&SetEditMode>("Graphic.SetEditMode"),
         "editmode"),
    Both(535, kEnum, &kCapType, Op<&GetCap>("Graphic.CapStyle"), Op<&SetCap>("Graphic.SetCapStyle"), "capstyle"),
    Both(536, kEnum, &kJoinType, Op<&GetJoin>("Graphic.JoinStyle"), Op<&SetJoin>("Graphic.SetJoinStyle"), "joinstyle"),
    Both(537, kZnPropertyKindReal, nullptr, Op<&GetMiterLimit>("Graphic.MiterLimit"),
         Op<&SetMiterLimit>("Graphic.SetMiterLimit"), "miterlimit"),
    Both(285, kUInt16, nullptr, Op<&GetLineSize>("Graphic.LineSize"), Op<&SetLineSize>("Graphic.SetLineSize"),
         "linesize"),
    Both(151, kUInt16, nullptr, Op<&GetLineSize>("Graphic.LineSize"), Op<&SetLineSize>("Graphic.SetLineSize"),
         "penwidth"),
    Both(152, kUInt16, nullptr, Op<&GetLineSize>("Graphic.LineSize"), Op<&SetLineSize>("Graphic.SetLineSize"),
         "penheight"),
    Both(292, kUInt16, nullptr, Op<&GetUInt<&ZnGraphic::GetPolySides>>("Graphic.PolySides"),
         Op<&SetUInt<&ZnGraphic::SetPolySides>>("Graphic.SetPolySides"), "polysides"),
    Both(441, kInt32, nullptr, Op<&GetAngle>("Graphic.Angle"), Op<&SetAngle>("Graphic.SetAngle"), "angle"),
    Both(521, kInt32, nullptr, Op<&GetStartAngle>("Graphic.StartAngle"), Op<&SetStartAngle>("Graphic.SetStartAngle"),
         "startangle"),
    Both(522, kInt32, nullptr, Op<&GetArcAngle>("Graphic.ArcAngle"), Op<&SetArcAngle>("Graphic.SetArcAngle"),
         "arcangle"),
    Both(523, kUInt16, nullptr, Op<&GetUInt<&ZnGraphic::GetRoundRadius>>("Graphic.RoundRadius"),
         Op<&SetUInt<&ZnGraphic::SetRoundRadius>>("Graphic.SetRoundRadius"), "roundradius"),
    Both(524, kUInt16, nullptr, Op<&GetUInt<&ZnGraphic::GetArrowSize>>("Graphic.ArrowSize"),
         Op<&SetUInt<&ZnGraphic::SetArrowSize>>("Graphic.SetArrowSize"), "arrowsize"),
    Both(530, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagStartArrow>>("Graphic.StartArrow"),
         Op<&SetGeometryFlag<kZnGraphicFlagStartArrow>>("Graphic.SetStartArrow"), "startarrow"),
    Both(531, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagEndArrow>>("Graphic.EndArrow"),
         Op<&SetGeometryFlag<kZnGraphicFlagEndArrow>>("Graphic.SetEndArrow"), "endarrow"),
    Both(527, kUInt16, nullptr, Op<&GetUInt<&ZnGraphic::GetMarkerLineSize>>("Graphic.MarkerLineSize"),
         Op<&SetUInt<&ZnGraphic::SetMarkerLineSize>>("Graphic.SetMarkerLineSize"), "markerlinesize"),
    Both(525, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagMarkerDrawn>>("Graphic.MarkerDrawn"),
         Op<&SetGeometryFlag<kZnGraphicFlagMarkerDrawn>>("Graphic.SetMarkerDrawn"), "markerdrawn"),
    Both(526, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagMarkerFilled>>("Graphic.MarkerFilled"),
         Op<&SetMarkerFilled>("Graphic.SetMarkerFilled"), "markerfilled"),
    Both(295, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagRoundCap>>("Graphic.RoundEnds"),
         Op<&SetGeometryFlag<kZnGraphicFlagRoundCap>>("Graphic.SetRoundEnds"), "roundends"),
    Both(518, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagDontResize>>("Graphic.DontResize"),
         Op<&SetGeometryFlag<kZnGraphicFlagDontResize>>("Graphic.SetDontResize"), "dontresize"),
    Both(456, kEnum, &kStyleType, Op<&GetStyle>("Graphic.Style"), Op<&SetStyle>("Graphic.SetStyle"), "style"),
    Both(476, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagShowName>>("Graphic.ShowName"),
         Op<&SetFlag<kZnGraphicFlagShowName>>("Graphic.SetShowName"), "showname"),
    Plain(493, kString, nullptr, Op<&GetLabel>("Graphic.Label"), Op<&SetLabel>("Graphic.SetLabel"), "label"),
    Effective(493, kString, nullptr, Op<&GetEffectiveLabel>("Graphic.EffectiveLabel"), kReadOnly, "label"),
    Plain(568, kString, nullptr, Op<&GetLabel>("Graphic.Label"), Op<&SetLabel>("Graphic.SetLabel"), "text"),
    Effective(568, kString, nullptr, Op<&GetEffectiveLabel>("Graphic.EffectiveLabel"), kReadOnly, "text"),
    Both(398, kData, nullptr, Op<&GetUnicodeLabel>("Graphic.UnicodeLabel"),
         Op<&SetUnicodeLabel>("Graphic.SetUnicodeLabel"), "unicodelabel"),
    Both(569, kData, nullptr, Op<&GetUnicodeLabel>("Graphic.UnicodeLabel"),
         Op<&SetUnicodeLabel>("Graphic.SetUnicodeLabel"), "unicodetext"),
    Both(282, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagFilled>>("Graphic.Filled"), Op<&SetFilled>("Graphic.SetFilled"),
         "filled"),
    Both(262, kBool, nullptr, Op<&GetFlag<kZnGraphicFlagFilled>>("Graphic.Filled"), Op<&SetFilled>("Graphic.SetFilled"),
         "opaque"),
    Indexed(651, kAny, nullptr, Op<&GetGradient<true>>("Graphic.FillGradient"),
            Op<&SetGradient<true>>("Graphic.SetFillGradient"), "fillgradient"),
    Both(651, kAny, nullptr, Op<&GetGradient<true>>("Graphic.FillGradient"),
         Op<&SetGradient<true>>("Graphic.SetFillGradient"), "fillgradient"),
    Indexed(652, kAny, nullptr, Op<&GetGradient<false>>("Graphic.StrokeGradient"),
            Op<&SetGradient<false>>("Graphic.SetStrokeGradient"), "strokegradient"),
    Both(652, kAny, nullptr, Op<&GetGradient<false>>("Graphic.StrokeGradient"),
         Op<&SetGradient<false>>("Graphic.SetStrokeGradient"), "strokegradient"),
    Both(528, kZnPropertyKindPointList, nullptr, Op<&GetMarkerPoints>("Graphic.MarkerPoints"),
         Op<&SetMarkerPoints>("Graphic.SetMarkerPoints"), "markerpoints"),
    Both(529, kIntegerItems, nullptr, Op<&GetDashes>("Graphic.Dashes"), Op<&SetDashes>("Graphic.SetDashes"), "dashes"),
    Plain(519, kZnPropertyKindPointList, nullptr, Op<&GetPoints<false, false>>("Graphic.Points"),
          Op<&SetPoints<false>>("Graphic.SetPoints"), "points"),
    Effective(519, kZnPropertyKindPointList, nullptr, Op<&GetPoints<false, true>>("Graphic.EffectivePoints"),
              kReadOnly, "points"),
    Plain(520, kZnPropertyKindPointList, nullptr, Op<&GetPoints<true, false>>("Graphic.RelativePoints"),
          Op<&SetPoints<true>>("Graphic.SetRelativePoints"), "relativepoints"),
    Effective(520, kZnPropertyKindPointList, nullptr, Op<&GetPoints<true, true>>("Graphic.EffectiveRelativePoints"),
              kReadOnly, "relativepoints"),
};

}  // namespace

// Linked to the control's table, so only what is particular to a graphic is listed here. The row
// count comes from the array itself and follows when rows are added.
const ZnPropertyTable kZnGraphicPropertyTable = {&kZnControlPropertyTable,
                                                 sizeof kGraphicRows / sizeof kGraphicRows[0], kGraphicRows};

const ZnPropertyTable* ZnGraphic::GetPropertyTable() const { return &kZnGraphicPropertyTable; }

// ---- The setters' work ----------------------------------------------------------------------

uint32_t ZnGraphic::GetScriptStyle() const {
  const uint32_t style = GetStyle();
  // Text is not a stored style but a rectangle that shows its name and has no line. Giving such a
  // graphic a line size of 1 therefore makes it read as a rectangle again.
  if (style == kZnGraphicStyleRectangle && HasFlag(kZnGraphicFlagShowName) && line_size_ == 0)
    return kZnGraphicStyleText;
  return style;
}

void ZnGraphic::SetScriptStyle(uint32_t style) {
  const ZnRectangle old = GetRect();
  uint32_t stored = style;
  if (style == kZnGraphicStyleText) {
    stored = kZnGraphicStyleRectangle;
    SetFlagBits(true, kZnGraphicFlagShowName);
    line_size_ = 0;
  } else if (style == kZnGraphicStyleArc) {
    stored = kZnGraphicStyleOval;
    // An arc is kept as an oval that sweeps 90 degrees, so choosing this style overwrites an
    // earlier arc angle.
    arc_angle_ = 90;
  }
  // The style is a number spread over several bits of the flags. The old bits must be cleared
  // first, or they would mix with the new ones into some other style.
  SetFlagBits(false, kZnGraphicFlagStyle);
  SetFlagBits(true, stored & kZnGraphicFlagStyle);
  // Only path styles get their rectangle from the points; a change to another style keeps the
  // rectangle the graphic has.
  if (IsPathStyle(stored)) RecomputeRect();
  // Emptied here and by the setters for line size, angle, corner radius and sides, so that nothing
  // worked out from the former values stays in use.
  regular_.clear();
  Changed(old);
}

void ZnGraphic::SetLineSize(uint16_t size) {
  // Read before anything is altered, as in the other setters: RecomputeRect may move or shrink the
  // rectangle, and Changed needs the former one to compare with.
  const ZnRectangle old = GetRect();
  line_size_ = size;
  RecomputeRect();
  regular_.clear();
  Changed(old);
}

void ZnGraphic::SetAngle(int64_t degrees) {
  const ZnRectangle old = GetRect();
  const uint16_t angle = ZnGraphicNormaliseAngle(degrees);
  if (GetStyle() == kZnGraphicStyleOval) start_angle_ = angle;
  else angle_ = angle;
  regular_.clear();
  Changed(old);
}

void ZnGraphic::SetStartAngle(int64_t degrees) {
  // The rectangle is not recomputed for the start angle or the arc angle, as they choose a part of
  // the oval and leave its frame alone.
  const ZnRectangle old = GetRect();
  start_angle_ = ZnGraphicNormaliseAngle(degrees);
  Changed(old);
}

void ZnGraphic::SetArcAngle(int64_t degrees) {
  const ZnRectangle old = GetRect();
  arc_angle_ = ZnGraphicClampArcAngle(degrees);
  Changed(old);
}

void ZnGraphic::SetRoundRadius(uint16_t radius) {
  const ZnRectangle old = GetRect();
  round_radius_ = radius;
  regular_.clear();
  Changed(old);
}

void ZnGraphic::SetArrowSize(uint16_t size) {
  const ZnRectangle old = GetRect();
  arrow_size_ = size;
  RecomputeRect();
  Changed(old);
}

void ZnGraphic::SetPolySides(uint16_t sides) {
  const ZnRectangle old = GetRect();
  // Fewer than three sides make no polygon, so 0, 1 and 2 are stored as 3 without an error.
  poly_sides_ = std::max<uint16_t>(sides, 3);
  regular_.clear();
  Changed(old);
}

void ZnGraphic::SetMarkerLineSize(uint16_t size) {
  const ZnRectangle old = GetRect();
  marker_line_size_ = size;
  RecomputeRect();
  Changed(old);
}

void ZnGraphic::SetMiterLimit(double limit) {
  // Written as a negation so that a NaN is caught too: every comparison with NaN is false, so it
  // becomes 1 along with the values below 1.
  if (!(limit >= 1)) limit = 1;
  if (limit == miter_limit_) return;
  const ZnRectangle old = GetRect();
  miter_limit_ = limit;
  RecomputeRect();
  Changed(old);
}

// Recomputes after the bit is set, since the new rectangle depends on it, and reports the change
// without checking whether the bit differed.
void ZnGraphic::SetFlagRecomputing(uint32_t bit, bool on) {
  const ZnRectangle old = GetRect();
  SetFlagBits(on, bit);
  RecomputeRect();
  Changed(old);
}

bool ZnGraphic::SetDashes(const int32_t* values, uint32_t count) {
  // The whole list is checked before the graphic is touched, so a single value that does not fit
  // in a byte leaves the old pattern in place.
  for (uint32_t i = 0; i < count; ++i)
    if (values[i] < 0 || values[i] > 255) return false;
  const ZnRectangle old = GetRect();
  bool any = false;
  for (uint32_t i = 0; i < count; ++i) any = any || values[i] != 0;
  dashes_.clear();
  // A list of zeros only, or an empty one, means a solid line: nothing is stored and the flag goes
  // off. Zeros beside other lengths are kept, so 4,0,2 is stored as given.
  if (any)
    for (uint32_t i = 0; i < count; ++i) dashes_.push_back(static_cast<uint8_t>(values[i]));
  SetFlagBits(any, kZnGraphicFlagDashes);
  Changed(old);
  return true;
}

bool ZnGraphic::SetPoints(const ZnPoint* points, uint32_t count) {
  if (count > kZnGraphicMaxPoints) return false;
  std::vector<ZnPoint> list(points, points + count);
  // A filled polygon needs closed subpaths, so they are closed in the local list. If that cannot
  // be done, the graphic still has its old points.
  if (HasFlag(kZnGraphicFlagFilled) && GetStyle() == kZnGraphicStylePolygon && !ZnGraphicCloseSubpaths(&list))
    return false;
  const ZnRectangle old = GetRect();
  points_ = std::move(list);
  // The reference belongs to the points just replaced; scaling the new ones from it would bring
  // back the old shape.
  resize_reference_.reset();
  RecomputeRect();
  Changed(old);
  return true;
}

bool ZnGraphic::SetMarkerPoints(const ZnPoint* points, uint32_t count) {
  if (count > kZnGraphicMaxPoints) return false;
  const ZnRectangle old = GetRect();
  // Marker points and the drawn flag go together: an empty list turns the marker off, any other
  // list turns it on. A script that wants points without a drawn marker has to clear markerdrawn
  // after setting them.
  if (count == 0) {
    markers_.clear();
    SetFlagBits(false, kZnGraphicFlagMarkerDrawn);
  } else {
    std::vector<ZnPoint> list(points, points + count);
    // Returns before markers_ and the flag are changed, so a refused list leaves the old marker as
    // it was.
    if (HasFlag(kZnGraphicFlagMarkerFilled) && !ZnGraphicCloseSubpaths(&list)) return false;
    markers_ = std::move(list);
    SetFlagBits(true, kZnGraphicFlagMarkerDrawn);
  }
  RecomputeRect();
  Changed(old);
  return true;
}

bool ZnGraphic::SetFilled(bool on) {
  const ZnRectangle old = GetRect();
  if (on && GetStyle() == kZnGraphicStylePolygon) {
    // Worked out on a copy, so a refusal changes neither the points nor the flag. Points added to
    // close a subpath stay when the fill is later turned off.
    std::vector<ZnPoint> closed = points_;
    if (!ZnGraphicCloseSubpaths(&closed)) return false;
    // The points and the resize reference are left alone when closing added nothing, so switching
    // the fill on for a polygon that is already closed does not disturb them.
    if (closed.size() != points_.size()) {
      points_ = std::move(closed);
      resize_reference_.reset();
    }
  }
  SetFlagBits(on, kZnGraphicFlagFilled);
  Changed(old);
  return true;
}

bool ZnGraphic::SetMarkerFilled(bool on) {
  const ZnRectangle old = GetRect();
  if (on) {
    // Unlike SetFilled, this does not ask for the style, because a marker is a polygon of its own
    // whatever shape it is drawn on.
    std::vector<ZnPoint> closed = markers_;
    if (!ZnGraphicCloseSubpaths(&closed)) return false;
    markers_ = std::move(closed);
  }
  SetFlagBits(on, kZnGraphicFlagMarkerFilled);
  RecomputeRect();
  Changed(old);
  return true;
}

void ZnGraphic::SetLabel(ZnStringRef label) {
  if (label == nullptr) label = kZnEmptyString;
  if (label_ != nullptr && ZnStringIsEqualTo(label, label_, kZnStringOptionExact)) return;
  // A label that was never set and an empty one count as the same, so this does not store an empty
  // string or redraw the graphic.
  if (label_ == nullptr && ZnStringIsEmpty(label)) return;
  const ZnRectangle old = GetRect();
  ZnStringRef copy = nullptr;
  // Copied before the old label is released, so a failed copy leaves the graphic with the label it
  // had. The error is dropped and the caller is not told.
  if (!ZnStringCopy(label, &copy)) {
    ZnExecDropPendingError();
    return;
  }
  if (label_ != nullptr) ZnValueRelease(label_);
  label_ = copy;
  // The stack's font table is made before its objects are written.
  UpdateLabelBits();
  Changed(old);
}

uint32_t ZnGraphic::GetCapStyle() const {
  // Round wins when both bits are on. That can happen because the round ends property sets only
  // its own bit: a square cap with round ends turned on reads as round, and as square again once
  // they are turned off.
  if (HasFlag(kZnGraphicFlagRoundCap)) return kZnGraphicCapRound;
  if (HasFlag(kZnGraphicFlagSquareCap)) return kZnGraphicCapSquare;
  return kZnGraphicCapButt;
}

void ZnGraphic::SetCapStyle(uint32_t cap) {
  const ZnRectangle old = GetRect();
  // Both bits are cleared first, and butt is the state that remains when neither is set again. The
  // recompute follows because a cap can extend past the end of the line.
  SetFlagBits(false, kZnGraphicFlagRoundCap | kZnGraphicFlagSquareCap);
  if (cap == kZnGraphicCapRound) SetFlagBits(true, kZnGraphicFlagRoundCap);
  if (cap == kZnGraphicCapSquare) SetFlagBits(true, kZnGraphicFlagSquareCap);
  RecomputeRect();
  Changed(old);
}

uint32_t ZnGraphic::GetJoinStyle() const {
  const bool round = HasFlag(kZnGraphicFlagJoinRound), miter = HasFlag(kZnGraphicFlagJoinMiter);
  // Two bits hold three joins, with both together meaning bevel, so that combination has to be
  // tested before miter alone. With neither bit set the join reads as round.
  if (round && miter) return kZnGraphicJoinBevel;
  if (miter) return kZnGraphicJoinMiter;
  return kZnGraphicJoinRound;
}

void ZnGraphic::SetJoinStyle(uint32_t join) {
  const ZnRectangle old = GetRect();
  SetFlagBits(false, kZnGraphicFlagJoinRound | kZnGraphicFlagJoinMiter);
  if (join == kZnGraphicJoinRound) SetFlagBits(true, kZnGraphicFlagJoinRound);
  if (join == kZnGraphicJoinMiter) SetFlagBits(true, kZnGraphicFlagJoinMiter);
  if (join == kZnGraphicJoinBevel) SetFlagBits(true, kZnGraphicFlagJoinRound | kZnGraphicFlagJoinMiter);
  RecomputeRect();
  Changed(old);
}

uint32_t ZnGraphic::GetFillRule() const {
  const bool none = HasFlag(kZnGraphicFlagFillRuleNone), nonzero = HasFlag(kZnGraphicFlagFillRuleNonZero);
  // Coded like the join: both bits together mean even-odd and must be tested first. Neither bit
  // reads as none, the same as the bit for none alone.
  if (none && nonzero) return kZnGraphicFillRuleEvenOdd;
  if (nonzero) return kZnGraphicFillRuleNonZero;
  return kZnGraphicFillRuleNone;
}

void ZnGraphic::SetFillRule(uint32_t rule) {
  // A graphic with neither rule bit already reads as none, so setting none on it returns here and
  // its flags stay as they are.
  if (rule == GetFillRule()) return;
  const ZnRectangle old = GetRect();
  SetFlagBits(false, kZnGraphicFlagFillRuleNone | kZnGraphicFlagFillRuleNonZero);
  if (rule == kZnGraphicFillRuleNone) SetFlagBits(true, kZnGraphicFlagFillRuleNone);
  if (rule == kZnGraphicFillRuleNonZero) SetFlagBits(true, kZnGraphicFlagFillRuleNonZero);
  if (rule == kZnGraphicFillRuleEvenOdd) SetFlagBits(true, kZnGraphicFlagFillRuleNone | kZnGraphicFlagFillRuleNonZero);
  Changed(old);
}

void ZnGraphic::SetEditMode(uint32_t mode) {
  if (mode == GetEditMode()) return;
  const ZnRectangle old = GetRect();
  // Taken while the old edit tool still exists, since what the tool shows may reach outside the
  // graphic's own rectangle. It is redrawn after the switch, or remains of the old tool could stay
  // on the card.
  const ZnRectangle old_visible = GetVisibleRect();
  edit_tool_.reset();
  if (mode == kZnGraphicEditPolygon) {
    edit_tool_ = std::make_unique<ZnPolygonEditTool>(this);
  } else if ((mode == kZnGraphicEditFillGradient && fill_gradient_ != nullptr) ||
             (mode == kZnGraphicEditStrokeGradient && stroke_gradient_ != nullptr)) {
    // Made only when the gradient to be edited exists. Without one, the graphic is left with no
    // tool, the same as for the mode none, and no error is raised.
    edit_tool_ = std::make_unique<ZnGradientEditTool>(this, mode);
  }
  RedrawIfVisible(old_visible);
  Changed(old);
}
