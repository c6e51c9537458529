// The answer and ask statements. The word after the keyword picks the form
// (keyword table 2); the form picks the sub-parser that reads the operands
// and, when the statement runs, the runtime operation that shows the
// dialog.
#include <deque>
#include <new>
#include <vector>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "foundation/string_search.h"
#include "script/dialog_statements.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/keyword_tables.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Parses and runs both dialog keywords with one statement class, told apart by a flag fixed at
// construction. Parsing stores the chosen form and its operands as unevaluated expressions, then
// reads the title and sheet clauses that all forms share. Running evaluates the title first, then
// the operands the form needs, and finally looks up a runtime operation by name and calls it. An
// operand that fails to evaluate ends the statement before a dialog is shown, except for the
// initial colour. The evaluated strings belong to holder objects on the stack, so the operations
// receive borrowed references that stay valid until the call returns.
constexpr uint32_t kStatementIdAnswer = 3;
constexpr uint32_t kStatementIdAsk = 4;

using PlainCode = void (*)(ZnExecContext&);
using SheetCode = void (*)(ZnExecContext&, bool);
using NotifyCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef, const ZnStringRef*, uint32_t, ZnStringRef, bool);
using ColorCode = void (*)(ZnExecContext&, const ZnColor*, ZnStringRef, bool);
// plural, prompt, path, [filter | types and count,] title, sheet
using AnswerFileCode = void (*)(ZnExecContext&, bool, ZnStringRef, ZnStringRef, ZnStringRef, bool);
using AnswerFileFilterCode = void (*)(ZnExecContext&, bool, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, bool);
using AnswerFileTypesCode = void (*)(ZnExecContext&, bool, ZnStringRef, ZnStringRef, const ZnStringRef*, uint32_t,
                                     ZnStringRef, bool);
// prompt, path, [filter | types and count,] title, sheet
using AskFileCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, bool);
using AskFileFilterCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, bool);
using AskFileTypesCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, const ZnStringRef*, uint32_t, ZnStringRef,
                                  bool);
// form or clear flag, prompt, default answer, hint, title, sheet
using AskPasswordCode = void (*)(ZnExecContext&, bool, ZnStringRef, ZnStringRef, bool, ZnStringRef, bool);
using AskQuestionCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef, ZnStringRef, bool, ZnStringRef, bool);

// Strings the statement holds while it runs, let go when it ends.
class HeldStrings {
 public:
  HeldStrings() = default;
  // Not copyable, because two holders of the same strings would each release them.
  HeldStrings(const HeldStrings&) = delete;
  HeldStrings& operator=(const HeldStrings&) = delete;
  ~HeldStrings() {
    // Slots that were never filled are still null and are passed to the release call as well.
    for (ZnStringRef string : strings_) ZnValueRelease(string);
  }
  // A new empty slot; slots stay where they are as more are made.
  ZnStringRef* Slot() {
    // A deque keeps its elements in place on push_back. With a vector, making the slot for the
    // path could move the one for the prompt and leave the caller's pointer dangling.
    strings_.push_back(nullptr);
    return &strings_.back();
  }

 private:
  std::deque<ZnStringRef> strings_;
};

// The list owns its expressions, and clearing it leaves no pointers to deleted ones behind.
void DeleteAll(std::vector<ZnExpression*>& expressions) {
  for (ZnExpression* expression : expressions) delete expression;
  expressions.clear();
}

// The file and folder dialogs take a default path written with "/" as an
// absolute path; any other text (a bare file name) goes as written.
bool ResolveDefaultPath(ZnExecContext& context, ZnStringRef* x_path) {
  // Works in place on a slot the caller owns. "report.txt" has no slash and stays as it is, while
  // "docs/report.txt" is replaced by its resolved form. A null path counts as success.
  uint32_t offset = 0;
  if (*x_path == nullptr || !ZnStringFirstIndexOfChar(*x_path, '/', 0, kZnStringOptionExact, &offset)) return true;
  ZnStringRef absolute = nullptr;
  if (!ZnSPathResolve(*x_path, &absolute)) {
    // The foundation's pending error is dropped and the failure is raised as a script execution
    // error instead. The slot keeps its old string, which its holder still releases.
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorDialogFailure, nullptr);
    return false;
  }
  // The old string is released only now because the resolve call reads it. The slot then owns the
  // new one, so there is still exactly one release per slot.
  ZnValueRelease(*x_path);
  *x_path = absolute;
  return true;
}

