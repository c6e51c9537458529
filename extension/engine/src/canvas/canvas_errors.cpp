// The canvas module's 24 error types, each in the domain "canvas" with its
// message; those with placeholders are filled from the error's info.
#include "extension/canvas_values.h"
#include "foundation/foundation.h"

// Declares the canvas module's error types as globals and registers them from one table. Each
// global starts null and is filled by ZnCanvasErrorsInitialize, which walks kErrors and writes
// each new type through the row's slot pointer; ZnCanvasErrorsFinalize walks the same table to
// release the types and null the globals again. Between those two calls the canvas code passes a
// global to ZnCanvasThrowError, which makes an error of that type and throws it. A type used
// before initialization is still null, so initialization has to come first.
ZnTypeInfoRef kZnCanvasRectangleListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPointListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasColorListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasScaleListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasTranslationListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasSkewListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasRadiiListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageSizeListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasTransformMatrixListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasTransformDecomposeErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageRepReferencedErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageRepDataErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageRepPixelsErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageRepGetGeometryErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasImageRepLockErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientInvalidRampErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientStopRangeErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientStopOrderErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasGradientTypeErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasEffectInvalidPropertyErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasEffectPropertyNotAvailableErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasEffectPropertyInvalidValueErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasPathPointListFormatErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnCanvasSVGPathParseErrorTypeInfo = nullptr;

namespace {

// One row ties a type's name and message to the global that holds it, so that making and releasing
// can share a single loop. A new error type needs its global, its row and a higher count in the
// assertion below the table.
struct ErrorRow {
  const char* name;
  const char* message;
  // Points at the global itself, not at its value, because the table is built while the globals
  // are still null and is written through later.
  ZnTypeInfoRef* slot;
};

// In the order they are made.
const ErrorRow kErrors[] = {
    {"com.kestrova.canvas.RectangleListFormatError", "Rectangle parameter must be a list of 4 numbers.",
     &kZnCanvasRectangleListFormatErrorTypeInfo},
    {"com.kestrova.canvas.PointListFormatError", "Point parameter must be a list of 2 numbers.",
     &kZnCanvasPointListFormatErrorTypeInfo},
    {"com.kestrova.canvas.ColorListFormatError", "Color parameter must be a list of 3 or 4 numbers between 0 and 1.",
     &kZnCanvasColorListFormatErrorTypeInfo},
    {"com.kestrova.canvas.ScaleListFormatError", "Scale parameter must be a list of 1 or 2 numbers.",
     &kZnCanvasScaleListFormatErrorTypeInfo},
    {"com.kestrova.canvas.TranslationListFormatError", "Translation parameter must be a list of 2 numbers.",
     &kZnCanvasTranslationListFormatErrorTypeInfo},
    {"com.kestrova.canvas.SkewListFormatError", "Skew parameter must be a list of 2 numbers.",
     &kZnCanvasSkewListFormatErrorTypeInfo},
    {"com.kestrova.canvas.RadiiListFormatError", "Radii parameter must be a list of 2 numbers.",
     &kZnCanvasRadiiListFormatErrorTypeInfo},
    {"com.kestrova.canvas.ImageSizeListFormatError",
     "image size parameter must be a list of 2 integers greater than 0.", &kZnCanvasImageSizeListFormatErrorTypeInfo},
    {"com.kestrova.canvas.TransformMatrixListFormatError", "transform matrix parameter must be a list of 6 numbers.",
     &kZnCanvasTransformMatrixListFormatErrorTypeInfo},
    {"com.kestrova.canvas.TransformDecomposeError", "Unable to decompose transform matrix.",
     &kZnCanvasTransformDecomposeErrorTypeInfo},
    {"com.kestrova.canvas.ImageRepReferencedError", "Unable to create image from reference.",
     &kZnCanvasImageRepReferencedErrorTypeInfo},
    {"com.kestrova.canvas.ImageRepDataError", "Unable to create image from data.",
     &kZnCanvasImageRepDataErrorTypeInfo},
    {"com.kestrova.canvas.ImageRepPixelsError", "Unable to create image with pixels.",
     &kZnCanvasImageRepPixelsErrorTypeInfo},
    {"com.kestrova.canvas.ImageRepGetGeometryError", "Unable to get image geometry.",
     &kZnCanvasImageRepGetGeometryErrorTypeInfo},
    {"com.kestrova.canvas.ImageRepLockError", "Unable to lock image pixels.", &kZnCanvasImageRepLockErrorTypeInfo},
    {"com.kestrova.canvas.GradientInvalidRampError", "Gradient ramps must have at least one stop.",
     &kZnCanvasGradientInvalidRampErrorTypeInfo},
    {"com.kestrova.canvas.GradientStopRangeError", "Gradient stop offset must be between 0 and 1.",
     &kZnCanvasGradientStopRangeErrorTypeInfo},
    {"com.kestrova.canvas.GradientStopOrderError", "Gradient stops must be provided in order of increasing offset.",
     &kZnCanvasGradientStopOrderErrorTypeInfo},
    {"com.kestrova.canvas.GradientTypeError", "Unrecognised gradient type.", &kZnCanvasGradientTypeErrorTypeInfo},
    {"com.kestrova.canvas.EffectInvalidPropertyError", "Unrecognised effect property \"%{property}\".",
     &kZnCanvasEffectInvalidPropertyErrorTypeInfo},
    {"com.kestrova.canvas.EffectPropertyNotAvailableError", "Property \"%{property}\" not valid for effect type %{type}",
     &kZnCanvasEffectPropertyNotAvailableErrorTypeInfo},
    {"com.kestrova.canvas.EffectPropertyInvalidValueError",
     "Invalid value for effect property \"%{property}\" - %{value}", &kZnCanvasEffectPropertyInvalidValueErrorTypeInfo},
    {"com.kestrova.canvas.PathPointListFormatError", "Invalid value in list of points.",
     &kZnCanvasPathPointListFormatErrorTypeInfo},
    {"com.kestrova.canvas.SVGPathParseError", "Unable to parse path data: \"%{reason}\" at position %{position}",
     &kZnCanvasSVGPathParseErrorTypeInfo},
};
// Stops the build when a row is added or dropped without the count being changed. It counts rows
// only: two rows with the same slot would still pass.
static_assert(sizeof kErrors / sizeof kErrors[0] == 24, "the canvas has 24 error types");

}  // namespace

