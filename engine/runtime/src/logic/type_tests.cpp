// The type tests of "is a color", "is a point", "is a rectangle", "is
// within" and "is strictly".
#include "runtime/type_tests.h"

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// The value's text read by the reader; a value without a text form is not
// of the type.
template <typename Reader>
bool TextReads(ZnExecContext& context, ZnValueRef value, Reader read) {
  ZnStringRef text = nullptr;
  // A failed conversion simply means "not of this type", so the error it leaves pending is
  // dropped; otherwise a plain false answer could surface later as a script error. Only a
  // successful conversion is followed by a release.
  if (!ZnExecConvertToString(context, value, &text)) {
    ZnExecDropPendingError();
    return false;
  }
  // The answer is kept in a local because the text has to outlive the read and must be released
  // whether or not the reader accepted it.
  bool reads = read(text);
  ZnValueRelease(text);
  return reads;
}

// Asks the color conversion directly, without the text step that points and rectangles take. The
// converted color is thrown away; only success counts.
bool IsColor(ZnExecContext& context, ZnValueRef value) {
  ZnColor color;
  bool is = ZnExecConvertToColor(context, value, &color);
  if (!is) ZnExecDropPendingError();
  return is;
}

// The parsed coordinates are scratch: the parser needs somewhere to write, but only its yes or no
// is passed back through TextReads.
bool IsPoint(ZnExecContext& context, ZnValueRef value) {
  return TextReads(context, value, [](ZnStringRef text) {
    int16_t x, y;
    return ZnUtilStringToPoint(text, &x, &y);
  });
}

bool IsRectangle(ZnExecContext& context, ZnValueRef value) {
  return TextReads(context, value, [](ZnStringRef text) {
    int16_t left, top, right, bottom;
    return ZnUtilStringToRectangle(text, &left, &top, &right, &bottom);
  });
}

// Half-open test: the left and top edges belong to the rectangle, the right and bottom edges do
// not. With x = 10 and width = 5, the columns 10 to 14 are within and 15 is not, so two adjoining
// rectangles never both claim a point. A width or height of 0 contains nothing.
bool IsWithin(const ZnPoint& point, const ZnRectangle& rectangle) {
  const int32_t x = point.x;
  const int32_t y = point.y;
  // The far edges are summed in 32 bits, so a sum beyond the 16-bit range does not wrap. The brace
  // form refuses to compile if the coordinate's type could lose a value.
  return x >= rectangle.x && x < int32_t{rectangle.x} + rectangle.width && y >= rectangle.y &&
         y < int32_t{rectangle.y} + rectangle.height;
}

uint32_t TypeOf(ZnValueRef value) { return ZnValueGetTypeCode(value); }

// The type code is tested first, so ZnNumberIsInteger is asked about numbers only. No conversion
// is tried: the text "5" is not an integer here.
bool IsInteger(ZnValueRef value) { return TypeOf(value) == kZnValueTypeCodeNumber && ZnNumberIsInteger(value); }
bool IsReal(ZnValueRef value) { return TypeOf(value) == kZnValueTypeCodeNumber && ZnNumberIsReal(value); }
// Names carry a type code of their own, so testing for the string code alone would turn them down.
bool IsString(ZnValueRef value) {
  return TypeOf(value) == kZnValueTypeCodeString || TypeOf(value) == kZnValueTypeCodeName;
}

}  // namespace

void ZnGraphicsEvalIsAColor(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsColor(context, value);
}
// Negates the whole test, so a value that cannot be converted at all answers true here, with no
// error left pending.
void ZnGraphicsEvalIsNotAColor(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsColor(context, value);
}
void ZnGraphicsEvalIsAPoint(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsPoint(context, value);
}
void ZnGraphicsEvalIsNotAPoint(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsPoint(context, value);
}
void ZnGraphicsEvalIsARectangle(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsRectangle(context, value);
}
void ZnGraphicsEvalIsNotARectangle(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsRectangle(context, value);
}
void ZnGraphicsEvalIsWithin(ZnExecContext&, ZnPoint point, ZnRectangle rectangle, bool* r_result) {
  *r_result = IsWithin(point, rectangle);
}
void ZnGraphicsEvalIsNotWithin(ZnExecContext&, ZnPoint point, ZnRectangle rectangle, bool* r_result) {
  *r_result = !IsWithin(point, rectangle);
}

// From here on the tests go by the value's type code and convert nothing, which is why the context
// is unused. An empty string, for example, is not strictly nothing.
void ZnEngineEvalIsStrictlyNothing(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) == kZnValueTypeCodeNull;
}
void ZnEngineEvalIsNotStrictlyNothing(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) != kZnValueTypeCodeNull;
}
void ZnEngineEvalIsStrictlyABoolean(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) == kZnValueTypeCodeBoolean;
}
void ZnEngineEvalIsNotStrictlyABoolean(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) != kZnValueTypeCodeBoolean;
}
void ZnEngineEvalIsStrictlyAnInteger(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = IsInteger(value); }
void ZnEngineEvalIsNotStrictlyAnInteger(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = !IsInteger(value);
}
void ZnEngineEvalIsStrictlyAReal(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = IsReal(value); }
void ZnEngineEvalIsNotStrictlyAReal(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = !IsReal(value); }
void ZnEngineEvalIsStrictlyAString(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = IsString(value); }
void ZnEngineEvalIsNotStrictlyAString(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = !IsString(value);
}
void ZnEngineEvalIsStrictlyABinaryString(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) == kZnValueTypeCodeData;
}
void ZnEngineEvalIsNotStrictlyABinaryString(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) != kZnValueTypeCodeData;
}
void ZnEngineEvalIsStrictlyAnArray(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) == kZnValueTypeCodeArray;
}
void ZnEngineEvalIsNotStrictlyAnArray(ZnExecContext&, ZnValueRef value, bool* r_result) {
  *r_result = TypeOf(value) != kZnValueTypeCodeArray;
}
