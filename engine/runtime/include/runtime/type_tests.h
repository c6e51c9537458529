// The type tests of "is a", "is strictly" and "is within": what a value
// can be read as (a colour, a point, a rectangle), where a point lies, and
// what a value strictly is, by its own type and without any conversion
// ("1" is strictly a string). Every test is (context, operand, out boolean);
// the "not" forms give the opposite. The conversions never fail: a value
// that does not convert is simply not of the type.
#pragma once

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

void ZnGraphicsEvalIsAColor(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnGraphicsEvalIsNotAColor(ZnExecContext& context, ZnValueRef value, bool* r_result);
// Two integers separated by a comma.
void ZnGraphicsEvalIsAPoint(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnGraphicsEvalIsNotAPoint(ZnExecContext& context, ZnValueRef value, bool* r_result);
// Four integers, left, top, right and bottom, separated by commas.
void ZnGraphicsEvalIsARectangle(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnGraphicsEvalIsNotARectangle(ZnExecContext& context, ZnValueRef value, bool* r_result);
// left <= x < left + width and top <= y < top + height.
void ZnGraphicsEvalIsWithin(ZnExecContext& context, ZnPoint point, ZnRectangle rectangle, bool* r_result);
void ZnGraphicsEvalIsNotWithin(ZnExecContext& context, ZnPoint point, ZnRectangle rectangle, bool* r_result);

// The null value.
void ZnEngineEvalIsStrictlyNothing(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyNothing(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsStrictlyABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyABoolean(ZnExecContext& context, ZnValueRef value, bool* r_result);
// A number value that holds an integer, or a real.
void ZnEngineEvalIsStrictlyAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsStrictlyAReal(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyAReal(ZnExecContext& context, ZnValueRef value, bool* r_result);
// A string or a name.
void ZnEngineEvalIsStrictlyAString(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyAString(ZnExecContext& context, ZnValueRef value, bool* r_result);
// Data.
void ZnEngineEvalIsStrictlyABinaryString(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyABinaryString(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsStrictlyAnArray(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnEngineEvalIsNotStrictlyAnArray(ZnExecContext& context, ZnValueRef value, bool* r_result);

// "is a number": not empty and convertible to a number. "is an integer":
// not empty, convertible, and an integer or a real without a fraction.
void ZnMathEvalIsANumber(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnMathEvalIsNotANumber(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnMathEvalIsAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnMathEvalIsNotAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);

// "is a date": the value's text reads as a date or time in any form.
void ZnDateTimeEvalIsADate(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnDateTimeEvalIsNotADate(ZnExecContext& context, ZnValueRef value, bool* r_result);

// "is an array": an array with at least one element.
void ZnArraysEvalIsAnArray(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnArraysEvalIsNotAnArray(ZnExecContext& context, ZnValueRef value, bool* r_result);
// "is among the keys of": the array has an element under the name (case
// as the context's options say).
void ZnArraysEvalIsAmongTheKeysOf(ZnExecContext& context, ZnNameRef key, ZnArrayRef array, bool* r_result);
void ZnArraysEvalIsNotAmongTheKeysOf(ZnExecContext& context, ZnNameRef key, ZnArrayRef array, bool* r_result);

// The "is among the … of" chunk and byte tests are in runtime/strings_search.h,
// "is an ascii string" in runtime/strings_unicode.h.
