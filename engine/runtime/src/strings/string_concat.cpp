/*
 * Joins two strings, with nothing, a blank or a comma between them, or two blocks of data. Each
 * join is made in a local reference and handed to *r_result only on success. A join that fails
 * throws the same error into the context and leaves *r_result untouched, so callers learn of the
 * failure from the context.
 */
#include "runtime/string_concat.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"

namespace {

// The error of a join that could not be made.
constexpr uint16_t kConcatenationFailed = 1;

}  // namespace

void ZnStringsEvalConcatenate(ZnExecContext& context, ZnStringRef left, ZnStringRef right, ZnStringRef* r_result) {
  ZnStringRef result;
  if (!ZnStringCreateWithStrings(&result, left, right)) {
    ZnRuntimeThrow(context, kConcatenationFailed);
    return;
  }
  *r_result = result;
}

void ZnStringsEvalConcatenateData(ZnExecContext& context, ZnDataRef left, ZnDataRef right, ZnDataRef* r_result) {
  ZnDataRef result;
  if (!ZnDataCreateWithData(&result, left, right)) {
    ZnRuntimeThrow(context, kConcatenationFailed);
    return;
  }
  *r_result = result;
}

namespace {

// The body of the blank and comma forms, which differ only in the unit they pass; a change here
// reaches both but not the plain joins above.
void JoinWithSeparator(ZnExecContext& context, ZnChar separator, ZnStringRef left, ZnStringRef right,
                       ZnStringRef* r_result) {
  ZnStringRef result;
  if (!ZnStringCreateWithStringsAndSeparator(&result, separator, left, right)) {
    ZnRuntimeThrow(context, kConcatenationFailed);
    return;
  }
  *r_result = result;
}

}  // namespace

void ZnStringsEvalConcatenateWithSpace(ZnExecContext& context, ZnStringRef left, ZnStringRef right,
                                       ZnStringRef* r_result) {
  JoinWithSeparator(context, u' ', left, right, r_result);
}

void ZnStringsEvalConcatenateWithComma(ZnExecContext& context, ZnStringRef left, ZnStringRef right,
                                       ZnStringRef* r_result) {
  JoinWithSeparator(context, u',', left, right, r_result);
}
