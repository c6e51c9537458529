// The date and the time now, the date formats, the month and weekday names
// and "twelveHourTime".
#include "engine/date_time.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/datetime_ops.h"
#include "script/exec_context_ops.h"

namespace {

// The string the date services made, or an error status when they could
// not (memory, or a clock outside what local time can hold).
void Deliver(ZnExecContext& context, bool made, ZnStringRef string, ZnStringRef* r_string) {
  if (made) {
    *r_string = string;
    return;
  }
  ZnValueRelease(string);
  ZnRuntimeFail(context);
}

using NameList = bool (*)(ZnExecContext&, int32_t, ZnListRef*);

void Names(ZnExecContext& context, NameList list, int32_t form, ZnStringRef* r_names) {
  ZnListRef names = nullptr;
  ZnStringRef text = nullptr;
  const bool made = list(context, form, &names) && ZnListCopyAsStringAndRelease(names, &text);
  if (!made) ZnValueRelease(names);
  Deliver(context, made, text, r_names);
}

}  // namespace

void ZnDateTimeEvalDate(ZnExecContext& context, ZnStringRef* r_date) { ZnDateTimeGetDate(context, 0, r_date); }

void ZnDateTimeGetDate(ZnExecContext& context, int32_t form, ZnStringRef* r_date) {
  ZnStringRef date = nullptr;
  const bool made = ZnDateGetDate(context, form, &date);
  Deliver(context, made, date, r_date);
}

void ZnDateTimeEvalTime(ZnExecContext& context, ZnStringRef* r_time) { ZnDateTimeGetTime(context, 0, r_time); }

void ZnDateTimeGetTime(ZnExecContext& context, int32_t form, ZnStringRef* r_time) {
  ZnStringRef time = nullptr;
  const bool made = ZnDateGetTime(context, form, &time);
  Deliver(context, made, time, r_time);
}

void ZnDateTimeEvalDateFormat(ZnExecContext& context, ZnStringRef* r_format) {
  ZnDateTimeGetDateFormat(context, 0, r_format);
}

void ZnDateTimeGetDateFormat(ZnExecContext& context, int32_t form, ZnStringRef* r_format) {
  // Unlike the date, a form of exactly 2000 already counts as "system".
  ZnStringRef format = nullptr;
  const bool made = ZnDateGetDateFormat(form, &format);
  Deliver(context, made, format, r_format);
}

void ZnDateTimeEvalMonthNames(ZnExecContext& context, ZnStringRef* r_names) {
  Names(context, ZnDateGetMonthNames, 0, r_names);
}

void ZnDateTimeGetMonthNames(ZnExecContext& context, int32_t form, ZnStringRef* r_names) {
  Names(context, ZnDateGetMonthNames, form, r_names);
}

void ZnDateTimeEvalWeekDayNames(ZnExecContext& context, ZnStringRef* r_names) {
  Names(context, ZnDateGetWeekdayNames, 0, r_names);
}

void ZnDateTimeGetWeekDayNames(ZnExecContext& context, int32_t form, ZnStringRef* r_names) {
  Names(context, ZnDateGetWeekdayNames, form, r_names);
}

void ZnDateTimeGetTwelveTime(ZnExecContext&, bool* r_value) { *r_value = Zntwelvehourtime; }

void ZnDateTimeSetTwelveTime(ZnExecContext&, bool value) { Zntwelvehourtime = value; }
