// The merge function.
#include "runtime/strings_merge.h"

#include <algorithm>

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

// Runs the block's content in a copy of the context. True with its value
// (a new reference) when the run went well; false when it failed, with
// every error it raised taken out of the lists again.
bool RunBlock(ZnExecContext& context, uint8_t kind, ZnStringRef content, ZnValueRef* r_value) {
  ZnErrorList::Snapshot parse_errors = Znparseerrors != nullptr ? Znparseerrors->Save() : ZnErrorList::Snapshot{};
  ZnErrorList::Snapshot exec_errors = Znexecerrors != nullptr ? Znexecerrors->Save() : ZnErrorList::Snapshot{};
  ZnExecContext copy;
  copy.CopyFrom(context);
  copy.status = kZnExecStatusNormal;
  ZnValueRef value = nullptr;
  bool ran;
  if (kind == kZnMergeBlockExpression) {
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

// ---- The scanner ------------------------------------------------------------------

ZnMergeScanner::~ZnMergeScanner() {
  ZnMemoryDeallocate(depths_);
  ZnMemoryDeallocate(closes_);
}

bool ZnMergeScanner::PrepareCloses() {
  void* depths = nullptr;
  void* closes = nullptr;
  if (!ZnMemoryAllocate((size_t{length_} + 1) * sizeof(int64_t), &depths) ||
      !ZnMemoryAllocate((size_t{length_} + 1) * sizeof(Close), &closes)) {
    ZnMemoryDeallocate(depths);
    return false;
  }
  depths_ = static_cast<int64_t*>(depths);
  closes_ = static_cast<Close*>(closes);
  int64_t depth = 0;
  for (uint32_t i = 0; i < length_; ++i) {
    depths_[i] = depth;
    if (units_[i] == ']' && i + 1 < length_ && units_[i + 1] == ']') closes_[close_count_++] = Close{depth, i};
    if (units_[i] == '[') {
      ++depth;
    } else if (units_[i] == ']') {
      --depth;
    }
  }
  depths_[length_] = depth;
  std::sort(closes_, closes_ + close_count_, [](const Close& a, const Close& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.position < b.position;
  });
  return true;
}

// Scanning from the position, each "[" raises the depth and each "]" lowers
// it; the block closes at the first "]]" met at depth 0, which is the first
// "]]" at or after the position whose depth from the text's start is that
// of the position.
uint32_t ZnMergeScanner::ExpressionClose(uint32_t from) const {
  Close wanted{depths_[from], from};
  const Close* found = std::lower_bound(closes_, closes_ + close_count_, wanted, [](const Close& a, const Close& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.position < b.position;
  });
  if (found == closes_ + close_count_ || found->depth != wanted.depth) return length_;
  return found->position;
}

bool ZnMergeScanner::BlockAt(uint32_t at, ZnMergeBlock* r_block) {
  *r_block = ZnMergeBlock{};
  if (at + 1 >= length_) return true;
  if (units_[at] == '<' && units_[at + 1] == '?') {
    uint32_t from = at + 2;
    if (!script_searched_ || (script_close_ < from && script_close_ < length_)) {
      uint32_t i = from;
      while (i + 1 < length_ && !(units_[i] == '?' && units_[i + 1] == '>')) ++i;
      script_close_ = i + 1 < length_ ? i : length_;
      script_searched_ = true;
    }
    if (script_close_ < length_) *r_block = ZnMergeBlock{kZnMergeBlockScript, from, script_close_, script_close_ + 2};
    return true;
  }
  if (units_[at] == '[' && units_[at + 1] == '[' && at + 4 <= length_) {
    if (depths_ == nullptr && !PrepareCloses()) return false;
    uint32_t close = ExpressionClose(at + 2);
    if (close < length_) *r_block = ZnMergeBlock{kZnMergeBlockExpression, at + 2, close, close + 2};
  }
  return true;
}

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
  ZnMergeScanner scanner(units, length);
  uint32_t copied = 0;
  for (uint32_t at = 0; ok && at < length; ++at) {
    ZnMergeBlock block;
    ok = scanner.BlockAt(at, &block);
    if (!ok || block.kind == kZnMergeBlockNone) continue;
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
