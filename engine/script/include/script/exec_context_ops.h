// Operations on an execution context that the statements, functions and
// property code call: raising numbered execution errors, the result
// variable and "it", the secure-mode guards, number formatting with the
// context's number format, the conversions that exec_value.h does not hold,
// and the typed evaluation of expressions.
//
// The context record itself belongs to the engine core; these are free
// functions over it.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"
#include "script/exec_value.h"
#include "script/variable.h"

class ZnExpression;
class ZnVariable;
class ZnVariableRef;

// ---- Raising errors ------------------------------------------------------

// Drops the pending foundation error, if any: for failures that the caller
// reports with a script error of its own (or not at all).
void ZnExecDropPendingError();

// Comparisons under the context are case-sensitive while bit 1 of its
// string options is clear ("casesensitive" true).
inline bool ZnExecContextIsCaseSensitive(const ZnExecContext& context) {
  return (context.string_options & kZnExecStringOptionCaseInsensitive) == 0;
}

// Adds (code, the context's line, its column, the hint as text) to the
// execution error list and sets the status to 0, also when the list refuses
// the line. The hint may be any value (null for none); one that has no text
// form is left out.
void ZnExecContextThrow(ZnExecContext& context, uint16_t code, ZnValueRef hint);
// The same with the number as hint ("%u").
void ZnExecContextThrowWithNumber(ZnExecContext& context, uint16_t code, uint32_t number);
// Replaces the whole execution error list with the text, locks the list
// until it is cleared, and sets the status to 0 (the throw statement).
void ZnExecContextThrowUserError(ZnExecContext& context, ZnStringRef text);

// Empties the result variable and resets the result mode (engine shutdown,
// and between tests).
void ZnResultReset();

// ---- The result variable ---------------------------------------------------

// How the code that called a handler uses the result.
enum : uint8_t {
  kZnResultModePlain = 0,
  // The result holds a value returned for the caller's use.
  kZnResultModeReturnedValue = 1,
  // The result holds a returned error.
  kZnResultModeReturnedError = 2,
};
extern uint8_t Znresultmode;

// The result variable.
ZnVariable* ZnResultGetVariable();
// Puts another variable in the result's place (null puts the engine's own
// back) and answers the one it replaces.
ZnVariable* ZnResultExchangeVariable(ZnVariable* replacement);
// The result's value (the empty string when empty; not retained).
ZnValueRef ZnResultGetValue();

// The result variable where it stands now (for the inline operations
// below: every handler run clears the result, and most functions return a
// plain number through it).
extern ZnVariable* Znresultvariable;

// None of these touch a context's status.
[[gnu::always_inline]] inline void ZnResultClear() {
  ZnExecValueRelease(Znresultvariable->value);
  Znresultmode = kZnResultModePlain;
}
// A copy of the value (retained when immutable); mode 0.
void ZnResultSetToValue(ZnValueRef value);
// The same result, with the caller's reference taken over (null is none).
void ZnResultTakeValue(ZnValueRef value);
// Mode 0. A text that cannot be made leaves the result empty.
void ZnResultSetToCString(const char* text);
// The same, but false (error pending) when the string cannot be made.
bool ZnResultSetToCStringChecked(const char* text);
// Mode 0; the number is held as it is (a value is made for it when it is
// read as one).
[[gnu::always_inline]] inline void ZnResultSetToNumber(double number) {
  Znresultmode = kZnResultModePlain;
  Znresultvariable->SetNumber(number);
}
// Mode 1 and mode 2.
void ZnResultSetReturnValue(ZnValueRef value);
// Mode 1 with a number held as it is.
inline void ZnResultSetReturnNumber(double number) {
  ZnResultSetToNumber(number);
  Znresultmode = kZnResultModeReturnedValue;
}
void ZnResultSetReturnError(ZnValueRef value);

// After a command handler call: mode 1 moves the result into "it" and
// clears the result; mode 2 puts empty into "it" and resets the mode,
// keeping the result; mode 0 changes nothing (inline: every command call
// asks).
void ZnExecContextTakeReturnedResult(ZnExecContext& context);
[[gnu::always_inline]] inline void ZnExecContextTakeCommandResult(ZnExecContext& context) {
  if (Znresultmode != kZnResultModePlain) ZnExecContextTakeReturnedResult(context);
}
// After a function handler call: the call's value (a new reference). Mode 1
// gives the result's value and clears the result; mode 2 gives empty and
// resets the mode, keeping the result; mode 0 gives the result's value and
// keeps it.
void ZnExecTakeFunctionResult(ZnValueRef* r_value);
// The same for a result of mode 0 or 1 that holds a number as it is: true
// with the number, and no value made. False, changing nothing, otherwise.
[[gnu::always_inline]] inline bool ZnExecTakeFunctionNumber(double* r_number) {
  const ZnVariable& result = *Znresultvariable;
  if (Znresultmode == kZnResultModeReturnedError || result.value.type != kZnExecTypeDouble ||
      (result.flags & kZnVariableFlagUnquotedLiteral) != 0)
    return false;
  *r_number = result.value.double_value;
  if (Znresultmode == kZnResultModeReturnedValue) ZnResultClear();
  return true;
}

