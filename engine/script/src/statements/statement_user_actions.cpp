// The statements that act as a user would: click, drag, type, move, beep,
// grab and focus. Each reads its operands, evaluates them and hands them
// to its Interface operation.
#include <new>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/expression_parser.h"
#include "script/parameter.h"
#include "script/statement.h"
#include "script/statement_factory.h"
#include "script/user_action_statements.h"
#include "statements/files/statement_words.h"
#include "statements/object_lists.h"

namespace {

// The kParseError codes are passed to ZnStatementFail or ZnStatementParseExpression while a script
// is read; the kExecError codes go with an evaluation or a throw while it runs. A bad button in
// click is therefore 45 at parse time and 99 at run time.
enum : uint16_t {
  kParseErrorClickButton = 45,
  kParseErrorClickLocation = 46,
  kParseErrorClickAt = 47,
  kParseErrorDragButton = 86,
  kParseErrorDragEnd = 87,
  kParseErrorDragStart = 88,
  kParseErrorDragFrom = 89,
  kParseErrorDragTo = 90,
  kParseErrorFocusObject = 136,
  kParseErrorGrabObject = 162,
  kParseErrorMoveObject = 247,
  kParseErrorMoveDestination = 248,
  kParseErrorMoveStart = 249,
  kParseErrorMoveWithout = 250,
  kParseErrorMoveTo = 251,
  kParseErrorTypeText = 429,
  kExecErrorBeepCount = 44,
  kExecErrorClickButton = 99,
  kExecErrorClickLocation = 100,
  kExecErrorDragButton = 172,
  kExecErrorDragEnd = 173,
  kExecErrorDragStart = 175,
  kExecErrorFocusObject = 213,
  kExecErrorGrabObject = 232,
  kExecErrorMoveObject = 325,
  kExecErrorMoveDestination = 326,
  kExecErrorMoveDuration = 327,
  kExecErrorMovePoints = 329,
  kExecErrorMoveStart = 330,
  kExecErrorTypeText = 605,
};

// Inclusive bounds on GetType(). Focus tests both, grab only the lower one, so an object of type
// 61 would pass the check in grab and fail the one in focus.
constexpr uint32_t kTypeFirstControl = 48;
constexpr uint32_t kTypeLastControl = 60;

// "with" modifier keys, when they follow.
ZnParseStatus ParseModifiers(ZnScriptCursor& cursor, uint16_t* r_modifiers) {
  // Without the word the parse still succeeds and *r_modifiers keeps the 0 its statement started
  // with. Once "with" has been taken, any result but normal becomes an error, so the clause is
  // never half accepted.
  if (!ZnStatementSkipWord(cursor, "with")) return kZnParseNormal;
  return ZnParseModifierKeys(cursor, r_modifiers) == kZnParseNormal ? kZnParseNormal : kZnParseError;
}

// Comes first in each Exec, so the context already holds this statement's position when an operand
// fails to evaluate.
void AtStatement(ZnExecContext& context, const ZnStatement& statement) {
  context.line = statement.line;
  context.column = statement.column;
}

// The mouse button of click and drag: the expression's value, with the
// number the previous run kept as its default, kept in turn; 1 without an
// expression.
bool EvalButton(ZnExecContext& context, ZnExpression* expression, uint16_t error, uint16_t* x_button) {
  if (expression == nullptr) return true;
  uint32_t button = *x_button;
  // A failure returns before *x_button is written, so the last good number survives it. Example: a
  // run that evaluates to 3 stores 3, and the next run passes 3 as the default, not 1.
  if (!ZnExecContextEvalOptionalExprAsUnsignedInteger(context, expression, *x_button, error, &button)) return false;
  *x_button = static_cast<uint16_t>(button);
  return true;
}

// ---- click ------------------------------------------------------------------------------

class ZnClickStatement : public ZnStatement {
 public:
  // The statement owns the expressions its Parse stored. A member that was not reached is still
  // null, and deleting null does nothing, so a statement whose Parse stopped halfway is freed the
  // same way.
  ~ZnClickStatement() override {
    delete button_expression_;
    delete location_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // This "with" and the button are tested apart, so "click at P", "click button 2 at P" and
    // "click with button 2 at P" all arrive at the "at" check. A "with" after the location is a
    // different one and starts the modifier keys.
    ZnStatementSkipWord(cursor, "with");
    if (ZnStatementSkipWord(cursor, "button") &&
        !ZnStatementParseExpression(cursor, kParseErrorClickButton, &button_expression_, true))
      return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "at")) return ZnStatementFail(cursor, kParseErrorClickAt);
    if (!ZnStatementParseExpression(cursor, kParseErrorClickLocation, &location_)) return kZnParseError;
    return ParseModifiers(cursor, &modifiers_);
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    if (!EvalButton(context, button_expression_, kExecErrorClickButton, &button_)) return;
    ZnPoint location = {0, 0};
    if (!ZnExecContextEvalExprAsPoint(context, location_, kExecErrorClickLocation, &location)) return;
    using Click = void (*)(ZnExecContext&, uint32_t, ZnPoint, uint16_t);
    // The operation is found by a string, so nothing at compile time ties the function type to the
    // name: the alias must match the real signature exactly. A null result ends the statement
    // without a call.
    if (auto code = ZnStatementOperation<Click>(context, "click", "Interface.ClickCmd"))
      code(context, button_, location, modifiers_);
  }

 private:
  ZnExpression* button_expression_ = nullptr;
  ZnExpression* location_ = nullptr;
  uint16_t modifiers_ = 0;
  uint16_t button_ = 1;
};

