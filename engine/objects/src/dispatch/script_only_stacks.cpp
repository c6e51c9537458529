// Script-only stacks: a text file whose first line names the stack (and
// optionally its behavior) and whose rest is the stack's script. They load
// hidden, with one card, and save as UTF-8 text again.
#include <cstring>
#include <new>

#include "dispatch/dispatch_private.h"
#include "engine/cstring_utilities.h"
#include "foundation/foundation.h"
#include "behaviors/behavior_table.h"
#include "objects/dispatch.h"
#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "objects/io_status.h"
#include "objects/stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/script_cursor.h"

// Turns a text file into a stack and a stack back into such text. Loading collects the bytes,
// takes the encoding from the byte-order mark, splits the header line from the script, and gives
// the new stack a parent and a file name. Text without a valid header is not a failure: the load
// answers OK with a null stack, so that the caller can try another kind of file. Saving builds the
// whole text in memory first and opens the file only after that. Znbehaviorreferenced carries out
// of a load whether a behavior still has to be resolved.
const char kZnDispatchMessageScriptBadPath[] = "can't open stack script file, bad path";
const char kZnDispatchMessageScriptNoPermission[] = "can't open stack script file, no permission";
const char kZnDispatchMessageScriptCannotOpen[] = "can't open stack script file";
const char kZnDispatchMessageScriptWriteFailed[] = "error writing stack script file";

namespace {

// Text is read in pieces of this size.
constexpr uint32_t kReadChunk = 4096;

// The header line: the stack's name and, when one is named, the behavior
// stack's name (both retained), and where the script begins.
struct Header {
  ZnNameRef name = nullptr;
  ZnNameRef behavior = nullptr;
  uint32_t script_start = 0;
  // The header owns both names, also when the parse stopped halfway, so ZnScriptOnlyStackParse can
  // return from any point without releasing them itself.
  ~Header() {
    if (name != nullptr) ZnValueRelease(name);
    if (behavior != nullptr) ZnValueRelease(behavior);
  }
};

// The token is used up whether or not it matches, so a second word cannot be tried by calling this
// again. ParseHeader therefore tests "behavior" and "parentScript" on one token with TokenIs.
bool NextIsWord(ZnScriptCursor& cursor, const char* word) {
  uint32_t type = 0;
  return cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs(word);
}

bool NextQuoted(ZnScriptCursor& cursor, ZnNameRef* r_name) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenQuoted) return false;
  return ZnNameCreate(cursor.GetTokenString(), r_name);
}

// 'script "<name>"', optionally 'with behavior "<stack>"' (or
// 'parentScript'), and nothing else on the first line.
bool ParseHeader(ZnStringRef text, Header* r_header) {
  uint32_t length = ZnStringGetLength(text);
  uint32_t line_end = 0;
  // Without a line feed the whole text is the header and the script is empty. The search is for
  // '\n' alone, so the line endings must be normalized before this is called.
  if (!ZnStringFirstIndexOfChar(text, '\n', 0, kZnStringOptionExact, &line_end)) line_end = length;
  ZnStringRef line = nullptr;
  if (!ZnStringCopySubstring(text, 0, line_end, &line)) return false;
  bool parsed = false;
  {
    // The lexer records no parse error while it only reads the header.
    Znerrorsuppression += 1;
    // The cursor sees only the copied first line, so the lexer cannot run on into the script. The
    // enclosing block ends the cursor before the line it reads is released.
    ZnScriptCursor cursor(line);
    if (NextIsWord(cursor, "script") && NextQuoted(cursor, &r_header->name)) {
      uint32_t type = 0;
      ZnParseStatus status = cursor.NextToken(&type);
      if (status == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs("with")) {
        uint32_t word = 0;
        bool behavior = cursor.NextToken(&word) == kZnParseNormal && word == kZnTokenWord &&
                        (cursor.TokenIs("behavior") || cursor.TokenIs("parentScript"));
        // After "with", a behavior name is required: a missing or unquoted one becomes a parse
        // error instead of a header without behavior.
        status = behavior && NextQuoted(cursor, &r_header->behavior) ? cursor.NextToken(&type) : kZnParseError;
      }
      // A leftover token leaves the status at normal, so 'script "A" extra' is refused, while
      // 'script "A"' reaches the end and is taken.
      parsed = status == kZnParseEndOfLine || status == kZnParseEndOfScript;
    }
    // A counter and not a switch, so a suppression begun further out stays in force. A return
    // placed between the two changes would leave errors suppressed for good.
    Znerrorsuppression -= 1;
  }
  ZnValueRelease(line);
  // For 'script "A"', a line feed and "beep", line_end is 10 and the script starts at 11. With no
  // line feed the start is the length itself, which gives an empty substring.
  r_header->script_start = line_end < length ? line_end + 1 : length;
  return parsed;
}

uint32_t StringEncodingOf(uint32_t mark) {
  switch (mark) {
    case kZnFileEncodingUTF8:
      return kZnStringEncodingUTF8;
    case kZnFileEncodingUTF16BE:
      return kZnStringEncodingUTF16BE;
    case kZnFileEncodingUTF16LE:
      return kZnStringEncodingUTF16LE;
    default:
      // Text without a mark, and with a UTF-32 mark, is native text.
      return kZnStringEncodingNative;
  }
}

}  // namespace

