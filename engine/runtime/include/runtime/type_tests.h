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

// "is an ascii string": a non-empty text whose characters are all below
// 128 (an array, or a value without a text form, is not).
void ZnStringsEvalIsAscii(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnStringsEvalIsNotAscii(ZnExecContext& context, ZnValueRef value, bool* r_result);

// "is among the lines (paragraphs, sentences, items, words, truewords,
// tokens, codepoints, codeunits) of": the needle equals one of the text's
// chunks of that type, under the context's delimiters and options. "is
// among the bytes of": the needle's bytes occur in the data (an empty
// needle never does).
void ZnStringsEvalIsAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheLinesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheParagraphsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result);
void ZnStringsEvalIsAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheSentencesOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheItemsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheTrueWordsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheTokensOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheCodepointsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                            bool* r_result);
void ZnStringsEvalIsAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text, bool* r_result);
void ZnStringsEvalIsNotAmongTheCodeunitsOf(ZnExecContext& context, ZnStringRef needle, ZnStringRef text,
                                           bool* r_result);
void ZnStringsEvalIsAmongTheBytesOf(ZnExecContext& context, ZnDataRef needle, ZnDataRef data, bool* r_result);
void ZnStringsEvalIsNotAmongTheBytesOf(ZnExecContext& context, ZnDataRef needle, ZnDataRef data, bool* r_result);
