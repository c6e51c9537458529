// The declarations local, constant and global. They take effect while they
// are parsed: inside a handler they declare names of that handler, at
// script level (no handler on the cursor) names of the whole script. Run,
// they do nothing. The registration of the core statements lives here too.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/statement_factory.h"
#include "script/variable_ref.h"

namespace {

void Raise(uint16_t code, ZnScriptCursor& cursor) {
  if (Znparseerrors != nullptr) Znparseerrors->AddAtScriptCursor(code, cursor);
}

// Keeps one reference for the length of a scope.
class HeldValue {
 public:
  HeldValue() = default;
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
  ~HeldValue() { ZnValueReleaseInline(value_); }
  ZnValueRef get() const { return value_; }
  void Reset(ZnValueRef value) {
    ZnValueReleaseInline(value_);
    value_ = value;
  }

 private:
  ZnValueRef value_ = nullptr;
};

bool IsIt(ZnNameRef name) { return ZnStringIsEqualToCString(ZnNameGetString(name), "it", kZnStringOptionCaseless); }

// Reads a name to declare: a plain word that is neither a word of
// expressions nor a constant. True with a new reference; false with the
// error raised.
bool ReadName(ZnScriptCursor& cursor, uint16_t code, ZnNameRef* r_name) {
  *r_name = nullptr;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return false;
  if (status != kZnParseNormal || type != kZnTokenWord) {
    Raise(code, cursor);
    return false;
  }
  const ZnKeywordEntry* entry = nullptr;
  if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal) {
    Raise(code, cursor);
    return false;
  }
  ZnExpression* constant = nullptr;
  ZnParseStatus constant_status = cursor.ParseConstant(&constant);
  delete constant;
  if (constant_status != kZnParseNoMatch) {
    if (constant_status == kZnParseError) ZnExecDropPendingError();
    Raise(code, cursor);
    return false;
  }
  *r_name = ZnValueRetainInline(cursor.GetTokenName());
  return true;
}

// After a declaration: a comma (true with *r_more set), the end of the line
// or text (true), anything else 399.
bool ReadSeparator(ZnScriptCursor& cursor, bool* r_more) {
  *r_more = false;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return false;
  if (status != kZnParseNormal) return true;
  if (type == kZnTokenComma) {
    *r_more = true;
    return true;
  }
  Raise(kZnParseErrorDeclarationTrailing, cursor);
  return false;
}

// The initial value after "=": a quoted literal, a number, "-" or "+" and a
// number, or a word taken as its text (with "explicitvariables" only the
// name of a constant). True with a new reference; false with the error
// raised.
bool ReadInitialValue(ZnScriptCursor& cursor, uint16_t code, ZnValueRef* r_value) {
  *r_value = nullptr;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseError) return false;
  if (status != kZnParseNormal) {
    Raise(code, cursor);
    return false;
  }
  bool negative = false;
  if (type == kZnTokenMinus || (type == kZnTokenOperator && cursor.TokenIs("+"))) {
    negative = type == kZnTokenMinus;
    status = cursor.NextToken(&type);
    if (status == kZnParseError) return false;
    if (status != kZnParseNormal || type != kZnTokenNumber) {
      Raise(code, cursor);
      return false;
    }
  }
  switch (type) {
    case kZnTokenQuoted:
      *r_value = ZnValueRetainInline(cursor.GetTokenString());
      return true;
    case kZnTokenNumber:
      if (!negative) {
        *r_value = ZnValueRetainInline(cursor.GetTokenString());
        return true;
      } else {
        ZnStringRef text = nullptr;
        if (!ZnStringFormat(&text, "-%@", cursor.GetTokenString())) {
          ZnExecDropPendingError();
          Raise(code, cursor);
          return false;
        }
        *r_value = text;
        return true;
      }
    case kZnTokenWord: {
      if (Znexplicitvariables) {
        ZnExpression* constant = nullptr;
        ZnParseStatus constant_status = cursor.ParseConstant(&constant);
        delete constant;
        if (constant_status != kZnParseNormal) {
          if (constant_status == kZnParseError) ZnExecDropPendingError();
          Raise(code, cursor);
          return false;
        }
      }
      *r_value = ZnValueRetainInline(cursor.GetTokenString());
      return true;
    }
    default:
      Raise(code, cursor);
      return false;
  }
}

}  // namespace

// ---- local and constant ------------------------------------------------------

