// do and debugdo: run a text as statements in the running handler, in its
// caller's context, in the context the debugger selected, in a browser or
// in another script language.
#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/context_stack.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/run_script_text.h"
#include "script/runtime_binding.h"

namespace {

// The object type of widget controls.
constexpr uint32_t kTypeWidget = 59;

// The runtime's operation that runs text in another script language.
using DoAsLanguageCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef);

// Runs the text in the running handler.
void ExecDo(ZnExecContext& context, ZnStringRef text, uint16_t line, uint16_t column) {
  ZnExecContextStackEntry entry(context);
  ZnExecContextDoScript(context, text, line, column);
}

// Runs the text in the context listed just below the running one: the
// handler that ran text which called this one.
void ExecDoInCaller(ZnExecContext& context, ZnStringRef text, uint16_t line, uint16_t column) {
  ZnExecContextStackEntry entry(context);
  uint32_t count = ZnExecContextStackCount();
  ZnExecContext* caller = count > 1 ? ZnExecContextStackAt(count - 2) : nullptr;
  if (caller == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorDoInCallerOutermost, nullptr);
    return;
  }
  // The caller is itself in the middle of a statement: its status is put
  // back afterwards, and a failure of the text is this statement's failure.
  int32_t caller_status = caller->status;
  caller->status = kZnExecStatusNormal;
  ZnExecContextDoScript(*caller, text, line, column);
  if (caller->status == kZnExecStatusError) context.status = kZnExecStatusError;
  caller->status = caller_status;
}

// Runs the text in the context that the debugger selected (the innermost
// one when the selection lies beyond the list).
void ExecDebugDo(ZnExecContext& context, ZnStringRef text, uint16_t line, uint16_t column) {
  ZnExecContextStackEntry entry(context);
  uint32_t count = ZnExecContextStackCount();
  if (count == 0) return;
  uint16_t selected = ZnExecContextStackGetSelected();
  if (selected >= count) {
    selected = static_cast<uint16_t>(count - 1);
    ZnExecContextStackSetSelected(selected);
  }
  ZnExecContext* target = ZnExecContextStackAt(selected);
  // Objects and their stacks do not exist yet, so no stack is protected and
  // error 564 cannot arise.
  ZnExecContextDoScript(*target, text, line, column);
  target->status = kZnExecStatusNormal;
}

// Hands the text to the widget control's module ("OnDo"); a target that is
// no widget is error 881.
void ExecDoInWidget(ZnExecContext& context, ZnStringRef text, ZnChunk& target) {
  ZnObjectBase* widget = nullptr;
  uint32_t part = 0;
  if (!target.ResolveObject(context, true, &widget, &part) || widget == nullptr || widget->GetType() != kTypeWidget) {
    ZnExecContextThrow(context, kZnExecErrorDoInNotAWidget, nullptr);
    return;
  }
  using InWidget = void (*)(ZnExecContext&, ZnStringRef, ZnObjectBase*);
  static ZnMethodLookup lookup;
  if (InWidget code = ZnRuntimeOperation<InWidget>(context, lookup, "do", "Interface.DoInWidget"))
    code(context, text, widget);
}

}  // namespace

ZnDoStatement::ZnDoStatement(bool debug) {
  if (debug) flags_ |= kZnDoFlagDebug;
}

ZnDoStatement::~ZnDoStatement() {
  delete script_;
  delete language_;
  delete widget_;
}

ZnParseStatus ZnDoStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ZnScriptCursorParseExpression(cursor, false, true, &script_) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorDoBadExpression, cursor);
    return kZnParseError;
  }
  uint32_t type = 0;
  ZnParseStatus following = cursor.NextToken(&type);
  if (following == kZnParseError) return kZnParseError;
  if (following != kZnParseNormal) return kZnParseNormal;
  if (type == kZnTokenWord && cursor.TokenIs("in")) {
    bool word = cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord;
    if (word && cursor.TokenIs("browser")) {
      flags_ |= kZnDoFlagInBrowser;
    } else if (word && cursor.TokenIs("caller")) {
      flags_ |= kZnDoFlagInCaller;
    } else {
      // A widget: the chunk starts at the word just read.
      if (word) cursor.StepBack();
      widget_ = new (std::nothrow) ZnChunk(false);
      if (widget_ == nullptr || widget_->Parse(cursor, false) != kZnParseNormal) {
        Znparseerrors->AddAtScriptCursor(kZnParseErrorDoBadTarget, cursor);
        return kZnParseError;
      }
    }
    return kZnParseNormal;
  }
  if (type == kZnTokenWord && cursor.TokenIs("as")) {
    if (ZnScriptCursorParseExpression(cursor, false, true, &language_) != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorDoBadLanguage, cursor);
      return kZnParseError;
    }
    return kZnParseNormal;
  }
  cursor.StepBack();
  return kZnParseNormal;
}

void ZnDoStatement::Exec(ZnExecContext& context) {
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, script_, kZnExecErrorDoBadText, &text)) return;
  uint16_t at_line = context.line;
  uint16_t at_column = context.column;
  if (widget_ != nullptr) {
    ExecDoInWidget(context, text, *widget_);
  } else if ((flags_ & kZnDoFlagInBrowser) != 0) {
    // No browser runs text in this build: the legacy operation says so with
    // its error; without the runtime library the statement only fails.
    using DoInBrowserCode = void (*)(ZnExecContext&, ZnStringRef);
    if (auto code = ZnRuntimeMethodCode<DoInBrowserCode>("Legacy.DoInBrowser")) {
      code(context, text);
    } else {
      context.status = kZnExecStatusError;
    }
  } else if (language_ != nullptr) {
    ZnStringRef language = nullptr;
    static ZnMethodLookup lookup;
    DoAsLanguageCode code = nullptr;
    if (ZnExecContextEvalExprAsString(context, language_, kZnExecErrorDoBadLanguage, &language) &&
        (code = ZnRuntimeOperation<DoAsLanguageCode>(context, lookup, "do", "Scripting.DoAsAlternateLanguage")) !=
            nullptr)
      code(context, text, language);
    ZnValueReleaseInline(language);
  } else if ((flags_ & kZnDoFlagDebug) != 0) {
    ExecDebugDo(context, text, at_line, at_column);
  } else if ((flags_ & kZnDoFlagInCaller) != 0) {
    ExecDoInCaller(context, text, at_line, at_column);
  } else {
    ExecDo(context, text, at_line, at_column);
  }
  ZnValueReleaseInline(text);
}
