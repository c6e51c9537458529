// Layer effects of the canvas module: a colour overlay, inner and outer
// shadows and glows, with the properties each kind accepts, made from
// property arrays and turned into the graphics library's effects record.
#include <cmath>

#include "extension/canvas_drawing.h"
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"
#include "graphics/effects.h"

namespace {

// The values double as indexes into the effect kinds vocabulary, and Accepts tests them as a
// range, so the order matters: the overlay has to stay outside the run from inner shadow to outer
// glow.
enum Kind : uint32_t { kOverlay = 0, kInnerShadow = 1, kOuterShadow = 2, kInnerGlow = 3, kOuterGlow = 4 };
// The property words' indexes in their vocabulary.
enum Property : uint32_t {
  kColor = 0,
  kBlendMode = 1,
  // Size, spread, distance and angle must stay consecutive and in this order, because
  // ApplyProperty picks the field by subtracting kSize.
  kSize = 2,
  kSpread = 3,
  kDistance = 4,
  kAngle = 5,
  kKnockout = 6,
  kSource = 7,
};

// An index into the blend modes vocabulary, so it has to follow any change in that order.
constexpr uint32_t kSourceOverBlendMode = 2;

// The one table of which kind takes which property; the defaults, the property array and the
// accessors all consult it. A kind outside the enumeration is treated like the overlay: colour and
// blend mode only.
bool Accepts(uint32_t kind, uint32_t property) {
  switch (property) {
    case kColor:
    case kBlendMode: return true;
    case kSize:
    case kSpread: return kind >= kInnerShadow && kind <= kOuterGlow;
    case kDistance:
    case kAngle: return kind == kInnerShadow || kind == kOuterShadow;
    case kKnockout: return kind == kOuterShadow;
    case kSource: return kind == kInnerGlow;
    default: return false;
  }
}

ZnCanvasEffectPayload Defaults(uint32_t kind) {
  // Zeroing first matters: spread and source get no default below and so start at 0, as does
  // whatever the kind does not accept.
  ZnCanvasEffectPayload effect = {};
  effect.kind = kind;
  effect.blend_mode = kSourceOverBlendMode;
  effect.color = ZnCanvasOpaqueBlack();
  if (Accepts(kind, kSize)) effect.size = 5.0f;
  if (Accepts(kind, kDistance)) {
    effect.distance = 5.0f;
    effect.angle = 60.0f;
  }
  if (Accepts(kind, kKnockout)) effect.knockout = true;
  return effect;
}

ZnValueRef PropertyWord(uint32_t property) {
  return ZnCanvasVocabularyGetWord(kZnCanvasVocabularyEffectProperties, property);
}

// The kind's word, or the empty name for a kind without one.
ZnValueRef KindWord(uint32_t kind) {
  ZnNameRef word = ZnCanvasVocabularyGetWord(kZnCanvasVocabularyEffectKinds, kind);
  return word != nullptr ? word : kZnEmptyName;
}

// The result is passed on by ApplyProperty as its own failure, while the accessors ignore it and
// simply return.
bool ThrowNotAvailable(uint32_t kind, uint32_t property) {
  return ZnErrorCreateAndThrow(kZnCanvasEffectPropertyNotAvailableErrorTypeInfo, "property", PropertyWord(property),
                               "type", KindWord(kind), nullptr);
}

bool ThrowInvalidValue(uint32_t property, ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnCanvasEffectPropertyInvalidValueErrorTypeInfo, "property", PropertyWord(property),
                               "value", value, nullptr);
}

bool IsString(ZnValueRef value) {
  // A null value is read as the null type, so it is refused here without being dereferenced.
  uint32_t code = value != nullptr ? ZnValueGetTypeCode(value) : kZnValueTypeCodeNull;
  return code == kZnValueTypeCodeString || code == kZnValueTypeCodeName;
}

// Call only after IsString has accepted the value: there is no null check, and whatever is not a
// name is cast to a string.
ZnStringRef AsString(ZnValueRef value) {
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeName ? ZnNameGetString(static_cast<ZnNameRef>(value))
                                                           : static_cast<ZnStringRef>(value);
}

