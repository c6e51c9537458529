// The array tests of "is an array" and "is among the keys of".
#include "foundation/foundation.h"
#include "runtime/type_tests.h"
#include "script/exec_context_ops.h"

namespace {

bool IsArray(ZnValueRef value) {
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeArray && ZnArrayGetCount(value) > 0;
}

bool HasKey(ZnExecContext& context, ZnNameRef key, ZnArrayRef array) {
  ZnValueRef element = nullptr;
  return ZnArrayFetchValue(array, ZnExecContextIsCaseSensitive(context), key, &element);
}

}  // namespace

void ZnArraysEvalIsAnArray(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = IsArray(value); }
void ZnArraysEvalIsNotAnArray(ZnExecContext&, ZnValueRef value, bool* r_result) { *r_result = !IsArray(value); }

void ZnArraysEvalIsAmongTheKeysOf(ZnExecContext& context, ZnNameRef key, ZnArrayRef array, bool* r_result) {
  *r_result = HasKey(context, key, array);
}
void ZnArraysEvalIsNotAmongTheKeysOf(ZnExecContext& context, ZnNameRef key, ZnArrayRef array, bool* r_result) {
  *r_result = !HasKey(context, key, array);
}
