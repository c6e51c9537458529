// A control's bitmap effects as scripts see them: the five properties
// "dropShadow", "innerShadow", "outerGlow", "innerGlow" and "colorOverlay",
// each whole (an array of its settings) or by key; and as stack files hold
// them, the effects block of the extension record.
#include <new>

#include "controls/control_bitmap_effects.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "render/bitmap_effects.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/property_descriptors.h"

namespace {

// A property number minus this gives the effect's kind, which indexes the effects array and, as a
// bit, the flags and the key masks: 655 is kind 2, bit 0x04.
constexpr uint32_t kFirstEffectProperty = 653;
constexpr uint32_t kAllKinds = 0x1F;
// Bit k stands for kind k in these masks, so 0x0F is kinds 0 to 3, 0x0C is kinds 2 and 3, and 0x03
// is kinds 0 and 1.
constexpr uint32_t kShadowsAndGlows = 0x0F;
constexpr uint32_t kGlows = 0x0C;
constexpr uint32_t kShadows = 0x03;

// The order must match the rows of kKeys, because the same number indexes that table and selects
// the case in FieldValue and SetField.
enum Key : uint32_t {
  kColor, kOpacity, kBlendMode, kFilter, kSize, kSpread, kRange, kKnockout, kDistance, kAngle, kSource, kKeyCount
};

struct KeyRow {
  const char* name;
  uint32_t kinds;  // bit k admits effect kind k
};

constexpr KeyRow kKeys[kKeyCount] = {
    {"color", kAllKinds},      {"opacity", kAllKinds},   {"blendmode", kAllKinds},
    {"filter", kShadowsAndGlows}, {"size", kShadowsAndGlows}, {"spread", kShadowsAndGlows},
    {"range", kGlows},         {"knockout", 1u << kZnBitmapEffectDropShadow},
    {"distance", kShadows},    {"angle", kShadows},      {"source", 1u << kZnBitmapEffectInnerGlow},
};

constexpr ZnExecEnumEntry kBlendEntries[] = {{"normal", 0, false}, {"multiply", 1, false}, {"colordodge", 6, false}};
// The number in each type info is the count of rows in its entry table, and has to change along
// with the table.
const ZnExecEnumTypeInfo kBlendType = {"Interface.BitmapEffectBlendMode", 3, kBlendEntries};
constexpr ZnExecEnumEntry kFilterEntries[] = {
    {"gaussian", 0, false}, {"box1pass", 1, false}, {"box2pass", 2, false}, {"box3pass", 3, false}};
const ZnExecEnumTypeInfo kFilterType = {"Interface.BitmapEffectFilter", 4, kFilterEntries};
constexpr ZnExecEnumEntry kSourceEntries[] = {{"edge", 0, false}, {"center", 1, false}};
const ZnExecEnumTypeInfo kSourceType = {"Interface.BitmapEffectSource", 2, kSourceEntries};

// Replaces a pending foundation error by the plain error status on the context, which is what
// callers of the property operations look at.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// The key's row for the kind: 686 for a key outside the table, 687 for one
// that does not apply to the kind.
bool LookupKey(ZnExecContext& context, ZnNameRef key, uint32_t kind, uint32_t* r_key) {
  // Names match without regard to case. A known name is still refused when its mask lacks the
  // kind: "angle" has mask 0x03, so for kind 2 (bit 0x04) it throws the kind error, not the
  // unknown-key error.
  for (uint32_t k = 0; k < kKeyCount; ++k) {
    if (!ZnNameIsEqualToCaseless(key, ZnNAME(kKeys[k].name))) continue;
    if ((kKeys[k].kinds & (1u << kind)) == 0) {
      ZnExecContextThrow(context, kZnExecErrorBitmapEffectKeyKind, nullptr);
      return false;
    }
    *r_key = k;
    return true;
  }
  ZnExecContextThrow(context, kZnExecErrorBitmapEffectKey, nullptr);
  return false;
}

// A null key and an empty key both mean the whole effect.
bool HasIndex(ZnNameRef key) { return key != nullptr && !ZnNameIsEmpty(key); }

// ---- Reading a field -------------------------------------------------------------------

bool Unsigned(ZnExecContext& context, uint32_t number, ZnValueRef* r_value) {
  ZnNumberRef n = nullptr;
  if (!ZnNumberCreateWithUnsignedInteger(number, &n)) {
    Fail(context);
    return false;
  }
  *r_value = n;
  return true;
}

bool Enumerated(ZnExecContext& context, const ZnExecEnumTypeInfo& type, uint32_t value, ZnValueRef* r_value) {
  ZnExecValue formatted = ZnExecValueMakeNone();
  ZnExecFormatEnum(context, type, value, formatted);
  // A value without a name reads as empty.
  if (formatted.type == kZnExecTypeNone) {
    *r_value = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (!ZnExecValueToValueRef(context, formatted, r_value)) {
    Fail(context);
    return false;
  }
  return true;
}

bool FieldValue(ZnExecContext& context, const ZnBitmapEffect& e, uint32_t key, ZnValueRef* r_value) {
  switch (key) {
    case kColor: {
      ZnExecValue colour = ZnExecValueMakeNone();
      colour.type = kZnExecTypeColor;
      // Multiplying by 257 repeats the byte in both halves of the 16-bit component: 0x80 becomes
      // 0x8080 and 0xFF becomes 0xFFFF. SetField keeps the high byte, so a colour read and written
      // back is unchanged.
      colour.color = {uint16_t(((e.color >> 16) & 0xFF) * 257), uint16_t(((e.color >> 8) & 0xFF) * 257),
                      uint16_t((e.color & 0xFF) * 257), 0};
      if (!ZnExecValueToValueRef(context, colour, r_value)) {
        Fail(context);
        return false;
      }
      return true;
    }
    // Opacity is the top byte of the colour word, which is why the two are masked apart when
    // written.
    case kOpacity: return Unsigned(context, e.color >> 24, r_value);
    case kBlendMode: return Enumerated(context, kBlendType, e.blend_mode, r_value);
    case kFilter: return Enumerated(context, kFilterType, e.filter, r_value);
    case kSize: return Unsigned(context, e.size, r_value);
    case kSpread: return Unsigned(context, e.spread, r_value);
    case kRange: return Unsigned(context, e.range, r_value);
    case kKnockout:
      *r_value = ZnValueRetain(e.knockout ? kZnTrue : kZnFalse);
      return true;
    case kDistance: return Unsigned(context, e.distance, r_value);
    case kAngle: return Unsigned(context, e.angle, r_value);
    // Only kSource is left for this case, since callers pass keys found by LookupKey or counted
    // below kKeyCount.
    default: return Enumerated(context, kSourceType, e.source, r_value);
  }
}

// ---- Writing a field -------------------------------------------------------------------

// The value converted to the exec type; the converter's failure is left on
// the context.
bool ConvertValue(ZnExecContext& context, ZnValueRef value, uint32_t type, ZnExecValue* r_converted) {
  *r_converted = ZnExecValueMakeNone();
  // A conversion that succeeds but yields another type counts as a failure too, because callers
  // read the union member of the type they asked for.
  if (!ZnExecValueFromValueRef(context, ZnValueRetain(value), type, *r_converted) || r_converted->type != type) {
    ZnExecValueRelease(*r_converted);
    // A status the converter has already set is kept; the general error is only for a failure that
    // set none.
    if (!context.IsFailedStatus()) context.status = kZnExecStatusError;
    return false;
  }
  return true;
}

bool ConvertUnsigned(ZnExecContext& context, ZnValueRef value, uint32_t limit, uint32_t* r_number) {
  ZnExecValue converted;
  // Numbers above the limit are lowered to it without an error, so a size of 300 is stored as 255.
  if (!ConvertValue(context, value, kZnExecTypeUInt, &converted)) return false;
  *r_number = converted.uint_value > limit ? limit : converted.uint_value;
  return true;
}

bool ConvertEnum(ZnExecContext& context, const ZnExecEnumTypeInfo& type, ZnValueRef value, uint32_t* r_value) {
  ZnExecValue x_value = ZnExecValueMakeNone();
  ZnExecValueSetValue(x_value, ZnValueRetain(value));
  return ZnExecParseEnum(context, type, x_value, r_value);
}

// Sets one field of e from value; false (e untouched) when it does not
// convert.
bool SetField(ZnExecContext& context, ZnBitmapEffect& e, uint32_t key, ZnValueRef value) {
  uint32_t n = 0;
  // Each case converts into a local first and writes to e only after that succeeded; this is what
  // keeps e untouched on failure.
  switch (key) {
    case kColor: {
      ZnExecValue converted;
      if (!ConvertValue(context, value, kZnExecTypeColor, &converted)) return false;
      // The top byte, the opacity, is kept, and each 16-bit component gives its high byte. Pure
      // red on an effect of opacity 128 gives 0x80FF0000.
      e.color = (e.color & 0xFF000000u) | (uint32_t(converted.color.red >> 8) << 16) |
                (uint32_t(converted.color.green >> 8) << 8) | uint32_t(converted.color.blue >> 8);
      return true;
    }
    case kOpacity:
      if (!ConvertUnsigned(context, value, 255, &n)) return false;
      e.color = (e.color & 0x00FFFFFFu) | (n << 24);
      return true;
    case kBlendMode:
      if (!ConvertEnum(context, kBlendType, value, &n)) return false;
      e.blend_mode = uint8_t(n);
      return true;
    case kFilter:
      if (!ConvertEnum(context, kFilterType, value, &n)) return false;
      e.filter = uint8_t(n);
      return true;
    case kSize:
      if (!ConvertUnsigned(context, value, 255, &n)) return false;
      e.size = uint8_t(n);
      return true;
    case kSpread:
      if (!ConvertUnsigned(context, value, 255, &n)) return false;
      e.spread = uint8_t(n);
      return true;
    case kRange:
      if (!ConvertUnsigned(context, value, 255, &n)) return false;
      e.range = uint8_t(n);
      return true;
    case kKnockout: {
      ZnExecValue converted;
      if (!ConvertValue(context, value, kZnExecTypeBool, &converted)) return false;
      e.knockout = converted.bool_value != 0;
      return true;
    }
    case kDistance:
      if (!ConvertUnsigned(context, value, 32767, &n)) return false;
      e.distance = uint16_t(n);
      return true;
    case kAngle:
      if (!ConvertUnsigned(context, value, UINT32_MAX, &n)) return false;
      // Angles wrap instead of being limited: 450 is stored as 90, and 360 as 0.
      e.angle = uint16_t(n % 360);
      return true;
    default:
      if (!ConvertEnum(context, kSourceType, value, &n)) return false;
      e.source = uint8_t(n);
      return true;
  }
}

// Any new field must be compared here as well: the setter does not store a change that this
// function fails to see.
bool SameBits(const ZnBitmapEffect& a, const ZnBitmapEffect& b) {
  return a.color == b.color && a.blend_mode == b.blend_mode && a.filter == b.filter && a.size == b.size &&
         a.spread == b.spread && a.angle == b.angle && a.range == b.range && a.source == b.source &&
         a.distance == b.distance && a.knockout == b.knockout;
}

// ---- The stored block -------------------------------------------------------------------

class ControlEffectsRecord final : public ZnObjectRecordEffects {
 public:
  // Holds the address of the control's pointer, not the record itself, because the record can be
  // created, replaced or freed between calls, and Read may have to set the pointer.
  explicit ControlEffectsRecord(ZnBitmapEffects** effects) : effects_(effects) {}
  uint32_t Measure(uint32_t) override { return ZnBitmapEffectsMeasure(*effects_); }
  int32_t Write(ZnObjectOutputStream& stream, uint32_t) override { return ZnBitmapEffectsWrite(*effects_, stream); }
  int32_t Read(ZnObjectInputStream& stream, uint32_t) override { return ZnBitmapEffectsRead(effects_, stream); }

 private:
  ZnBitmapEffects** effects_;
};

}  // namespace

// The property operations on a control's record pointer: a get fills the
// value, a set may create, change or free the record and reports whether
// anything stored differs.
int32_t ZnBitmapEffectsWrite(const ZnBitmapEffects* effects, ZnObjectOutputStream& stream) {
  // Without effects nothing is written, and that is a success.
  if (effects == nullptr) return kZnIOStatusOk;
  // The buffer must hold the longest block the encoder can produce. The number of bytes sent comes
  // from ZnBitmapEffectsMeasure, so it and the encoder have to agree.
  uint8_t block[64];
  ZnBitmapEffectsEncode(*effects, block);
  return stream.Write(block, ZnBitmapEffectsMeasure(effects));
}

// The whole block is read before it is decoded; a length shorter than its
// head or than the effects it announces is a stream error.
int32_t ZnBitmapEffectsRead(ZnBitmapEffects** x_effects, ZnObjectInputStream& stream) {
  uint8_t head[2];
  int32_t status = stream.Read(head, 2);
  if (status != kZnIOStatusOk) return status;
  // The length counts the two head bytes themselves, so length - 2 bytes remain. The test for less
  // than 4 also keeps that subtraction from wrapping below zero.
  uint32_t length = ZnBitmapEffectsBlockLength(head);
  if (length < 4) return kZnIOStatusError;
  // Checked before the allocation, so a length that runs past the data ends the read without
  // asking for that much memory.
  if (length - 2 > stream.GetAvailable()) return kZnIOStatusEnd;
  void* block = nullptr;
  if (!ZnMemoryAllocate(length, &block)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  auto* bytes = static_cast<uint8_t*>(block);
  // The decoder takes the block from its first byte, so the head already consumed is put back in
  // front.
  bytes[0] = head[0];
  bytes[1] = head[1];
  status = stream.Read(bytes + 2, length - 2);
  ZnBitmapEffects effects;
  const bool decoded = status == kZnIOStatusOk && ZnBitmapEffectsDecode(bytes, length, &effects);
  // The buffer is freed before any result is examined, so none of the returns below has to do it.
  ZnMemoryDeallocate(block);
  if (status != kZnIOStatusOk) return status;
  if (!decoded) return kZnIOStatusError;
  // Out of memory reads as status 2, as a damaged block does.
  if (!ZnBitmapEffectsAssign(x_effects, &effects)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  return kZnIOStatusOk;
}

bool ZnBitmapEffectsGetProperty(ZnExecContext& context, ZnBitmapEffects* const* effects, ZnNameRef key,
                                uint32_t property, ZnValueRef* r_value) {
  // The property must lie in 653 to 657; the range is not checked here, and the result is used as
  // a shift and an array index.
  const uint32_t kind = property - kFirstEffectProperty;
  uint32_t index = 0;
  // The key is checked before the effect's presence, so a wrong key throws even when the effect is
  // absent and would read as empty.
  if (HasIndex(key) && !LookupKey(context, key, kind, &index)) return false;
  const ZnBitmapEffects* record = *effects;
  if (record == nullptr || (record->flags & (1u << kind)) == 0) {
    *r_value = ZnValueRetain(kZnEmptyString);
    return true;
  }
  const ZnBitmapEffect& e = record->effects[kind];
  if (HasIndex(key)) return FieldValue(context, e, index, r_value);
  ZnArrayRef array = nullptr;
  if (!ZnArrayCreateMutable(&array)) {
    Fail(context);
    return false;
  }
  for (uint32_t k = 0; k < kKeyCount; ++k) {
    // Only keys that apply to the kind go into the array. Kind 4 admits just "color", "opacity"
    // and "blendmode".
    if ((kKeys[k].kinds & (1u << kind)) == 0) continue;
    ZnValueRef value = nullptr;
    if (!FieldValue(context, e, k, &value)) {
      ZnValueRelease(array);
      return false;
    }
    bool stored = ZnArrayStoreValue(array, false, ZnNAME(kKeys[k].name), value);
    // The local reference is dropped before the result is tested, so that both outcomes release
    // it.
    ZnValueRelease(value);
    if (!stored) {
      ZnValueRelease(array);
      Fail(context);
      return false;
    }
  }
  *r_value = array;
  return true;
}

bool ZnBitmapEffectsSetProperty(ZnExecContext& context, ZnBitmapEffects** x_effects, ZnNameRef key,
                                uint32_t property, ZnValueRef value, bool* r_changed) {
  const uint32_t kind = property - kFirstEffectProperty;
  const uint32_t bit = 1u << kind;
  ZnBitmapEffects* record = *x_effects;
  const bool present = record != nullptr && (record->flags & bit) != 0;
  *r_changed = false;
  // Setting the whole effect to anything but a filled array removes it, so plain text works just
  // as empty does. With a key this branch is skipped and the value goes to SetField.
  if (!HasIndex(key) && (value == nullptr || ZnValueIsEmpty(value) ||
                         ZnValueGetTypeCode(value) != kZnValueTypeCodeArray)) {
    if (!present) return true;
    record->flags &= ~bit;
    *r_changed = true;
    // When the last effect goes, the record goes as well. RecordEffects and BeginDrawFrame take a
    // null pointer to mean no effects at all.
    if ((record->flags & kAllKinds) == 0) ZnBitmapEffectsDestroy(x_effects);
    return true;
  }
  ZnBitmapEffect working;
  if (present) {
    working = record->effects[kind];
  } else {
    // An absent effect starts from the defaults of its kind, so setting a single key leaves the
    // other fields at those defaults.
    ZnBitmapEffectInitialize(working, kind);
  }
  const ZnBitmapEffect before = working;
  if (HasIndex(key)) {
    uint32_t index = 0;
    if (!LookupKey(context, key, kind, &index)) return false;
    // The result is not tested here: a failed status stays on the context, and the returns at the
    // end turn it into false.
    SetField(context, working, index, value);
  } else {
    ZnArrayRef array = static_cast<ZnArrayRef>(value);
    for (uint32_t k = 0; k < kKeyCount; ++k) {
      if ((kKeys[k].kinds & bit) == 0) continue;
      ZnValueRef element = nullptr;
      if (!ZnArrayFetchValue(array, false, ZnNAME(kKeys[k].name), &element)) continue;
      // A field that does not convert keeps its value; the others still apply.
      const auto status = context.status;
      if (!SetField(context, working, k, element)) {
        ZnExecDropPendingError();
        context.status = status;
      }
    }
  }
  // An effect that was absent counts as changed even when its fields equal the defaults, because
  // its flag still has to be set.
  const bool changed = !present || !SameBits(before, working);
  if (!changed) return !context.IsFailedStatus();
  if (record == nullptr) {
    // Allocated only now, so a refused key or a set that changes nothing never leaves an empty
    // record behind.
    record = new (std::nothrow) ZnBitmapEffects{};
    if (record == nullptr) {
      Fail(context);
      return false;
    }
    *x_effects = record;
  }
  record->flags |= bit;
  record->effects[kind] = working;
  *r_changed = true;
  return !context.IsFailedStatus();
}

ZnControl::~ZnControl() {
  // The effects belong to the control. The adapter deleted next only holds the address of this
  // pointer and does not free them.
  ZnBitmapEffectsDestroy(&bitmap_effects_);
  delete effects_record_;
}

void ZnControl::GetBitmapEffect(ZnExecContext& context, uint32_t property, ZnNameRef key, ZnValueRef* r_value) {
  if (!ZnBitmapEffectsGetProperty(context, &bitmap_effects_, key, property, r_value) && !context.IsFailedStatus()) {
    context.status = kZnExecStatusError;
  }
}

void ZnControl::SetBitmapEffect(ZnExecContext& context, uint32_t property, ZnNameRef key, ZnValueRef value) {
  // Taken before the set, so that the redraw can cover the area the control filled with its former
  // effects.
  const ZnRectangle old_visible = GetVisibleRect();
  bool changed = false;
  if (!ZnBitmapEffectsSetProperty(context, &bitmap_effects_, key, property, value, &changed) &&
      !context.IsFailedStatus()) {
    context.status = kZnExecStatusError;
  }
  if (!changed) return;
  // The layer is marked even for a control that is not open; only the redraw depends on that.
  MarkLayerChanged();
  if (IsOpen()) RedrawChanged(old_visible, true, IsShownForRedraw());
}

ZnObjectRecordEffects* ZnControl::RecordEffects(bool for_save) const {
  // A save without effects needs no adapter. A load needs one even then, because reading may
  // create the record.
  if (for_save && bitmap_effects_ == nullptr) return nullptr;
  // Made on first use and kept until the destructor. If the allocation fails the answer is null,
  // and the next call tries again.
  if (effects_record_ == nullptr) {
    effects_record_ = new (std::nothrow) ControlEffectsRecord(const_cast<ZnBitmapEffects**>(&bitmap_effects_));
  }
  return effects_record_;
}
