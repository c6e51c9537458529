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
#include "script/navigation_interface.h"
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
  kParseErrorVisualDirection = 444,
  kParseErrorVisualArgument = 471,
};

enum : uint16_t {
  kExecErrorLockRect = 754,
  kExecErrorVisual = 623,
};

// Kind 9 has no word of its own in Parse: it replaces 8 once "for visual effect" has followed
// "screen". 0 is kept free because ParseLockWord returns it for a failure.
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

// The operation of a lock kind.
const char* LockMethod(uint32_t kind, bool lock) {
  switch (kind) {
    case kLockColormap: return lock ? "Legacy.LockColormap" : "Legacy.UnlockColormap";
    case kLockCursor: return lock ? "Interface.LockCursor" : "Interface.UnlockCursor";
    case kLockErrors: return lock ? "Interface.LockErrors" : "Interface.UnlockErrors";
    case kLockMenus: return lock ? "Interface.LockMenus" : "Interface.UnlockMenus";
    case kLockMessages: return lock ? "Interface.LockMessages" : "Interface.UnlockMessages";
    case kLockMoves: return lock ? "Interface.LockMoves" : "Interface.UnlockMoves";
    case kLockRecent: return lock ? "Interface.LockRecent" : "Interface.UnlockRecent";
    case kLockScreen: return lock ? "Interface.LockScreen" : "Interface.UnlockScreen";
    case kLockClipboard: return lock ? "Pasteboard.LockClipboard" : "Pasteboard.UnlockClipboard";
    // The lock flag is ignored here, since Parse gives this kind to lock statements only.
    case kLockScreenForEffect: return "Interface.LockScreenForEffect";
    // An id outside the list has no operation, and Exec then returns without doing anything.
    default: return nullptr;
  }
}

// The kind of the next word of the lock table, or 0 (the error added).
uint32_t ParseLockWord(ZnScriptCursor& cursor, uint16_t nothing, uint16_t bad) {
  // "the" is optional, so "lock screen" and "lock the screen" read alike. The two error codes come
  // from the caller, which lets lock and unlock report different errors for a missing word and for
  // an unknown one.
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
  // The low 16 bits of the table id hold the kind; the upper bits are dropped before any
  // comparison.
  const uint32_t kind = entry->id & 0xFFFF;
  // "error dialogs": the second word goes with the first.
  if (kind == kLockErrors) ZnStatementNextKeyword(cursor, kZnKeywordTableLock);
  return kind;
}

// One class serves both statements, with lock_ fixed at construction. It owns the rectangle and
// the nested visual statement, which stay null unless Parse meets their clauses, so deleting them
// is harmless for the plain forms.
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
    // The screen is the one kind with a clause after it; for the others the cursor stays behind
    // the lock word and the rest of the line is the caller's.
    if (kind_ != kLockScreen) return kZnParseNormal;
    // "for" is tried for lock and "with" for unlock. After "unlock screen" a "for" is therefore
    // left unread, and the same holds for a "with" after "lock screen".
    if (lock_ && ZnStatementSkipWord(cursor, "for")) {
      if (!ZnStatementSkipWord(cursor, "visual") || !ZnStatementSkipWord(cursor, "effect"))
        return ZnStatementFail(cursor, kParseErrorLockWord);
      kind_ = kLockScreenForEffect;
      // The rectangle is optional: without "in" the pointer stays null and Exec skips its
      // evaluation.
      if (ZnStatementSkipWord(cursor, "in")) {
        if (!ZnStatementSkipWord(cursor, "rect") && !ZnStatementSkipWord(cursor, "rectangle"))
          return ZnStatementFail(cursor, kParseErrorLockRectWord);
        if (!ZnStatementParseExpression(cursor, kParseErrorLockRect, &rectangle_)) return kZnParseError;
      }
      return kZnParseNormal;
    }
    if (!lock_ && ZnStatementSkipWord(cursor, "with")) {
      // In "unlock screen with visual effect" this takes "visual", if it is there, and the nested
      // Parse takes "effect", so either word may be left out.
      ZnStatementSkipWord(cursor, "visual");
      // The member is set before the nested parse runs, so that a statement that fails halfway is
      // still freed by the destructor.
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
      // The nested Exec returns nothing, so its failure shows in the context's status. Going on
      // would free the screen although its effect could not be queued.
      if (context.status == kZnExecStatusError) return;
    }
    const char* method = LockMethod(kind_, lock_);
    if (method == nullptr) return;
    using Lock = void (*)(ZnExecContext&);
    // The operation is found by name and cast to this signature, so every name LockMethod returns
    // must belong to an operation that takes the context alone.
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

