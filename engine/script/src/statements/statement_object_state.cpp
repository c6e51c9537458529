// mark and unmark: cards marked one at a time, all at once, where a
// condition holds or where a text is found; and relayer: a control moved
// before or after another, to the front or back of a card or group, or
// against the control at a layer.
#include "script/object_state_statements.h"

#include <new>

#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/keyword_tables.h"
#include "script/object_interface.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "statements/files/statement_words.h"

namespace {

// Ids of the mark-word table.
enum : uint32_t {
  kWordAll = 1,
  kWordBy = 2,
  kWordCards = 3,
  kWordFinding = 4,
  kWordWhere = 5,
};

constexpr uint32_t kTypeCard = 46;

using CardCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t);
using WhereCode = void (*)(ZnExecContext&, ZnExpression*);
using AllCode = void (*)(ZnExecContext&);
using FindingCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef, ZnChunk*);
using RelayerCode = void (*)(ZnExecContext&, uint32_t, ZnObjectBase*, uint32_t);
using RelativeCode = void (*)(ZnExecContext&, uint32_t, ZnObjectBase*, uint32_t, ZnObjectBase*, uint32_t);
using LayerCode = void (*)(ZnExecContext&, uint32_t, ZnObjectBase*, uint32_t, uint32_t);

// The next word's row of the mark table (consumed), or its id 0 with the
// cursor where it was.
uint32_t NextMarkWord(ZnScriptCursor& cursor) {
  // Returning 0 for no match lets Parse tell a word that may start a card expression from a word
  // of the table.
  const ZnKeywordEntry* entry = ZnStatementNextKeyword(cursor, kZnKeywordTableMark);
  return entry != nullptr ? entry->id & 0xFFFF : 0;
}

// mark and unmark share one class; the flag picks the operation names in Exec and plays no part in
// Parse.
ZnStatement* NewMark(uint32_t) { return new (std::nothrow) ZnMarkStatement(true); }
ZnStatement* NewUnmark(uint32_t) { return new (std::nothrow) ZnMarkStatement(false); }
ZnStatement* NewRelayer(uint32_t) { return new (std::nothrow) ZnRelayerStatement(); }

}  // namespace

// ---- mark and unmark ---------------------------------------------------------------

ZnMarkStatement::~ZnMarkStatement() {
  // The condition holds either the "where" expression or the text to find, depending on the form,
  // so one delete covers both.
  delete card;
  delete condition;
  delete field;
}

// The first word picks the form: "all cards", "cards where", "cards by finding", or else an
// expression for a single card. That last path does not set the form and relies on its initial
// value.
ZnParseStatus ZnMarkStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (cursor.AtLineEnd()) return ZnStatementFail(cursor, kZnParseErrorMarkNothing);
  // The start is kept because a single card is parsed from the very first word, which the table
  // lookup may already have consumed.
  ZnScriptCursor start(cursor);
  const uint32_t word = NextMarkWord(cursor);
  if (word == kWordAll) {
    if (NextMarkWord(cursor) != kWordCards) return ZnStatementFail(cursor, kZnParseErrorMarkAllCards);
    form = kZnMarkAllCards;
    return kZnParseNormal;
  }
  if (word == kWordCards) {
    const uint32_t how = NextMarkWord(cursor);
    if (how == kWordWhere) {
      form = kZnMarkCardsWhere;
      return ZnStatementParseExpression(cursor, kZnParseErrorMarkCondition, &condition) ? kZnParseNormal
                                                                                        : kZnParseError;
    }
    if (how != kWordBy) return ZnStatementFail(cursor, kZnParseErrorMarkCardsHow);
    if (NextMarkWord(cursor) != kWordFinding) return ZnStatementFail(cursor, kZnParseErrorMarkByFinding);
    form = kZnMarkCardsByFinding;
    // The find mode is optional; without one find_mode keeps its initial value and the cursor is
    // still at the text.
    const ZnKeywordEntry* mode = ZnStatementNextKeyword(cursor, kZnKeywordTableFind);
    if (mode != nullptr) find_mode = mode->id & 0xFFFF;
    if (!ZnStatementParseExpression(cursor, kZnParseErrorMarkFindText, &condition)) return kZnParseError;
    // Without "in" the field is left as it was, and Exec passes it on in that state.
    if (ZnStatementSkipWord(cursor, "in") && !ZnChunkParseNew(cursor, false, &field))
      return ZnStatementFail(cursor, kZnParseErrorMarkField);
    return kZnParseNormal;
  }
  cursor = start;
  // A table word that fits none of the forms, such as "by" or "where" in first place, is refused
  // here before any card expression is tried.
  if (word != 0 || !ZnChunkParseNew(cursor, false, &card)) return ZnStatementFail(cursor, kZnParseErrorMarkCard);
  return kZnParseNormal;
}

void ZnMarkStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  const char* word = mark ? "mark" : "unmark";
  // The cases end in two ways: a return keeps the status as it is, so an error thrown here stays
  // in force, while a break goes on to the reset at the end.
  switch (form) {
    case kZnMarkOneCard: {
      ZnObjectBase* object = nullptr;
      uint32_t part = 0;
      // The type is asked for only when an object was found. An expression that gives no object
      // and one that gives something other than a card end in the same error.
      if (!card->GetObjectAndPart(context, &object, &part, true) || object->GetType() != kTypeCard) {
        ZnExecContextThrow(context, kZnExecErrorMarkNotACard, nullptr);
        return;
      }
      auto code = ZnStatementOperation<CardCode>(context, word, mark ? "Interface.MarkCard" : "Interface.UnmarkCard");
      if (code == nullptr) return;
      code(context, object, part);
      break;
    }
    case kZnMarkAllCards: {
      auto code =
          ZnStatementOperation<AllCode>(context, word, mark ? "Interface.MarkAllCards" : "Interface.UnmarkAllCards");
      if (code == nullptr) return;
      code(context);
      break;
    }
    case kZnMarkCardsWhere: {
      auto code = ZnStatementOperation<WhereCode>(context, word,
                                                  mark ? "Interface.MarkCardsWhere" : "Interface.UnmarkCardsWhere");
      if (code == nullptr) return;
      // The condition is handed over as an expression, not as a value, unlike the find text below,
      // which is evaluated once here.
      code(context, condition);
      break;
    }
    // This is the "by finding" form, whose text Parse stored in the condition.
    default: {
      ZnStringRef text = nullptr;
      if (!ZnExecContextEvalExprAsString(context, condition, kZnExecErrorMarkFindText, &text)) return;
      auto code = ZnStatementOperation<FindingCode>(
          context, word, mark ? "Interface.MarkCardsByFinding" : "Interface.UnmarkCardsByFinding");
      if (code != nullptr) code(context, find_mode, text, field);
      // The text is released before the check for a missing operation, so that both ways out give
      // it back.
      ZnValueReleaseInline(text);
      if (code == nullptr) return;
      break;
    }
  }
  // What the condition or the search met along the way does not stop the
  // script.
  context.status = kZnExecStatusNormal;
}

// ---- relayer ----------------------------------------------------------------------------

ZnRelayerStatement::~ZnRelayerStatement() {
  delete object;
  delete target;
}

