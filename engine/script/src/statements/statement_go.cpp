// go: to a card of this stack or another, to a stack that a text holds in
// full, back and forth through the recent cards, home; in a window mode or
// in a window. The statement finds the stack, background and card its
// references name and hands the card to the runtime's go operations.
#include <new>

#include "engine/exec_context.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "engine/object_handle.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/navigation_interface.h"
#include "script/navigation_statements.h"
#include "script/object_access.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

enum : uint16_t {
  kParseErrorBadObjectType = 150,
  kParseErrorBadReference = 151,
  kParseErrorOutOfOrder = 152,
  kParseErrorPreposition = 156,
  kParseErrorWindow = 157,
  kParseErrorSecondTarget = 159,
  kParseErrorIncomplete = 160,
  kParseErrorMode = 161,
  kParseErrorHistoryTarget = 567,
};

enum : uint16_t {
  kExecErrorSubstack = 72,
  kExecErrorBackground = 226,
  kExecErrorCard = 227,
  kExecErrorStack = 228,
  kExecErrorWindow = 229,
  kExecErrorNoTarget = 231,
  kExecErrorNotWidget = 879,
};

// Reference kinds beyond the chunk ordinals.
enum : uint32_t {
  // Zero is kept free as the mark of an absent reference, which HasReference and Exec test for.
  // Kinds 1 to 4 must stay contiguous, because Exec picks out the relative moves with a range
  // test.
  kKindStart = 1,
  kKindBack = 2,
  kKindForth = 3,
  kKindFinish = 4,
  kKindHome = 5,
  kKindHelp = 7,
  kKindOrdinalFirst = 8,
  kKindRecent = 9,
  kKindThis = 10,
  kKindOrdinalLast = 25,
  kKindId = 27,
  kKindExpression = 28,
};

constexpr uint32_t kTypeUrl = 30;
// The order of these numbers matters: Parse compares stack 41, background 45 and card 46 to check
// that the references run from the inside outwards.
constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeBackground = 45;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeMarked = 47;
constexpr uint32_t kTypeWidget = 59;
constexpr uint32_t kPrepositionAs = 2;

// The range 8 to 25 also holds kKindRecent (9) and kKindThis (10), so Exec has to test for the
// recent card before it searches by ordinal.
bool IsOrdinal(uint32_t kind) { return kind >= kKindOrdinalFirst && kind <= kKindOrdinalLast; }

// The mode a statement word after "as" names, or 0.
uint32_t ModeOfStatementWord(uint32_t id) {
  // Parse takes the 0 as a refusal and fails. The numeric form of the clause accepts 1 to 15, so
  // modes such as 2 or 10 can be written as a number but have no word here.
  switch (id) {
    case 119: return 1;   // toplevel
    case 65: return 3;    // modeless
    case 71: return 4;    // palette
    case 64: return 5;    // modal
    case 110: return 6;   // sheet
    case 81: return 7;    // pulldown
    case 77: return 8;    // popup
    case 70: return 9;    // option
    case 33: return 13;   // drawer
    default: return 0;
  }
}

// At most one word is consumed, the first in the list that matches. Callers ignore the result
// where the word is optional.
bool SkipAnyWord(ZnScriptCursor& cursor, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (ZnStatementSkipWord(cursor, word)) return true;
  return false;
}

// The first message wins. When building a stack from text has already left its reason in the
// result, the more general card message that follows in Exec does not replace it.
void SetResultWhenEmpty(const char* text) {
  ZnValueRef result = ZnResultGetValue();
  if (result == nullptr || ZnValueIsEmpty(result)) ZnResultSetToCString(text);
}

}  // namespace

// The statement owns every expression and chunk it parsed. Deleting null does nothing, so clauses
// that were not written need no test, and an expression replaced during parsing must be deleted
// there, since only the last one is reached here.
ZnGoStatement::~ZnGoStatement() {
  for (Reference& reference : stacks) delete reference.expression;
  delete background.expression;
  delete card.expression;
  delete window;
  delete history_target;
}

// The window, the mode and the history target do not count as references. A statement made of a
// window clause alone therefore parses but has nothing to go to.
bool ZnGoStatement::HasReference() const {
  return stack_count != 0 || background.kind != 0 || card.kind != 0;
}

