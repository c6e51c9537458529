// Bitmap effects: defaults, the stored block (big-endian words), the
// reach of shadows and glows, and the conversion for effects layers.
#include "render/bitmap_effects.h"

#include <cmath>
#include <initializer_list>
#include <new>

namespace {

// Colour (4), settings word (4), then distance with the knockout bit (2).
constexpr uint32_t kShadowBytes = 10;
// Colour (4) and settings word (4); range and source fit in the low bits of the settings.
constexpr uint32_t kGlowBytes = 8;
// Colour (4) and one byte for the blend mode.
constexpr uint32_t kOverlayBytes = 5;

// The kinds in the order the block stores them.
constexpr uint32_t kBlockOrder[] = {kZnBitmapEffectDropShadow, kZnBitmapEffectOuterGlow,
                                    kZnBitmapEffectInnerShadow, kZnBitmapEffectInnerGlow,
                                    kZnBitmapEffectColorOverlay};

bool IsShadow(uint32_t kind) { return kind == kZnBitmapEffectDropShadow || kind == kZnBitmapEffectInnerShadow; }
bool IsGlow(uint32_t kind) { return kind == kZnBitmapEffectOuterGlow || kind == kZnBitmapEffectInnerGlow; }

// A kind that is neither shadow nor glow gets the overlay size, so a new kind needs its own case
// here as well as in the encoder and decoder.
uint32_t BytesOf(uint32_t kind) {
  return IsShadow(kind) ? kShadowBytes : IsGlow(kind) ? kGlowBytes : kOverlayBytes;
}

// The kind serves both as a bit number in flags and as the index into effects. A null set has no
// effects.
bool Has(const ZnBitmapEffects* effects, uint32_t kind) {
  return effects != nullptr && (effects->flags & (1u << kind)) != 0;
}

void Put32(uint8_t* out, uint32_t v) {
  out[0] = uint8_t(v >> 24);
  out[1] = uint8_t(v >> 16);
  out[2] = uint8_t(v >> 8);
  out[3] = uint8_t(v);
}
void Put16(uint8_t* out, uint32_t v) {
  out[0] = uint8_t(v >> 8);
  out[1] = uint8_t(v);
}
uint32_t Get32(const uint8_t* in) {
  return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | in[3];
}
uint32_t Get16(const uint8_t* in) { return (uint32_t(in[0]) << 8) | in[1]; }

// Packs the part shared by shadows and glows: blend mode in bits 28 to 31, filter in 25 to 27,
// size in 17 to 24, spread in 9 to 16. The low nine bits stay zero for the caller to fill. Filter
// 3 with size 5 and the rest zero gives 0x060A0000.
uint32_t SettingsHead(const ZnBitmapEffect& e) {
  return (uint32_t(e.blend_mode & 0xF) << 28) | (uint32_t(e.filter & 0x7) << 25) | (uint32_t(e.size) << 17) |
         (uint32_t(e.spread) << 9);
}

// A negative inset moves the edges outwards.
ZnRectangle Grow(const ZnRectangle& r, int32_t n) { return ZnRectangleInset(r, -n); }

}  // namespace

void ZnBitmapEffectInitialize(ZnBitmapEffect& effect, uint32_t kind) {
  effect = {};
  effect.color = 0xBF000000u;
  effect.blend_mode = 0;
  // An overlay uses just colour and blend mode, so the remaining fields keep their reset values.
  if (kind == kZnBitmapEffectColorOverlay) return;
  effect.filter = 3;
  effect.size = 5;
  effect.spread = 0;
  if (IsShadow(kind)) {
    effect.angle = 60;
    effect.distance = 5;
    effect.knockout = true;
  } else {
    effect.range = 255;
    effect.source = 0;
  }
}

// Starts from the four head bytes, length and flags, which a null or empty set has too. With all
// five kinds the block takes 4 + 10 + 8 + 10 + 8 + 5 = 45 bytes.
uint32_t ZnBitmapEffectsMeasure(const ZnBitmapEffects* effects) {
  uint32_t size = 4;
  for (uint32_t kind : kBlockOrder) {
    if (Has(effects, kind)) size += BytesOf(kind);
  }
  return size;
}

