// The replace statement.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/text_statements.h"
#include "script/variable_ref.h"

namespace {

using Replace = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef);
ZnMethodLookup s_replace;

ZnStatement* NewReplace(uint32_t) { return new (std::nothrow) ZnReplaceStatement(); }

}  // namespace

ZnReplaceStatement::~ZnReplaceStatement() {
  delete old_text;
  delete new_text;
  delete container;
}

ZnParseStatus ZnReplaceStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &old_text)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorReplaceText, cursor);
    return kZnParseError;
  }
  cursor.SkipWord("with");
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &new_text)) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorReplaceText, cursor);
    return kZnParseError;
  }
  cursor.SkipWord("in");
  container = new (std::nothrow) ZnChunk(true);
  if (container == nullptr || container->Parse(cursor, false) != kZnParseNormal) {
    delete container;
    container = nullptr;
    Znparseerrors->AddAtScriptCursor(kZnParseErrorReplaceContainer, cursor);
    return kZnParseError;
  }
  bool replacing = cursor.SkipWord("replacing");
  if (replacing || cursor.SkipWord("preserving")) {
    if (!cursor.SkipWord("styles")) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorReplaceStyles, cursor);
      return kZnParseError;
    }
    styles = replacing ? kZnReplaceStylesReplacing : kZnReplaceStylesPreserving;
  }
  return kZnParseNormal;
}

void ZnReplaceStatement::Exec(ZnExecContext& context) {
  ZnStringRef pattern = nullptr, replacement = nullptr, text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, old_text, kZnExecErrorReplaceOld, &pattern)) return;
  if (ZnStringIsEmpty(pattern)) {
    ZnValueReleaseInline(pattern);
    ZnExecContextThrow(context, kZnExecErrorReplaceOld, nullptr);
    return;
  }
  if (!ZnExecContextEvalExprAsString(context, new_text, kZnExecErrorReplaceNew, &replacement)) {
    ZnValueReleaseInline(pattern);
    return;
  }
  if (styles != kZnReplaceStylesPlain) {
    // Styles live in fields, and no chunk resolves to a field's text yet.
    ZnExecContextThrow(context, kZnExecErrorReplaceField, nullptr);
  } else if (ZnExecContextEvalExprAsMutableString(context, container, kZnExecErrorReplaceContainer, &text)) {
    Replace code = s_replace.Code<Replace>("Strings.Replace");
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "replace", "Strings.Replace");
    } else {
      code(context, pattern, replacement, text);
      // The text goes back as it stands: the edited string becomes
      // immutable in place, so the store need not copy it.
      ZnStringRef changed = nullptr;
      if (!context.IsFailedStatus() && ZnStringCopyAndRelease(text, &changed)) {
        text = nullptr;
        if (container->variable != nullptr) container->variable->ClearLiteral(context);
        if (!container->Put(context, kZnChunkPrepositionInto, changed, false) && !context.IsFailedStatus())
          context.status = kZnExecStatusError;
        ZnValueReleaseInline(changed);
      } else if (!context.IsFailedStatus()) {
        ZnExecDropPendingError();
        context.status = kZnExecStatusError;
      }
    }
    ZnValueReleaseInline(text);
  }
  ZnValueReleaseInline(pattern);
  ZnValueReleaseInline(replacement);
}

void ZnReplaceStatementRegister() { ZnStatementFactoryRegister(93, NewReplace); }
