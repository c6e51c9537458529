// The message box. Without a user interface its text goes to standard
// output; with one it belongs to the message box stack, which needs stacks.
#include "script/message_box.h"

#include <cstdio>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// The text as native characters (a character without one becomes "?"),
// then as UTF-8 for the terminal, a piece at a time: a long text is neither
// copied whole nor converted whole. False when memory runs out.
bool WriteNative(ZnStringRef text) {
  ZnNativeChar* converted = nullptr;
  const ZnNativeChar* chars = nullptr;
  uint32_t count = ZnStringGetLength(text);
  if (ZnStringIsNative(text)) {
    chars = ZnStringGetNativeCharPtr(text);
    if (chars == nullptr) return false;
  } else {
    if (!ZnStringConvertToNative(text, &converted, &count)) return false;
    chars = converted;
  }
  constexpr uint32_t kPiece = 4096;
  ZnChar units[kPiece];
  // Every native character is one UTF-16 unit of at most three UTF-8 bytes.
  char bytes[kPiece * 3];
  for (uint32_t done = 0; done < count;) {
    uint32_t piece = count - done < kPiece ? count - done : kPiece;
    // ASCII is the same in UTF-8: a piece of nothing else goes out as it is.
    uint8_t high_bits = 0;
    for (uint32_t i = 0; i < piece; ++i) high_bits |= static_cast<uint8_t>(chars[done + i]);
    if ((high_bits & 0x80) == 0) {
      std::fwrite(chars + done, 1, piece, stdout);
    } else {
      uint32_t unit_count = ZnUnicodeNativeToUnits(chars + done, piece, units);
      uint32_t byte_count = ZnUnicodeUnitsToUTF8(units, unit_count, bytes, sizeof bytes);
      std::fwrite(bytes, 1, byte_count, stdout);
    }
    done += piece;
  }
  if (count == 0 || chars[count - 1] != '\n') std::fputc('\n', stdout);
  ZnMemoryDeallocate(converted);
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