// The caller must provide at least ZnBitmapEffectsMeasure bytes. The length word counts the whole
// block, itself included, which is what the decoder compares with its size.
void ZnBitmapEffectsEncode(const ZnBitmapEffects& effects, uint8_t* out) {
  Put16(out, ZnBitmapEffectsMeasure(&effects));
  Put16(out + 2, effects.flags & 0xFFFF);
  uint8_t* at = out + 4;
  for (uint32_t kind : kBlockOrder) {
    if (!Has(&effects, kind)) continue;
    const ZnBitmapEffect& e = effects.effects[kind];
    Put32(at, e.color);
    if (IsShadow(kind)) {
      // The angle takes the nine low bits that SettingsHead leaves free, enough for 0 to 511.
      Put32(at + 4, SettingsHead(e) | (e.angle & 0x1FF));
      // Fifteen bits of distance sit above the knockout bit: distance 5 with knockout is stored as
      // 11.
      Put16(at + 8, (uint32_t(e.distance & 0x7FFF) << 1) | (e.knockout ? 1 : 0));
    } else if (IsGlow(kind)) {
      // Range fills bits 1 to 8 and source bit 0, so range 255 with source 0 adds 0x1FE.
      Put32(at + 4, SettingsHead(e) | (uint32_t(e.range) << 1) | (e.source & 1));
    } else {
      // The mode goes in the high half of the byte: mode 3 is stored as 0x30.
      at[4] = uint8_t((e.blend_mode & 0xF) << 4);
    }
    at += BytesOf(kind);
  }
}

// Reads two bytes, so the caller must already hold that many.
uint32_t ZnBitmapEffectsBlockLength(const uint8_t* head) { return Get16(head); }

// The stored length must match size exactly. The result is built in a local and copied out at the
// end, so a refused block leaves *r_effects untouched.
bool ZnBitmapEffectsDecode(const uint8_t* bytes, size_t size, ZnBitmapEffects* r_effects) {
  if (size < 4 || ZnBitmapEffectsBlockLength(bytes) != size) return false;
  ZnBitmapEffects effects = {};
  effects.flags = Get16(bytes + 2);
  size_t need = 4;
  for (uint32_t kind : kBlockOrder) {
    if (Has(&effects, kind)) need += BytesOf(kind);
  }
  // A length short of the effects it announces is refused here, before a
  // byte past the block is read.
  if (need > size) return false;
  const uint8_t* at = bytes + 4;
  for (uint32_t kind : kBlockOrder) {
    if (!Has(&effects, kind)) continue;
    ZnBitmapEffect& e = effects.effects[kind];
    e.color = Get32(at);
    if (kind == kZnBitmapEffectColorOverlay) {
      e.blend_mode = uint8_t(at[4] >> 4);
    } else {
      uint32_t settings = Get32(at + 4);
      e.blend_mode = uint8_t(settings >> 28);
      e.filter = uint8_t((settings >> 25) & 0x7);
      // The narrowing to eight bits drops the filter and blend mode bits above; spread and range
      // below rely on the same thing.
      e.size = uint8_t(settings >> 17);
      e.spread = uint8_t(settings >> 9);
      if (IsShadow(kind)) {
        e.angle = uint16_t(settings & 0x1FF);
        uint32_t distance = Get16(at + 8);
        e.distance = uint16_t(distance >> 1);
        e.knockout = (distance & 1) != 0;
      } else {
        e.range = uint8_t(settings >> 1);
        e.source = uint8_t(settings & 1);
      }
    }
    at += BytesOf(kind);
  }
  *r_effects = effects;
  return true;
}

void ZnBitmapEffectShadowOffset(const ZnBitmapEffect& shadow, int32_t* r_dx, int32_t* r_dy) {
  // The angle is in degrees. Adding 0.5 and taking the floor rounds to the nearest whole number,
  // halves upwards, for negative values too. Angle 60 and distance 5 give 2.5 and 4.33, so the
  // offset is (3, 4).
  const double radians = shadow.angle * 3.141592653589793 / 180.0;
  *r_dx = int32_t(std::floor(std::cos(radians) * shadow.distance + 0.5));
  *r_dy = int32_t(std::floor(std::sin(radians) * shadow.distance + 0.5));
}

// Inner effects and the overlay add nothing to the bounds. Each outer effect is measured from the
// original rectangle, not from the union so far, so their reaches do not add up. A 100 by 50
// rectangle at (0, 0) with shadow offset (3, 4) and size 5 grows to 110 by 60 at (-2, -1).
ZnRectangle ZnBitmapEffectsComputeBounds(const ZnBitmapEffects* effects, const ZnRectangle& rectangle) {
  ZnRectangle r = rectangle;
  if (Has(effects, kZnBitmapEffectDropShadow)) {
    const ZnBitmapEffect& e = effects->effects[kZnBitmapEffectDropShadow];
    int32_t dx, dy;
    ZnBitmapEffectShadowOffset(e, &dx, &dy);
    r = ZnRectangleUnion(r, Grow(ZnRectangleOffset(rectangle, dx, dy), e.size));
  }
  if (Has(effects, kZnBitmapEffectOuterGlow)) {
    r = ZnRectangleUnion(r, Grow(rectangle, effects->effects[kZnBitmapEffectOuterGlow].size));
  }
  return r;
}