// ---- drag -------------------------------------------------------------------------------

class ZnDragStatement : public ZnStatement {
 public:
  ~ZnDragStatement() override {
    delete button_expression_;
    delete start_;
    delete end_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    ZnStatementSkipWord(cursor, "with");
    if (ZnStatementSkipWord(cursor, "button") &&
        !ZnStatementParseExpression(cursor, kParseErrorDragButton, &button_expression_, true))
      return kZnParseError;
    // Unlike the button, both points are required, in this order. A missing word and an unreadable
    // point have separate codes: 89 and 88 for the start, 90 and 87 for the end.
    if (!ZnStatementSkipWord(cursor, "from")) return ZnStatementFail(cursor, kParseErrorDragFrom);
    if (!ZnStatementParseExpression(cursor, kParseErrorDragStart, &start_)) return kZnParseError;
    if (!ZnStatementSkipWord(cursor, "to")) return ZnStatementFail(cursor, kParseErrorDragTo);
    if (!ZnStatementParseExpression(cursor, kParseErrorDragEnd, &end_)) return kZnParseError;
    return ParseModifiers(cursor, &modifiers_);
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    if (!EvalButton(context, button_expression_, kExecErrorDragButton, &button_)) return;
    ZnPoint start = {0, 0};
    ZnPoint end = {0, 0};
    // Both points are evaluated before the operation is looked up, so a bad end point cannot leave
    // a drag half done. The button number evaluated above is kept even when a point fails.
    if (!ZnExecContextEvalExprAsPoint(context, start_, kExecErrorDragStart, &start)) return;
    if (!ZnExecContextEvalExprAsPoint(context, end_, kExecErrorDragEnd, &end)) return;
    using Drag = void (*)(ZnExecContext&, uint32_t, ZnPoint, ZnPoint, uint16_t);
    if (auto code = ZnStatementOperation<Drag>(context, "drag", "Interface.Drag"))
      code(context, button_, start, end, modifiers_);
  }

 private:
  ZnExpression* button_expression_ = nullptr;
  ZnExpression* start_ = nullptr;
  ZnExpression* end_ = nullptr;
  uint16_t modifiers_ = 0;
  uint16_t button_ = 1;
};

// ---- type -------------------------------------------------------------------------------

class ZnTypeStatement : public ZnStatement {
 public:
  ~ZnTypeStatement() override { delete text_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementParseExpression(cursor, kParseErrorTypeText, &text_)) return kZnParseError;
    return ParseModifiers(cursor, &modifiers_);
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    ZnStringRef text = nullptr;
    if (!ZnExecContextEvalExprAsString(context, text_, kExecErrorTypeText, &text)) return;
    using Type = void (*)(ZnExecContext&, ZnStringRef, uint16_t);
    if (auto code = ZnStatementOperation<Type>(context, "type", "Interface.Type")) code(context, text, modifiers_);
    // This function owns the evaluated string. The release stands after the call, which still uses
    // the text, and outside the if, so it also runs when no operation was found.
    ZnValueReleaseInline(text);
  }

 private:
  ZnExpression* text_ = nullptr;
  uint16_t modifiers_ = 0;
};

// ---- move -------------------------------------------------------------------------------

