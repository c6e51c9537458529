// The "_internal" statement and its verbs: the table of verb words, the
// operands of each verb and their evaluation; the work is the installer's
// (internal_statement.h).
#include "script/internal_statement.h"

#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/runtime_binding.h"
#include "script/statement.h"

namespace {

enum : uint16_t {
  kParseErrorOperand = 301,
  kParseErrorVerb = 494,
  kParseErrorTrailing = 496,
  kExecErrorOpenPath = 0,
  kExecErrorItem = 465,
  kExecErrorPatchFile = 827,
  kExecErrorModulePath = 828,
  kExecErrorDeleteFile = 829,
  kExecErrorDeleteKey = 830,
  kExecErrorPatchItem = 858,
  kExecErrorPatchBase = 859,
  kExecErrorBalloon = 0,
};

const ZnInternalVerbOperations* s_operations = nullptr;

// The installer's operations, or null after raising the "not available"
// error that names the verb.
const ZnInternalVerbOperations* Operations(ZnExecContext& context, const char* verb) {
  if (s_operations == nullptr) ZnExecContextThrowNotAvailable(context, "_internal", verb);
  return s_operations;
}

// The token is a word spelling the text exactly (verb words are
// case-sensitive).
bool TokenSpells(const ZnScriptCursor& cursor, const char* text) {
  const ZnChar* units = cursor.TokenText();
  const uint32_t length = cursor.TokenLength();
  for (uint32_t i = 0; i < length; ++i)
    if (text[i] == '\0' || units[i] != static_cast<unsigned char>(text[i])) return false;
  return text[length] == '\0';
}

// When the next token is a word spelling the text exactly it is consumed;
// otherwise the cursor stays where it was.
bool SkipExactWord(ZnScriptCursor& cursor, const char* text) {
  ZnScriptCursor before(cursor);
  uint32_t type = 0;
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && TokenSpells(cursor, text)) return true;
  cursor = before;
  return false;
}

// One operand expression; a failure adds `error` (none when it is 0).
bool ParseOperand(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression) {
  delete *r_expression;
  *r_expression = nullptr;
  if (ZnScriptCursorParseExpressionOrNothing(cursor, false, true, r_expression) && *r_expression != nullptr)
    return true;
  if (error != 0) Znparseerrors->AddAtScriptCursor(error, cursor);
  return false;
}

ZnParseStatus Status(bool parsed) { return parsed ? kZnParseNormal : kZnParseError; }

// The base of the verbs: up to three operand expressions, deleted with it.
class ZnInternalVerb : public ZnStatement {
 public:
  ~ZnInternalVerb() override {
    for (ZnExpression* operand : operands_) delete operand;
  }
  ZnParseStatus Parse(ZnScriptCursor&) override { return kZnParseNormal; }

 protected:
  // Evaluates operand i as a string; false (the error raised) on failure.
  bool Evaluate(ZnExecContext& context, int i, uint16_t code, ZnStringRef* r_string) {
    return ZnExecContextEvalExprAsString(context, operands_[i], code, r_string);
  }

  ZnExpression* operands_[3] = {nullptr, nullptr, nullptr};
};

// Releases the strings of an operation's operands on every path.
class HeldStrings {
 public:
  HeldStrings() = default;
  HeldStrings(const HeldStrings&) = delete;
  HeldStrings& operator=(const HeldStrings&) = delete;
  ~HeldStrings() {
    for (ZnStringRef string : strings) ZnValueReleaseInline(string);
  }
  ZnStringRef strings[3] = {nullptr, nullptr, nullptr};
};

// ---- The payload verbs ----------------------------------------------------------

class ZnPayloadOpenVerb : public ZnInternalVerb {
 public:
  // The path is optional and its parse never fails the verb: what is not
  // a path is left for the statement's end check (error 496).
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    if (cursor.AtLineEnd()) return kZnParseNormal;
    ZnScriptCursor before(cursor);
    ++Znerrorsuppression;
    const bool parsed = ParseOperand(cursor, 0, &operands_[0]);
    --Znerrorsuppression;
    if (!parsed) cursor = before;
    return kZnParseNormal;
  }
  void Exec(ZnExecContext& context) override {
    const ZnInternalVerbOperations* operations = Operations(context, "payload open");
    if (operations == nullptr || operations->payload_is_open()) return;
    HeldStrings path;
    if (operands_[0] != nullptr && !Evaluate(context, 0, kExecErrorOpenPath, &path.strings[0])) return;
    operations->payload_open(context, path.strings[0]);
  }
};

