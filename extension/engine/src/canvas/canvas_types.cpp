// The canvas module's value types: their payloads, callbacks (destroy,
// copy, equality, hashing, descriptions) and constructors, the shared
// constants, and the module's start and stop.
#include <cstring>

#include "extension/canvas_drawing.h"
#include "extension/canvas_values.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/path.h"
#include "images/image_rep.h"
#include "objects/font.h"

// These fourteen variables stay null until TypesInitialize fills them through the slots in kTypes,
// and TypesFinalize sets them back to null. The constructors and type tests below read them
// directly, so values can only be made between start and stop.
ZnTypeInfoRef kZnCanvasRectangleTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPointTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasColorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasTransformTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPaintTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasSolidPaintTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPatternTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientStopTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPathTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasEffectTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasFontTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasTypeInfo = nullptr;

namespace {

// Both references are owned: ZnCanvasPatternCreate retains them once the payload is stored, and
// DestroyPattern releases them.
struct PatternPayload {
  ZnCanvasImageRef image;
  ZnCanvasTransformRef transform;
};

struct StopPayload {
  float offset;
  ZnCanvasColorRef color;
};

// Made once by ZnCanvasInitialize and owned by the module until ZnCanvasFinalize.
ZnCanvasTransformRef s_identity = nullptr;
ZnCanvasColorRef s_opaque_black = nullptr;
ZnCanvasPathRef s_empty_path = nullptr;

// Reads the extra bytes of a custom value as a T, with no check of the value's type. T has to be
// the payload type that the value was created with, since the block was sized for that type. The
// result refers into the value and lasts only as long as the value does.
template <typename T>
T& PayloadOf(ZnValueRef value) {
  return *static_cast<T*>(ZnValueGetExtraBytesPtr(value));
}

// A copy is the same value again. With release set, the caller's own reference becomes the copy
// and the count stays as it was; otherwise one reference is added and the caller keeps its own.
// Canvases use this too, so a copied canvas shares its drawing state.
bool CopyByReference(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  *r_copy = release ? value : ZnValueRetain(value);
  return true;
}

// For types whose values are equal only to themselves. HashOfAddress has to go with it, as both
// look at nothing but the address.
bool Identical(ZnValueRef left, ZnValueRef right) { return left == right; }
uint32_t HashOfAddress(ZnValueRef value) { return ZnHashPointer(value); }

// Equality and hashing of plain float payloads go by their bytes.
template <typename T>
bool SameBytes(ZnValueRef left, ZnValueRef right) {
  // All bytes of T count, so 0 and -0 in a field make two different values. HashOfBytes reads the
  // same bytes, which gives equal values equal hashes. A T with padding would not suit this pair,
  // because padding can differ between values whose fields agree.
  return std::memcmp(&PayloadOf<T>(left), &PayloadOf<T>(right), sizeof(T)) == 0;
}
template <typename T>
uint32_t HashOfBytes(ZnValueRef value) {
  return ZnHashBytes(&PayloadOf<T>(value), sizeof(T));
}

// Compares held references that may be null: two nulls are equal, and a null never equals a value.
// The identity test also settles two references to one interned value without looking at the
// payload.
bool Equal(ZnValueRef left, ZnValueRef right) {
  if (left == right) return true;
  if (left == nullptr || right == nullptr) return false;
  return ZnValueIsEqualTo(left, right);
}

// ---- Rectangle, point, colour, transform --------------------------------

bool DescribeRectangle(ZnValueRef value, ZnStringRef* r_description) {
  const ZnGRectangle& r = PayloadOf<ZnGRectangle>(value);
  // The second pair is the far corner, not the size: x 10, y 20, width 30 and height 40 give
  // "<rectangle (10, 20) - (40, 60)>".
  return ZnStringFormat(r_description, "<rectangle (%g, %g) - (%g, %g)>", double(r.x), double(r.y),
                        double(r.x + r.width), double(r.y + r.height));
}

bool DescribePoint(ZnValueRef value, ZnStringRef* r_description) {
  const ZnGPoint& p = PayloadOf<ZnGPoint>(value);
  return ZnStringFormat(r_description, "(%g, %g)", double(p.x), double(p.y));
}

bool DescribeColor(ZnValueRef value, ZnStringRef* r_description) {
  const ZnCanvasColor& c = PayloadOf<ZnCanvasColor>(value);
  // Alpha is written only when it is below 1: opaque black reads "<color: 0, 0, 0>", and black at
  // half alpha "<color: 0, 0, 0, 0.5>".
  if (c.alpha >= 1.0f)
    return ZnStringFormat(r_description, "<color: %g, %g, %g>", double(c.red), double(c.green), double(c.blue));
  return ZnStringFormat(r_description, "<color: %g, %g, %g, %g>", double(c.red), double(c.green), double(c.blue),
                        double(c.alpha));
}

// ---- Image ------------------------------------------------------------------

void DestroyImage(ZnValueRef value) {
  // Gives back the reference that ZnCanvasImageCreate took.
  ZnImageRepRelease(PayloadOf<ZnImageRep*>(value));
  PayloadOf<ZnImageRep*>(value) = nullptr;
}
// Images are equal when they hold the same representation; pixels are not compared. Two
// representations with identical pixels therefore make two different images. HashImage hashes the
// same pointer.
bool EqualImages(ZnValueRef left, ZnValueRef right) { return PayloadOf<ZnImageRep*>(left) == PayloadOf<ZnImageRep*>(right); }
uint32_t HashImage(ZnValueRef value) { return ZnHashPointer(PayloadOf<ZnImageRep*>(value)); }
bool DescribeImage(ZnValueRef value, ZnStringRef* r_description) {
  uint32_t width = 0;
  uint32_t height = 0;
  ZnImageRep* rep = PayloadOf<ZnImageRep*>(value);
  if (rep == nullptr || !ZnImageRepGetGeometry(rep, &width, &height)) {
    // A representation that cannot tell its size describes itself plainly.
    ZnErrorRef error = nullptr;
    // A failed geometry query may leave an error pending. It is taken and dropped, so that a
    // description that succeeds does not leave an error behind.
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return ZnStringCreateWithCString("<image>", r_description);
  }
  return ZnStringFormat(r_description, "<image %ux%u>", width, height);
}

// ---- Paints -----------------------------------------------------------------

void DestroySolidPaint(ZnValueRef value) { ZnValueRelease(PayloadOf<ZnCanvasColorRef>(value)); }
bool EqualSolidPaints(ZnValueRef left, ZnValueRef right) {
  return Equal(PayloadOf<ZnCanvasColorRef>(left), PayloadOf<ZnCanvasColorRef>(right));
}
uint32_t HashSolidPaint(ZnValueRef value) { return ZnValueHash(PayloadOf<ZnCanvasColorRef>(value)); }

void DestroyPattern(ZnValueRef value) {
  ZnValueRelease(PayloadOf<PatternPayload>(value).image);
  ZnValueRelease(PayloadOf<PatternPayload>(value).transform);
}
bool EqualPatterns(ZnValueRef left, ZnValueRef right) {
  const PatternPayload& l = PayloadOf<PatternPayload>(left);
  const PatternPayload& r = PayloadOf<PatternPayload>(right);
  return Equal(l.image, r.image) && Equal(l.transform, r.transform);
}
uint32_t HashPattern(ZnValueRef value) {
  const PatternPayload& p = PayloadOf<PatternPayload>(value);
  return ZnValueHash(p.image) ^ ZnValueHash(p.transform);
}

void DestroyGradient(ZnValueRef value) {
  ZnValueRelease(PayloadOf<ZnCanvasGradientPayload>(value).ramp);
  ZnValueRelease(PayloadOf<ZnCanvasGradientPayload>(value).transform);
}
bool EqualGradients(ZnValueRef left, ZnValueRef right) {
  const ZnCanvasGradientPayload& l = PayloadOf<ZnCanvasGradientPayload>(left);
  const ZnCanvasGradientPayload& r = PayloadOf<ZnCanvasGradientPayload>(right);
  // The plain numbers come first, so the ramp and transform are compared only when those agree.
  return l.kind == r.kind && l.flags == r.flags && l.repeat == r.repeat && l.filter == r.filter &&
         Equal(l.ramp, r.ramp) && Equal(l.transform, r.transform);
}
uint32_t HashGradient(ZnValueRef value) {
  const ZnCanvasGradientPayload& g = PayloadOf<ZnCanvasGradientPayload>(value);
  uint32_t hash = ZnHashUInteger(g.kind);
  hash = hash * 31 + ZnValueHash(g.ramp);
  // Only the mirror and wrap bits are hashed, while EqualGradients compares all the flags.
  // Gradients that differ in another bit share a hash and are told apart by equality. The reverse,
  // hashing something that equality ignores, would give equal gradients different hashes.
  hash = hash * 31 + ZnHashUInteger(g.flags & (kZnCanvasGradientFlagMirror | kZnCanvasGradientFlagWrap));
  hash = hash * 31 + ZnHashInteger(g.repeat);
  hash = hash * 31 + ZnValueHash(g.transform);
  return hash * 31 + ZnHashUInteger(g.filter);
}

void DestroyStop(ZnValueRef value) { ZnValueRelease(PayloadOf<StopPayload>(value).color); }
bool EqualStops(ZnValueRef left, ZnValueRef right) {
  const StopPayload& l = PayloadOf<StopPayload>(left);
  const StopPayload& r = PayloadOf<StopPayload>(right);
  // Offsets compare by value, so 0 and -0 are equal. HashStop hashes the number and not its bytes
  // to agree with this.
  return l.offset == r.offset && Equal(l.color, r.color);
}
uint32_t HashStop(ZnValueRef value) {
  const StopPayload& s = PayloadOf<StopPayload>(value);
  return ZnValueHash(s.color) ^ ZnHashDouble(s.offset);
}

// ---- Path -------------------------------------------------------------------

void DestroyPath(ZnValueRef value) {
  // Releases the private copy that ZnCanvasPathCreate stored.
  ZnGPathRelease(PayloadOf<ZnGPathRef>(value));
  PayloadOf<ZnGPathRef>(value) = nullptr;
}
bool EqualPaths(ZnValueRef left, ZnValueRef right) {
  return ZnGPathIsEqualTo(PayloadOf<ZnGPathRef>(left), PayloadOf<ZnGPathRef>(right));
}
// Called by ZnGPathIterate for an element of the path, with context pointing at the running hash.
// It returns true so that the walk goes on to the end.
bool HashElement(void* context, uint32_t command, const ZnGPoint* points, uint32_t count) {
  uint32_t& hash = *static_cast<uint32_t*>(context);
  hash ^= ZnHashUInteger(command);
  // Exclusive or ignores order: a line from (1, 2) to (3, 4) hashes like the same line drawn
  // backwards. Such paths share a hash, and EqualPaths separates them.
  for (uint32_t i = 0; i < count; ++i) hash ^= ZnHashDouble(points[i].x) ^ ZnHashDouble(points[i].y);
  return true;
}
uint32_t HashPath(ZnValueRef value) {
  uint32_t hash = 0;
  ZnGPathIterate(PayloadOf<ZnGPathRef>(value), HashElement, &hash);
  return hash;
}

// ---- Effect -----------------------------------------------------------------

void DestroyEffect(ZnValueRef value) { ZnValueRelease(PayloadOf<ZnCanvasEffectPayload>(value).color); }
// Only the fields that the kind uses take part.
bool EqualEffects(ZnValueRef left, ZnValueRef right) {
  const ZnCanvasEffectPayload& l = PayloadOf<ZnCanvasEffectPayload>(left);
  const ZnCanvasEffectPayload& r = PayloadOf<ZnCanvasEffectPayload>(right);
  // Kind, blend mode and colour count whatever the kind. The kind numbers follow the effect-kind
  // words, from 0 for "color overlay" to 4 for "outer glow".
  if (l.kind != r.kind || l.blend_mode != r.blend_mode || !Equal(l.color, r.color)) return false;
  // Size and spread belong to the shadows and glows. Two overlays of kind 0 with sizes 3 and 5 are
  // equal if their colour and blend mode agree.
  if (l.kind >= 1 && l.kind <= 4 && (l.size != r.size || l.spread != r.spread)) return false;
  // Distance and angle belong to the two shadows, knockout to the outer shadow alone and source to
  // the inner glow alone.
  if ((l.kind == 1 || l.kind == 2) && (l.distance != r.distance || l.angle != r.angle)) return false;
  if (l.kind == 2 && l.knockout != r.knockout) return false;
  if (l.kind == 3 && l.source != r.source) return false;
  return true;
}
// The conditions on the kind repeat those of EqualEffects and have to change together with them; a
// field hashed here but skipped there would give equal effects different hashes.
uint32_t HashEffect(ZnValueRef value) {
  const ZnCanvasEffectPayload& e = PayloadOf<ZnCanvasEffectPayload>(value);
  uint32_t hash = ZnHashUInteger(e.kind) * 31 + ZnHashUInteger(e.blend_mode);
  hash = hash * 31 + ZnValueHash(e.color);
  // Hashing a float by its value keeps 0 and -0, which are equal, alike.
  if (e.kind >= 1 && e.kind <= 4) hash = (hash * 31 + ZnHashDouble(e.size)) * 31 + ZnHashDouble(e.spread);
  if (e.kind == 1 || e.kind == 2) hash = (hash * 31 + ZnHashDouble(e.distance)) * 31 + ZnHashDouble(e.angle);
  if (e.kind == 2) hash = hash * 31 + (e.knockout ? 1u : 0u);
  if (e.kind == 3) hash = hash * 31 + ZnHashUInteger(e.source);
  return hash;
}

// ---- Font and canvas --------------------------------------------------------

void DestroyFont(ZnValueRef value) {
  ZnFontRelease(PayloadOf<ZnFontRef>(value));
  PayloadOf<ZnFontRef>(value) = nullptr;
}

void DestroyCanvas(ZnValueRef value) {
  ZnCanvasPayload& canvas = PayloadOf<ZnCanvasPayload>(value);
  if (canvas.states != nullptr) {
    // States 0 up to and including current hold references: current 2 with capacity 8 releases
    // entries 0, 1 and 2. The capacity test keeps the loop inside the array. Entries above current
    // are not released here, so code that lowers current has to release what it leaves behind.
    for (uint32_t i = 0; i <= canvas.current && i < canvas.capacity; ++i) {
      ZnValueRelease(canvas.states[i].paint);
      ZnValueRelease(canvas.states[i].font);
      ZnValueRelease(canvas.states[i].dashes);
    }
    ZnMemoryDeleteArray(canvas.states);
    canvas.states = nullptr;
  }
  if (canvas.context != nullptr) ZnGContextRelease(canvas.context);
  canvas.context = nullptr;
}

// ---- The type table ---------------------------------------------------------

struct TypeRow {
  const char* name;
  // The variable that TypesInitialize fills and TypesFinalize clears.
  ZnTypeInfoRef* slot;
  // This points at the base's variable and not at the base type, because that variable is still
  // null when the table is built.
  ZnTypeInfoRef* base;  // null for the null type
  // In order: flags, destroy, copy, equality, hash and description, then two callbacks that stay
  // null in this table.
  ZnValueCustomCallbacks callbacks;
};

// Rows are created from top to bottom, so a base has to stand above the types that name it, as
// Paint does above SolidPaint, Pattern and Gradient. Paint has no callbacks and no constructor
// here; it serves as their base. Payloads that own references need a destroy callback to match the
// retains in their constructor.
const TypeRow kTypes[] = {
    {"com.kestrova.canvas.Rectangle", &kZnCanvasRectangleTypeInfo, nullptr,
     {0, nullptr, CopyByReference, SameBytes<ZnGRectangle>, HashOfBytes<ZnGRectangle>, DescribeRectangle, nullptr,
      nullptr}},
    {"com.kestrova.canvas.Point", &kZnCanvasPointTypeInfo, nullptr,
     {0, nullptr, CopyByReference, SameBytes<ZnGPoint>, HashOfBytes<ZnGPoint>, DescribePoint, nullptr, nullptr}},
    {"com.kestrova.canvas.Color", &kZnCanvasColorTypeInfo, nullptr,
     {0, nullptr, CopyByReference, SameBytes<ZnCanvasColor>, HashOfBytes<ZnCanvasColor>, DescribeColor, nullptr,
      nullptr}},
    {"com.kestrova.canvas.Transform", &kZnCanvasTransformTypeInfo, nullptr,
     {0, nullptr, CopyByReference, SameBytes<ZnGAffineTransform>, HashOfBytes<ZnGAffineTransform>, nullptr, nullptr,
      nullptr}},
    {"com.kestrova.canvas.Image", &kZnCanvasImageTypeInfo, nullptr,
     {0, DestroyImage, CopyByReference, EqualImages, HashImage, DescribeImage, nullptr, nullptr}},
    {"com.kestrova.canvas.Paint", &kZnCanvasPaintTypeInfo, nullptr,
     {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.SolidPaint", &kZnCanvasSolidPaintTypeInfo, &kZnCanvasPaintTypeInfo,
     {0, DestroySolidPaint, CopyByReference, EqualSolidPaints, HashSolidPaint, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Pattern", &kZnCanvasPatternTypeInfo, &kZnCanvasPaintTypeInfo,
     {0, DestroyPattern, CopyByReference, EqualPatterns, HashPattern, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Gradient", &kZnCanvasGradientTypeInfo, &kZnCanvasPaintTypeInfo,
     {0, DestroyGradient, CopyByReference, EqualGradients, HashGradient, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.GradientStop", &kZnCanvasGradientStopTypeInfo, nullptr,
     {0, DestroyStop, CopyByReference, EqualStops, HashStop, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Path", &kZnCanvasPathTypeInfo, nullptr,
     {0, DestroyPath, CopyByReference, EqualPaths, HashPath, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Effect", &kZnCanvasEffectTypeInfo, nullptr,
     {0, DestroyEffect, CopyByReference, EqualEffects, HashEffect, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Font", &kZnCanvasFontTypeInfo, nullptr,
     {0, DestroyFont, CopyByReference, Identical, HashOfAddress, nullptr, nullptr, nullptr}},
    {"com.kestrova.canvas.Canvas", &kZnCanvasTypeInfo, nullptr,
     {kZnCustomTypeFlagUnique, DestroyCanvas, CopyByReference, Identical, HashOfAddress, nullptr, nullptr, nullptr}},
};
// A new row has to be counted here, and needs its own variable and getter as well.
static_assert(sizeof kTypes / sizeof kTypes[0] == 14, "the canvas has 14 value types");

bool TypesInitialize() {
  for (const TypeRow& row : kTypes) {
    // The base's variable was filled by an earlier row and is read only now.
    ZnTypeInfoRef base = row.base != nullptr ? *row.base : kZnNullTypeInfo;
    // The first failure ends the loop. Types made before it stay in their variables; nothing is
    // undone here.
    if (!ZnNamedCustomTypeInfoCreate(ZnNAME(row.name), base, &row.callbacks, row.slot)) return false;
  }
  return true;
}

void TypesFinalize() {
  for (const TypeRow& row : kTypes) {
    ZnValueRelease(*row.slot);
    *row.slot = nullptr;
  }
}

// A new custom value of the type, payload filled by the caller, interned.
template <typename T>
bool CreateInterned(ZnTypeInfoRef type, const T& payload, void (*retain)(T&), ZnValueRef* r_value) {
  // The caller's payload is copied into a fresh value, and retain then runs on the stored copy, so
  // the value owns its references before it is interned. If interning yields an equal value that
  // already exists, releasing the fresh one runs its destroy callback, which drops just what
  // retain took. A retain function and its destroy callback therefore have to cover the same
  // fields.
  ZnValueRef value = nullptr;
  // Nothing has been retained at this point, so a failure needs no cleanup.
  if (!ZnValueCreateCustom(type, sizeof(T), &value)) return false;
  PayloadOf<T>(value) = payload;
  if (retain != nullptr) retain(PayloadOf<T>(value));
  bool ok = ZnValueInter(value, r_value);
  // The local reference goes whether or not interning worked; on success the caller's reference is
  // the one in r_value.
  ZnValueRelease(value);
  return ok;
}

}  // namespace

// ---- Getters of the type descriptions -----------------------------------------

ZnTypeInfoRef ZnCanvasRectangleTypeInfo() { return kZnCanvasRectangleTypeInfo; }
// Like its neighbours, this returns the variable as it stands, without a retain: null before the
// start and after the stop.
ZnTypeInfoRef ZnCanvasPointTypeInfo() { return kZnCanvasPointTypeInfo; }
ZnTypeInfoRef ZnCanvasColorTypeInfo() { return kZnCanvasColorTypeInfo; }
ZnTypeInfoRef ZnCanvasTransformTypeInfo() { return kZnCanvasTransformTypeInfo; }
ZnTypeInfoRef ZnCanvasImageTypeInfo() { return kZnCanvasImageTypeInfo; }
ZnTypeInfoRef ZnCanvasPaintTypeInfo() { return kZnCanvasPaintTypeInfo; }
ZnTypeInfoRef ZnCanvasSolidPaintTypeInfo() { return kZnCanvasSolidPaintTypeInfo; }
ZnTypeInfoRef ZnCanvasPatternTypeInfo() { return kZnCanvasPatternTypeInfo; }
ZnTypeInfoRef ZnCanvasGradientTypeInfo() { return kZnCanvasGradientTypeInfo; }
ZnTypeInfoRef ZnCanvasGradientStopTypeInfo() { return kZnCanvasGradientStopTypeInfo; }
ZnTypeInfoRef ZnCanvasPathTypeInfo() { return kZnCanvasPathTypeInfo; }
ZnTypeInfoRef ZnCanvasEffectTypeInfo() { return kZnCanvasEffectTypeInfo; }
ZnTypeInfoRef ZnCanvasFontTypeInfo() { return kZnCanvasFontTypeInfo; }
ZnTypeInfoRef ZnCanvasTypeInfo() { return kZnCanvasTypeInfo; }

// ---- Payload access -------------------------------------------------------------

ZnGRectangle ZnCanvasRectangleGet(ZnCanvasRectangleRef rectangle) { return PayloadOf<ZnGRectangle>(rectangle); }
// Plain payloads come back by value, so a caller can change its copy without touching the interned
// value.
ZnGPoint ZnCanvasPointGet(ZnCanvasPointRef point) { return PayloadOf<ZnGPoint>(point); }
ZnCanvasColor ZnCanvasColorGet(ZnCanvasColorRef color) { return PayloadOf<ZnCanvasColor>(color); }
ZnGAffineTransform ZnCanvasTransformGet(ZnCanvasTransformRef transform) {
  return PayloadOf<ZnGAffineTransform>(transform);
}
ZnImageRep* ZnCanvasImageGetRep(ZnCanvasImageRef image) { return PayloadOf<ZnImageRep*>(image); }
// This and the other getters that return a held reference do not retain it. A caller that keeps
// the result beyond the life of the paint, pattern or stop needs its own reference.
ZnCanvasColorRef ZnCanvasSolidPaintGetColorValue(ZnCanvasSolidPaintRef paint) {
  return PayloadOf<ZnCanvasColorRef>(paint);
}
ZnCanvasImageRef ZnCanvasPatternGetImageValue(ZnCanvasPatternRef pattern) {
  return PayloadOf<PatternPayload>(pattern).image;
}
ZnCanvasTransformRef ZnCanvasPatternGetTransformValue(ZnCanvasPatternRef pattern) {
  return PayloadOf<PatternPayload>(pattern).transform;
}
// The result refers into the gradient and is valid only while the gradient lives. It is const
// because changing an interned gradient would change its hash.
const ZnCanvasGradientPayload& ZnCanvasGradientGet(ZnCanvasGradientRef gradient) {
  return PayloadOf<ZnCanvasGradientPayload>(gradient);
}
float ZnCanvasGradientStopGetOffsetValue(ZnCanvasGradientStopRef stop) { return PayloadOf<StopPayload>(stop).offset; }
ZnCanvasColorRef ZnCanvasGradientStopGetColorValue(ZnCanvasGradientStopRef stop) {
  return PayloadOf<StopPayload>(stop).color;
}
// Hands out the path that the value holds, not a copy. Altering it would change the value for all
// its holders and make its hash differ from the one it was interned under.
ZnGPath* ZnCanvasPathGetPath(ZnCanvasPathRef path) { return PayloadOf<ZnGPathRef>(path); }
const ZnCanvasEffectPayload& ZnCanvasEffectGet(ZnCanvasEffectRef effect) {
  return PayloadOf<ZnCanvasEffectPayload>(effect);
}
ZnFont* ZnCanvasFontGetFont(ZnCanvasFontRef font) { return PayloadOf<ZnFontRef>(font); }
// The payload is handed out writable. Changing it does not disturb equality or hashing, because
// canvases go by address.
ZnCanvasPayload* ZnCanvasGetPayload(ZnCanvasRef canvas) { return &PayloadOf<ZnCanvasPayload>(canvas); }

// The type has to match exactly: a solid paint is not of type kZnCanvasPaintTypeInfo, although
// that is its base. A null value or a null type gives false, so the test also fails while the type
// variables are unset.
bool ZnCanvasValueIsOfType(ZnValueRef value, ZnTypeInfoRef type) {
  return value != nullptr && type != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeCustom &&
         ZnValueGetTypeInfo(value) == type;
}

// The concrete paints are listed one by one because ZnCanvasValueIsOfType does not look at base
// types. A new kind of paint has to be added here as well as to kTypes.
bool ZnCanvasValueIsPaint(ZnValueRef value) {
  return ZnCanvasValueIsOfType(value, kZnCanvasSolidPaintTypeInfo) ||
         ZnCanvasValueIsOfType(value, kZnCanvasPatternTypeInfo) ||
         ZnCanvasValueIsOfType(value, kZnCanvasGradientTypeInfo);
}

// ---- Constructors -----------------------------------------------------------------

bool ZnCanvasRectangleCreate(const ZnGRectangle& rectangle, ZnCanvasRectangleRef* r_rectangle) {
  // No retain function is passed, as the payload is numbers only; the same holds for points,
  // colours and transforms.
  return CreateInterned<ZnGRectangle>(kZnCanvasRectangleTypeInfo, rectangle, nullptr, r_rectangle);
}

bool ZnCanvasPointCreate(const ZnGPoint& point, ZnCanvasPointRef* r_point) {
  return CreateInterned<ZnGPoint>(kZnCanvasPointTypeInfo, point, nullptr, r_point);
}

// The components are stored as given; no range is enforced here.
bool ZnCanvasColorCreate(const ZnCanvasColor& color, ZnCanvasColorRef* r_color) {
  return CreateInterned<ZnCanvasColor>(kZnCanvasColorTypeInfo, color, nullptr, r_color);
}

bool ZnCanvasTransformCreate(const ZnGAffineTransform& transform, ZnCanvasTransformRef* r_transform) {
  return CreateInterned<ZnGAffineTransform>(kZnCanvasTransformTypeInfo, transform, nullptr, r_transform);
}

bool ZnCanvasImageCreate(ZnImageRep* rep, ZnCanvasImageRef* r_image) {
  // The value takes a reference of its own, so the caller still has to release the one it holds.
  return CreateInterned<ZnImageRep*>(
      kZnCanvasImageTypeInfo, rep, [](ZnImageRep*& held) { ZnImageRepRetain(held); }, r_image);
}

bool ZnCanvasSolidPaintCreate(ZnCanvasColorRef color, ZnCanvasSolidPaintRef* r_paint) {
  return CreateInterned<ZnCanvasColorRef>(
      kZnCanvasSolidPaintTypeInfo, color, [](ZnCanvasColorRef& held) { ZnValueRetain(held); }, r_paint);
}

bool ZnCanvasPatternCreate(ZnCanvasImageRef image, ZnCanvasTransformRef transform, ZnCanvasPatternRef* r_pattern) {
  // Both retains are undone in DestroyPattern; another owned field would need a line in each
  // place.
  return CreateInterned<PatternPayload>(
      kZnCanvasPatternTypeInfo, {image, transform},
      [](PatternPayload& held) {
        ZnValueRetain(held.image);
        ZnValueRetain(held.transform);
      },
      r_pattern);
}

// The offset is stored as given, with no check of its range or of its order among other stops.
bool ZnCanvasGradientStopCreate(float offset, ZnCanvasColorRef color, ZnCanvasGradientStopRef* r_stop) {
  return CreateInterned<StopPayload>(
      kZnCanvasGradientStopTypeInfo, {offset, color}, [](StopPayload& held) { ZnValueRetain(held.color); }, r_stop);
}

// The caller's struct is copied and may go away afterwards. Its references to the ramp and
// transform remain the caller's, since the value retains its own.
bool ZnCanvasGradientCreate(const ZnCanvasGradientPayload& gradient, ZnCanvasGradientRef* r_gradient) {
  return CreateInterned<ZnCanvasGradientPayload>(
      kZnCanvasGradientTypeInfo, gradient,
      [](ZnCanvasGradientPayload& held) {
        ZnValueRetain(held.ramp);
        ZnValueRetain(held.transform);
      },
      r_gradient);
}

bool ZnCanvasPathCreate(ZnGPath* path, ZnCanvasPathRef* r_path) {
  // This exit throws no error itself, so callers that need one have to test ZnErrorIsPending, as
  // ZnCanvasInitialize does.
  if (!ZnGPathIsValid(path)) return false;
  // The value is interned by content, so it needs a path that the caller cannot go on changing.
  // CreateInterned does not fit, because its retain function has no way to report that a copy
  // failed.
  ZnGPathRef copy = nullptr;
  if (!ZnGPathCopy(path, &copy) || copy == nullptr) {
    // Throws only if the copy left no error of its own, so a more exact error is not replaced.
    if (!ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
    return false;
  }
  ZnValueRef value = nullptr;
  if (!ZnValueCreateCustom(kZnCanvasPathTypeInfo, sizeof(ZnGPathRef), &value)) {
    // No value owns the copy yet, so it is released by hand. Once it is in the payload,
    // DestroyPath takes care of it.
    ZnGPathRelease(copy);
    return false;
  }
  PayloadOf<ZnGPathRef>(value) = copy;
  bool ok = ZnValueInter(value, r_path);
  ZnValueRelease(value);
  return ok;
}

// Fields that the kind does not use are stored but ignored by equality. An overlay created with
// size 5 can therefore come back as an existing one that holds size 3.
bool ZnCanvasEffectCreate(const ZnCanvasEffectPayload& effect, ZnCanvasEffectRef* r_effect) {
  return CreateInterned<ZnCanvasEffectPayload>(
      kZnCanvasEffectTypeInfo, effect, [](ZnCanvasEffectPayload& held) { ZnValueRetain(held.color); }, r_effect);
}

bool ZnCanvasFontCreate(ZnFont* font, ZnCanvasFontRef* r_font) {
  // Fonts compare by address, so wrapping one ZnFont twice gives two values that are not equal.
  return CreateInterned<ZnFontRef>(
      kZnCanvasFontTypeInfo, font, [](ZnFontRef& held) { ZnFontRetain(held); }, r_font);
}

// Takes over the caller's reference to value, which the caller must not release afterwards, and
// drops the variable's old one.
void ZnCanvasStoreInOut(ZnValueRef* x_variable, ZnValueRef value) {
  if (*x_variable == value) {
    // The variable and the caller each held a reference to the same value. The variable keeps its
    // own and the extra one goes.
    ZnValueRelease(value);
    return;
  }
  ZnValueRelease(*x_variable);
  *x_variable = value;
}

// The shared constants are lent out without a retain, and are null outside the time between start
// and stop.
ZnCanvasTransformRef ZnCanvasIdentityTransform() { return s_identity; }
ZnCanvasColorRef ZnCanvasOpaqueBlack() { return s_opaque_black; }
ZnCanvasPathRef ZnCanvasEmptyPath() { return s_empty_path; }

// ---- Start and stop -----------------------------------------------------------------

bool ZnCanvasInitialize() {
  // The types have to exist before the constants below, which are values of those types. A failure
  // at any step returns at once and leaves the earlier steps in place.
  if (!ZnCanvasErrorsInitialize() || !ZnCanvasVocabulariesInitialize() || !TypesInitialize()) return false;
  if (!ZnCanvasTransformCreate(ZnGAffineTransformMakeIdentity(), &s_identity)) return false;
  if (!ZnCanvasColorCreate({0.0f, 0.0f, 0.0f, 1.0f}, &s_opaque_black)) return false;
  ZnGPathRef empty = nullptr;
  if (!ZnGPathCreateMutable(&empty)) return ZnErrorThrowOutOfMemory();
  bool made = ZnCanvasPathCreate(empty, &s_empty_path);
  // ZnCanvasPathCreate keeps a copy, so this path is released on success and failure alike.
  ZnGPathRelease(empty);
  // ZnCanvasPathCreate can fail without throwing; a start that fails here still reports an error.
  if (!made && !ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
  return made;
}

void ZnCanvasFinalize() {
  ZnCanvasCurrentFinalize();
  ZnCanvasFontsFinalize();
  // The constants go while their types still exist. Types, vocabularies and errors follow, in the
  // reverse of the order at the start.
  ZnValueRelease(s_identity);
  ZnValueRelease(s_opaque_black);
  ZnValueRelease(s_empty_path);
  s_identity = s_opaque_black = s_empty_path = nullptr;
  TypesFinalize();
  ZnCanvasVocabulariesFinalize();
  ZnCanvasErrorsFinalize();
}