ZnParseStatus ZnGoStatement::ParseReferenceExpression(ZnScriptCursor& cursor, bool factor_only,
                                                       ZnExpression** r_expression) {
  // A parse that succeeds without yielding an expression is an error too, so after a normal return
  // callers may rely on a non-null expression.
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, factor_only, false, r_expression) || *r_expression == nullptr)
    return ZnStatementFail(cursor, kParseErrorBadReference);
  return kZnParseNormal;
}

// Takes ownership of the expression even when it fails, so callers must not delete it afterwards.
// References are read from the inside out, so the one read last must come first: for stack "a" of
// stack "b", slot 0 ends up as "b" and slot 1 as "a", the order in which Exec resolves stack and
// substack.
bool ZnGoStatement::PrependStack(uint32_t kind, ZnExpression* expression) {
  if (stack_count == kMaximumStacks) {
    delete expression;
    return false;
  }
  // Runs from the top down so that no slot is overwritten before it has been moved.
  for (uint32_t i = stack_count; i > 0; --i) stacks[i] = stacks[i - 1];
  stacks[0] = {kind, expression};
  stack_count += 1;
  return true;
}

ZnParseStatus ZnGoStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (SkipAnyWord(cursor, {"invisible", "inv", "hidden"})) visible = false;
  // True at the start and after "of", when a reference has to follow; false once one has been
  // read. It decides whether an unknown word is a target or belongs to whatever comes after the
  // statement.
  bool expecting = true;
  // An ordinal waits here for its object word. If the line ends first, it stands for a card.
  uint32_t pending = 0;
  // The type of the reference read last, or 0 before the first one.
  uint32_t last_type = 0;
  // Set by clauses after which nothing more is read. It also skips the completeness check after
  // the loop.
  bool ended = false;
  while (!ended && !cursor.AtLineEnd()) {
    uint32_t token = 0;
    if (cursor.NextToken(&token) != kZnParseNormal) break;
    const ZnKeywordEntry* entry = nullptr;
    // The two tables number their words independently, so an id below is compared with the go
    // kinds only when this is set.
    bool from_go_table = false;
    if (token == kZnTokenWord) {
      if (cursor.LookupKeyword(kZnKeywordTableGo, &entry) == kZnParseNormal) {
        from_go_table = true;
      } else if (cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal) {
        entry = nullptr;
      }
    }
    if (entry == nullptr) {
      // A text, a number or a word of no table: the stack by name.
      if (!expecting) {
        // The token is handed back for the caller. The loop ends with nothing expected, so the
        // completeness check passes.
        cursor.StepBack();
        break;
      }
      // A bare name can only be the first reference. After "of" an object word is needed, so card
      // 1 of "x" fails here while card 1 of stack "x" is accepted.
      if (HasReference()) return ZnStatementFail(cursor, kParseErrorSecondTarget);
      cursor.StepBack();
      ZnExpression* expression = nullptr;
      if (ParseReferenceExpression(cursor, false, &expression) != kZnParseNormal) return kZnParseError;
      if (!PrependStack(kKindExpression, expression)) return ZnStatementFail(cursor, kParseErrorSecondTarget);
      expecting = false;
      // Recording a stack lets a further stack follow: in "sub" of stack "main", the bare name
      // becomes the substack. A background or card after it is out of order.
      last_type = kTypeStack;
      continue;
    }
    const uint32_t id = entry->id & 0xFFFF;
    switch (entry->type) {
      case kZnKeywordTypeThe:
      case kZnKeywordTypeTo:
        continue;
      case kZnKeywordTypeOf:
        expecting = true;
        continue;
      case kZnKeywordTypeChunk:
        // Only entries of this type reach the code below the switch. Each other case continues the
        // loop or returns.
        break;
      case kZnKeywordTypeIn: {
        ZnStatementSkipWord(cursor, "the");
        if (SkipAnyWord(cursor, {"stack", "window", "wd", "proj", "project"})) {
          SkipAnyWord(cursor, {"of", "on"});
          if (SkipAnyWord(cursor, {"this", "current"})) {
            ZnStatementSkipWord(cursor, "stack");
            this_window = true;
            ended = true;
            continue;
          }
          ZnStatementSkipWord(cursor, "stack");
          if (!ZnStatementParseExpression(cursor, kParseErrorWindow, &window)) return kZnParseError;
          ended = true;
          continue;
        }
        // The new window wording is consumed but sets no field, so Exec treats the statement as if
        // the words were absent.
        SkipAnyWord(cursor, {"a", "an"});
        ZnStatementSkipWord(cursor, "new");
        ZnStatementSkipWord(cursor, "window");
        ZnStatementSkipWord(cursor, "without");
        SkipAnyWord(cursor, {"dialog", "dialogs", "error"});
        ended = true;
        continue;
      }
      case kZnKeywordTypePlural:
        if (id != kTypeMarked) return ZnStatementFail(cursor, kParseErrorSecondTarget);
        // Neither the waiting ordinal nor the expectation changes, so an ordinal before the word
        // still applies to the card after it.
        marked = true;
        continue;
      case kZnKeywordTypePreposition:
        if (expecting) return ZnStatementFail(cursor, kParseErrorPreposition);
        if (id == kPrepositionAs) {
          uint32_t mode_token = 0;
          const ZnKeywordEntry* word = nullptr;
          if (cursor.NextToken(&mode_token) != kZnParseNormal) return ZnStatementFail(cursor, kParseErrorMode);
          if (mode_token == kZnTokenNumber) {
            ZnStringRef digits = cursor.GetTokenString();
            int32_t number = 0;
            if (!ZnUtilStringToInt32(digits, &number) || number < 1 || number > 15)
              return ZnStatementFail(cursor, kParseErrorMode);
            mode = static_cast<uint32_t>(number);
          } else if (mode_token == kZnTokenWord &&
                     cursor.LookupKeyword(kZnKeywordTableStatement, &word) == kZnParseNormal &&
                     ModeOfStatementWord(word->id & 0xFFFF) != 0) {
            mode = ModeOfStatementWord(word->id & 0xFFFF);
          } else {
            return ZnStatementFail(cursor, kParseErrorMode);
          }
          ended = true;
          continue;
        }
        // For a preposition other than "as", the word is put back, and just the wording about
        // dialogs is skipped. Anything else stays at the cursor for the caller.
        cursor.StepBack();
        ZnStatementSkipWord(cursor, "without");
        SkipAnyWord(cursor, {"dialog", "dialogs", "error"});
        ended = true;
        continue;
      default: {
        // A function, property or constant word: the card by expression.
        if (!expecting) {
          cursor.StepBack();
          ended = true;
          continue;
        }
        // This check also means the card slot is still empty, so storing into it below loses no
        // earlier expression.
        if (HasReference()) return ZnStatementFail(cursor, kParseErrorSecondTarget);
        cursor.StepBack();
        card.kind = kKindExpression;
        if (ParseReferenceExpression(cursor, false, &card.expression) != kZnParseNormal) return kZnParseError;
        expecting = false;
        ended = true;
        continue;
      }
    }

    // Words of the go table, ordinals and object types.
    if (from_go_table && (id == kKindStart || id == kKindFinish)) {
      // The kind alone is enough, as the runtime operation finds the first or last card itself.
      // The object word after it is optional.
      card.kind = id;
      SkipAnyWord(cursor, {"card", "cd"});
      expecting = false;
      ended = true;
      continue;
    }
    if (from_go_table && (id == kKindBack || id == kKindForth)) {
      // With "in", the move is made in a widget's own history. Exec handles that before it looks
      // at the references, which is why card stays unset here.
      if (ZnStatementSkipWord(cursor, "in")) {
        history_target = new (std::nothrow) ZnChunk(false);
        if (history_target == nullptr || history_target->Parse(cursor, false) != kZnParseNormal)
          return ZnStatementFail(cursor, kParseErrorHistoryTarget);
        history_direction = id;
      } else {
        card.kind = id;
        if (!cursor.AtLineEnd()) {
          // What an earlier word parsed into the card is replaced.
          delete card.expression;
          card.expression = nullptr;
          ZnScriptCursor before(cursor);
          // The count is optional, so this is a trial parse. Errors are suppressed while it runs,
          // and on failure the cursor goes back to the saved copy. The suppression is a counter,
          // so the increment and decrement must stay paired. Without a count the expression stays
          // null and Exec uses 1.
          ++Znerrorsuppression;
          bool counted = ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &card.expression);
          --Znerrorsuppression;
          if (!counted) cursor = before;
        }
      }
      expecting = false;
      ended = true;
      continue;
    }
    if (from_go_table && (id == kKindHome || id == kKindHelp)) {
      // These stacks have no operand; the kind alone tells Exec which one to ask for.
      if (!PrependStack(id, nullptr)) return ZnStatementFail(cursor, kParseErrorSecondTarget);
      expecting = false;
      ended = true;
      continue;
    }
    if (IsOrdinal(id) && (from_go_table || id != kTypeUrl)) {
      // Nothing is stored until the object word arrives, and a second ordinal replaces the first.
      pending = id;
      continue;
    }

    // An object word: card, then background, then stack.
    if (last_type != 0 && last_type < id) return ZnStatementFail(cursor, kParseErrorOutOfOrder);
    Reference reference{};
    if (pending != 0) {
      reference.kind = pending;
      pending = 0;
    } else if (id == kTypeUrl || id > kTypeWidget) {
      // The word is itself the start of the expression, so it is put back before parsing. The
      // value then counts as a card, and Exec also tries its text as a stack held in full.
      cursor.StepBack();
      reference.kind = kKindExpression;
      if (ParseReferenceExpression(cursor, true, &reference.expression) != kZnParseNormal) return kZnParseError;
      delete card.expression;
      card = reference;
      expecting = false;
      last_type = kTypeCard;
      continue;
    } else {
      ZnScriptCursor at_position(cursor);
      const ZnKeywordEntry* next = ZnStatementNextKeyword(cursor, kZnKeywordTableFactor);
      // A property word between the object word and its operand makes the operand an id. The
      // lookup can consume a word, so in the other case the cursor returns to where it stood.
      if (next != nullptr && next->type == kZnKeywordTypeProperty) {
        reference.kind = kKindId;
      } else {
        cursor = at_position;
        reference.kind = kKindExpression;
      }
      if (ParseReferenceExpression(cursor, true, &reference.expression) != kZnParseNormal) return kZnParseError;
    }
    if (id == kTypeStack) {
      if (!PrependStack(reference.kind, reference.expression)) return ZnStatementFail(cursor, kParseErrorSecondTarget);
    } else if (id == kTypeBackground) {
      delete background.expression;
      background = reference;
    } else if (id == kTypeCard) {
      delete card.expression;
      card = reference;
    } else {
      // No slot has taken the expression yet, so it must be deleted before failing.
      delete reference.expression;
      return ZnStatementFail(cursor, kParseErrorBadObjectType);
    }
    last_type = id;
    expecting = false;
  }
  // The line ran out while a reference was awaited. A lone ordinal is then the card, so a lone
  // word of kind 9 gives the recent card. With no ordinal waiting, as after a trailing "of", the
  // statement is incomplete.
  if (!ended && expecting) {
    if (pending == 0) return ZnStatementFail(cursor, kParseErrorIncomplete);
    card.kind = pending;
  }
  return kZnParseNormal;
}

