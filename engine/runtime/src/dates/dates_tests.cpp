// "is a date": whether a value reads as a date or time in any of the forms
// that convert understands.
#include "engine/date_time.h"
#include "runtime/type_tests.h"
#include "script/exec_context_ops.h"

namespace {

bool IsDate(ZnExecContext& context, ZnValueRef value) {
  // Without the date names nothing reads as a date.
  if (ZnDateGetEnglishLocale() == nullptr) return false;
  ZnDateTime universal;
  double seconds;
  bool is = ZnDateConvertParse(context, value, kZnDateFormNone, kZnDateFormNone, &universal) &&
            ZnDateConvertToSeconds(universal, &seconds);
  if (!is) ZnExecDropPendingError();
  return is;
}

}  // namespace

void ZnDateTimeEvalIsADate(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = IsDate(context, value);
}
void ZnDateTimeEvalIsNotADate(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  *r_result = !IsDate(context, value);
}
