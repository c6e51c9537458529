// The canvas module's values: fourteen custom value types whose names begin
// "com.kestrova.canvas.", their error types, the word lists that name the
// numbers the canvas stores, and the rules that read numbers from lists.
// All types but the canvas are immutable and interned, so equal values are
// one value. Extension modules reach the operations by their exported names;
// the widget module uses the native forms declared here.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "graphics/geometry.h"

struct ZnGPath;
struct ZnGContext;
struct ZnFont;
class ZnImageRep;

typedef ZnValueRef ZnCanvasRectangleRef;
typedef ZnValueRef ZnCanvasPointRef;
typedef ZnValueRef ZnCanvasColorRef;
typedef ZnValueRef ZnCanvasTransformRef;
typedef ZnValueRef ZnCanvasImageRef;
typedef ZnValueRef ZnCanvasPaintRef;
typedef ZnValueRef ZnCanvasSolidPaintRef;
typedef ZnValueRef ZnCanvasPatternRef;
typedef ZnValueRef ZnCanvasGradientRef;
typedef ZnValueRef ZnCanvasGradientStopRef;
typedef ZnValueRef ZnCanvasPathRef;
typedef ZnValueRef ZnCanvasEffectRef;
typedef ZnValueRef ZnCanvasFontRef;
typedef ZnValueRef ZnCanvasRef;

// Start and stop, among the standard modules' (false with the error pending).
bool ZnCanvasInitialize();
void ZnCanvasFinalize();

// ---- Type descriptions ------------------------------------------------------

ZN_API ZnTypeInfoRef kZnCanvasRectangleTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPointTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasColorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasTransformTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPaintTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasSolidPaintTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPatternTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientStopTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPathTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasEffectTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasFontTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasTypeInfo;

ZN_API ZnTypeInfoRef ZnCanvasRectangleTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasPointTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasColorTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasTransformTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasImageTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasPaintTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasSolidPaintTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasPatternTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasGradientTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasGradientStopTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasPathTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasEffectTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasFontTypeInfo();
ZN_API ZnTypeInfoRef ZnCanvasTypeInfo();

// ---- Payloads ---------------------------------------------------------------

// Gradient flags.
enum : uint8_t { kZnCanvasGradientFlagMirror = 1u << 0, kZnCanvasGradientFlagWrap = 1u << 1 };

struct ZnCanvasColor {
  float red;
  float green;
  float blue;
  float alpha;
};

struct ZnCanvasGradientPayload {
  uint32_t kind;
  ZnValueRef ramp;  // proper list of gradient stops
  uint8_t flags;
  int32_t repeat;
  ZnCanvasTransformRef transform;
  uint32_t filter;
};

struct ZnCanvasEffectPayload {
  uint32_t kind;
  uint32_t blend_mode;
  ZnCanvasColorRef color;
  float size;
  float spread;
  float distance;
  float angle;
  bool knockout;
  uint32_t source;
};

// One drawing state of a canvas (each value field holds one reference).
struct ZnCanvasState {
  ZnCanvasPaintRef paint;
  uint32_t fill_rule;
  bool antialias;
  float opacity;
  uint32_t blend_mode;
  bool stippled;
  uint32_t image_resize_quality;
  ZnCanvasFontRef font;
  float stroke_width;
  uint32_t join_style;
  uint32_t cap_style;
  float miter_limit;
  ZnValueRef dashes;
  float dash_phase;
  // The state was pushed by a layer's begin (its pop ends the layer).
  bool layer;
};

struct ZnCanvasPayload {
  uint16_t dirty;
  ZnCanvasState* states;
  uint32_t capacity;
  uint32_t current;
  ZnGContext* context;
};

// The payloads of values known to be of the type (not checked).
ZnGRectangle ZnCanvasRectangleGet(ZnCanvasRectangleRef rectangle);
ZnGPoint ZnCanvasPointGet(ZnCanvasPointRef point);
ZnCanvasColor ZnCanvasColorGet(ZnCanvasColorRef color);
ZnGAffineTransform ZnCanvasTransformGet(ZnCanvasTransformRef transform);
ZnImageRep* ZnCanvasImageGetRep(ZnCanvasImageRef image);
ZnCanvasColorRef ZnCanvasSolidPaintGetColorValue(ZnCanvasSolidPaintRef paint);
ZnCanvasImageRef ZnCanvasPatternGetImageValue(ZnCanvasPatternRef pattern);
ZnCanvasTransformRef ZnCanvasPatternGetTransformValue(ZnCanvasPatternRef pattern);
const ZnCanvasGradientPayload& ZnCanvasGradientGet(ZnCanvasGradientRef gradient);
float ZnCanvasGradientStopGetOffsetValue(ZnCanvasGradientStopRef stop);
ZnCanvasColorRef ZnCanvasGradientStopGetColorValue(ZnCanvasGradientStopRef stop);
ZnGPath* ZnCanvasPathGetPath(ZnCanvasPathRef path);
const ZnCanvasEffectPayload& ZnCanvasEffectGet(ZnCanvasEffectRef effect);
ZnFont* ZnCanvasFontGetFont(ZnCanvasFontRef font);
ZnCanvasPayload* ZnCanvasGetPayload(ZnCanvasRef canvas);

// Whether the value is of the type (or, for paints, of one of the three).
bool ZnCanvasValueIsOfType(ZnValueRef value, ZnTypeInfoRef type);
bool ZnCanvasValueIsPaint(ZnValueRef value);