// One entry of a property array given to the effect; false with the error
// thrown.
bool ApplyProperty(ZnCanvasEffectPayload& effect, ZnNameRef key, ZnValueRef value) {
  uint32_t property = 0;
  // The index found is used directly as a Property, so the vocabulary and the enumeration must
  // keep the same order.
  if (!ZnCanvasVocabularyLookup(kZnCanvasVocabularyEffectProperties, ZnNameGetString(key), &property))
    return ZnErrorCreateAndThrow(kZnCanvasEffectInvalidPropertyErrorTypeInfo, "property", key, nullptr);
  uint32_t code = value != nullptr ? ZnValueGetTypeCode(value) : kZnValueTypeCodeNull;
  switch (property) {
    case kColor:
      // No availability check is needed for the colour or the blend mode, since every kind accepts
      // them.
      if (!ZnCanvasValueIsOfType(value, kZnCanvasColorTypeInfo)) return ThrowInvalidValue(property, value);
      // No reference is taken here; the payload borrows the array's value, which must stay alive
      // until the effect is made.
      effect.color = value;
      return true;
    case kBlendMode: {
      uint32_t mode = 0;
      if (!IsString(value) || !ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, AsString(value), &mode))
        return ThrowInvalidValue(property, value);
      effect.blend_mode = mode;
      return true;
    }
    case kSize:
    case kSpread:
    case kDistance:
    case kAngle: {
      // The type is checked before availability, so a string given as the size of an overlay
      // reports an invalid value, and only a number there reports that the property is not
      // available. Numeric strings are not converted.
      if (code != kZnValueTypeCodeNumber) return ThrowInvalidValue(property, value);
      if (!Accepts(effect.kind, property)) return ThrowNotAvailable(effect.kind, property);
      auto number = static_cast<float>(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(value)));
      // Listed in Property order: distance is 4, so 4 - 2 picks the third entry.
      float* fields[] = {&effect.size, &effect.spread, &effect.distance, &effect.angle};
      *fields[property - kSize] = number;
      return true;
    }
    case kKnockout:
      if (code != kZnValueTypeCodeBoolean) return ThrowInvalidValue(property, value);
      if (!Accepts(effect.kind, property)) return ThrowNotAvailable(effect.kind, property);
      effect.knockout = value == kZnTrue;
      return true;
    case kSource: {
      if (!IsString(value)) return ThrowInvalidValue(property, value);
      // Availability comes between the type check and the word lookup: an unknown word given to an
      // outer glow reports the property as not available, not the value as invalid.
      if (!Accepts(effect.kind, property)) return ThrowNotAvailable(effect.kind, property);
      uint32_t source = 0;
      if (!ZnCanvasVocabularyLookup(kZnCanvasVocabularyEffectSources, AsString(value), &source))
        return ThrowInvalidValue(property, value);
      effect.source = source;
      return true;
    }
    default: return false;
  }
}

void Make(const ZnCanvasEffectPayload& effect, ZnValueRef* r_effect) {
  ZnValueRef made = nullptr;
  if (ZnCanvasEffectCreate(effect, &made)) *r_effect = made;
}

// A copy of the effect with one field changed, stored in the variable.
void Store(const ZnCanvasEffectPayload& effect, ZnValueRef* x_effect) {
  ZnValueRef made = nullptr;
  if (ZnCanvasEffectCreate(effect, &made)) ZnCanvasStoreInOut(x_effect, made);
}

// The effect's payload when its kind accepts the property; else the error.
const ZnCanvasEffectPayload* Available(ZnValueRef effect, uint32_t property) {
  // The pointer leads into the effect value's own payload, so it is good only while that value
  // lives; the setters copy from it before they store.
  const ZnCanvasEffectPayload& payload = ZnCanvasEffectGet(effect);
  if (!Accepts(payload.kind, property)) {
    ThrowNotAvailable(payload.kind, property);
    return nullptr;
  }
  return &payload;
}

void GetFloat(ZnValueRef effect, uint32_t property, float ZnCanvasEffectPayload::*field, float* r_value) {
  // When the property is not available the error is thrown and the output is not written.
  if (const ZnCanvasEffectPayload* payload = Available(effect, property)) *r_value = payload->*field;
}

void SetFloat(float value, uint32_t property, float ZnCanvasEffectPayload::*field, ZnValueRef* x_effect) {
  const ZnCanvasEffectPayload* payload = Available(*x_effect, property);
  if (payload == nullptr) return;
  // The change goes into a copy that becomes a new effect value, so other holders of the old one
  // see no difference.
  ZnCanvasEffectPayload changed = *payload;
  changed.*field = value;
  Store(changed, x_effect);
}

// Gives the word's string, not the name, with a reference for the caller. An index without a word
// leaves the output untouched.
void CopyWord(ZnCanvasVocabulary vocabulary, uint32_t index, ZnValueRef* r_word) {
  ZnNameRef word = ZnCanvasVocabularyGetWord(vocabulary, index);
  if (word != nullptr) *r_word = ZnValueRetain(ZnNameGetString(word));
}