class ZnPayloadCloseVerb : public ZnInternalVerb {
 public:
  void Exec(ZnExecContext& context) override {
    if (const ZnInternalVerbOperations* operations = Operations(context, "payload close"))
      operations->payload_close(context);
  }
};

class ZnPayloadListVerb : public ZnInternalVerb {
 public:
  void Exec(ZnExecContext& context) override {
    if (const ZnInternalVerbOperations* operations = Operations(context, "payload list"))
      operations->payload_list(context);
  }
};

class ZnPayloadDescribeVerb : public ZnInternalVerb {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    return Status(ParseOperand(cursor, kParseErrorOperand, &operands_[0]));
  }
  void Exec(ZnExecContext& context) override {
    HeldStrings item;
    if (!Evaluate(context, 0, kExecErrorItem, &item.strings[0])) return;
    if (const ZnInternalVerbOperations* operations = Operations(context, "payload describe"))
      operations->payload_describe(context, item.strings[0]);
  }
};

// "payload extract item [to file]".
class ZnPayloadExtractVerb : public ZnInternalVerb {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    if (!ParseOperand(cursor, kParseErrorOperand, &operands_[0])) return kZnParseError;
    if (!cursor.SkipWord("to")) return kZnParseNormal;
    return Status(ParseOperand(cursor, kParseErrorOperand, &operands_[1]));
  }
  void Exec(ZnExecContext& context) override {
    HeldStrings operands;
    if (!Evaluate(context, 0, kExecErrorItem, &operands.strings[0])) return;
    if (operands_[1] != nullptr && !Evaluate(context, 1, kExecErrorItem, &operands.strings[1])) return;
    if (const ZnInternalVerbOperations* operations = Operations(context, "payload extract"))
      operations->payload_extract(context, operands.strings[0],
                                  operands.strings[1] != nullptr ? operands.strings[1] : kZnEmptyString);
  }
};

// "payload patch item to base into file" ("onto" for "into").
class ZnPayloadPatchVerb : public ZnInternalVerb {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    return Status(ParseOperand(cursor, 0, &operands_[0]) && cursor.SkipWord("to") &&
                  ParseOperand(cursor, 0, &operands_[1]) &&
                  (cursor.SkipWord("into") || cursor.SkipWord("onto")) && ParseOperand(cursor, 0, &operands_[2]));
  }
  void Exec(ZnExecContext& context) override {
    const ZnInternalVerbOperations* operations = Operations(context, "payload patch");
    if (operations == nullptr) return;
    // A failed operand still reaches the operation, which reports the patch
    // as failed.
    HeldStrings operands;
    static constexpr uint16_t kCodes[] = {kExecErrorPatchItem, kExecErrorPatchBase, kExecErrorPatchFile};
    for (int i = 0; i < 3; ++i) {
      if (Evaluate(context, i, kCodes[i], &operands.strings[i])) continue;
      operands.strings[i] = nullptr;
      break;
    }
    int32_t status = context.status;
    operations->payload_patch(context, operands.strings[0], operands.strings[1], operands.strings[2]);
    if (status == kZnExecStatusError) context.status = kZnExecStatusError;
  }
};

// ---- The utility verbs --------------------------------------------------------------

using OneStringOperation = void (*ZnInternalVerbOperations::*)(ZnExecContext&, ZnStringRef);

// listTasksWithModule, canDeleteKey and canDeleteFile: one operand, whose
// absence fails the parse with no error of its own.
class ZnOneOperandVerb : public ZnInternalVerb {
 public:
  ZnOneOperandVerb(const char* verb, uint16_t code, OneStringOperation operation)
      : verb_(verb), code_(code), operation_(operation) {}
  ZnParseStatus Parse(ZnScriptCursor& cursor) override { return Status(ParseOperand(cursor, 0, &operands_[0])); }
  void Exec(ZnExecContext& context) override {
    HeldStrings operand;
    if (!Evaluate(context, 0, code_, &operand.strings[0])) return;
    if (const ZnInternalVerbOperations* operations = Operations(context, verb_))
      (operations->*operation_)(context, operand.strings[0]);
  }

 private:
  const char* verb_;
  uint16_t code_;
  OneStringOperation operation_;
};