// ---- "it" and variable lookup --------------------------------------------

// The running handler's "it", none without a handler.
ZnVariableRef* ZnExecContextGetItRef(const ZnExecContext& context);
// Store into "it"; false without a running handler (nothing is stored and
// the status is left alone) or when the value cannot be made.
bool ZnExecContextSetItToValue(ZnExecContext& context, ZnValueRef value);
// The record's reference is taken over: the record is left cleared in every
// case.
bool ZnExecContextSetItToTypedTaking(ZnExecContext& context, ZnExecValue& x_value);
bool ZnExecContextSetItToEmpty(ZnExecContext& context);
// The variable of that name in the running handler or, without one, in the
// context's handler list (a whole variable: parameters and key paths give
// none).
bool ZnExecContextLookupVariable(ZnExecContext& context, ZnNameRef name, ZnVariable** r_variable);

// ---- Secure-mode guards ----------------------------------------------------

// True when the category is allowed. When it is refused the category's
// check adds its error at line 0, column 0, the status becomes 0 and the
// answer is false.
bool ZnExecContextEnsureDiskAccessIsAllowed(ZnExecContext& context);
bool ZnExecContextEnsureNetworkAccessIsAllowed(ZnExecContext& context);
bool ZnExecContextEnsureProcessIsAllowed(ZnExecContext& context);
bool ZnExecContextEnsurePrintingIsAllowed(ZnExecContext& context);
bool ZnExecContextEnsurePrivacyIsAllowed(ZnExecContext& context);

// ---- Formatting ------------------------------------------------------------

// The real under the context's number format; the string caches the value.
bool ZnExecContextFormatReal(const ZnExecContext& context, double real, ZnStringRef* r_string);
bool ZnExecContextFormatInteger(const ZnExecContext& context, int32_t integer, ZnStringRef* r_string);
bool ZnExecContextFormatUnsigned(const ZnExecContext& context, uint32_t integer, ZnStringRef* r_string);
// "%d,%d,%d" of the high bytes of the three channels.
bool ZnExecContextFormatColor(const ZnExecContext& context, const ZnColor& color, ZnStringRef* r_string);

// ---- Further conversions -----------------------------------------------------

// Like the conversions of exec_value.h they add no error and leave the
// status alone; references delivered belong to the caller.

// ZnExecConvertToString followed by a mutable copy.
bool ZnExecConvertToMutableString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string);

// Optional forms: always true; *r_found says whether the value had the form
// (and *r_value is then set).
bool ZnExecConvertToOptionalUnsignedInteger(ZnExecContext& context, ZnValueRef value, bool* r_found,
                                            uint32_t* r_value);
bool ZnExecConvertToOptionalReal(ZnExecContext& context, ZnValueRef value, bool* r_found, double* r_value);
bool ZnExecConvertToOptionalColor(ZnExecContext& context, ZnValueRef value, bool* r_found, ZnColor* r_value);
bool ZnExecConvertToOptionalPoint(ZnExecContext& context, ZnValueRef value, bool* r_found, ZnPoint* r_value);
bool ZnExecConvertToOptionalRectangle(ZnExecContext& context, ZnValueRef value, bool* r_found,
                                      ZnRectangle* r_value);

// The element of the array under the key, converted; a missing element
// fails.
bool ZnExecCopyElementAsString(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                               ZnStringRef* r_string);
bool ZnExecCopyElementAsBoolean(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                                bool* r_bool);
bool ZnExecCopyElementAsInteger(ZnExecContext& context, ZnArrayRef array, bool case_sensitive, ZnNameRef key,
                                int32_t* r_integer);
bool ZnExecCopyElementAsUnsignedInteger(ZnExecContext& context, ZnArrayRef array, bool case_sensitive,
                                        ZnNameRef key, uint32_t* r_integer);

// ---- Typed evaluation --------------------------------------------------------

// Each evaluates the expression and converts its value to the wanted type.
// When the expression is missing (required forms), the evaluation leaves
// status 0, 10 or 11, or the conversion fails, the caller's error code is
// added at the context's line and column with no hint, the status becomes 0
// and the answer is false. On success the status is left as the expression
// left it. References delivered belong to the caller.
//
// Optional forms take the caller's default, used when the expression is
// missing: reference defaults are retained for the caller (null stays
// null), the "Nullable" forms give null.