float Clamped01(float value) {
  // Written as a negated comparison so that NaN also becomes 0; -0.2 gives 0 and 1.7 gives 1.
  if (!(value > 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

}  // namespace

void ZnCanvasEffectEvaluateType(int32_t kind, int32_t* r_kind) { *r_kind = kind; }

// A negative kind wraps to a large unsigned number, which Accepts takes for no known kind, so it
// gets just the default colour and blend mode.
void ZnCanvasEffectMake(int32_t kind, ZnValueRef* r_effect) { Make(Defaults(static_cast<uint32_t>(kind)), r_effect); }

// Lays the array's entries over the kind's defaults. The first entry refused ends the call with
// its error and no effect is made, so a partly applied array never shows. A null or non-array
// value gives the plain defaults.
void ZnCanvasEffectMakeWithPropertyArray(int32_t kind, ZnValueRef properties, ZnValueRef* r_effect) {
  ZnCanvasEffectPayload effect = Defaults(static_cast<uint32_t>(kind));
  if (properties != nullptr && ZnValueGetTypeCode(properties) == kZnValueTypeCodeArray) {
    uint32_t position = 0;
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    while (ZnArrayIterate(static_cast<ZnArrayRef>(properties), &position, &key, &value)) {
      if (!ApplyProperty(effect, key, value)) return;
    }
    // An error can be pending even though no entry was refused; nothing is made then either.
    if (ZnErrorIsPending()) return;
  }
  Make(effect, r_effect);
}

void ZnCanvasEffectGetTypeAsString(ZnValueRef effect, ZnValueRef* r_type) {
  CopyWord(kZnCanvasVocabularyEffectKinds, ZnCanvasEffectGet(effect).kind, r_type);
}

// Skips the availability check, as the blend mode accessors do, because every kind has a colour.
void ZnCanvasEffectGetColor(ZnValueRef effect, ZnValueRef* r_color) {
  *r_color = ZnValueRetain(ZnCanvasEffectGet(effect).color);
}

void ZnCanvasEffectSetColor(ZnValueRef color, ZnValueRef* x_effect) {
  ZnCanvasEffectPayload changed = ZnCanvasEffectGet(*x_effect);
  changed.color = color;
  Store(changed, x_effect);
}

void ZnCanvasEffectGetBlendModeAsString(ZnValueRef effect, ZnValueRef* r_mode) {
  CopyWord(kZnCanvasVocabularyBlendModes, ZnCanvasEffectGet(effect).blend_mode, r_mode);
}

void ZnCanvasEffectSetBlendModeAsString(ZnValueRef mode, ZnValueRef* x_effect) {
  uint32_t index = 0;
  // The word is resolved before the effect is read, so a bad one throws and leaves the variable as
  // it was.
  if (!IsString(mode) || !ZnCanvasVocabularyLookup(kZnCanvasVocabularyBlendModes, AsString(mode), &index)) {
    ThrowInvalidValue(kBlendMode, mode);
    return;
  }
  ZnCanvasEffectPayload changed = ZnCanvasEffectGet(*x_effect);
  changed.blend_mode = index;
  Store(changed, x_effect);
}

// In these accessors the property index decides whether the kind allows the access, and the member
// pointer names the field to use; the two have to match in each pair.
void ZnCanvasEffectGetSize(ZnValueRef effect, float* r_size) {
  GetFloat(effect, kSize, &ZnCanvasEffectPayload::size, r_size);
}
void ZnCanvasEffectSetSize(float size, ZnValueRef* x_effect) {
  SetFloat(size, kSize, &ZnCanvasEffectPayload::size, x_effect);
}
void ZnCanvasEffectGetSpread(ZnValueRef effect, float* r_spread) {
  GetFloat(effect, kSpread, &ZnCanvasEffectPayload::spread, r_spread);
}
void ZnCanvasEffectSetSpread(float spread, ZnValueRef* x_effect) {
  SetFloat(spread, kSpread, &ZnCanvasEffectPayload::spread, x_effect);
}
void ZnCanvasEffectGetDistance(ZnValueRef effect, float* r_distance) {
  GetFloat(effect, kDistance, &ZnCanvasEffectPayload::distance, r_distance);
}
void ZnCanvasEffectSetDistance(float distance, ZnValueRef* x_effect) {
  SetFloat(distance, kDistance, &ZnCanvasEffectPayload::distance, x_effect);
}
void ZnCanvasEffectGetAngle(ZnValueRef effect, float* r_angle) {
  GetFloat(effect, kAngle, &ZnCanvasEffectPayload::angle, r_angle);
}
// Stored in degrees and not wrapped, so 420 reads back as 420.
void ZnCanvasEffectSetAngle(float angle, ZnValueRef* x_effect) {
  SetFloat(angle, kAngle, &ZnCanvasEffectPayload::angle, x_effect);
}

void ZnCanvasEffectGetKnockOut(ZnValueRef effect, bool* r_knockout) {
  if (const ZnCanvasEffectPayload* payload = Available(effect, kKnockout)) *r_knockout = payload->knockout;
}

void ZnCanvasEffectSetKnockOut(bool knockout, ZnValueRef* x_effect) {
  const ZnCanvasEffectPayload* payload = Available(*x_effect, kKnockout);
  if (payload == nullptr) return;
  ZnCanvasEffectPayload changed = *payload;
  changed.knockout = knockout;
  Store(changed, x_effect);
}

void ZnCanvasEffectGetSourceAsString(ZnValueRef effect, ZnValueRef* r_source) {
  if (const ZnCanvasEffectPayload* payload = Available(effect, kSource))
    CopyWord(kZnCanvasVocabularyEffectSources, payload->source, r_source);
}

void ZnCanvasEffectSetSourceAsString(ZnValueRef source, ZnValueRef* x_effect) {
  // Here availability is checked before the value, so any source set on a kind other than the
  // inner glow reports the property as not available, even when the value is not a string.
  const ZnCanvasEffectPayload* payload = Available(*x_effect, kSource);
  if (payload == nullptr) return;
  uint32_t index = 0;
  if (!IsString(source) || !ZnCanvasVocabularyLookup(kZnCanvasVocabularyEffectSources, AsString(source), &index)) {
    ThrowInvalidValue(kSource, source);
    return;
  }
  ZnCanvasEffectPayload changed = *payload;
  changed.source = index;
  Store(changed, x_effect);
}

// Fills the record for exactly one effect: it is cleared, then the kind selects one flag and the
// one section belonging to it.
void ZnCanvasEffectToBitmapEffects(ZnCanvasEffectRef effect, ZnGBitmapEffects* r_effects) {
  *r_effects = {};
  const ZnCanvasEffectPayload& e = ZnCanvasEffectGet(effect);
  uint32_t color = ZnCanvasColorPack(e.color);
  // The vocabulary index is handed over unchanged as the graphics library's blend mode, so both
  // numberings have to agree.
  auto mode = static_cast<int32_t>(e.blend_mode);
  // Spread is limited only here, on the way to drawing; the effect keeps the number it was given,
  // and 1.7 still reads back as 1.7.
  float spread = Clamped01(e.spread);
  // Turns the polar distance and angle into an offset. The shadow defaults, 5 at 60 degrees, give
  // dx = 2.5 and dy of about 4.33. Other kinds compute it too but do not use it.
  double radians = double(e.angle) * M_PI / 180.0;
  auto dx = static_cast<float>(double(e.distance) * std::cos(radians));
  auto dy = static_cast<float>(double(e.distance) * std::sin(radians));
  switch (e.kind) {
    case kOverlay:
      r_effects->flags = kZnGBitmapEffectColorOverlay;
      r_effects->layer = {color, mode};
      break;
    case kInnerShadow:
      r_effects->flags = kZnGBitmapEffectInnerShadow;
      // The last value is fixed at false because an inner shadow does not accept the knockout
      // property.
      r_effects->inner_shadow = {color, mode, e.size, spread, dx, dy, false};
      break;
    case kOuterShadow:
      r_effects->flags = kZnGBitmapEffectDropShadow;
      r_effects->drop_shadow = {color, mode, e.size, spread, dx, dy, e.knockout};
      break;
    case kInnerGlow:
      r_effects->flags = kZnGBitmapEffectInnerGlow;
      // The source becomes a yes or no: index 0, also the default, gives true and any other word
      // false.
      r_effects->inner_glow = {color, mode, e.size, spread, e.source == 0};
      break;
    case kOuterGlow:
      r_effects->flags = kZnGBitmapEffectOuterGlow;
      // The source is not available to an outer glow, so that slot is a constant.
      r_effects->outer_glow = {color, mode, e.size, spread, false};
      break;
    // An unknown kind keeps the cleared record, with no flag set.
    default: break;
  }
}