namespace {

// Several groups are tested as ranges: directions 3 to 13, kinds 14 to 28, speeds 29 to 34 and
// images 37 to 41. The ids must agree with the effect-word table, and a new word must not land
// inside a range it does not belong to.
enum : uint32_t {
  kWordEffect = 1,
  kWordDirectionFirst = 3,
  kWordDirectionLast = 13,
  kWordKindFirst = 14,
  kWordDoor = 15,
  kWordBlinds = 26,
  kWordKindLast = 28,
  kWordVery = 29,
  kWordVerySlow = 30,
  kWordSlow = 31,
  kWordNormal = 32,
  kWordFast = 33,
  kWordVeryFast = 34,
  kWordTo = 35,
  kWordFrom = 36,
  kWordImageFirst = 37,
  kWordImageCard = 38,
  kWordImageLast = 41,
  kWordWith = 42,
  kWordSound = 43,
  kWordOption = 45,
  kWordCurl = 47,
  kWordFlip = 48,
};

// Curl and flip are kinds too, but their ids 47 and 48 lie beyond the range and have to be named
// one by one.
bool IsKindWord(uint32_t id) { return (id >= kWordKindFirst && id <= kWordKindLast) || id == kWordCurl || id == kWordFlip; }
// "very" itself, 29, counts as a speed word, which is what brings it into the speed branch of
// ReadEffectWords.
bool IsSpeedWord(uint32_t id) { return id >= kWordVery && id <= kWordVeryFast; }

// The id of the next word when the effect-word table has it (consumed);
// else 0 with the cursor where it was.
uint32_t NextEffectWord(ZnScriptCursor& cursor) {
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableVisualEffect);
  return entry == nullptr ? 0 : entry->id & 0xFFFF;
}

// A kind word just read: the first one counts, and "door" after "barn"
// and "blinds" after "venetian" go with it.
void TakeKind(ZnScriptCursor& cursor, uint32_t id, ZnVisualStatement::Words* x_words) {
  // A later kind word is consumed without effect. Parse relies on this: a kind it has found in the
  // effect's name is not replaced by one written further on.
  if (x_words->kind == 0) x_words->kind = id;
  ZnScriptCursor before(cursor);
  const uint32_t next = NextEffectWord(cursor);
  // The second word is tried after any kind and put back unless it is one of the two. With 14
  // followed by 15 the kind stays 14 and the cursor ends behind both words; without this step 15
  // would be read as another kind.
  if (next != kWordDoor && next != kWordBlinds) cursor = before;
}

// The direction, speed and image words up to the first other token (or
// "with", which is left for the caller). A second direction is error 444
// when errors are reported, else the first one stays.
bool ReadEffectWords(ZnScriptCursor& cursor, bool report, ZnVisualStatement::Words* x_words) {
  while (!cursor.AtLineEnd()) {
    ZnScriptCursor before(cursor);
    const uint32_t id = NextEffectWord(cursor);
    // The stopping word is put back because the caller looks at it next: Parse tests for "with" at
    // exactly this place.
    if (id == 0 || id == kWordWith || id == kWordSound) {
      cursor = before;
      return true;
    }
    if (IsKindWord(id)) {
      TakeKind(cursor, id, x_words);
    } else if (id >= kWordDirectionFirst && id <= kWordDirectionLast) {
      if (x_words->direction != 0) {
        if (report) {
          ZnStatementFail(cursor, kParseErrorVisualDirection);
          return false;
        }
        // The extra direction has already been consumed, so the loop goes on with the word after
        // it.
        continue;
      }
      x_words->direction = id;
    } else if (IsSpeedWord(id)) {
      uint32_t speed = id;
      if (id == kWordVery) {
        // "very fast" and "very slow" are speeds of their own; a "very"
        // with no speed word after it stays 29.
        ZnScriptCursor after_very(cursor);
        // "very fast" reads 29 and 33 and gives 34; "very slow" reads 29 and 31 and gives 30, as
        // does any other speed word after "very". When something else follows, the cursor goes
        // back to just behind "very" so that the word is read on the next turn.
        const uint32_t next = NextEffectWord(cursor);
        if (next == kWordFast) {
          speed = kWordVeryFast;
        } else if (IsSpeedWord(next)) {
          speed = kWordVerySlow;
        } else {
          cursor = after_very;
        }
      }
      // For speed and image the last word wins, while for kind and direction the first one stays.
      x_words->speed = speed;
    } else if (id >= kWordImageFirst && id <= kWordImageLast) {
      x_words->image = id;
    }
    // "effect", "to", "from" and "option" only join the others.
  }
  return true;
}