// ---- Constructors: each interns the new value and hands out a reference ------

bool ZnCanvasRectangleCreate(const ZnGRectangle& rectangle, ZnCanvasRectangleRef* r_rectangle);
bool ZnCanvasPointCreate(const ZnGPoint& point, ZnCanvasPointRef* r_point);
bool ZnCanvasColorCreate(const ZnCanvasColor& color, ZnCanvasColorRef* r_color);
bool ZnCanvasTransformCreate(const ZnGAffineTransform& transform, ZnCanvasTransformRef* r_transform);
// The image holds one reference to the representation.
bool ZnCanvasImageCreate(ZnImageRep* rep, ZnCanvasImageRef* r_image);
bool ZnCanvasSolidPaintCreate(ZnCanvasColorRef color, ZnCanvasSolidPaintRef* r_paint);
bool ZnCanvasPatternCreate(ZnCanvasImageRef image, ZnCanvasTransformRef transform, ZnCanvasPatternRef* r_pattern);
bool ZnCanvasGradientStopCreate(float offset, ZnCanvasColorRef color, ZnCanvasGradientStopRef* r_stop);
bool ZnCanvasGradientCreate(const ZnCanvasGradientPayload& gradient, ZnCanvasGradientRef* r_gradient);
// Takes an immutable copy of a valid path; false with nothing pending for
// an invalid one.
bool ZnCanvasPathCreate(ZnGPath* path, ZnCanvasPathRef* r_path);
bool ZnCanvasEffectCreate(const ZnCanvasEffectPayload& effect, ZnCanvasEffectRef* r_effect);
// The font value holds one reference to the font.
bool ZnCanvasFontCreate(ZnFont* font, ZnCanvasFontRef* r_font);

// Replaces the variable's value by a new one (whose reference moves in);
// an equal interned value leaves the variable as it was.
void ZnCanvasStoreInOut(ZnValueRef* x_variable, ZnValueRef value);

// The shared constants of the module's life (not retained).
ZnCanvasTransformRef ZnCanvasIdentityTransform();
ZnCanvasColorRef ZnCanvasOpaqueBlack();
ZnCanvasPathRef ZnCanvasEmptyPath();

// ---- Errors -----------------------------------------------------------------

ZN_API ZnTypeInfoRef kZnCanvasRectangleListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPointListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasColorListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasScaleListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasTranslationListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasSkewListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasRadiiListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageSizeListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasTransformMatrixListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasTransformDecomposeErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageRepReferencedErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageRepDataErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageRepPixelsErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageRepGetGeometryErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasImageRepLockErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientInvalidRampErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientStopRangeErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientStopOrderErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasGradientTypeErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasEffectInvalidPropertyErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasEffectPropertyNotAvailableErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasEffectPropertyInvalidValueErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasPathPointListFormatErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnCanvasSVGPathParseErrorTypeInfo;

bool ZnCanvasErrorsInitialize();
void ZnCanvasErrorsFinalize();
// An error of the type with no info, thrown; false.
bool ZnCanvasThrowError(ZnTypeInfoRef type);

// ---- Vocabularies -----------------------------------------------------------

enum ZnCanvasVocabulary : uint32_t {
  kZnCanvasVocabularyBlendModes,
  kZnCanvasVocabularyGradientKinds,
  kZnCanvasVocabularyEffectKinds,
  kZnCanvasVocabularyEffectProperties,
  kZnCanvasVocabularyEffectSources,
  kZnCanvasVocabularyFillRules,
  kZnCanvasVocabularyImageResizeQualities,
  kZnCanvasVocabularyJoinStyles,
  kZnCanvasVocabularyCapStyles,
  kZnCanvasVocabularyCount,
};

bool ZnCanvasVocabulariesInitialize();
void ZnCanvasVocabulariesFinalize();
// The first index whose word equals the text without regard to case.
bool ZnCanvasVocabularyLookup(ZnCanvasVocabulary vocabulary, ZnStringRef word, uint32_t* r_index);
// The word of an index (not retained); null beyond the list or for an
// empty slot.
ZnNameRef ZnCanvasVocabularyGetWord(ZnCanvasVocabulary vocabulary, uint32_t index);
uint32_t ZnCanvasVocabularyGetSize(ZnCanvasVocabulary vocabulary);

// ---- Numbers from lists: each throws its list error when the list does not fit

bool ZnCanvasRectangleFromList(ZnValueRef list, ZnGRectangle* r_rectangle);
bool ZnCanvasPointFromList(ZnValueRef list, ZnGPoint* r_point);
bool ZnCanvasColorFromList(ZnValueRef list, ZnCanvasColor* r_color);
bool ZnCanvasScaleFromList(ZnValueRef list, float* r_x, float* r_y);
bool ZnCanvasTranslationFromList(ZnValueRef list, float* r_x, float* r_y);
bool ZnCanvasSkewFromList(ZnValueRef list, float* r_x, float* r_y);
bool ZnCanvasRadiiFromList(ZnValueRef list, float* r_x, float* r_y);
bool ZnCanvasMatrixFromList(ZnValueRef list, ZnGAffineTransform* r_transform);
bool ZnCanvasImageSizeFromList(ZnValueRef list, int32_t* r_width, int32_t* r_height);
// A proper list of real numbers made from the floats.
bool ZnCanvasListFromFloats(const float* values, uint32_t count, ZnValueRef* r_list);
