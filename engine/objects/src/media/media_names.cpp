/*
 * Names an object after the last component of a path; if that fails, the error is dropped and the
 * old name stays.
 */
#include "media/media_names.h"

#include "script/exec_context_ops.h"

void ZnMediaNameAfterPath(ZnObject& object, ZnStringRef path) {
  if (path == nullptr) return;
  uint32_t slash = 0;
  const uint32_t length = ZnStringGetLength(path);
  uint32_t start = 0;
  // For "a/b.mov" slash is 1, so five characters are copied from 2; without a slash start stays 0.
  if (ZnStringLastIndexOfChar(path, '/', length, 0, &slash)) start = slash + 1;
  ZnStringRef last = nullptr;
  ZnNameRef name = nullptr;
  if (!ZnStringCopySubstring(path, start, length - start, &last) || !ZnNameCreateAndRelease(last, &name)) {
    if (last != nullptr) ZnValueRelease(last);
    ZnExecDropPendingError();
    return;
  }
  object.SetName(name);
  ZnValueRelease(name);
}