class ZnMoveStatement : public ZnStatement {
 public:
  ~ZnMoveStatement() override {
    delete object_;
    delete start_;
    delete destination_;
    delete duration_;
  }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // Traced for "move X from A to B without waiting": object_ is X, start_ is A, destination_ is
    // B, waiting_ becomes false, while relative_ stays false and messages_ stays true.
    if (!ZnChunkParseNew(cursor, false, &object_)) return ZnStatementFail(cursor, kParseErrorMoveObject);
    if (ZnStatementSkipWord(cursor, "from") && !ZnStatementParseExpression(cursor, kParseErrorMoveStart, &start_))
      return kZnParseError;
    // "relative" takes the place of "to" and does not precede it: the destination follows at once,
    // and "to" is demanded only when "relative" is absent.
    if (ZnStatementSkipWord(cursor, "relative")) {
      relative_ = true;
    } else if (!ZnStatementSkipWord(cursor, "to")) {
      return ZnStatementFail(cursor, kParseErrorMoveTo);
    }
    if (!ZnStatementParseExpression(cursor, kParseErrorMoveDestination, &destination_)) return kZnParseError;
    if (ZnParseTimeClause(cursor, &duration_, &unit_) != kZnParseNormal) return kZnParseError;
    // One clause takes one word, so a parse turns off either messages_ or waiting_, not both. Any
    // other word after "without" fails with 250.
    if (ZnStatementSkipWord(cursor, "without")) {
      if (ZnStatementSkipWord(cursor, "messages")) {
        messages_ = false;
      } else if (ZnStatementSkipWord(cursor, "waiting")) {
        waiting_ = false;
      } else {
        return ZnStatementFail(cursor, kParseErrorMoveWithout);
      }
    }
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    ZnObjectBase* object = nullptr;
    // GetObjectAndPart needs somewhere to put the part number; neither move operation is given it.
    uint32_t part = 0;
    if (!object_->GetObjectAndPart(context, &object, &part, true)) {
      ZnExecContextThrow(context, kExecErrorMoveObject, nullptr);
      return;
    }
    // Evaluated before the form is chosen because both forms pass it on. A null duration_ gives
    // 0.0.
    double duration = 0.0;
    if (!ZnExecContextEvalOptionalExprAsReal(context, duration_, 0.0, kExecErrorMoveDuration, &duration)) return;
    // The presence of "from" picks the operation: with it there are exactly two points, without it
    // the destination may list any number of them.
    if (start_ == nullptr) {
      ExecAlong(context, object, duration);
      return;
    }
    ZnPoint destination = {0, 0};
    ZnPoint start = {0, 0};
    // The destination is evaluated before the start, the reverse of their order in the script. If
    // both are bad, the error is 326 and not 330.
    if (!ZnExecContextEvalExprAsPoint(context, destination_, kExecErrorMoveDestination, &destination)) return;
    if (!ZnExecContextEvalExprAsPoint(context, start_, kExecErrorMoveStart, &start)) return;
    using Between = void (*)(ZnExecContext&, ZnObjectBase*, ZnPoint, ZnPoint, double, uint32_t, bool, bool);
    if (auto code = ZnStatementOperation<Between>(context, "move", "Interface.MoveObjectBetween"))
      code(context, object, start, destination, duration, unit_, waiting_, messages_);
  }

 private:
  // The destination read as a list of points.
  void ExecAlong(ZnExecContext& context, ZnObjectBase* object, double duration) {
    ZnStringRef text = nullptr;
    // Read as a string and not as a point, since a point could hold only one position of the path.
    if (!ZnExecContextEvalExprAsString(context, destination_, kExecErrorMoveDestination, &text)) return;
    ZnPoint* points = nullptr;
    uint32_t count = 0;
    // The outcome is kept in a variable so that a single release of the text serves both the good
    // and the bad branch.
    const bool read = ZnUtilStringToPointList(text, &points, &count);
    ZnValueReleaseInline(text);
    if (!read) {
      // The reader may have allocated points before it gave up, so they are freed on this path
      // too. Its own pending error is dropped so that 329 is the one reported.
      ZnMemoryDeallocate(points);
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kExecErrorMovePoints, nullptr);
      return;
    }
    using Along = void (*)(ZnExecContext&, ZnObjectBase*, const ZnPoint*, uint32_t, bool, double, uint32_t, bool,
                           bool);
    if (auto code = ZnStatementOperation<Along>(context, "move", "Interface.MoveObjectAlong"))
      code(context, object, points, count, relative_, duration, unit_, waiting_, messages_);
    // Freed whether or not an operation was found. The array lives only as long as the call, so an
    // operation that carries on after returning, as waiting_ = false allows, needs a copy of its
    // own.
    ZnMemoryDeallocate(points);
  }

  ZnChunk* object_ = nullptr;
  ZnExpression* start_ = nullptr;
  ZnExpression* destination_ = nullptr;
  ZnExpression* duration_ = nullptr;
  uint16_t unit_ = kZnTimeUnitTicks;
  bool relative_ = false;
  bool messages_ = true;
  bool waiting_ = true;
};

// ---- beep -------------------------------------------------------------------------------