// Finds the part of the rectangle that can influence what is drawn in the area. A null set gives
// the plain intersection.
ZnRectangle ZnBitmapEffectsComputeClip(const ZnBitmapEffects* effects, const ZnRectangle& rectangle,
                                       const ZnRectangle& area) {
  ZnRectangle n = ZnRectangleIntersect(rectangle, area);
  for (uint32_t kind : {kZnBitmapEffectDropShadow, kZnBitmapEffectInnerShadow}) {
    if (!Has(effects, kind)) continue;
    const ZnBitmapEffect& e = effects->effects[kind];
    int32_t dx, dy;
    ZnBitmapEffectShadowOffset(e, &dx, &dy);
    // A shadow pixel comes from the source pixel one offset back, so the area is moved by the
    // negated offset. Growing by size then takes in the neighbours that the blur reaches.
    n = ZnRectangleUnion(n, Grow(ZnRectangleIntersect(rectangle, ZnRectangleOffset(area, -dx, -dy)), e.size));
  }
  for (uint32_t kind : {kZnBitmapEffectOuterGlow, kZnBitmapEffectInnerGlow}) {
    if (!Has(effects, kind)) continue;
    n = ZnRectangleUnion(n, Grow(ZnRectangleIntersect(rectangle, area), effects->effects[kind].size));
  }
  // Growing can go past the rectangle's edges, so the result is cut to it once more.
  return ZnRectangleIntersect(rectangle, n);
}

// Inner shadow, inner glow and overlay do not count as leaving the shape; a null set stays inside
// too.
bool ZnBitmapEffectsStayInside(const ZnBitmapEffects* effects) {
  return !Has(effects, kZnBitmapEffectDropShadow) && !Has(effects, kZnBitmapEffectOuterGlow);
}

bool ZnBitmapEffectsAssign(ZnBitmapEffects** x_effects, const ZnBitmapEffects* source) {
  ZnBitmapEffects* copy = nullptr;
  if (source != nullptr) {
    // The copy is made before the old set is deleted. A failed allocation therefore keeps the old
    // set, and source may be the very set being replaced. A null source clears the set.
    copy = new (std::nothrow) ZnBitmapEffects(*source);
    if (copy == nullptr) return false;
  }
  delete *x_effects;
  *x_effects = copy;
  return true;
}

void ZnBitmapEffectsDestroy(ZnBitmapEffects** x_effects) {
  // Deleting null does nothing, so a second call on the same pointer has no effect.
  delete *x_effects;
  *x_effects = nullptr;
}

int32_t ZnBitmapEffectBlendIndex(uint8_t blend_mode) {
  // Not a constant offset: mode 0 maps to 2, mode 1 to 13, and modes 8 and 9 to 21 and 20. The
  // mask keeps the index within the sixteen entries.
  static constexpr int32_t kIndex[16] = {2, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23, 24, 25, 26, 27};
  return kIndex[blend_mode & 0xF];
}

ZnGBitmapEffects ZnBitmapEffectsToGraphics(const ZnBitmapEffects& effects) {
  ZnGBitmapEffects g = {};
  // Fills one shadow and sets its flag; an absent kind leaves both cleared. Spread goes from
  // 0..255 to 0..1, so 51 becomes 0.2. The flag is already a mask here, unlike the kind, which Has
  // shifts.
  auto shadow = [&](uint32_t kind, uint8_t flag, ZnGShadowEffect* out) {
    if (!Has(&effects, kind)) return;
    const ZnBitmapEffect& e = effects.effects[kind];
    int32_t dx, dy;
    ZnBitmapEffectShadowOffset(e, &dx, &dy);
    *out = {e.color, ZnBitmapEffectBlendIndex(e.blend_mode), float(e.size), float(e.spread) / 255.0f,
            float(dx), float(dy), e.knockout};
    g.flags |= flag;
  };
  auto glow = [&](uint32_t kind, uint8_t flag, ZnGGlowEffect* out) {
    if (!Has(&effects, kind)) return;
    const ZnBitmapEffect& e = effects.effects[kind];
    *out = {e.color, ZnBitmapEffectBlendIndex(e.blend_mode), float(e.size), float(e.spread) / 255.0f,
            e.source == 0};
    g.flags |= flag;
  };
  shadow(kZnBitmapEffectDropShadow, kZnGBitmapEffectDropShadow, &g.drop_shadow);
  shadow(kZnBitmapEffectInnerShadow, kZnGBitmapEffectInnerShadow, &g.inner_shadow);
  glow(kZnBitmapEffectOuterGlow, kZnGBitmapEffectOuterGlow, &g.outer_glow);
  glow(kZnBitmapEffectInnerGlow, kZnGBitmapEffectInnerGlow, &g.inner_glow);
  if (Has(&effects, kZnBitmapEffectColorOverlay)) {
    const ZnBitmapEffect& e = effects.effects[kZnBitmapEffectColorOverlay];
    g.layer = {e.color, ZnBitmapEffectBlendIndex(e.blend_mode)};
    g.flags |= kZnGBitmapEffectColorOverlay;
  }
  return g;
}