// The statement of both keywords: the form, the title, the sheet flag and
// the form's operands.
class ZnDialogStatement : public ZnStatement {
 public:
  explicit ZnDialogStatement(bool ask) : ask_(ask) {}
  // Operands that were not parsed are null, which delete accepts, so a statement whose parsing
  // stopped halfway can be destroyed too.
  ~ZnDialogStatement() override {
    delete title_;
    delete prompt_;
    delete second_;
    delete filter_;
    DeleteAll(list_);
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // The form's own operands come first, and the common tail is read only if they parsed
    // normally.
    const ZnParseStatus status = ask_ ? ParseAsk(cursor) : ParseAnswer(cursor);
    if (status != kZnParseNormal) return status;
    return ParseTail(cursor);
  }

  void Exec(ZnExecContext& context) override {
    // The position is stored before anything is evaluated, so an error raised below finds this
    // statement's line and column in the context.
    context.line = line;
    context.column = column;
    // This holder outlives the calls below, which is why they can take the title as a plain
    // borrowed reference.
    HeldStrings held;
    ZnStringRef* title = held.Slot();
    if (!ZnExecContextEvalOptionalExprAsString(context, title_, kZnEmptyString, kZnExecErrorDialogTitle, title))
      return;
    if (ask_) {
      ExecAsk(context, *title);
    } else {
      ExecAnswer(context, *title);
    }
  }

 private:
  // ---- Parsing ------------------------------------------------------------------------

