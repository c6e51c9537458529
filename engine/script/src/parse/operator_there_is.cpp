// "there is" and "there is not": whether a file, a folder (also "directory"
// and "url") or a process of that name exists, or whether an object chunk
// names one.
#include <new>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/operators.h"

namespace {

constexpr uint32_t kPolarityIsNot = 5;
constexpr uint32_t kKindFile = 2;
constexpr uint32_t kKindProcess = 3;

constexpr uint16_t kParseErrorNoFactor = 416;
constexpr uint16_t kParseErrorNoIs = 417;
constexpr uint16_t kParseErrorNoObject = 418;
constexpr uint16_t kExecErrorBadName = 591;

using NameTest = void (*)(ZnExecContext&, ZnValueRef, bool*);
using ObjectTest = void (*)(ZnExecContext&, ZnChunk*, bool*);

const char* TestName(uint32_t kind, bool negated) {
  if (kind == kKindFile) return negated ? "Files.ThereIsNotAFile" : "Files.ThereIsAFile";
  if (kind == kKindProcess) return negated ? "Files.ThereIsNotAProcess" : "Files.ThereIsAProcess";
  return negated ? "Files.ThereIsNotAFolder" : "Files.ThereIsAFolder";
}

}  // namespace

ZnParseStatus ZnOpThereIsNode::Parse(ZnScriptCursor& cursor, bool after_the) {
  ZnExpression::Parse(cursor, after_the);
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeBinaryOperator, kZnOperatorIs) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kParseErrorNoIs, cursor);
    return kZnParseError;
  }
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeUnaryOperator, kZnOperatorNot) == kZnParseNormal)
    form = kPolarityIsNot;
  // "a", "an" or a type word.
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
      cursor.LookupKeyword(kZnKeywordTableType, &entry) != kZnParseNormal)
    cursor = before;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kParseErrorNoObject, cursor);
    return kZnParseError;
  }
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFileSystem, &entry) == kZnParseNormal) {
    kind = entry->id & 0xFFFF;
    if (ZnScriptCursorParseExpression(cursor, true, false, &right) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kParseErrorNoFactor, cursor);
      return kZnParseError;
    }
    return kZnParseNodeComplete;
  }
  cursor.StepBack();
  auto* chunk = new (std::nothrow) ZnChunk(false);
  if (chunk == nullptr || chunk->Parse(cursor, false) != kZnParseNormal) {
    delete chunk;
    Znparseerrors->AddAtScriptCursor(kParseErrorNoObject, cursor);
    return kZnParseError;
  }
  object = chunk;
  // The subject is the chunk: the operand slot holds an empty node.
  right = new (std::nothrow) ZnExpression();
  if (right == nullptr) {
    Znparseerrors->AddAtScriptCursor(kParseErrorNoObject, cursor);
    return kZnParseError;
  }
  return kZnParseNodeComplete;
}

void ZnOpThereIsNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool negated = form == kPolarityIsNot;
  bool result = false;
  if (object != nullptr) {
    const char* method = negated ? "Interface.ThereIsNotAnObject" : "Interface.ThereIsAnObject";
    ObjectTest test = method_.Code<ObjectTest>(method);
    if (test == nullptr) {
      ZnExecContextThrowNotAvailable(context, "there is", method);
      return;
    }
    test(context, static_cast<ZnChunk*>(object), &result);
  } else {
    const char* method = TestName(kind, negated);
    NameTest test = method_.Code<NameTest>(method);
    if (test == nullptr) {
      ZnExecContextThrowNotAvailable(context, "there is", method);
      return;
    }
    ZnStringRef name = nullptr;
    if (!ZnExecContextEvalExprAsString(context, right, kExecErrorBadName, &name)) return;
    test(context, name, &result);
    ZnValueRelease(name);
  }
  if (context.IsFailedStatus()) return;
  r_value = ZnExecValueMakeNone();
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}
