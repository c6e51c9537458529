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