// An expression that ends an item of the with clause: the whole rest of
// the line when it reads as one expression, else one factor, so that an
// "and" after it starts the next item.
bool ParseItemExpression(ZnScriptCursor& cursor, uint16_t error, ZnExpression** r_expression) {
  // The first try is a trial: errors are suppressed and the error list is put back afterwards, so
  // a failed trial leaves no trace there. In "with sound a and size 3" the trial can take "a and
  // size" but stops before 3, not at the line end; the second try then reads just "a", and "and"
  // is left to start the next item.
  ZnScriptCursor before(cursor);
  Znerrorsuppression += 1;
  const ZnErrorList::Snapshot snapshot = Znparseerrors->Save();
  bool whole = ZnStatementParseExpression(cursor, error, r_expression) && cursor.AtLineEnd();
  Znparseerrors->Restore(snapshot);
  Znerrorsuppression -= 1;
  if (whole) return true;
  cursor = before;
  // Suppression is lifted by now, so an error in this second try is reported under the caller's
  // code.
  return ZnStatementParseExpression(cursor, error, r_expression, true);
}

}  // namespace

// The statement owns both expressions and, for each argument, a reference to its name and the
// value expression. A value may still be null when Parse failed between adding the argument and
// reading it.
ZnVisualStatement::~ZnVisualStatement() {
  delete effect;
  delete sound;
  for (Argument& argument : arguments) {
    ZnValueRelease(argument.name);
    delete argument.value;
  }
}

ZnParseStatus ZnVisualStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnStatementSkipWord(cursor, "effect");
  if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kParseErrorVisual);
  // A kind word written as the effect is its kind as well as its name.
  {
    // The look ahead uses a copy of the cursor, because the same word must be read again below as
    // the effect's name expression.
    ZnScriptCursor peek(cursor);
    const uint32_t id = NextEffectWord(peek);
    if (IsKindWord(id)) words.kind = id;
  }
  // The last argument asks for one factor, as in ParseItemExpression, which leaves the direction
  // and speed words behind the name for ReadEffectWords.
  if (!ZnStatementParseExpression(cursor, kParseErrorVisual, &effect, true))
    return ZnStatementFail(cursor, kParseErrorVisual);
  if (!ReadEffectWords(cursor, true, &words)) return kZnParseError;
  if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
  do {
    if (ZnStatementSkipWord(cursor, "sound")) {
      // One sound per statement: a second one is an error, which also keeps the first expression
      // from being overwritten and lost.
      if (sound != nullptr) return ZnStatementFail(cursor, kParseErrorVisual);
      if (!ParseItemExpression(cursor, kParseErrorVisual, &sound)) return kZnParseError;
      // In a do loop this jumps to the condition, so an "and" after the sound is still looked for.
      continue;
    }
    uint32_t type = 0;
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord)
      return ZnStatementFail(cursor, kParseErrorVisualArgument);
    Argument argument;
    if (!ZnStringCopy(cursor.GetTokenString(), &argument.name)) return ZnStatementFail(cursor, kParseErrorVisual);
    try {
      // The argument goes into the list before its value is read. From here on the destructor
      // releases the name, whichever later step fails; if the push itself fails, the name has to
      // be released by hand.
      arguments.push_back(argument);
    } catch (...) {
      ZnValueRelease(argument.name);
      ZnExecDropPendingError();
      return ZnStatementFail(cursor, kParseErrorVisual);
    }
    // The reference holds for the rest of this turn, as the list does not grow again until the
    // next one.
    Argument& added = arguments.back();
    added.id = ZnStatementSkipWord(cursor, "id");
    if (cursor.AtLineEnd() || !ParseItemExpression(cursor, kParseErrorVisualArgument, &added.value))
      return ZnStatementFail(cursor, kParseErrorVisualArgument);
  } while (ZnStatementSkipWord(cursor, "and"));
  return kZnParseNormal;
}

void ZnVisualStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  using MakeArgument = void (*)(ZnExecContext&, ZnValueRef, ZnStringRef, bool, ZnVisualEffectArgument*);
  using Queue = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, const ZnVisualEffectArgument*, uint32_t, uint32_t,
                         uint32_t, uint32_t, uint32_t);
  // Both operations are looked up before any expression is evaluated, so a missing one ends the
  // statement with nothing to release. The argument operation is needed only when there are
  // arguments.
  auto queue = ZnStatementOperation<Queue>(context, "visual", "Interface.VisualEffect");
  if (queue == nullptr) return;
  MakeArgument make_argument = nullptr;
  if (!arguments.empty()) {
    make_argument = ZnStatementOperation<MakeArgument>(context, "visual", "Interface.VisualEffectArgument");
    if (make_argument == nullptr) return;
  }
  ZnStringRef name = nullptr;
  // From here on the name belongs to this method, and each way out has to release it.
  if (!ZnExecContextEvalExprAsString(context, effect, kExecErrorVisual, &name)) return;
  ZnStringRef sound_name = nullptr;
  if (sound != nullptr) {
    if (!ZnExecContextEvalExprAsString(context, sound, kExecErrorVisual, &sound_name)) {
      ZnValueRelease(name);
      return;
    }
  } else if (!ZnStringCopy(ZnSTR(""), &sound_name)) {
    ZnValueRelease(name);
    ZnExecContextThrow(context, kExecErrorVisual, nullptr);
    return;
  }
  // The words written inside the effect's text ("wipe left slowly") count
  // over the statement's own.
  Words given;
  {
    // The text is the result of an expression and may hold anything, so errors met while scanning
    // it are suppressed, and a pending one is dropped, instead of stopping the script.
    Znerrorsuppression += 1;
    ZnScriptCursor text(name);
    ZnScriptCursor peek(text);
    const uint32_t first = NextEffectWord(peek);
    uint32_t type = 0;
    if (IsKindWord(first)) {
      given.kind = first;
      // Moving to the peeked position steps over the kind word. TakeKind then finds the kind
      // already set and merely takes a "door" or "blinds" after it.
      text = peek;
      TakeKind(text, first, &given);
      ReadEffectWords(text, false, &given);
    } else if (text.NextToken(&type) == kZnParseNormal) {
      ReadEffectWords(text, false, &given);
    }
    Znerrorsuppression -= 1;
    ZnExecDropPendingError();
  }
  const uint32_t kind = given.kind != 0 ? given.kind : words.kind;
  const uint32_t direction = given.direction != 0 ? given.direction : words.direction;
  // The text comes first, then the statement, then the default: with 0 from the text and 33 from
  // the statement the speed is 33, and with 0 from both it is 32. Image falls back to 38 in the
  // same way, but kind and direction have no default and can reach the queue as 0.
  const uint32_t speed = given.speed != 0 ? given.speed : words.speed != 0 ? words.speed : uint32_t(kWordNormal);
  const uint32_t image = given.image != 0 ? given.image : words.image != 0 ? words.image : uint32_t(kWordImageCard);
  std::vector<ZnVisualEffectArgument> pairs;
  bool ok = true;
  for (const Argument& argument : arguments) {
    ZnValueRef value = nullptr;
    if (!ZnExecContextEvalExprAsValue(context, argument.value, kExecErrorVisual, &value)) {
      ok = false;
      break;
    }
    ZnVisualEffectArgument pair;
    // The operation returns nothing, so the status is checked after it. The evaluated value is
    // released before that check, which covers success and failure alike.
    make_argument(context, value, argument.name, argument.id, &pair);
    ZnValueRelease(value);
    if (context.status == kZnExecStatusError) {
      ok = false;
      break;
    }
    try {
      pairs.push_back(pair);
    } catch (...) {
      ZnValueRelease(pair.name);
      ZnValueRelease(pair.value);
      ZnExecContextThrow(context, kExecErrorVisual, nullptr);
      ok = false;
      break;
    }
  }
  // Nothing is queued unless every argument was made. The cleanup below runs either way, and the
  // names, values and both strings are released as soon as the call returns.
  if (ok) queue(context, name, sound_name, pairs.data(), uint32_t(pairs.size()), kind, direction, speed, image);
  for (ZnVisualEffectArgument& pair : pairs) {
    ZnValueRelease(pair.name);
    ZnValueRelease(pair.value);
  }
  ZnValueRelease(sound_name);
  ZnValueRelease(name);
}

// Statements 62 and 129 share a class and differ in the flag alone. The nothrow form makes a
// creator return null when memory runs out, where an exception would otherwise leave the factory
// call.
void ZnLockStatementsRegister() {
  ZnStatementFactoryRegister(62, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnLockStatement(true); });
  ZnStatementFactoryRegister(129, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnLockStatement(false); });
  ZnStatementFactoryRegister(131, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnVisualStatement(); });
}
