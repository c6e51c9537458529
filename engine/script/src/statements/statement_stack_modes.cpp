// The commands that open a stack in a window mode (toplevel, modeless,
// palette, modal, sheet, drawer, pulldown, popup, option), and push and pop
// of cards.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "engine/object_handle.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/navigation_statements.h"
#include "script/object_access.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Codes for errors found while parsing, kept apart from the execution codes below. The same
// subject has a number in each set: a bad pop destination is 279 when it cannot be parsed and 397
// when it cannot be written to.
enum : uint16_t {
  kParseErrorStackMode = 407,
  kParseErrorPopDestination = 279,
  kParseErrorPopPreposition = 280,
  kParseErrorPopCard = 281,
  kParseErrorPushTarget = 299,
};

enum : uint16_t {
  kExecErrorPopDestination = 397,
  kExecErrorPushNotCard = 463,
  kExecErrorPushTarget = 464,
  kExecErrorStackMode = 582,
  kExecErrorStackModeButton = 583,
};

constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeButton = 50;
// The modes Exec treats in a special way. They must equal the template arguments used in
// ZnStackModeStatementsRegister; the remaining modes (1, 3, 4 and 5) have no name here and go to
// the plain open at the end of Exec.
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModePulldown = 7;
constexpr uint32_t kModePopup = 8;
constexpr uint32_t kModeOption = 9;
constexpr uint32_t kModeDrawer = 13;

// Reads at most one word, the first of the list that matches, and leaves the cursor alone when
// none does. Callers may ignore the result where the word is optional.
bool SkipAnyWord(ZnScriptCursor& cursor, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (ZnStatementSkipWord(cursor, word)) return true;
  return false;
}

// The edge and alignment codes of a drawer, without regard to case.
uint32_t EdgeCode(ZnStringRef text) {
  // The codes differ from those of AlignmentCode even for the same word: "left" is 6 as an edge
  // and 1 as an alignment, so the two tables cannot be merged. A null or unknown text gives 0.
  static const struct {
    const char* word;
    uint32_t code;
  } kEdges[] = {{"right", 5}, {"left", 6}, {"top", 7}, {"bottom", 8}};
  for (const auto& edge : kEdges)
    if (text != nullptr && ZnStringIsEqualToCString(text, edge.word, kZnStringOptionCaseless)) return edge.code;
  return 0;
}

// A null or unknown text falls back to 3, the code for center, which is also the value Exec starts
// from.
uint32_t AlignmentCode(ZnStringRef text) {
  static const struct {
    const char* word;
    uint32_t code;
  } kAlignments[] = {{"left", 1}, {"center", 3}, {"right", 5}, {"top", 6}, {"bottom", 10}};
  for (const auto& alignment : kAlignments)
    if (text != nullptr && ZnStringIsEqualToCString(text, alignment.word, kZnStringOptionCaseless))
      return alignment.code;
  return 3;
}

// An optional point (absent: has_point false).
bool EvalOptionalPoint(ZnExecContext& context, ZnExpression* expression, bool* r_has, int32_t* r_x, int32_t* r_y) {
  *r_has = false;
  // No expression counts as success. r_x and r_y are then not written, so callers set them to 0
  // beforehand.
  if (expression == nullptr) return true;
  ZnPoint point{};
  if (!ZnExecContextEvalExprAsPoint(context, expression, kExecErrorStackMode, &point)) return false;
  *r_has = true;
  *r_x = point.x;
  *r_y = point.y;
  return true;
}

}  // namespace

// ---- The stack-mode commands ---------------------------------------------------------

ZnStackModeStatement::~ZnStackModeStatement() {
  // The statement owns all six parts. Which of them are set depends on the clauses the script
  // used, and deleting a null pointer does nothing.
  delete target;
  delete parent;
  delete position;
  delete alignment;
  delete widget_kind;
  delete properties;
}