// Makes the types in table order and gives up at the first failure. Slots of earlier rows then
// stay filled, while the failing row ends the loop before later rows are reached, so a false
// result means the set is incomplete.
bool ZnCanvasErrorsInitialize() {
  // One domain name is shared by all rows.
  ZnNameRef domain = ZnNAME("canvas");
  for (const ErrorRow& row : kErrors) {
    // The message is stored with its placeholders, such as %{property}, still in it; they are
    // filled when an error is made with an info value.
    if (!ZnNamedErrorTypeInfoCreate(ZnNAME(row.name), domain, ZnSTR(row.message), row.slot)) return false;
  }
  return true;
}

// Undoes ZnCanvasErrorsInitialize. Nulling each slot after its release keeps a dangling type from
// staying reachable through the global, and lets a later initialization start from the same state
// as the first.
void ZnCanvasErrorsFinalize() {
  for (const ErrorRow& row : kErrors) {
    // The type is reached through the slot, so this releases whatever the global holds now.
    ZnValueRelease(*row.slot);
    *row.slot = nullptr;
  }
}

// Throws an error of the given type and returns false on every path, so a caller can write "return
// ZnCanvasThrowError(...)" to throw and report failure in one step. The false therefore does not
// tell whether the error could be made.
bool ZnCanvasThrowError(ZnTypeInfoRef type) {
  ZnErrorRef error = nullptr;
  // The info is passed as null, so this call has no values for placeholders; it suits types whose
  // message is fixed text.
  if (!ZnErrorCreate(type, nullptr, &error)) return false;
  ZnErrorThrow(error);
  // Drops the local reference from ZnErrorCreate once the error has been thrown.
  ZnValueRelease(error);
  return false;
}
