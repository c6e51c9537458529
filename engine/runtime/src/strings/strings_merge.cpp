// The merge function.
#include "runtime/strings_merge.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/run_script_text.h"
#include "script/statement_list.h"

namespace {

constexpr uint16_t kExecErrorRecursionLimit = 2;

enum class Block { kNone, kExpression, kScript };

struct FoundBlock {
  Block kind = Block::kNone;
  // The content [content_start, content_end) and the position after the
  // closing delimiter.
  uint32_t content_start = 0;
  uint32_t content_end = 0;
  uint32_t end = 0;
};

// The block that opens at the position, if one does.
FoundBlock FindBlock(const ZnChar* units, uint32_t length, uint32_t at) {
  FoundBlock block;
  if (at + 1 >= length) return block;
  if (units[at] == '<' && units[at + 1] == '?') {
    for (uint32_t i = at + 2; i + 1 < length; ++i) {
      if (units[i] == '?' && units[i + 1] == '>') {
        block = {Block::kScript, at + 2, i, i + 2};
        break;
      }
    }
  } else if (units[at] == '[' && units[at + 1] == '[' && at + 4 <= length) {
    int64_t depth = 0;
    for (uint32_t i = at + 2; i < length; ++i) {
      if (depth == 0 && units[i] == ']' && i + 1 < length && units[i + 1] == ']') {
        block = {Block::kExpression, at + 2, i, i + 2};
        break;
      }
      if (units[i] == '[') {
        ++depth;
      } else if (units[i] == ']') {
        --depth;
      }
    }
  }
  return block;
}

// Runs the block's content in a copy of the context. True with its value
// (a new reference) when the run went well; false when it failed, with
// every error it raised taken out of the lists again.
bool RunBlock(ZnExecContext& context, Block kind, ZnStringRef content, ZnValueRef* r_value) {
  ZnErrorList::Snapshot parse_errors = Znparseerrors != nullptr ? Znparseerrors->Save() : ZnErrorList::Snapshot{};
  ZnErrorList::Snapshot exec_errors = Znexecerrors != nullptr ? Znexecerrors->Save() : ZnErrorList::Snapshot{};
  ZnExecContext copy;
  copy.CopyFrom(context);
  copy.status = kZnExecStatusNormal;
  ZnValueRef value = nullptr;
  bool ran;
  if (kind == Block::kExpression) {
    ran = ZnExecContextEvalStringAsExpression(copy, content, &value);
  } else {
    ZnExecContextDoScript(copy, content, context.line, context.column);
    ran = !copy.IsFailedStatus();
    if (ran) {
      value = ZnValueRetain(ZnResultGetValue());
      ZnResultClear();
    }
  }
  if (ran && copy.status == kZnExecStatusNormal) {
    *r_value = value;
    return true;
  }
  ZnValueRelease(value);
  ZnExecDropPendingError();
  if (Znparseerrors != nullptr) Znparseerrors->Restore(parse_errors);
  if (Znexecerrors != nullptr) Znexecerrors->Restore(exec_errors);
  return false;
}

}  // namespace

void ZnStringsEvalMerge(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result) {
  // Blocks that merge again nest on the native stack, as "do" does.
  if (ZnExecRecursionLimitReached()) {
    ZnRuntimeThrow(context, kExecErrorRecursionLimit);
    return;
  }
  // The text is held as its own copy: a block may change the variable it
  // came from.
  ZnStringRef source = nullptr;
  ZnStringRef out = nullptr;
  if (!ZnStringCopy(text, &source) || !ZnStringCreateMutable(0, &out)) {
    ZnValueRelease(source);
    ZnRuntimeFail(context);
    return;
  }
  const uint32_t length = ZnStringGetLength(source);
  const ZnChar* units = ZnStringGetCharPtr(source);
  bool ok = units != nullptr || length == 0;
  uint32_t copied = 0;
  for (uint32_t at = 0; ok && at < length; ++at) {
    FoundBlock block = FindBlock(units, length, at);
    if (block.kind == Block::kNone) continue;
    ok = ZnStringAppendSubstring(out, source, ZnRange{copied, at - copied});
    ZnStringRef replacement = nullptr;
    ZnValueRef value = nullptr;
    ZnStringRef content = nullptr;
    if (ok && block.content_end > block.content_start) {
      ok = ZnStringCopySubstring(source, block.content_start, block.content_end - block.content_start, &content);
      if (ok && RunBlock(context, block.kind, content, &value)) {
        ok = ZnExecConvertToString(context, value, &replacement);
      } else if (ok) {
        // A block that fails stays as it stands.
        ok = ZnStringCopySubstring(source, at, block.end - at, &replacement);
      }
    } else if (ok) {
      replacement = ZnValueRetain(kZnEmptyString);
    }
    ok = ok && ZnStringAppend(out, replacement);
    ZnValueRelease(content);
    ZnValueRelease(value);
    ZnValueRelease(replacement);
    copied = block.end;
    at = block.end - 1;
  }
  ok = ok && ZnStringAppendSubstring(out, source, ZnRange{copied, length - copied}) &&
       ZnStringCopyAndRelease(out, r_result);
  ZnValueRelease(source);
  if (!ok) {
    ZnValueRelease(out);
    ZnRuntimeFail(context);
  }
}