// Reads the clauses in a fixed order: "widget" with a kind or else a target chunk, then "at",
// "in", "aligned" and "with". All after the first are optional. Exec relies on one of widget_kind
// and target being set, which a successful parse guarantees.
ZnParseStatus ZnStackModeStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ZnStatementSkipWord(cursor, "widget")) {
    if (!ZnStatementParseExpression(cursor, kParseErrorStackMode, &widget_kind)) return kZnParseError;
  } else if (!ZnChunkParseNew(cursor, false, &target)) {
    return ZnStatementFail(cursor, kParseErrorStackMode);
  }
  if (ZnStatementSkipWord(cursor, "at") && !ZnStatementParseExpression(cursor, kParseErrorStackMode, &position))
    return kZnParseError;
  if (ZnStatementSkipWord(cursor, "in")) {
    if (SkipAnyWord(cursor, {"this", "current"})) {
      SkipAnyWord(cursor, {"stack", "window", "wd", "proj", "project"});
      // "in this stack" ends the statement, so no "aligned" or "with" clause is read after it. The
      // flag stands in for a parent expression, which stays null.
      this_stack = true;
      return kZnParseNormal;
    }
    if (!SkipAnyWord(cursor, {"stack", "window", "wd", "proj", "project"}))
      return ZnStatementFail(cursor, kParseErrorStackMode);
    // Both "in window of stack x" and "in stack x" are taken. In the first, "window", "of" and
    // "stack" are skipped in turn; in the second, "stack" has gone with the test above and these
    // two find nothing to skip.
    SkipAnyWord(cursor, {"of", "on"});
    ZnStatementSkipWord(cursor, "stack");
    if (!ZnStatementParseExpression(cursor, kParseErrorStackMode, &parent)) return kZnParseError;
  }
  if (ZnStatementSkipWord(cursor, "aligned")) {
    ZnStatementSkipWord(cursor, "to");
    if (!ZnStatementParseExpression(cursor, kParseErrorStackMode, &alignment)) return kZnParseError;
  }
  if (ZnStatementSkipWord(cursor, "with")) {
    ZnStatementSkipWord(cursor, "properties");
    if (!ZnStatementParseExpression(cursor, kParseErrorStackMode, &properties)) return kZnParseError;
  }
  return kZnParseNormal;
}

