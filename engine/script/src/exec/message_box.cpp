// The message box. Without a user interface its text goes to standard
// output; with one it belongs to the message box stack, which needs stacks.
#include "script/message_box.h"

#include <cstdio>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// The text as native characters (a character without one becomes "?"),
// then as UTF-8 for the terminal. False when memory runs out.
bool WriteNative(ZnStringRef text) {
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(text, &chars, &count)) return false;
  ZnStringRef native = nullptr;
  if (!ZnStringCreateWithNativeCharsAndRelease(chars, count, &native)) {
    ZnMemoryDeallocate(chars);
    return false;
  }
  char* bytes = nullptr;
  uint32_t length = 0;
  bool converted = ZnStringConvertToSysString(native, &bytes, &length);
  ZnValueRelease(native);
  if (!converted) return false;
  std::fwrite(bytes, 1, length, stdout);
  if (length == 0 || bytes[length - 1] != '\n') std::fputc('\n', stdout);
  ZnMemoryDeallocate(bytes);
  std::fflush(stdout);
  return true;
}

}  // namespace

void ZnMessageShow(ZnStringRef text) {
  // The message box stack needs stacks; until they exist only the
  // terminal form shows anything.
  if (!Znnoui) return;
  if (!WriteNative(text != nullptr ? text : kZnEmptyString)) ZnExecDropPendingError();
}