ZnParseStatus ZnLocalStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnHandler* handler = cursor.Handler();
  ZnHandlerList* list = cursor.HandlerList();
  uint16_t bad_initial = constant_ ? kZnParseErrorConstantBadInitial : kZnParseErrorLocalBadInitial;
  for (;;) {
    HeldValue name;
    ZnNameRef read = nullptr;
    if (!ReadName(cursor, kZnParseErrorLocalBadName, &read)) return kZnParseError;
    name.Reset(read);
    if (handler == nullptr && list == nullptr) {
      // Nowhere to record the declaration.
      Raise(kZnParseErrorLocalBadName, cursor);
      return kZnParseError;
    }
    bool declared = handler != nullptr ? handler->IsDeclared(read) : list->IsDeclared(read);
    bool is_it = IsIt(read);
    if (declared && !is_it) {
      Raise(kZnParseErrorLocalDeclaredTwice, cursor);
      return kZnParseError;
    }

    HeldValue initial;
    uint32_t type = 0;
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    if (status == kZnParseNormal && type == kZnTokenOperator && cursor.TokenIs("=")) {
      ZnValueRef value = nullptr;
      if (!ReadInitialValue(cursor, bad_initial, &value)) return kZnParseError;
      initial.Reset(value);
    } else if (constant_) {
      Raise(kZnParseErrorConstantNoValue, cursor);
      return kZnParseError;
    } else if (status == kZnParseNormal) {
      cursor.StepBack();
    }

    bool recorded = true;
    if (constant_) {
      recorded =
          handler != nullptr ? handler->AddConstant(read, initial.get()) : list->AddConstant(read, initial.get());
    } else if (!(declared && is_it)) {
      // "it" is a local of every handler already. A script local declared
      // again while variables are preserved takes up its old variable.
      ZnVariableRef* reference = nullptr;
      ZnParseStatus added = handler != nullptr ? handler->AddVariable(read, initial.get(), &reference)
                                               : list->AddVariable(read, initial.get(), &reference, false);
      delete reference;
      recorded = added == kZnParseNormal;
    }
    if (!recorded) {
      ZnExecDropPendingError();
      Raise(kZnParseErrorLocalBadName, cursor);
      return kZnParseError;
    }

    bool more = false;
    if (!ReadSeparator(cursor, &more)) return kZnParseError;
    if (!more) return kZnParseNormal;
  }
}

void ZnLocalStatement::Exec(ZnExecContext&) {}

// ---- global ------------------------------------------------------------------

ZnParseStatus ZnGlobalStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnHandler* handler = cursor.Handler();
  ZnHandlerList* list = cursor.HandlerList();
  for (;;) {
    HeldValue name;
    ZnNameRef read = nullptr;
    if (!ReadName(cursor, kZnParseErrorGlobalBadName, &read)) return kZnParseError;
    name.Reset(read);
    if (handler == nullptr && list == nullptr) {
      Raise(kZnParseErrorGlobalBadName, cursor);
      return kZnParseError;
    }
    if (Znexplicitvariables) {
      // The global would hide a variable of that name.
      ZnExpression* existing = nullptr;
      ZnParseStatus found =
          handler != nullptr ? handler->FindVariable(read, &existing) : list->FindVariable(read, false, &existing);
      delete existing;
      if (found == kZnParseNormal) {
        Raise(kZnParseErrorGlobalShadows, cursor);
        return kZnParseError;
      }
    }
    bool recorded = handler != nullptr ? handler->AddGlobal(read) : list->AddGlobal(read);
    if (!recorded) {
      ZnExecDropPendingError();
      Raise(kZnParseErrorGlobalBadName, cursor);
      return kZnParseError;
    }
    bool more = false;
    if (!ReadSeparator(cursor, &more)) return kZnParseError;
    if (!more) return kZnParseNormal;
  }
}

void ZnGlobalStatement::Exec(ZnExecContext&) {}

// ---- Registration ------------------------------------------------------------

namespace {

ZnStatement* NewReturn(uint32_t) { return new (std::nothrow) ZnReturnStatement(); }
ZnStatement* NewDo(uint32_t id) { return new (std::nothrow) ZnDoStatement(id == 23); }
ZnStatement* NewSet(uint32_t) { return new (std::nothrow) ZnSetStatement(); }
ZnStatement* NewQuit(uint32_t) { return new (std::nothrow) ZnQuitStatement(); }
ZnStatement* NewLocal(uint32_t id) { return new (std::nothrow) ZnLocalStatement(id == kZnStatementIdConstant); }
ZnStatement* NewGlobal(uint32_t) { return new (std::nothrow) ZnGlobalStatement(); }

}  // namespace

void ZnCoreStatementsRegister() {
  ZnStatementFactoryRegister(99, NewReturn);
  ZnStatementFactoryRegister(30, NewDo);
  ZnStatementFactoryRegister(23, NewDo);
  ZnStatementFactoryRegister(109, NewSet);
  ZnStatementFactoryRegister(84, NewQuit);
  ZnStatementFactoryRegister(kZnStatementIdLocal, NewLocal);
  ZnStatementFactoryRegister(kZnStatementIdConstant, NewLocal);
  ZnStatementFactoryRegister(kZnStatementIdGlobal, NewGlobal);
}