// Works by exclusion, and the order matters. A widget is dealt with first, as it has no target to
// resolve. Then a button is popped up, then sheet and drawer take their parent, then the three
// menu modes take their point, and what is left opens a stack. Each branch ends in a return, so
// later ones can assume the earlier cases are gone.
void ZnStackModeStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  const char* word = "popup";
  if (widget_kind != nullptr) {
    // A widget of the kind in a popup, at the point (else at the click),
    // with the properties (else none).
    ZnNameRef kind = nullptr;
    // Hides the member of the same name, hence the this-> in the call below, where the member is
    // the expression and this variable receives its value.
    ZnArrayRef properties = nullptr;
    bool has_point = false;
    int32_t x = 0, y = 0;
    // The chain stops at the first failure, so the popup is opened only when all three values were
    // obtained. The releases after it run on success and on failure.
    if (ZnExecContextEvalExprAsName(context, widget_kind, kExecErrorStackMode, &kind) &&
        EvalOptionalPoint(context, position, &has_point, &x, &y) &&
        ZnExecContextEvalOptionalExprAsArray(context, this->properties, kZnEmptyArray, kExecErrorStackMode,
                                             &properties)) {
      using Popup = void (*)(ZnExecContext&, ZnNameRef, bool, int32_t, int32_t, ZnArrayRef);
      if (auto popup = ZnStatementOperation<Popup>(context, word, "Interface.PopupWidget"))
        popup(context, kind, has_point, x, y, properties);
    }
    ZnValueReleaseInline(properties);
    ZnValueReleaseInline(kind);
    return;
  }
  ZnResultClear();
  // The target as an object, tried quietly; else it names a stack.
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // An object that is neither a button nor a stack is dropped, so the target is read as text
  // instead. A field (60) containing "Main" thus opens the stack named Main.
  if (!ZnScriptResolveChunkObject(context, *target, &object, &part) ||
      (object != nullptr && object->GetType() != kTypeButton && object->GetType() != kTypeStack))
    object = nullptr;
  ZnStringRef name = nullptr;
  // From here on either object is set and name is null, or object is null and name is a string
  // this method owns. Each later exit that can be reached with a name must release it.
  if (object == nullptr && !ZnExecContextEvalExprAsString(context, target, kExecErrorStackMode, &name)) return;

  if (object != nullptr && object->GetType() == kTypeButton) {
    // A button can only be popped up, so any other mode word with a button as its target raises
    // this error. name is null on this path, and the returns have nothing to free.
    if (mode != kModePopup) {
      ZnExecContextThrow(context, kExecErrorStackModeButton, nullptr);
      return;
    }
    bool has_point = false;
    int32_t x = 0, y = 0;
    if (!EvalOptionalPoint(context, position, &has_point, &x, &y)) return;
    using Popup = void (*)(ZnExecContext&, ZnObjectBase*, bool, int32_t, int32_t);
    if (auto popup = ZnStatementOperation<Popup>(context, word, "Interface.PopupButton"))
      popup(context, object, has_point, x, y);
    return;
  }

  if (mode == kModeSheet || mode == kModeDrawer) {
    // Stays null without a parent clause. The operations get it together with this_stack, which
    // tells "in this stack" from no clause at all.
    ZnStringRef parent_name = nullptr;
    if (parent != nullptr && !ZnExecContextEvalExprAsString(context, parent, kExecErrorStackMode, &parent_name)) {
      ZnValueRelease(name);
      return;
    }
    if (mode == kModeSheet) {
      // An object and a name need separate operations, since the second argument has another type.
      // The drawer, menu and open branches are split in the same way.
      if (object != nullptr) {
        using Sheet = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, bool);
        if (auto sheet = ZnStatementOperation<Sheet>(context, "sheet", "Interface.SheetStack"))
          sheet(context, object, parent_name, this_stack);
      } else {
        using Sheet = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool);
        if (auto sheet = ZnStatementOperation<Sheet>(context, "sheet", "Interface.SheetStackByName"))
          sheet(context, name, parent_name, this_stack);
      }
      ZnValueRelease(parent_name);
      ZnValueRelease(name);
      return;
    }
    // The values used when there is no "at" clause: no edge, and center alignment. An "aligned"
    // clause has effect only together with "at".
    uint32_t edge = 0;
    uint32_t align = 3;
    // For a drawer, "at" holds the name of an edge, not a point, so position is evaluated as a
    // string here.
    if (position != nullptr) {
      ZnStringRef edge_text = nullptr;
      ZnStringRef align_text = nullptr;
      bool ok = ZnExecContextEvalExprAsString(context, position, kExecErrorStackMode, &edge_text);
      if (ok && alignment != nullptr)
        ok = ZnExecContextEvalExprAsString(context, alignment, kExecErrorStackMode, &align_text);
      // The comma is looked for only when no "aligned" clause was given. With one, the whole
      // position text has to be an edge word by itself.
      if (ok && alignment == nullptr) {
        // "edge,alignment" in the one text.
        uint32_t comma = 0;
        // "left,top" has its comma at 4 and a length of 8, so before is "left" and after takes 3
        // characters from 5, "top". That gives edge 6 and alignment 6. Blanks are not trimmed: in
        // "left, top" the second part matches no word and the alignment falls back to 3.
        if (ZnStringFirstIndexOfChar(edge_text, ',', 0, kZnStringOptionExact, &comma)) {
          ZnStringRef before = nullptr;
          ZnStringRef after = nullptr;
          uint32_t length = ZnStringGetLength(edge_text);
          if (ZnStringCopySubstring(edge_text, 0, comma, &before) &&
              ZnStringCopySubstring(edge_text, comma + 1, length - comma - 1, &after)) {
            // The whole text is given up only after both copies succeeded. The copies then take
            // over the two variables, so the common release below frees them. In the other branch
            // edge_text still holds the whole text and is freed there as well.
            ZnValueRelease(edge_text);
            edge_text = before;
            align_text = after;
          } else {
            ZnValueRelease(before);
            ZnValueRelease(after);
            ok = false;
            ZnExecContextThrow(context, kExecErrorStackMode, nullptr);
          }
        }
      }
      // Without a comma align_text is still null, so "left" alone gives edge 6 and alignment 3.
      if (ok) {
        edge = EdgeCode(edge_text);
        align = AlignmentCode(align_text);
      }
      ZnValueRelease(edge_text);
      ZnValueRelease(align_text);
      // parent_name and name were obtained before the position, so a failure here has to free them
      // too.
      if (!ok) {
        ZnValueRelease(parent_name);
        ZnValueRelease(name);
        return;
      }
    }
    if (object != nullptr) {
      using Drawer = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, bool, uint32_t, uint32_t);
      if (auto drawer = ZnStatementOperation<Drawer>(context, "drawer", "Interface.DrawerStack"))
        drawer(context, object, parent_name, this_stack, edge, align);
    } else {
      using Drawer = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool, uint32_t, uint32_t);
      if (auto drawer = ZnStatementOperation<Drawer>(context, "drawer", "Interface.DrawerStackByName"))
        drawer(context, name, parent_name, this_stack, edge, align);
    }
    ZnValueRelease(parent_name);
    ZnValueRelease(name);
    return;
  }

  // The three modes share their operations and differ only in the mode number passed as the last
  // argument.
  if (mode == kModePulldown || mode == kModePopup || mode == kModeOption) {
    bool has_point = false;
    int32_t x = 0, y = 0;
    if (!EvalOptionalPoint(context, position, &has_point, &x, &y)) {
      ZnValueRelease(name);
      return;
    }
    if (object != nullptr) {
      using Popup = void (*)(ZnExecContext&, ZnObjectBase*, bool, int32_t, int32_t, uint32_t);
      if (auto popup = ZnStatementOperation<Popup>(context, word, "Interface.PopupStack"))
        popup(context, object, has_point, x, y, mode);
    } else {
      using Popup = void (*)(ZnExecContext&, ZnStringRef, bool, int32_t, int32_t, uint32_t);
      if (auto popup = ZnStatementOperation<Popup>(context, word, "Interface.PopupStackByName"))
        popup(context, name, has_point, x, y, mode);
    }
    ZnValueRelease(name);
    return;
  }

  // Reached by toplevel, modeless, palette and modal. These do not use the position, parent or
  // alignment that Parse may have stored.
  if (object != nullptr) {
    using Open = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
    if (auto open = ZnStatementOperation<Open>(context, "open", "Interface.OpenStack")) open(context, object, mode);
  } else {
    using Open = void (*)(ZnExecContext&, ZnStringRef, uint32_t);
    if (auto open = ZnStatementOperation<Open>(context, "open", "Interface.OpenStackByName")) open(context, name, mode);
  }
  ZnValueRelease(name);
}

