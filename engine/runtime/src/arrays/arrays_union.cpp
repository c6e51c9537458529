// Union and intersect of arrays, flat or recursive.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/arrays_union.h"
#include "script/exec_context_ops.h"

namespace {

bool IsArray(ZnValueRef value) { return ZnValueGetTypeCode(value) == kZnValueTypeCodeArray; }

bool Merge(ZnValueRef first, ZnValueRef second, bool intersect, bool recursive, bool case_sensitive,
           ZnValueRef* r_result);

// Both are arrays: the first's copy with the second's keys added (union)
// or the keys the second lacks removed (intersect).
bool MergeArrays(ZnArrayRef first, ZnArrayRef second, bool intersect, bool recursive, bool case_sensitive,
                 ZnArrayRef* r_result) {
  ZnArrayRef result = nullptr;
  if (!ZnArrayMutableCopy(first, &result)) return false;
  bool ok = true;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  // Union walks the second array, intersect the first.
  ZnArrayRef walked = intersect ? first : second;
  ZnArrayRef other = intersect ? second : first;
  while (ok && ZnArrayIterate(walked, &position, &key, &value)) {
    ZnValueRef found = nullptr;
    if (!ZnArrayFetchValue(other, case_sensitive, key, &found)) {
      ok = intersect ? ZnArrayRemoveValue(result, case_sensitive, key)
                     : ZnArrayStoreValue(result, case_sensitive, key, value);
    } else if (recursive) {
      ZnValueRef merged = nullptr;
      ok = (intersect ? Merge(value, found, true, true, case_sensitive, &merged)
                      : Merge(found, value, false, true, case_sensitive, &merged)) &&
           ZnArrayStoreValue(result, case_sensitive, key, merged);
      ZnValueRelease(merged);
    }
  }
  if (ok && ZnArrayCopyAndRelease(result, r_result)) return true;
  ZnValueRelease(result);
  return false;
}

bool Merge(ZnValueRef first, ZnValueRef second, bool intersect, bool recursive, bool case_sensitive,
           ZnValueRef* r_result) {
  if (IsArray(first) && IsArray(second))
    return MergeArrays(first, second, intersect, recursive, case_sensitive, r_result);
  if (intersect)
    *r_result = ZnValueRetain(IsArray(first) ? kZnEmptyString : first);
  else
    *r_result = ZnValueRetain(IsArray(second) ? second : first);
  return true;
}

void Run(ZnExecContext& context, ZnValueRef first, ZnValueRef second, bool intersect, bool recursive,
         ZnValueRef* r_result) {
  if (!Merge(first, second, intersect, recursive, ZnExecContextIsCaseSensitive(context), r_result))
    ZnRuntimeFail(context);
}

}  // namespace

void ZnArraysExecUnion(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef* r_result) {
  Run(context, first, second, false, false, r_result);
}

void ZnArraysExecUnionRecursive(ZnExecContext& context, ZnValueRef first, ZnValueRef second,
                                ZnValueRef* r_result) {
  Run(context, first, second, false, true, r_result);
}

void ZnArraysExecIntersect(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef* r_result) {
  Run(context, first, second, true, false, r_result);
}

void ZnArraysExecIntersectRecursive(ZnExecContext& context, ZnValueRef first, ZnValueRef second,
                                    ZnValueRef* r_result) {
  Run(context, first, second, true, true, r_result);
}