bool ZnDispatchReadBytes(ZnIOHandle* handle, int64_t byte_count, uint8_t** r_bytes, uint32_t* r_count) {
  *r_bytes = nullptr;
  *r_count = 0;
  // The count is handed back in 32 bits, so a larger request is refused before anything is read.
  if (byte_count > int64_t{UINT32_MAX}) return false;
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  uint8_t chunk[kReadChunk];
  bool failed = false;
  for (;;) {
    // Asked for 5000 bytes, the loop wants 4096 and then 904, and then stops on 0. A request for 0
    // bytes succeeds with a null block.
    uint64_t wanted = byte_count < 0 ? kReadChunk : uint64_t(byte_count) - count;
    if (wanted == 0) break;
    if (wanted > kReadChunk) wanted = kReadChunk;
    uint32_t arrived = 0;
    int32_t status = ZnSHandleRead(chunk, static_cast<uint32_t>(wanted), handle, &arrived);
    // The read that reaches the end may still bring the last bytes.
    bool at_end = status == kZnIOStatusEnd;
    if (at_end && arrived == 0) break;
    // The sum is checked in 64 bits here because the 32-bit additions below would otherwise wrap.
    if ((!at_end && status != kZnIOStatusOk) || uint64_t{count} + arrived > UINT32_MAX) {
      failed = true;
      break;
    }
    if (count + arrived > capacity) {
      // Grown by what arrived (doubling), never by what a count claims.
      uint64_t grown = uint64_t{capacity} * 2;
      // The first piece finds a capacity of 0, where doubling gives nothing, so the block starts
      // at exactly what arrived. Full pieces then take it to 4096, 8192 and 16384 bytes.
      if (grown < count + arrived) grown = count + arrived;
      if (grown > UINT32_MAX) grown = UINT32_MAX;
      void* block = nullptr;
      if (!ZnMemoryReallocate(bytes, grown, &block)) {
        ZnExecDropPendingError();
        failed = true;
        break;
      }
      bytes = static_cast<uint8_t*>(block);
      capacity = static_cast<uint32_t>(grown);
    }
    std::memcpy(bytes + count, chunk, arrived);
    count += arrived;
    if (at_end) break;
  }
  // An end of data before the count asked for is found only here, since the loop leaves quietly at
  // the end. The partial block is freed and the caller's pointer stays null.
  if (failed || (byte_count >= 0 && count != uint64_t(byte_count))) {
    ZnMemoryDeallocate(bytes);
    return false;
  }
  *r_bytes = bytes;
  *r_count = count;
  return true;
}

ZnStack* ZnScriptOnlyStackParse(uint32_t encoding, uint32_t byte_count, const uint8_t* bytes) {
  ZnStringRef decoded = nullptr;
  ZnStringRef text = nullptr;
  // Line endings are normalized before the header is parsed, so that files with other line endings
  // also have a '\n' to find after their first line.
  if (!ZnStringCreateWithBytes(bytes, byte_count, encoding, false, &decoded) ||
      !ZnStringNormalizeLineEndings(decoded, &text)) {
    if (decoded != nullptr) ZnValueRelease(decoded);
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnValueRelease(decoded);
  Header header;
  ZnStringRef script = nullptr;
  ZnStack* stack = nullptr;
  // The chain stops at the first step that fails, so the script may still be null and the stack
  // may be null or half set up. The clean-up below copes with each of these.
  bool made = ParseHeader(text, &header) &&
              ZnStringCopySubstring(text, header.script_start, ZnStringGetLength(text) - header.script_start, &script) &&
              ZnModeCreateStack(&stack) && stack->InitScriptOnly(script) &&
              (header.behavior == nullptr || stack->SetBehaviorReference(0, header.behavior));
  if (script != nullptr) ZnValueRelease(script);
  ZnValueRelease(text);
  if (!made) {
    ZnExecDropPendingError();
    delete stack;
    return nullptr;
  }
  stack->SetName(header.name);
  // Resolved once the stack is in the loaded stacks.
  if (header.behavior != nullptr) Znbehaviorreferenced = true;
  return stack;
}

int32_t ZnDispatch::LoadScriptOnlyStack(ZnStringRef file_name, ZnIOHandle* handle, int64_t byte_count,
                                        ZnObject* parent, ZnStack** r_stack) {
  *r_stack = nullptr;
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnDispatchReadBytes(handle, byte_count, &bytes, &count)) return kZnDispatchFailed;
  // Parsing only sets this flag, so a value left by an earlier load has to go first.
  Znbehaviorreferenced = false;
  uint32_t mark = 0;
  // The mark's length is left out of the text: a 100-byte file that opens with the three-byte
  // UTF-8 mark passes on 97 bytes, starting at the fourth.
  uint32_t encoding = StringEncodingOf(ZnSTextDetectBOM(bytes, count, &mark));
  ZnStack* stack = ZnScriptOnlyStackParse(encoding, count - mark, bytes + mark);
  ZnMemoryDeallocate(bytes);
  if (stack == nullptr) return kZnDispatchOk;
  AdoptReadStack(stack, parent, file_name);
  stack->SetFlagBits(false, kZnObjectFlagVisible);
  *r_stack = stack;
  return kZnDispatchOk;
}