// ---- push and pop -----------------------------------------------------------------------

ZnPushStatement::~ZnPushStatement() { delete target; }

// Tells three forms apart: "recent" sets the flag, "card" alone leaves both target and flag unset,
// and anything else must parse as a chunk. Exec reads the second form as the current card.
ZnParseStatus ZnPushStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnScriptCursor start(cursor);
  if (ZnStatementSkipWord(cursor, "recent")) {
    recent = true;
    SkipAnyWord(cursor, {"card", "cd"});
    return kZnParseNormal;
  }
  if (SkipAnyWord(cursor, {"card", "cd"}) && cursor.AtLineEnd()) return kZnParseNormal;
  // "card" may also begin a chunk. In "push card 2" the word has been consumed but the line goes
  // on, so the cursor returns to the copy made at the start and the chunk parser sees "card 2" in
  // full.
  cursor = start;
  if (!ZnChunkParseNew(cursor, false, &target)) return ZnStatementFail(cursor, kParseErrorPushTarget);
  return kZnParseNormal;
}

void ZnPushStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  if (target != nullptr) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    if (!target->ResolveObject(context, true, &object, &part) || object == nullptr) {
      ZnExecContextThrow(context, kExecErrorPushTarget, nullptr);
      return;
    }
    // The type must be exactly that of a card; a stack or a control is not turned into one here.
    if (object->GetType() != kTypeCard) {
      ZnExecContextThrow(context, kExecErrorPushNotCard, nullptr);
      return;
    }
    using Push = void (*)(ZnExecContext&, ZnObjectBase*);
    if (auto push = ZnStatementOperation<Push>(context, "push", "Interface.PushCard")) push(context, object);
    return;
  }
  using Push = void (*)(ZnExecContext&);
  const char* method = recent ? "Interface.PushRecentCard" : "Interface.PushCurrentCard";
  if (auto push = ZnStatementOperation<Push>(context, "push", method)) push(context);
}

