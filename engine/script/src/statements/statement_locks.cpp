// lock and unlock: the screen, messages, the recent cards, the cursor,
// menus, moves and error dialogs; and visual, which queues an effect for
// the next card change.
#include <new>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/expression.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/navigation_statements.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorLockNothing = 222,
  kParseErrorLockWord = 223,
  kParseErrorLockRectWord = 518,
  kParseErrorLockRect = 517,
  kParseErrorUnlockEffect = 434,
  kParseErrorUnlockNothing = 435,
  kParseErrorUnlockWord = 436,
  kParseErrorVisual = 448,
};

enum : uint16_t {
  kExecErrorLockRect = 754,
  kExecErrorVisual = 623,
};

enum : uint32_t {
  kLockColormap = 1,
  kLockCursor = 2,
  kLockErrors = 3,
  kLockMenus = 4,
  kLockMessages = 5,
  kLockMoves = 6,
  kLockRecent = 7,
  kLockScreen = 8,
  kLockScreenForEffect = 9,
  kLockClipboard = 10,
};

// The operation of a lock kind, or null for those that do nothing here
// (the colour map).
const char* LockMethod(uint32_t kind, bool lock) {
  switch (kind) {
    case kLockCursor: return lock ? "Interface.LockCursor" : "Interface.UnlockCursor";
    case kLockErrors: return lock ? "Interface.LockErrors" : "Interface.UnlockErrors";
    case kLockMenus: return lock ? "Interface.LockMenus" : "Interface.UnlockMenus";
    case kLockMessages: return lock ? "Interface.LockMessages" : "Interface.UnlockMessages";
    case kLockMoves: return lock ? "Interface.LockMoves" : "Interface.UnlockMoves";
    case kLockRecent: return lock ? "Interface.LockRecent" : "Interface.UnlockRecent";
    case kLockScreen: return lock ? "Interface.LockScreen" : "Interface.UnlockScreen";
    case kLockClipboard: return lock ? "Pasteboard.LockClipboard" : "Pasteboard.UnlockClipboard";
    case kLockScreenForEffect: return "Interface.LockScreenForEffect";
    default: return nullptr;
  }
}

// The kind of the next word of the lock table, or 0 (the error added).
uint32_t ParseLockWord(ZnScriptCursor& cursor, uint16_t nothing, uint16_t bad) {
  ZnStatementSkipWord(cursor, "the");
  if (cursor.AtLineEnd()) {
    ZnStatementFail(cursor, nothing);
    return 0;
  }
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableLock);
  if (entry == nullptr) {
    ZnStatementFail(cursor, bad);
    return 0;
  }
  const uint32_t kind = entry->id & 0xFFFF;
  // "error dialogs": the second word goes with the first.
  if (kind == kLockErrors) ZnStatementNextKeyword(cursor, kZnKeywordTableLock);
  return kind;
}

