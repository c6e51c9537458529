// The DateTime module: the clock in seconds, milliseconds and ticks, the
// current date and time in their forms, the date formats, the month and
// weekday names, the convert command and the "twelveHourTime" property.
// Formatting, parsing and converting belong to the engine core's date
// services (engine/date_time.h); this module picks the form and the locale.
//
// Forms are the script's numbers: 1 short, 2 abbreviated, 3 long,
// 4 internet, plus 1000 for the English names or 2000 for the system's.
// The Eval forms are the functions (form 0); the Get forms serve "the long
// date" and its kind, given the form the property syntax made.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// ---- The clock: the time in seconds since 1970, as the system gives it ----

// floor(time × 1000), floor(time) and floor(time × 60).
void ZnDateTimeEvalMilliseconds(ZnExecContext& context, double* r_value);
void ZnDateTimeGetMilliseconds(ZnExecContext& context, double* r_value);
void ZnDateTimeEvalSeconds(ZnExecContext& context, double* r_value);
void ZnDateTimeGetSeconds(ZnExecContext& context, double* r_value);
void ZnDateTimeEvalTicks(ZnExecContext& context, double* r_value);
void ZnDateTimeGetTicks(ZnExecContext& context, double* r_value);
// The same, not rounded ("the long seconds").
void ZnDateTimeGetLongMilliseconds(ZnExecContext& context, double* r_value);
void ZnDateTimeGetLongSeconds(ZnExecContext& context, double* r_value);
void ZnDateTimeGetLongTicks(ZnExecContext& context, double* r_value);

// ---- The date and the time now ------------------------------------------------

// The date in the short, abbreviated or long form of the locale (any other
// form is short), or the internet form in English.
void ZnDateTimeEvalDate(ZnExecContext& context, ZnStringRef* r_date);
void ZnDateTimeGetDate(ZnExecContext& context, int32_t form, ZnStringRef* r_date);
// The long or internet time; every other form is the short time (12- or
// 24-hour by "twelveHourTime").
void ZnDateTimeEvalTime(ZnExecContext& context, ZnStringRef* r_time);
void ZnDateTimeGetTime(ZnExecContext& context, int32_t form, ZnStringRef* r_time);
// The format string of the short, abbreviated or long date, from the
// system's table, or from the English one with "english".
void ZnDateTimeEvalDateFormat(ZnExecContext& context, ZnStringRef* r_format);
void ZnDateTimeGetDateFormat(ZnExecContext& context, int32_t form, ZnStringRef* r_format);
// 12 or 7 lines: the numbers (short), the abbreviated names, or the names
// (long, and form 0).
void ZnDateTimeEvalMonthNames(ZnExecContext& context, ZnStringRef* r_names);
void ZnDateTimeGetMonthNames(ZnExecContext& context, int32_t form, ZnStringRef* r_names);
void ZnDateTimeEvalWeekDayNames(ZnExecContext& context, ZnStringRef* r_names);
void ZnDateTimeGetWeekDayNames(ZnExecContext& context, int32_t form, ZnStringRef* r_names);

// ---- Convert ---------------------------------------------------------------------

// The text read in the from forms (primary and secondary, 0 when not given;
// no from form reads any form) and written in the to forms. On success the
// converted text and the result emptied; otherwise the text unchanged and
// the result "invalid date".
void ZnDateTimeExecConvert(ZnExecContext& context, ZnStringRef text, uint32_t from_form, uint32_t second_from_form,
                           uint32_t to_form, uint32_t second_to_form, ZnStringRef* r_converted);
// The same, the outcome put into "it".
void ZnDateTimeExecConvertIntoIt(ZnExecContext& context, ZnStringRef text, uint32_t from_form,
                                 uint32_t second_from_form, uint32_t to_form, uint32_t second_to_form);

// ---- "twelveHourTime" ------------------------------------------------------------

void ZnDateTimeGetTwelveTime(ZnExecContext& context, bool* r_value);
void ZnDateTimeSetTwelveTime(ZnExecContext& context, bool value);