ZnPopStatement::~ZnPopStatement() { delete destination; }

ZnParseStatus ZnPopStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
  if (entry == nullptr || entry->type != kZnKeywordTypeChunk) return ZnStatementFail(cursor, kParseErrorPopCard);
  if (cursor.AtLineEnd()) return kZnParseNormal;
  // A lookahead: a word that is no preposition is put back by restoring this copy, and the
  // statement ends as a pop without a destination.
  ZnScriptCursor before(cursor);
  const ZnKeywordEntry* word = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
  if (word == nullptr || word->type != kZnKeywordTypePreposition) {
    cursor = before;
    return kZnParseNormal;
  }
  const uint32_t id = word->id & 0xFFFF;
  // Only these three ids are accepted. The id is kept because Exec hands it to Put unchanged, so
  // it must remain a value Put understands.
  if (id != 1 && id != 4 && id != 7) return ZnStatementFail(cursor, kParseErrorPopPreposition);
  preposition = id;
  if (!ZnChunkParseNew(cursor, true, &destination)) return ZnStatementFail(cursor, kParseErrorPopDestination);
  return kZnParseNormal;
}

void ZnPopStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  // Without a destination a different operation is used, which gives nothing back. With one,
  // Interface.Pop returns a string that is then stored.
  if (destination == nullptr) {
    using Pop = void (*)(ZnExecContext&);
    if (auto pop = ZnStatementOperation<Pop>(context, "pop", "Interface.PopToLast")) pop(context);
    return;
  }
  using Pop = void (*)(ZnExecContext&, ZnStringRef*);
  auto pop = ZnStatementOperation<Pop>(context, "pop", "Interface.Pop");
  if (pop == nullptr) return;
  ZnStringRef long_id = nullptr;
  pop(context, &long_id);
  // Nothing is written when the pop failed or gave no string, so the destination keeps its
  // contents.
  if (context.status == kZnExecStatusError || long_id == nullptr) {
    ZnValueRelease(long_id);
    return;
  }
  if (!destination->Put(context, preposition, long_id, false)) ZnExecContextThrow(context, kExecErrorPopDestination, nullptr);
  // The string belongs to this method, so it is released whether or not Put succeeded.
  ZnValueRelease(long_id);
}

namespace {

// The creator receives only a number from the factory, so the mode is fixed at compile time, with
// one instantiation for each mode.
template <uint32_t Mode>
ZnStatement* NewStackMode(uint32_t) {
  return new (std::nothrow) ZnStackModeStatement(Mode);
}

}  // namespace

// The first number is the factory's id of the command and the one in angle brackets is its window
// mode. The two are unrelated: popup is 77 to the factory and mode 8 to Exec.
void ZnStackModeStatementsRegister() {
  ZnStatementFactoryRegister(119, NewStackMode<1>);   // toplevel
  ZnStatementFactoryRegister(65, NewStackMode<3>);    // modeless
  ZnStatementFactoryRegister(71, NewStackMode<4>);    // palette
  ZnStatementFactoryRegister(64, NewStackMode<5>);    // modal
  ZnStatementFactoryRegister(110, NewStackMode<6>);   // sheet
  ZnStatementFactoryRegister(81, NewStackMode<7>);    // pulldown
  ZnStatementFactoryRegister(77, NewStackMode<8>);    // popup
  ZnStatementFactoryRegister(70, NewStackMode<9>);    // option
  ZnStatementFactoryRegister(33, NewStackMode<13>);   // drawer
  ZnStatementFactoryRegister(82, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnPushStatement(); });
  ZnStatementFactoryRegister(76, [](uint32_t) -> ZnStatement* { return new (std::nothrow) ZnPopStatement(); });
}