// showBalloon title text: two expressions one after the other.
class ZnShowBalloonVerb : public ZnInternalVerb {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    return Status(ParseOperand(cursor, 0, &operands_[0]) && ParseOperand(cursor, 0, &operands_[1]));
  }
  void Exec(ZnExecContext& context) override {
    HeldStrings operands;
    if (!Evaluate(context, 0, kExecErrorBalloon, &operands.strings[0]) ||
        !Evaluate(context, 1, kExecErrorBalloon, &operands.strings[1]))
      return;
    if (const ZnInternalVerbOperations* operations = Operations(context, "showBalloon"))
      operations->show_balloon(context, operands.strings[0], operands.strings[1]);
  }
};

// bounce and bounceCancel: a dock icon's bounce, which this system has no
// dock for.
class ZnNothingVerb : public ZnInternalVerb {
 public:
  void Exec(ZnExecContext&) override {}
};

// ---- The table ---------------------------------------------------------------------

struct VerbRow {
  const char* first;
  const char* second;
  ZnInternalVerb* (*make)();
};

template <typename Verb>
ZnInternalVerb* Make() {
  return new (std::nothrow) Verb();
}

template <OneStringOperation kOperation, uint16_t kCode>
ZnInternalVerb* MakeOneOperand(const char* verb) {
  return new (std::nothrow) ZnOneOperandVerb(verb, kCode, kOperation);
}

constexpr VerbRow kVerbTable[] = {
    {"payload", "open", Make<ZnPayloadOpenVerb>},
    {"payload", "close", Make<ZnPayloadCloseVerb>},
    {"payload", "list", Make<ZnPayloadListVerb>},
    {"payload", "describe", Make<ZnPayloadDescribeVerb>},
    {"payload", "extract", Make<ZnPayloadExtractVerb>},
    {"payload", "patch", Make<ZnPayloadPatchVerb>},
    {"listTasksWithModule", nullptr,
     [] {
       return MakeOneOperand<&ZnInternalVerbOperations::list_tasks_with_module, kExecErrorModulePath>(
           "listTasksWithModule");
     }},
    {"canDeleteKey", nullptr,
     [] { return MakeOneOperand<&ZnInternalVerbOperations::can_delete_key, kExecErrorDeleteKey>("canDeleteKey"); }},
    {"canDeleteFile", nullptr,
     [] {
       return MakeOneOperand<&ZnInternalVerbOperations::can_delete_file, kExecErrorDeleteFile>("canDeleteFile");
     }},
    {"bounce", nullptr, Make<ZnNothingVerb>},
    {"bounceCancel", nullptr, Make<ZnNothingVerb>},
    {"showBalloon", nullptr, Make<ZnShowBalloonVerb>},
};

class ZnInternalStatement : public ZnStatement {
 public:
  ~ZnInternalStatement() override { delete verb_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord) return Fail(cursor, kParseErrorVerb);
    const VerbRow* row = nullptr;
    for (const VerbRow& candidate : kVerbTable) {
      if (!TokenSpells(cursor, candidate.first)) continue;
      if (candidate.second != nullptr && !SkipExactWord(cursor, candidate.second)) continue;
      row = &candidate;
      break;
    }
    if (row == nullptr) return Fail(cursor, kParseErrorVerb);
    verb_ = row->make();
    if (verb_ == nullptr) return kZnParseError;
    verb_->line = line;
    verb_->column = column;
    if (verb_->Parse(cursor) != kZnParseNormal) return kZnParseError;
    ZnScriptCursor after(cursor);
    if (cursor.NextToken(&type) == kZnParseNormal) return Fail(cursor, kParseErrorTrailing);
    cursor = after;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    verb_->Exec(context);
    if (context.status != kZnExecStatusNormal) context.status = kZnExecStatusError;
  }

 private:
  static ZnParseStatus Fail(ZnScriptCursor& cursor, uint16_t error) {
    Znparseerrors->AddAtScriptCursor(error, cursor);
    return kZnParseError;
  }

  ZnInternalVerb* verb_ = nullptr;
};

}  // namespace

void ZnInternalVerbsSet(const ZnInternalVerbOperations* operations) { s_operations = operations; }
const ZnInternalVerbOperations* ZnInternalVerbsGet() { return s_operations; }

ZnStatement* ZnNewInternalStatement() { return new (std::nothrow) ZnInternalStatement(); }
