// The key list of an array.
#include "runtime/arrays_keys.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"

// Joins the keys of an array with newlines, in the order of iteration and without sorting.
// Failures set the context's error status, and a failed append releases the unfinished list first.
void ZnArrayEvalKeysAsList(ZnExecContext& context, ZnArrayRef array, ZnStringRef* r_keys) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) {
    context.status = kZnExecStatusError;
    return;
  }
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    if (!ZnListAppend(list, key)) {
      ZnValueRelease(list);
      context.status = kZnExecStatusError;
      return;
    }
  }
  if (!ZnListCopyAsStringAndRelease(list, r_keys)) context.status = kZnExecStatusError;
}