  ZnParseStatus ParseAnswer(ZnScriptCursor& cursor) {
    // Tested before the keyword table is consulted. Once "page" has been read there is no way
    // back: any word but "setup" after it is a parse error.
    if (ZnStatementSkipWord(cursor, "page")) {
      if (!ZnStatementSkipWord(cursor, "setup")) return ZnStatementFail(cursor, kZnParseErrorAnswerPageSetup);
      form_ = kZnDialogFormPageSetup;
      return kZnParseNormal;
    }
    // Without a keyword the form stays plain, which falls to the default case and is read as a
    // prompt with buttons.
    if (const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableDialog)) form_ = entry->id;
    switch (form_) {
      case kZnDialogFormColor:
        // The colour form has no prompt. Its optional operand, the initial colour, is kept in the
        // prompt field.
        if (ZnStatementSkipWord(cursor, "with") &&
            !ZnStatementParseExpression(cursor, kZnParseErrorAnswerForm, &prompt_))
          return kZnParseError;
        return kZnParseNormal;
      case kZnDialogFormFile:
      case kZnDialogFormFiles: return ParseFile(cursor, kZnParseErrorAnswerForm, kZnParseErrorAnswerForm);
      case kZnDialogFormFolder:
      case kZnDialogFormFolders:
        if (!ZnStatementParseExpression(cursor, kZnParseErrorAnswerForm, &prompt_)) return kZnParseError;
        if (ZnStatementSkipWord(cursor, "with") &&
            !ZnStatementParseExpression(cursor, kZnParseErrorAnswerForm, &second_))
          return kZnParseError;
        return kZnParseNormal;
      // These forms take no operands of their own, so parsing goes straight on to the tail.
      case kZnDialogFormEffect:
      case kZnDialogFormPrinter:
      case kZnDialogFormRecord: return kZnParseNormal;
      default: return ParseNotify(cursor);
    }
  }

  // prompt ["with" button ("or" | "and") button ...]
  ZnParseStatus ParseNotify(ZnScriptCursor& cursor) {
    if (!ZnStatementParseExpression(cursor, kZnParseErrorAnswerForm, &prompt_)) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
    // "or" and "and" are interchangeable separators: "Yes" or "No" and "Cancel" gives three
    // entries, in the order written.
    do {
      if (!ParseListEntry(cursor, kZnParseErrorAnswerForm)) return kZnParseError;
    } while (ZnStatementSkipWord(cursor, "or") || ZnStatementSkipWord(cursor, "and"));
    return kZnParseNormal;
  }

  // One button or type, read as a single operand.
  bool ParseListEntry(ZnScriptCursor& cursor, uint16_t error) {
    ZnExpression* entry = nullptr;
    // The last argument limits the read to a single operand, which leaves a following "or" or
    // "and" for the caller's loop instead of making it part of the expression.
    if (!ZnStatementParseExpression(cursor, error, &entry, true)) return false;
    list_.push_back(entry);
    return true;
  }

  // prompt ["with" default path], then the filter ("with" "filter" filter,
  // or the older "of" "type" filter) and the types ("with" "type" type
  // ("or" ("type" | "types") type)...), each at most once
  ZnParseStatus ParseFile(ZnScriptCursor& cursor, uint16_t prompt_error, uint16_t error) {
    if (!ZnStatementParseExpression(cursor, prompt_error, &prompt_)) return kZnParseError;
    // "with" can introduce the default path, the filter or the types, so the parser has to look
    // one word past it. This copy allows the "with" to be handed back.
    ZnScriptCursor before_with(cursor);
    if (ZnStatementSkipWord(cursor, "with")) {
      ZnScriptCursor after_with(cursor);
      // Either word means that no default path was given. The test has already moved the cursor,
      // so it goes back to before "with" and the loop below reads the whole clause again.
      if (ZnStatementSkipWord(cursor, "filter") || ZnStatementSkipWord(cursor, "type")) {
        cursor = before_with;
      } else {
        // Continues right behind "with", where the default path starts.
        cursor = after_with;
        if (!ZnStatementParseExpression(cursor, error, &second_)) return kZnParseError;
      }
    }
    // In either order; the types win when both are given.
    bool filter_read = false;
    bool types_read = false;
    // Each round reads one clause, and the loop ends at the first word that starts neither kind.
    // The two flags keep a repeated clause from overwriting or extending the operands already
    // stored.
    for (;;) {
      if (!filter_read && ZnStatementSkipWord(cursor, "of")) {
        if (!ZnStatementSkipWord(cursor, "type")) return ZnStatementFail(cursor, error);
        if (!ZnStatementParseExpression(cursor, error, &filter_)) return kZnParseError;
        filter_read = true;
        continue;
      }
      if (!ZnStatementSkipWord(cursor, "with")) break;
      // A second filter clause fails this test and then the one for "type" below, so it ends as a
      // parse error.
      if (!filter_read && ZnStatementSkipWord(cursor, "filter")) {
        if (!ZnStatementParseExpression(cursor, error, &filter_)) return kZnParseError;
        filter_read = true;
        continue;
      }
      if (types_read || !ZnStatementSkipWord(cursor, "type")) return ZnStatementFail(cursor, error);
      if (!ParseListEntry(cursor, error)) return kZnParseError;
      // Unlike buttons, each further entry must repeat the word: type "A" or type "B" gives two
      // entries, while type "A" or "B" is an error.
      while (ZnStatementSkipWord(cursor, "or")) {
        if (!ZnStatementSkipWord(cursor, "type") && !ZnStatementSkipWord(cursor, "types"))
          return ZnStatementFail(cursor, error);
        if (!ParseListEntry(cursor, error)) return kZnParseError;
      }
      types_read = true;
    }
    return kZnParseNormal;
  }

  ZnParseStatus ParseAsk(ZnScriptCursor& cursor) {
    form_ = kZnDialogFormQuestion;
    // Looking up a keyword moves the cursor. The copy lets a table word that is no ask form be
    // read again as the beginning of the prompt.
    ZnScriptCursor before(cursor);
    if (const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableDialog)) {
      switch (entry->id) {
        case kZnDialogFormFile:
          form_ = kZnDialogFormFile;
          return ParseFile(cursor, kZnParseErrorAskPrompt, kZnParseErrorAskDefault);
        case kZnDialogFormPassword:
          // Both variants read the same operands; "clear" changes only the form, which later
          // becomes a flag for the runtime operation.
          form_ = ZnStatementSkipWord(cursor, "clear") ? kZnDialogFormClear : kZnDialogFormPassword;
          return ParseQuestion(cursor);
        case kZnDialogFormPlain:
        case kZnDialogFormError:
        case kZnDialogFormInformation:
        case kZnDialogFormQuestion:
        case kZnDialogFormWarning: form_ = entry->id; break;
        // Any other word starts the prompt of a question.
        default: cursor = before; break;
      }
    }
    return ParseQuestion(cursor);
  }

  // prompt ["with" ["hint"] default answer]
  ZnParseStatus ParseQuestion(ZnScriptCursor& cursor) {
    if (!ZnStatementParseExpression(cursor, kZnParseErrorAskPrompt, &prompt_)) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
    // "hint" directly after "with" is taken as the marker, never as the start of the answer
    // expression. An expression must follow either way.
    hint_ = ZnStatementSkipWord(cursor, "hint");
    return ZnStatementParseExpression(cursor, kZnParseErrorAskDefault, &second_) ? kZnParseNormal : kZnParseError;
  }

  // ["titled" title] ["as" "sheet"]
  ZnParseStatus ParseTail(ZnScriptCursor& cursor) {
    // The order is fixed, title before sheet. Both clauses are optional, but "as" must be followed
    // by "sheet".
    if (ZnStatementSkipWord(cursor, "titled") &&
        !ZnStatementParseExpression(cursor, kZnParseErrorAnswerTitle, &title_))
      return kZnParseError;
    if (ZnStatementSkipWord(cursor, "as")) {
      if (!ZnStatementSkipWord(cursor, "sheet")) return ZnStatementFail(cursor, kZnParseErrorAnswerForm);
      sheet_ = true;
    }
    return kZnParseNormal;
  }

  // ---- Running ------------------------------------------------------------------------

  void ExecAnswer(ZnExecContext& context, ZnStringRef title) {
    const char* word = "answer";
    switch (form_) {
      case kZnDialogFormColor: {
        ZnColor initial = {};
        ZnColor* color = &initial;
        // A colour that cannot be evaluated does not stop the statement. The dialog is then called
        // with a null initial colour, and the status is set back to normal so that the failure
        // does not carry on.
        if (!ZnExecContextEvalOptionalExprAsColorOrNone(context, prompt_, nullptr, kZnExecErrorAnswerOperand,
                                                        &color))
          color = nullptr;
        context.status = kZnExecStatusNormal;
        // The operation is found by its name and called through the given function type, so that
        // type must match the runtime's signature exactly; the compiler cannot check it. When the
        // lookup yields null, nothing is called.
        if (auto code = ZnStatementOperation<ColorCode>(context, word, "Dialog.AnswerColor"))
          code(context, color, title, sheet_);
        return;
      }
      case kZnDialogFormEffect:
        // This operation takes only the context. A title in the script is still evaluated
        // beforehand, so an error in it prevents the call.
        if (auto code = ZnStatementOperation<PlainCode>(context, word, "Multimedia.AnswerEffect")) code(context);
        return;
      case kZnDialogFormRecord:
        if (auto code = ZnStatementOperation<PlainCode>(context, word, "Multimedia.AnswerRecord")) code(context);
        return;
      case kZnDialogFormPrinter:
        if (auto code = ZnStatementOperation<SheetCode>(context, word, "Printing.AnswerPrinter"))
          code(context, sheet_);
        return;
      case kZnDialogFormPageSetup:
        if (auto code = ZnStatementOperation<SheetCode>(context, word, "Printing.AnswerPageSetup"))
          code(context, sheet_);
        return;
      case kZnDialogFormFile:
      case kZnDialogFormFiles: ExecFile(context, title); return;
      case kZnDialogFormFolder:
      case kZnDialogFormFolders: {
        HeldStrings held;
        ZnStringRef* prompt = held.Slot();
        ZnStringRef* path = held.Slot();
        // The chain stops at the first failure, and the path has to be evaluated before it can be
        // resolved.
        if (!ZnExecContextEvalOptionalExprAsString(context, prompt_, kZnEmptyString, kZnExecErrorAnswerOperand,
                                                   prompt) ||
            !ZnExecContextEvalOptionalExprAsString(context, second_, kZnEmptyString, kZnExecErrorAnswerOperand,
                                                   path) ||
            !ResolveDefaultPath(context, path))
          return;
        // One operation serves both folder forms; the flag tells it whether several may be chosen.
        if (auto code = ZnStatementOperation<AnswerFileCode>(context, word, "Dialog.AnswerFolder"))
          code(context, form_ == kZnDialogFormFolders, *prompt, *path, title, sheet_);
        return;
      }
      default: {
        HeldStrings held;
        ZnStringRef* prompt = held.Slot();
        if (!ZnExecContextEvalOptionalExprAsString(context, prompt_, kZnEmptyString, kZnExecErrorAnswerButton,
                                                   prompt))
          return;
        // The operation wants a contiguous array, which a deque does not provide. This vector only
        // borrows the strings, while the holder below owns them.
        std::vector<ZnStringRef> buttons(list_.size(), nullptr);
        HeldStrings held_buttons;
        for (size_t i = 0; i < list_.size(); ++i) {
          ZnStringRef* button = held_buttons.Slot();
          if (!ZnExecContextEvalExprAsString(context, list_[i], kZnExecErrorAnswerButton, button)) return;
          buttons[i] = *button;
        }
        // Without buttons the count is 0 and the array pointer may be null. The form goes along so
        // that one operation can serve all the notification kinds.
        if (auto code = ZnStatementOperation<NotifyCode>(context, word, "Dialog.AnswerNotify"))
          code(context, form_, *prompt, buttons.data(), static_cast<uint32_t>(buttons.size()), title, sheet_);
        return;
      }
    }
  }

  // The file forms of both keywords.
  void ExecFile(ZnExecContext& context, ZnStringRef title) {
    const char* word = ask_ ? "ask" : "answer";
    HeldStrings held;
    ZnStringRef* prompt = held.Slot();
    ZnStringRef* path = held.Slot();
    ZnStringRef* filter = held.Slot();
    // All three operands are evaluated even when a type list will be used, so a filter that fails
    // still ends the statement.
    if (!ZnExecContextEvalOptionalExprAsString(context, prompt_, kZnEmptyString, kZnExecErrorAnswerOperand, prompt) ||
        !ZnExecContextEvalOptionalExprAsString(context, second_, kZnEmptyString, kZnExecErrorAnswerOperand, path) ||
        !ZnExecContextEvalOptionalExprAsString(context, filter_, kZnEmptyString, kZnExecErrorAnswerOperand, filter) ||
        !ResolveDefaultPath(context, path))
      return;
    // Matters only to the answer operations, since parsing an ask statement never sets the plural
    // form.
    const bool plural = form_ == kZnDialogFormFiles;
    // Testing the type list before the filter is what gives the types precedence when both were
    // written.
    if (!list_.empty()) {
      std::vector<ZnStringRef> types(list_.size(), nullptr);
      HeldStrings held_types;
      for (size_t i = 0; i < list_.size(); ++i) {
        ZnStringRef* type = held_types.Slot();
        if (!ZnExecContextEvalExprAsString(context, list_[i], kZnExecErrorAnswerOperand, type)) return;
        types[i] = *type;
      }
      const uint32_t count = static_cast<uint32_t>(types.size());
      if (ask_) {
        if (auto code = ZnStatementOperation<AskFileTypesCode>(context, word, "Dialog.AskFileWithTypes"))
          code(context, *prompt, *path, types.data(), count, title, sheet_);
      } else if (auto code = ZnStatementOperation<AnswerFileTypesCode>(context, word, "Dialog.AnswerFileWithTypes")) {
        code(context, plural, *prompt, *path, types.data(), count, title, sheet_);
      }
      return;
    }
    // The test is on the parsed expression, not on its value: a filter that evaluates to an empty
    // string still selects the filter operation.
    if (filter_ != nullptr) {
      if (ask_) {
        if (auto code = ZnStatementOperation<AskFileFilterCode>(context, word, "Dialog.AskFileWithFilter"))
          code(context, *prompt, *path, *filter, title, sheet_);
      } else if (auto code =
                     ZnStatementOperation<AnswerFileFilterCode>(context, word, "Dialog.AnswerFileWithFilter")) {
        code(context, plural, *prompt, *path, *filter, title, sheet_);
      }
      return;
    }
    if (ask_) {
      if (auto code = ZnStatementOperation<AskFileCode>(context, word, "Dialog.AskFile"))
        code(context, *prompt, *path, title, sheet_);
    } else if (auto code = ZnStatementOperation<AnswerFileCode>(context, word, "Dialog.AnswerFile")) {
      code(context, plural, *prompt, *path, title, sheet_);
    }
  }

  void ExecAsk(ZnExecContext& context, ZnStringRef title) {
    // The file form goes first because it uses its own operand set and its own error code.
    if (form_ == kZnDialogFormFile) {
      ExecFile(context, title);
      return;
    }
    HeldStrings held;
    ZnStringRef* prompt = held.Slot();
    ZnStringRef* answer = held.Slot();
    if (!ZnExecContextEvalOptionalExprAsString(context, prompt_, kZnEmptyString, kZnExecErrorAskOperand, prompt) ||
        !ZnExecContextEvalOptionalExprAsString(context, second_, kZnEmptyString, kZnExecErrorAskOperand, answer))
      return;
    // Plain and clear password entry share one operation, with the flag telling them apart.
    if (form_ == kZnDialogFormClear || form_ == kZnDialogFormPassword) {
      if (auto code = ZnStatementOperation<AskPasswordCode>(context, "ask", "Dialog.AskPassword"))
        code(context, form_ == kZnDialogFormClear, *prompt, *answer, hint_, title, sheet_);
      return;
    }
    if (auto code = ZnStatementOperation<AskQuestionCode>(context, "ask", "Dialog.AskQuestion"))
      code(context, form_, *prompt, *answer, hint_, title, sheet_);
  }

  const bool ask_;
  // The default is what an answer statement without a keyword runs as; ask always sets its own
  // form while parsing.
  uint32_t form_ = kZnDialogFormPlain;
  // Null when the clause is absent, in which case the empty default is used. The statement owns
  // this expression like the other operands.
  ZnExpression* title_ = nullptr;
  bool sheet_ = false;
  // The prompt (for colour: the initial colour), the default path or
  // default answer, the filter, and the buttons or types.
  ZnExpression* prompt_ = nullptr;
  ZnExpression* second_ = nullptr;
  ZnExpression* filter_ = nullptr;
  // Buttons for the notification forms and types for the file forms. A statement has one form, so
  // the two uses never meet.
  std::vector<ZnExpression*> list_;
  bool hint_ = false;
};

// Yields null when memory runs out, as nothrow new does not throw. Any id other than that of ask
// makes an answer statement.
ZnStatement* NewDialogStatement(uint32_t id) { return new (std::nothrow) ZnDialogStatement(id == kStatementIdAsk); }

}  // namespace

void ZnDialogStatementsRegister() {
  // Both ids share one creation function, which uses the id it receives to choose the keyword.
  ZnStatementFactoryRegister(kStatementIdAnswer, NewDialogStatement);
  ZnStatementFactoryRegister(kStatementIdAsk, NewDialogStatement);
}