// The line is an object, a relation and a target. "before" and "after" are followed by the target
// at once; "to front" and "to back" need an "of" first.
ZnParseStatus ZnRelayerStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (!ZnChunkParseNew(cursor, false, &object)) return ZnStatementFail(cursor, kZnParseErrorRelayerObject);
  if (ZnStatementSkipWord(cursor, "before")) {
    relation = kZnRelayerBefore;
  } else if (ZnStatementSkipWord(cursor, "after")) {
    relation = kZnRelayerAfter;
  } else if (ZnStatementSkipWord(cursor, "to")) {
    if (ZnStatementSkipWord(cursor, "front")) {
      relation = kZnRelayerFront;
    } else if (ZnStatementSkipWord(cursor, "back")) {
      relation = kZnRelayerBack;
    } else {
      return ZnStatementFail(cursor, kZnParseErrorRelayerRelation);
    }
    if (!ZnStatementSkipWord(cursor, "of")) return ZnStatementFail(cursor, kZnParseErrorRelayerTarget);
  } else {
    return ZnStatementFail(cursor, kZnParseErrorRelayerRelation);
  }
  // "layer", "partnumber" and "owner" are tried before the general case, because otherwise they
  // would be handed to the object parser.
  if (ZnStatementSkipWord(cursor, "layer") || ZnStatementSkipWord(cursor, "partnumber")) {
    target_kind = kZnRelayerTargetLayer;
    return ZnStatementParseExpression(cursor, kZnParseErrorRelayerTarget, &target) ? kZnParseNormal : kZnParseError;
  }
  if (ZnStatementSkipWord(cursor, "owner")) {
    // The owner needs no expression, so the target is not set and Exec must go by target_kind
    // before it touches the pointer.
    target_kind = kZnRelayerTargetOwner;
    return kZnParseNormal;
  }
  target_kind = kZnRelayerTargetObject;
  // The parser needs a chunk pointer while target is a general expression pointer, hence the
  // local. It is stored only after a successful parse.
  ZnChunk* chunk = nullptr;
  if (!ZnChunkParseNew(cursor, false, &chunk)) return ZnStatementFail(cursor, kZnParseErrorRelayerTarget);
  target = chunk;
  return kZnParseNormal;
}

void ZnRelayerStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  ZnObjectBase* moved = nullptr;
  uint32_t part = 0;
  // The moved object is resolved first for all three target kinds, so when object and target are
  // both bad the object's error is the one reported.
  if (!object->GetObjectAndPart(context, &moved, &part, true)) {
    ZnExecContextThrow(context, kZnExecErrorRelayerObject, nullptr);
    return;
  }
  if (target_kind == kZnRelayerTargetLayer) {
    uint32_t layer = 0;
    // A layer that does not evaluate to an unsigned integer ends the statement before the
    // operation is looked up.
    if (!ZnExecContextEvalExprAsUnsignedInteger(context, target, kZnExecErrorRelayerLayer, &layer)) return;
    auto code = ZnStatementOperation<LayerCode>(context, "relayer", "Interface.RelayerToLayer");
    if (code != nullptr) code(context, relation, moved, part, layer);
    return;
  }
  // The owner form passes no target at all: the operation gets the relation, the object and its
  // part.
  if (target_kind == kZnRelayerTargetOwner) {
    auto code = ZnStatementOperation<RelayerCode>(context, "relayer", "Interface.Relayer");
    if (code != nullptr) code(context, relation, moved, part);
    return;
  }
  ZnObjectBase* other = nullptr;
  uint32_t other_part = 0;
  // The cast holds because the two other target kinds have returned by now, and for the remaining
  // one Parse stored a chunk.
  if (!static_cast<ZnChunk*>(target)->GetObjectAndPart(context, &other, &other_part, true)) {
    ZnExecContextThrow(context, kZnExecErrorRelayerTarget, nullptr);
    return;
  }
  auto code = ZnStatementOperation<RelativeCode>(context, "relayer", "Interface.RelayerRelativeToControl");
  if (code != nullptr) code(context, relation, moved, part, other, other_part);
}

// These numbers are the keys the statements are made under, so each must match the id the parser
// uses for its word and must not be shared with another statement.
void ZnObjectStateStatementsRegister() {
  ZnStatementFactoryRegister(63, NewMark);
  ZnStatementFactoryRegister(130, NewUnmark);
  ZnStatementFactoryRegister(88, NewRelayer);
}
