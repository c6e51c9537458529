// The DateTime module's method table.
#include "runtime/datetime_ops.h"
#include "runtime/runtime_frame.h"
#include "runtime/type_tests.h"

namespace {

constexpr ZnMethod kDateTimeMethods[] = {
    ZnMethodRow<ZnDateTimeExecConvert>("DateTime.Convert"),
    ZnMethodRow<ZnDateTimeExecConvertIntoIt>("DateTime.ConvertIntoIt"),
    ZnMethodRow<ZnDateTimeEvalDate>("DateTime.Date"),
    ZnMethodRow<ZnDateTimeEvalDateFormat>("DateTime.DateFormat"),
    ZnMethodRow<ZnDateTimeGetDate>("DateTime.GetDate"),
    ZnMethodRow<ZnDateTimeGetDateFormat>("DateTime.GetDateFormat"),
    ZnMethodRow<ZnDateTimeGetLongMilliseconds>("DateTime.GetLongMilliseconds"),
    ZnMethodRow<ZnDateTimeGetLongSeconds>("DateTime.GetLongSeconds"),
    ZnMethodRow<ZnDateTimeGetLongTicks>("DateTime.GetLongTicks"),
    ZnMethodRow<ZnDateTimeGetMilliseconds>("DateTime.GetMilliseconds"),
    ZnMethodRow<ZnDateTimeGetMonthNames>("DateTime.GetMonthNames"),
    ZnMethodRow<ZnDateTimeGetSeconds>("DateTime.GetSeconds"),
    ZnMethodRow<ZnDateTimeGetTicks>("DateTime.GetTicks"),
    ZnMethodRow<ZnDateTimeGetTime>("DateTime.GetTime"),
    ZnMethodRow<ZnDateTimeGetTwelveTime>("DateTime.GetTwelveTime"),
    ZnMethodRow<ZnDateTimeGetWeekDayNames>("DateTime.GetWeekDayNames"),
    ZnMethodRow<ZnDateTimeEvalIsADate>("DateTime.IsADate"),
    ZnMethodRow<ZnDateTimeEvalIsNotADate>("DateTime.IsNotADate"),
    ZnMethodRow<ZnDateTimeEvalMilliseconds>("DateTime.Milliseconds"),
    ZnMethodRow<ZnDateTimeEvalMonthNames>("DateTime.MonthNames"),
    ZnMethodRow<ZnDateTimeEvalSeconds>("DateTime.Seconds"),
    ZnMethodRow<ZnDateTimeSetTwelveTime>("DateTime.SetTwelveTime"),
    ZnMethodRow<ZnDateTimeEvalTicks>("DateTime.Ticks"),
    ZnMethodRow<ZnDateTimeEvalTime>("DateTime.Time"),
    ZnMethodRow<ZnDateTimeEvalWeekDayNames>("DateTime.WeekDayNames"),
};

}  // namespace

const ZnRuntimeModule kZnDateTimeModule = {
    "DateTime", kDateTimeMethods, sizeof kDateTimeMethods / sizeof kDateTimeMethods[0], nullptr, 0, nullptr, 0,
    nullptr, 0,
};