// Returns the stack that the text stands for, or null. When the text names a card, that card goes
// out through r_card and its stack is returned, so Exec can go straight to it. With type
// kTypeStack, only a stack held in full is accepted and r_card is left alone.
ZnObjectBase* ZnGoStatement::FindStackFromString(ZnExecContext& context, ZnStringRef text, uint32_t type,
                                                 ZnObjectBase** r_card) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) return nullptr;
  // The whole text of a stack goes only through the bounded stack reader.
  if (navigation->IsStackText(text)) {
    ZnObjectBase* stack = navigation->BuildStackFromText(text);
    // Text recognised as a stack is never looked up as a name, even when building it fails.
    if (stack == nullptr) SetResultWhenEmpty("can't build stack from string");
    return stack;
  }
  // The caller has already searched for the text as a card, so no lookup by name follows.
  if (type == kTypeStack) return nullptr;
  ZnObjectBase* stack = navigation->FindStackByString(navigation->DefaultStack(), text);
  if (stack != nullptr) return stack;
  ZnObjectBase* object = ZnScriptResolveObjectText(context, text);
  if (object != nullptr && object->GetType() == kTypeStack) return object;
  if (object != nullptr && navigation->IsCard(object)) {
    *r_card = object;
    return navigation->StackOf(object);
  }
  // The message is set just when the text resolves to nothing. An object that is neither a stack
  // nor a card gives null without a message.
  if (object == nullptr) SetResultWhenEmpty("no such card");
  return nullptr;
}

void ZnGoStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnNavigation* navigation = ZnScriptGetNavigation();
  // 1.-3. The default stack; a widget's history; something to go to.
  ZnObjectBase* stack = navigation == nullptr ? nullptr : navigation->DefaultStack();
  // Must come before any lookup, because the messages further down are written only into an empty
  // result.
  ZnResultClear();
  if (history_target != nullptr) {
    // A widget keeps its own history: its module goes back or forward.
    ZnObjectBase* widget = nullptr;
    uint32_t part = 0;
    if (!history_target->ResolveObject(context, true, &widget, &part) || widget == nullptr ||
        widget->GetType() != kTypeWidget) {
      ZnExecContextThrow(context, kExecErrorNotWidget, nullptr);
      return;
    }
    using InWidget = void (*)(ZnExecContext&, ZnObjectBase*);
    const char* method =
        history_direction == kKindBack ? "Interface.GoBackInWidget" : "Interface.GoForwardInWidget";
    if (auto go = ZnStatementOperation<InWidget>(context, "go", method)) go(context, widget);
    return;
  }
  // Parsing can end without a reference, for example with a window clause alone, and such a
  // statement stops here.
  if (!HasReference()) {
    ZnExecContextThrow(context, kExecErrorNoTarget, nullptr);
    return;
  }
  if (navigation == nullptr) {
    ZnExecContextThrowNotAvailable(context, "go", nullptr);
    return;
  }

  // 4. The stack, and a substack of it.
  bool home = false;
  ZnObjectBase* card_found = nullptr;
  if (stack_count != 0) {
    // Slot 0 holds the outermost stack. A substack in slot 1 is looked up inside it afterwards.
    const Reference& first = stacks[0];
    ZnObjectBase* from = stack;
    switch (first.kind) {
      case kKindHome:
        stack = navigation->HomeStack();
        home = true;
        break;
      case kKindHelp:
        stack = navigation->HelpStack(from);
        break;
      case kKindThis:
        break;
      case kKindId: {
        uint32_t id = 0;
        if (!ZnExecContextEvalExprAsUnsignedInteger(context, first.expression, kExecErrorStack, &id)) return;
        stack = navigation->FindStackById(from, id);
        break;
      }
      case kKindExpression: {
        ZnStringRef text = nullptr;
        if (!ZnExecContextEvalExprAsString(context, first.expression, kExecErrorStack, &text)) return;
        // When the text names a card, card_found is filled in as well and becomes the starting
        // target below.
        stack = FindStackFromString(context, text, 0, &card_found);
        ZnValueRelease(text);
        break;
      }
      // Ordinals other than "this" do not pick a stack. They set the error status without throwing
      // a code.
      default:
        context.status = kZnExecStatusError;
        return;
    }
    if (stack_count > 1 && stack != nullptr && !home && first.kind != kKindHelp) {
      const Reference& second = stacks[1];
      if (second.kind == kKindId) {
        uint32_t id = 0;
        if (!ZnExecContextEvalExprAsUnsignedInteger(context, second.expression, kExecErrorSubstack, &id)) return;
        stack = navigation->FindSubstackById(stack, id);
      } else if (second.kind == kKindExpression) {
        ZnStringRef name = nullptr;
        if (!ZnExecContextEvalExprAsString(context, second.expression, kExecErrorSubstack, &name)) return;
        stack = navigation->FindSubstackByName(stack, name);
        ZnValueRelease(name);
      } else {
        ZnExecContextThrow(context, kExecErrorSubstack, nullptr);
        return;
      }
    }
  }
  if (stack != nullptr) navigation->StopEditingGroup(stack);

  // 5. The background filter.
  if (background.kind != 0 && stack != nullptr) {
    ZnStringRef text = nullptr;
    // An ordinal background has no expression; its kind alone then drives the search.
    if (background.expression != nullptr &&
        !ZnExecContextEvalExprAsString(context, background.expression, kExecErrorBackground, &text))
      return;
    ZnObjectBase* group = navigation->FindBackground(stack, background.kind, text);
    ZnValueRelease(text);
    if (group != nullptr) navigation->SetBackgroundFilter(stack, group);
  }

  // 6. The card.
  bool relative = false;
  double count = 1;
  ZnObjectBase* target = card_found;
  // Every way out of this block, early returns included, clears the card filters, so the
  // background and marked filters do not outlast the card search. A new exit must do the same.
  if (card.kind != 0 && stack != nullptr) {
    if (card.kind >= kKindStart && card.kind <= kKindFinish) {
      // The runtime works out the card for these kinds, so no target is searched for.
      relative = true;
      if ((card.kind == kKindBack || card.kind == kKindForth) &&
          !ZnExecContextEvalOptionalExprAsReal(context, card.expression, 1, kExecErrorCard, &count)) {
        navigation->ClearCardFilters(stack);
        return;
      }
      navigation->ClearCardFilters(stack);
    } else if (IsOrdinal(card.kind)) {
      if (card.kind == kKindRecent) {
        relative = true;
      } else {
        // The filter must be in place before FindCard runs, or unmarked cards would be found too.
        if (marked) navigation->SetMarkedCardsOnly(stack);
        target = navigation->FindCard(stack, card.kind, nullptr);
      }
      navigation->ClearCardFilters(stack);
    } else {
      ZnStringRef text = nullptr;
      if (!ZnExecContextEvalExprAsString(context, card.expression, kExecErrorCard, &text)) {
        navigation->ClearCardFilters(stack);
        return;
      }
      if (marked) navigation->SetMarkedCardsOnly(stack);
      target = navigation->FindCard(stack, card.kind, text);
      ZnObjectBase* searched = stack;
      if (target == nullptr) {
        // The text matched no card, so it is tried as a whole stack. If one is built, its current
        // card is the target; otherwise the statement ends without going anywhere.
        ZnObjectBase* built = FindStackFromString(context, text, kTypeStack, &target);
        if (built != nullptr) {
          target = navigation->CurrentCard(built);
        } else {
          SetResultWhenEmpty("No such a card");
          ZnValueRelease(text);
          navigation->ClearCardFilters(searched);
          return;
        }
      }
      ZnValueRelease(text);
      navigation->ClearCardFilters(searched);
    }
  }

  // 7. Without a card, the stack's current one.
  if (target == nullptr && stack != nullptr) target = navigation->CurrentCard(stack);

  // 8. The window.
  ZnStringRef window_name = nullptr;
  if (!this_window && window != nullptr &&
      !ZnExecContextEvalExprAsString(context, window, kExecErrorWindow, &window_name))
    return;

  // 9. The go operation.
  context.line = line;
  context.column = column;
  // Home is tested first, so it wins over a relative move. The relative operations take neither
  // window nor mode; those apply just when a target card was worked out here.
  if (home) {
    using Go = void (*)(ZnExecContext&, ZnObjectBase*);
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoHome")) go(context, target);
  } else if (relative && card.kind == kKindStart) {
    using Go = void (*)(ZnExecContext&, bool);
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoCardEnd")) go(context, true);
  } else if (relative && card.kind == kKindFinish) {
    using Go = void (*)(ZnExecContext&, bool);
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoCardEnd")) go(context, false);
  } else if (relative && (card.kind == kKindBack || card.kind == kKindForth)) {
    using Go = void (*)(ZnExecContext&, bool, double);
    // The flag is true for forward. Going back with a count of 3 passes false and 3; without a
    // count it passes 1.
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoCardRelative"))
      go(context, card.kind == kKindForth, count);
  } else if (relative) {
    using Go = void (*)(ZnExecContext&);
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoRecentCard")) go(context);
  } else if (window_name != nullptr) {
    using Go = void (*)(ZnExecContext&, ZnObjectBase*, ZnStringRef, bool, bool);
    // A name is evaluated only when this_window is false, so the last argument is false on this
    // path. The current window goes through the mode operation below.
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoCardInWindow"))
      go(context, target, window_name, visible, this_window);
  } else {
    using Go = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, bool, bool);
    if (auto go = ZnStatementOperation<Go>(context, "go", "Interface.GoCardAsMode"))
      go(context, target, mode, visible, this_window);
  }
  ZnValueRelease(window_name);
}

namespace {

// Gives null when memory runs out instead of throwing.
ZnStatement* NewGo(uint32_t) { return new (std::nothrow) ZnGoStatement(); }

}  // namespace

void ZnGoStatementRegister() { ZnStatementFactoryRegister(46, NewGo); }