class ZnBeepStatement : public ZnStatement {
 public:
  ~ZnBeepStatement() override { delete count_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    // count_ stays null here, and Exec then uses its default of 1.
    if (cursor.AtLineEnd()) return kZnParseNormal;
    // The count is optional: what does not read as one is left unread.
    ZnScriptCursor before(cursor);
    // The counter is raised for this one attempt and lowered before the result is looked at. A
    // return between the two lines would leave errors suppressed for everything parsed later.
    ++Znerrorsuppression;
    const bool read = ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &count_);
    --Znerrorsuppression;
    // The rewind hands the unread words to whatever parses next, as if beep had not tried them.
    // Parse therefore succeeds on every path.
    if (!read) cursor = before;
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    uint32_t count = 1;
    if (!ZnExecContextEvalOptionalExprAsUnsignedInteger(context, count_, 1, kExecErrorBeepCount, &count)) return;
    using Beep = void (*)(ZnExecContext&, uint32_t);
    if (auto code = ZnStatementOperation<Beep>(context, "beep", "Interface.Beep")) code(context, count);
  }

 private:
  ZnExpression* count_ = nullptr;
};

// ---- grab -------------------------------------------------------------------------------

class ZnGrabStatement : public ZnStatement {
 public:
  // objects_ may head a list, so it goes through the list helper and not a plain delete as in the
  // other statements.
  ~ZnGrabStatement() override { ZnStatementDeleteObjectList(objects_); }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    if (!ZnStatementParseObjectList(cursor, false, false, &objects_))
      return ZnStatementFail(cursor, kParseErrorGrabObject);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // The || stops at a failed lookup, so GetType() is not called on an object that may still be
    // null. Both failures raise the same 232.
    if (!objects_->GetObjectAndPart(context, &object, &part, true) || object->GetType() < kTypeFirstControl) {
      ZnExecContextThrow(context, kExecErrorGrabObject, nullptr);
      return;
    }
    using Grab = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
    if (auto code = ZnStatementOperation<Grab>(context, "grab", "Interface.Grab")) code(context, object, part);
  }

 private:
  ZnChunk* objects_ = nullptr;
};

// ---- focus ------------------------------------------------------------------------------

class ZnFocusStatement : public ZnStatement {
 public:
  ~ZnFocusStatement() override { delete object_; }

  ZnParseStatus Parse(ZnScriptCursor& cursor) override {
    SetPosition(cursor);
    ZnStatementSkipWord(cursor, "on");
    // "nothing" has to be tested before the chunk parser can take it for an object. The null
    // object_ left by this return is what Exec later recognises as the request to focus on
    // nothing.
    if (ZnStatementSkipWord(cursor, "nothing")) return kZnParseNormal;
    if (!ZnChunkParseNew(cursor, false, &object_)) return ZnStatementFail(cursor, kParseErrorFocusObject);
    return kZnParseNormal;
  }

  void Exec(ZnExecContext& context) override {
    AtStatement(context, *this);
    if (object_ == nullptr) {
      using Nothing = void (*)(ZnExecContext&);
      if (auto code = ZnStatementOperation<Nothing>(context, "focus", "Interface.FocusOnNothing")) code(context);
      return;
    }
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // The bounds are inclusive: types 48 and 60 pass, 47 and 61 throw 213, as does an object that
    // cannot be resolved.
    if (!object_->GetObjectAndPart(context, &object, &part, true) || object->GetType() < kTypeFirstControl ||
        object->GetType() > kTypeLastControl) {
      ZnExecContextThrow(context, kExecErrorFocusObject, nullptr);
      return;
    }
    using Focus = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
    if (auto code = ZnStatementOperation<Focus>(context, "focus", "Interface.FocusOn")) code(context, object, part);
  }

 private:
  ZnChunk* object_ = nullptr;
};

// Gives the factory one plain function per statement class. The number passed in is ignored, and
// nothrow turns a failed allocation into a null result, which the caller has to test for.
template <typename Statement>
ZnStatement* Make(uint32_t) {
  return new (std::nothrow) Statement();
}

}  // namespace

// Until this has run, the factory has none of these makers from here. All makers share one type,
// so two swapped numbers would still compile and would build the wrong statement for a word.
void ZnUserActionStatementsRegister() {
  ZnStatementFactoryRegister(12, Make<ZnClickStatement>);
  ZnStatementFactoryRegister(32, Make<ZnDragStatement>);
  ZnStatementFactoryRegister(122, Make<ZnTypeStatement>);
  ZnStatementFactoryRegister(66, Make<ZnMoveStatement>);
  ZnStatementFactoryRegister(6, Make<ZnBeepStatement>);
  ZnStatementFactoryRegister(47, Make<ZnGrabStatement>);
  ZnStatementFactoryRegister(43, Make<ZnFocusStatement>);
}
