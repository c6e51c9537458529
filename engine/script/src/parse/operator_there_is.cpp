// "there is a file tPath", "there is not a folder tPath", "there is a
// process tName", "there is a url tUrl" and "there is a button 3": the
// words after "there" and the existence tests they make.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/object_reference.h"
#include "script/operators.h"
#include "script/runtime_binding.h"

namespace {

// The words of the file-system table (28).
enum : uint32_t {
  // Parse keeps the low 16 bits of the matched entry's id as the kind, so these values must agree
  // with the ids in that table.
  kKindFolder = 1,
  kKindFile = 2,
  kKindProcess = 3,
  kKindUrl = 4,
};

constexpr uint16_t kExecErrorThereIsPath = 591;

void Raise(uint16_t code, ZnScriptCursor& cursor) { Znparseerrors->AddAtScriptCursor(code, cursor); }

// The schemes whose urls name a file.
bool StartsWithCaseless(ZnStringRef text, const char* prefix, uint32_t length) {
  // Checked first, so that the loop cannot index past the end of a text shorter than the prefix.
  if (ZnStringGetLength(text) < length) return false;
  for (uint32_t i = 0; i < length; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    // Only the text is folded, so the prefix must be given in lower case: "FILE:" matches "file:".
    if (unit >= 'A' && unit <= 'Z') unit = static_cast<ZnChar>(unit - 'A' + 'a');
    if (unit != static_cast<ZnChar>(prefix[i])) return false;
  }
  return true;
}

// The path a file url names ("file:" and "binfile:"), as a new reference;
// null for any other text.
ZnStringRef FileOfUrl(ZnStringRef url) {
  // The length of the matched prefix, which is where the path starts: "file:/a/b" gives 5 and
  // "binfile:/a/b" gives 8, and both leave "/a/b".
  uint32_t scheme = 0;
  if (StartsWithCaseless(url, "file:", 5)) {
    scheme = 5;
  } else if (StartsWithCaseless(url, "binfile:", 8)) {
    scheme = 8;
  } else {
    return nullptr;
  }
  ZnStringRef path = nullptr;
  if (!ZnStringCopySubstring(url, scheme, ZnStringGetLength(url) - scheme, &path)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return path;
}

// Finds the method by name at run time and stores its answer as a boolean. The path stays the
// caller's to release, and r_value is left untouched when the method is not available or fails.
void Test(ZnExecContext& context, const char* words, const char* method, ZnStringRef path, ZnExecValue& r_value) {
  using Operation = void (*)(ZnExecContext&, ZnStringRef, bool*);
  Operation operation = ZnRuntimeMethodCode<Operation>(method);
  if (operation == nullptr) {
    ZnExecContextThrowNotAvailable(context, words, method);
    return;
  }
  bool result = false;
  operation(context, path, &result);
  if (context.IsFailedStatus()) return;
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

}  // namespace

// Reads "is", an optional "not" and an optional article, then takes one of two ways: a file-system
// word fills kind and right, anything else fills object. "there is not a file tPath" ends with the
// negated form, kind 2 and tPath as right.
ZnParseStatus ZnOpThereIsNode::Parse(ZnScriptCursor& cursor, bool after_the) {
  ZnExpression::Parse(cursor, after_the);
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeBinaryOperator, kZnOperatorIs) != kZnParseNormal) {
    Raise(kZnParseErrorThereIsNoIs, cursor);
    return kZnParseError;
  }
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeUnaryOperator, kZnOperatorNot) == kZnParseNormal)
    form = kZnIsFormIsNot;
  // "a", "an" or a type word may stand before the kind.
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  // The article is optional, so a token that is not in the type table is given back and read again
  // as the kind.
  ZnScriptCursor before_article(cursor);
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
      cursor.LookupKeyword(kZnKeywordTableType, &entry) != kZnParseNormal)
    cursor = before_article;
  ZnParseStatus status = cursor.NextToken(&type);
  // A lexical error has raised its own error already; other failures are reported below.
  if (status == kZnParseError) return kZnParseError;
  if (status != kZnParseNormal) {
    Raise(kZnParseErrorThereIsObject, cursor);
    return kZnParseError;
  }
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFileSystem, &entry) == kZnParseNormal) {
    kind = entry->id & 0xFFFF;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &right)) {
      Raise(kZnParseErrorThereIsOperand, cursor);
      return kZnParseError;
    }
    return kZnParseNodeComplete;
  }
  // The token just read is the first of the object ("button" in "button 3"), so the reference must
  // see it again.
  cursor.StepBack();
  object = ZnNewObjectReference();
  if (object == nullptr || object->Parse(cursor, false) != kZnParseNormal) {
    Raise(kZnParseErrorThereIsObject, cursor);
    return kZnParseError;
  }
  // The object takes the place of the operand.
  right = new (std::nothrow) ZnExpression();
  return right != nullptr ? kZnParseNodeComplete : kZnParseError;
}

void ZnOpThereIsNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const bool negated = form == kZnIsFormIsNot;
  // Tested first because right is then only an empty placeholder and kind was not set by Parse.
  if (object != nullptr) {
    using Operation = void (*)(ZnExecContext&, ZnExpression*, bool*);
    // Negation is in the choice of method, so the answer is stored as it comes and must not be
    // inverted again.
    const char* method = negated ? "Interface.ThereIsNotAnObject" : "Interface.ThereIsAnObject";
    Operation operation = ZnRuntimeMethodCode<Operation>(method);
    if (operation == nullptr) {
      ZnExecContextThrowNotAvailable(context, "there is an object", method);
      return;
    }
    bool result = false;
    operation(context, object, &result);
    if (context.IsFailedStatus()) return;
    r_value.bits = 0;
    r_value.bool_value = result ? 1 : 0;
    r_value.type = kZnExecTypeBool;
    return;
  }
  ZnStringRef path = nullptr;
  if (!ZnExecContextEvalExprAsString(context, right, kExecErrorThereIsPath, &path)) return;
  // The path is held from here on, so each case has to leave by break to reach the release at the
  // end.
  switch (kind) {
    case kKindFile:
      Test(context, "there is a file", negated ? "Files.ThereIsNotAFile" : "Files.ThereIsAFile", path, r_value);
      break;
    case kKindProcess:
      Test(context, "there is a process", negated ? "Files.ThereIsNotAProcess" : "Files.ThereIsAProcess", path,
           r_value);
      break;
    case kKindUrl: {
      // A file url names the file; any other text is tested as a folder.
      ZnStringRef file = FileOfUrl(path);
      if (file != nullptr) {
        Test(context, "there is a url", negated ? "Files.ThereIsNotAFile" : "Files.ThereIsAFile", file, r_value);
        // A reference of its own, apart from path, which is still released below.
        ZnValueReleaseInline(file);
        break;
      }
      Test(context, "there is a url", negated ? "Files.ThereIsNotAFolder" : "Files.ThereIsAFolder", path, r_value);
      break;
    }
    // Folder has no case of its own, so a word added to the table is tested as a folder until it
    // gets one.
    default:
      Test(context, "there is a folder", negated ? "Files.ThereIsNotAFolder" : "Files.ThereIsAFolder", path,
           r_value);
      break;
  }
  ZnValueReleaseInline(path);
}
