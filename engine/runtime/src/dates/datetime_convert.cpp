// convert: a date or time from one form to another, into the container or
// into "it"; a text that is no date stays as it was and the result says so.
#include "engine/date_time.h"
#include "foundation/foundation.h"
#include "runtime/datetime_ops.h"
#include "script/exec_context_ops.h"

namespace {

// The converted text (or the text unchanged); the result set as convert
// leaves it.
ZnStringRef Convert(ZnExecContext& context, ZnStringRef text, uint32_t from_form, uint32_t second_from_form,
                    uint32_t to_form, uint32_t second_to_form) {
  ZnStringRef converted = nullptr;
  if (ZnDateGetEnglishLocale() != nullptr &&
      ZnDateConvert(context, text, static_cast<int32_t>(from_form), static_cast<int32_t>(second_from_form),
                    static_cast<int32_t>(to_form), static_cast<int32_t>(second_to_form), &converted)) {
    ZnResultClear();
    return converted;
  }
  ZnExecDropPendingError();
  ZnResultSetToCString("invalid date");
  return static_cast<ZnStringRef>(ZnValueRetain(text));
}

}  // namespace

void ZnDateTimeExecConvert(ZnExecContext& context, ZnStringRef text, uint32_t from_form, uint32_t second_from_form,
                           uint32_t to_form, uint32_t second_to_form, ZnStringRef* r_converted) {
  *r_converted = Convert(context, text, from_form, second_from_form, to_form, second_to_form);
}

void ZnDateTimeExecConvertIntoIt(ZnExecContext& context, ZnStringRef text, uint32_t from_form,
                                 uint32_t second_from_form, uint32_t to_form, uint32_t second_to_form) {
  ZnStringRef outcome = Convert(context, text, from_form, second_from_form, to_form, second_to_form);
  if (!ZnExecContextSetItToValue(context, outcome)) ZnExecDropPendingError();
  ZnValueRelease(outcome);
}