// The expression's own type, nothing converted.
bool ZnExecContextEvalExprAsExecValue(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                      ZnExecValue& r_value);
bool ZnExecContextEvalExprAsValue(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnValueRef* r_value);
// ZnExecContextEvalExprAsValue, except that a plain number comes back as
// it is (*r_is_number true, the number in *r_number): no value is made.
bool ZnExecContextEvalExprAsValueOrNumber(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                         ZnValueRef* r_value, double* r_number, bool* r_is_number);
bool ZnExecContextEvalOptionalExprAsValue(ZnExecContext& context, ZnExpression* expression,
                                          ZnValueRef default_value, uint16_t code, ZnValueRef* r_value);
bool ZnExecContextEvalExprAsBoolean(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                    ZnBooleanRef* r_boolean);
bool ZnExecContextEvalExprAsString(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                   ZnStringRef* r_string);
bool ZnExecContextEvalOptionalExprAsString(ZnExecContext& context, ZnExpression* expression,
                                           ZnStringRef default_value, uint16_t code, ZnStringRef* r_string);
bool ZnExecContextEvalOptionalExprAsNullableString(ZnExecContext& context, ZnExpression* expression,
                                                   uint16_t code, ZnStringRef* r_string);
bool ZnExecContextEvalExprAsMutableString(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                          ZnStringRef* r_string);
// The text form, true exactly when it is "true" without regard to case.
bool ZnExecContextEvalExprAsBooleanText(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                        bool* r_bool);
bool ZnExecContextEvalExprAsName(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 ZnNameRef* r_name);
bool ZnExecContextEvalOptionalExprAsName(ZnExecContext& context, ZnExpression* expression,
                                         ZnNameRef default_value, uint16_t code, ZnNameRef* r_name);
bool ZnExecContextEvalOptionalExprAsNullableName(ZnExecContext& context, ZnExpression* expression,
                                                 uint16_t code, ZnNameRef* r_name);
bool ZnExecContextEvalExprAsData(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 ZnDataRef* r_data);
bool ZnExecContextEvalExprAsArray(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnArrayRef* r_array);
bool ZnExecContextEvalOptionalExprAsArray(ZnExecContext& context, ZnExpression* expression,
                                          ZnArrayRef default_value, uint16_t code, ZnArrayRef* r_array);
bool ZnExecContextEvalOptionalExprAsNullableArray(ZnExecContext& context, ZnExpression* expression,
                                                  uint16_t code, ZnArrayRef* r_array);
// Never fails: on any failure (the code is not added) the status is set
// back to 1 and the result is the empty array. Errors the expression itself
// added stay in the list.
bool ZnExecContextEvalExprAsArrayOrEmpty(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                         ZnArrayRef* r_array);
bool ZnExecContextEvalExprAsUnsignedInteger(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                            uint32_t* r_integer);
bool ZnExecContextEvalOptionalExprAsUnsignedInteger(ZnExecContext& context, ZnExpression* expression,
                                                    uint32_t default_value, uint16_t code, uint32_t* r_integer);
// An empty value (or nothing) is a failure too.
bool ZnExecContextEvalExprAsNonEmptyUnsignedInteger(ZnExecContext& context, ZnExpression* expression,
                                                    uint16_t code, uint32_t* r_integer);
bool ZnExecContextEvalExprAsInteger(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                    int32_t* r_integer);
bool ZnExecContextEvalOptionalExprAsInteger(ZnExecContext& context, ZnExpression* expression,
                                            int32_t default_value, uint16_t code, int32_t* r_integer);
bool ZnExecContextEvalExprAsBool(ZnExecContext& context, ZnExpression* expression, uint16_t code, bool* r_bool);
bool ZnExecContextEvalExprAsReal(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                 double* r_real);
bool ZnExecContextEvalOptionalExprAsReal(ZnExecContext& context, ZnExpression* expression, double default_value,
                                         uint16_t code, double* r_real);
bool ZnExecContextEvalExprAsPoint(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                  ZnPoint* r_point);
bool ZnExecContextEvalExprAsRectangle(ZnExecContext& context, ZnExpression* expression, uint16_t code,
                                      ZnRectangle* r_rectangle);

// The pointer forms: with an expression the record *x_record points to is
// filled (a null *x_record fails like a bad value); without one *x_record
// becomes the default pointer (often null).
bool ZnExecContextEvalOptionalExprAsPoint(ZnExecContext& context, ZnExpression* expression,
                                          ZnPoint* default_point, uint16_t code, ZnPoint** x_point);
bool ZnExecContextEvalOptionalExprAsRectangle(ZnExecContext& context, ZnExpression* expression,
                                              ZnRectangle* default_rectangle, uint16_t code,
                                              ZnRectangle** x_rectangle);
// A colour that does not evaluate adds the error but leaves status 1 and
// *x_color null (the answer is then false): the caller goes on without it.
bool ZnExecContextEvalOptionalExprAsColorOrNone(ZnExecContext& context, ZnExpression* expression,
                                                ZnColor* default_color, uint16_t code, ZnColor** x_color);