bool ZnScriptOnlyStackText(ZnStack* stack, uint8_t** r_bytes, uint32_t* r_count) {
  ZnStringRef script = nullptr;
  if (!ZnStringNormalizeLineEndings(stack->GetScript() != nullptr ? stack->GetScript() : kZnEmptyString, &script))
    return false;
  // Only a behavior that is a stack (not a button) is named.
  ZnParentScript* behavior = stack->GetParentScript();
  // A behavior not yet resolved has no object. It then counts as a stack when its id is 0, the id
  // that loading gives to a behavior named in a header, and its stored stack name is written.
  ZnObject* behavior_object = behavior == nullptr ? nullptr : behavior->GetObject();
  bool names_stack = behavior != nullptr && (behavior_object != nullptr
                                                 ? behavior_object->GetType() == kZnObjectTypeStack
                                                 : behavior->GetId() == 0);
  ZnStringRef text = nullptr;
  ZnStringRef name = ZnNameGetString(stack->GetName());
  bool made = names_stack ? ZnStringFormat(&text, "script \"%@\" with behavior \"%@\"\n%@", name,
                                           behavior_object != nullptr ? ZnNameGetString(behavior_object->GetName())
                                                                      : ZnNameGetString(behavior->GetStackName()),
                                           script)
                          : ZnStringFormat(&text, "script \"%@\"\n%@", name, script);
  ZnValueRelease(script);
  char* utf8 = nullptr;
  uint32_t utf8_count = 0;
  made = made && ZnStringConvertToUTF8(text, &utf8, &utf8_count);
  if (text != nullptr) ZnValueRelease(text);
  void* block = nullptr;
  // The size is added up in 64 bits, so the three extra bytes cannot wrap the count.
  if (!made || !ZnMemoryAllocate(uint64_t{utf8_count} + 3, &block)) {
    ZnMemoryDeallocate(utf8);
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(block);
  // The UTF-8 byte-order mark. Without it the next load would take the text as native, and
  // characters beyond ASCII could come back changed.
  bytes[0] = 0xEF;
  bytes[1] = 0xBB;
  bytes[2] = 0xBF;
  for (uint32_t i = 0; i < utf8_count; ++i) bytes[3 + i] = static_cast<uint8_t>(utf8[i]);
  ZnMemoryDeallocate(utf8);
  *r_bytes = bytes;
  *r_count = utf8_count + 3;
  return true;
}

int32_t ZnDispatch::SaveScriptOnlyStack(ZnStack* stack, ZnStringRef path) {
  if (!ZnModeCanSaveStack(stack, path)) return kZnDispatchFailed;
  if (path == nullptr || ZnStringIsEmpty(path)) path = stack->GetFileName();
  if (path == nullptr || ZnStringIsEmpty(path)) {
    ZnResultSetToCString(kZnDispatchMessageNoFileName);
    return kZnDispatchFailed;
  }
  // The conversion serves only as a test of the path; the native form is thrown away and the file
  // is opened by the original path.
  char* native = nullptr;
  if (!ZnSFilePathToNative(path, &native)) {
    ZnExecDropPendingError();
    ZnResultSetToCString(kZnDispatchMessageScriptBadPath);
    return kZnDispatchFailed;
  }
  ZnMemoryDeallocate(native);
  if (ZnSFileIsFolderOrReadOnly(path)) {
    ZnResultSetToCString(kZnDispatchMessageScriptNoPermission);
    return kZnDispatchFailed;
  }
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  // Made before the file is opened, so a text that cannot be built does not touch what is on disk.
  if (!ZnScriptOnlyStackText(stack, &bytes, &count)) {
    ZnExecDropPendingError();
    ZnResultSetToCString(kZnDispatchMessageScriptWriteFailed);
    return kZnDispatchFailed;
  }
  ZnIOHandle* handle = nullptr;
  if (!ZnSFileOpen(path, kZnSFileModeWrite, &handle)) {
    ZnExecDropPendingError();
    ZnMemoryDeallocate(bytes);
    ZnResultSetToCString(kZnDispatchMessageScriptCannotOpen);
    return kZnDispatchFailed;
  }
  // The save counts as done only when the sync succeeds too, so an error that shows up after the
  // write call is still reported.
  bool written = ZnSHandleWrite(bytes, count, 1, handle) == kZnIOStatusOk && ZnSHandleSync(handle) == kZnIOStatusOk;
  ZnSHandleClose(handle);
  ZnMemoryDeallocate(bytes);
  if (!written) {
    ZnResultSetToCString(kZnDispatchMessageScriptWriteFailed);
    return kZnDispatchFailed;
  }
  // Taken over only after a complete write: a failed save under a new path leaves the stack with
  // its old file name.
  stack->SetFileName(path);
  return kZnDispatchOk;
}