class ZnLockStatement : public ZnStatement {
 public:
  explicit ZnLockStatement(bool lock) : lock_(lock) {}
  ~ZnLockStatement() override {
    delete rectangle_;
    delete effect_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    kind_ = lock_ ? ParseLockWord(cursor, kParseErrorLockNothing, kParseErrorLockWord)
                  : ParseLockWord(cursor, kParseErrorUnlockNothing, kParseErrorUnlockWord);
    if (kind_ == 0) return kZnParseError;
    if (kind_ != kLockScreen) return kZnParseNormal;
    if (lock_ && ZnStatementSkipWord(cursor, "for")) {
      if (!ZnStatementSkipWord(cursor, "visual") || !ZnStatementSkipWord(cursor, "effect"))
        return ZnStatementFail(cursor, kParseErrorLockWord);
      kind_ = kLockScreenForEffect;
      if (ZnStatementSkipWord(cursor, "in")) {
        if (!ZnStatementSkipWord(cursor, "rect") && !ZnStatementSkipWord(cursor, "rectangle"))
          return ZnStatementFail(cursor, kParseErrorLockRectWord);
        if (!ZnStatementParseExpression(cursor, kParseErrorLockRect, &rectangle_)) return kZnParseError;
      }
      return kZnParseNormal;
    }
    if (!lock_ && ZnStatementSkipWord(cursor, "with")) {
      ZnStatementSkipWord(cursor, "visual");
      effect_ = new (std::nothrow) ZnVisualStatement();
      if (effect_ == nullptr || effect_->Parse(cursor) != kZnParseNormal)
        return ZnStatementFail(cursor, kParseErrorUnlockEffect);
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    context.line = line;
    context.column = column;
    if (kind_ == kLockScreenForEffect && rectangle_ != nullptr) {
      ZnRectangle rect{};
      if (!ZnExecContextEvalExprAsRectangle(context, rectangle_, kExecErrorLockRect, &rect)) return;
    }
    // An unlock with an effect queues it first: the unlock that frees the
    // screen plays it.
    if (effect_ != nullptr) {
      effect_->Exec(context);
      if (context.status == kZnExecStatusError) return;
    }
    const char* method = LockMethod(kind_, lock_);
    if (method == nullptr) return;
    using Lock = void (*)(ZnExecContext&);
    if (auto code = ZnStatementOperation<Lock>(context, lock_ ? "lock" : "unlock", method)) code(context);
  }

 private:
  bool lock_;
  uint32_t kind_ = 0;
  ZnExpression* rectangle_ = nullptr;
  ZnVisualStatement* effect_ = nullptr;
};

}  // namespace

// ---- visual ------------------------------------------------------------------------------

ZnVisualStatement::~ZnVisualStatement() {
  delete effect;
  delete sound;
  ZnValueRelease(words);
}

ZnParseStatus ZnVisualStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnStatementSkipWord(cursor, "effect");
  if (cursor.AtLineEnd() || !ZnStatementParseExpression(cursor, kParseErrorVisual, &effect, true))
    return ZnStatementFail(cursor, kParseErrorVisual);
  // The direction, speed and final image words, kept as they are written.
  std::string kept;
  while (!cursor.AtLineEnd()) {
    ZnScriptCursor before(cursor);
    const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableVisualEffect);
    if (entry == nullptr) {
      cursor = before;
      break;
    }
    if (!kept.empty()) kept += ' ';
    kept += entry->name;
  }
  if (ZnStatementSkipWord(cursor, "with")) {
    if (!ZnStatementSkipWord(cursor, "sound")) return ZnStatementFail(cursor, kParseErrorVisual);
    if (!ZnStatementParseExpression(cursor, kParseErrorVisual, &sound)) return kZnParseError;
  }
  if (!kept.empty() && !ZnStringCreateWithCString(kept.c_str(), &words)) return ZnStatementFail(cursor, kParseErrorVisual);
  return kZnParseNormal;
}

void ZnVisualStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnStringRef name = nullptr;
  if (!ZnExecContextEvalExprAsString(context, effect, kExecErrorVisual, &name)) return;
  ZnStringRef description = nullptr;
  bool ok = words == nullptr ? ZnStringCopy(name, &description)
                             : ZnStringFormat(&description, "%@ %@", name, words);
  ZnValueRelease(name);
  if (!ok) {
    ZnExecContextThrow(context, kExecErrorVisual, nullptr);
    return;
  }
  using Queue = void (*)(ZnExecContext&, ZnStringRef);
  if (auto queue = ZnStatementOperation<Queue>(context, "visual", "Interface.VisualEffect")) queue(context, description);
  ZnValueRelease(description);
}

void ZnLockStatementsRegister() {
  ZnStatementFactoryRegister(62, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnLockStatement(true); });
  ZnStatementFactoryRegister(129, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnLockStatement(false); });
  ZnStatementFactoryRegister(131, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnVisualStatement(); });
}
