// insert and remove: the front and back script lists, and (remove) a group
// from a card.
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "messages/message_statement_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/message_statements.h"
#include "script/runtime_binding.h"

namespace {

using ScriptOfObjectCode = void (*)(ZnExecContext&, ZnObjectBase*, bool);
using AllScriptsCode = void (*)(ZnExecContext&, bool);
using GroupFromCardCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, ZnObjectBase*);

// Compared with what GetType returns, so both numbers must agree with the engine's object types.
// Only the removal of a group from a card uses them.
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeGroup = 48;

// "front" or "back" (table 13): true with the list read.
bool ParseFrontOrBack(ZnScriptCursor& cursor, bool* r_front) {
  const ZnKeywordEntry* entry = nullptr;
  // Any other status leaves the caller's flag untouched. Of the rows, id 1 means front and any
  // other id means back.
  if (ZnReadKeywordRow(cursor, kZnKeywordTableBackFront, &entry) != kZnParseNormal) return false;
  *r_front = entry->id == 1;
  return true;
}

ZnParseStatus Fail(ZnScriptCursor& cursor, uint16_t error) {
  Znparseerrors->AddAtScriptCursor(error, cursor);
  return kZnParseError;
}

}  // namespace

ZnInsertStatement::~ZnInsertStatement() { delete object_; }

// Reads "script of", an object, a preposition and a list name, with "the" optional in front.
// Unlike in remove, the "of" is required here.
ZnParseStatus ZnInsertStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  ZnSkipFactorWord(cursor, kZnKeywordTypeThe, 0);
  if (!ZnSkipWord(cursor, "script") || !ZnSkipFactorWord(cursor, kZnKeywordTypeOf, 0))
    return Fail(cursor, kZnParseErrorInsertScriptOf);
  object_ = ZnParseObjectChunk(cursor, kZnParseErrorInsertObject);
  // ZnParseObjectChunk has already added its error, so only the status is passed on. Calling Fail
  // here would report the same mistake twice.
  if (object_ == nullptr) return kZnParseError;
  // The id matters: another preposition of the same type is not read and gives the error.
  if (!ZnSkipFactorWord(cursor, kZnKeywordTypePreposition, 7))
    return Fail(cursor, kZnParseErrorInsertInto);
  if (!ParseFrontOrBack(cursor, &front_)) return Fail(cursor, kZnParseErrorInsertList);
  return kZnParseNormal;
}

// Parse does not succeed without an object chunk, so the case of a null object for a missing chunk
// cannot arise, and the operation gets a real object.
void ZnInsertStatement::Exec(ZnExecContext& context) {
  ZnObjectBase* object = nullptr;
  if (!ZnResolveStatementObject(context, object_, kZnExecErrorInsertObject, &object)) return;
  static ZnMethodLookup lookup;
  ScriptOfObjectCode code =
      ZnRuntimeOperation<ScriptOfObjectCode>(context, lookup, "insert", "Engine.InsertScriptOfObjectInto");
  if (code != nullptr) code(context, object, front_);
}

ZnRemoveStatement::~ZnRemoveStatement() {
  delete first_;
  delete card_;
}

// The common tail of the script and "all" forms. "from" is required, and the list name after it
// sets front_.
ZnParseStatus ZnRemoveStatement::ParseList(ZnScriptCursor& cursor) {
  if (!ZnSkipFactorWord(cursor, kZnKeywordTypeFrom, 0)) return Fail(cursor, kZnParseErrorRemoveFrom);
  if (!ParseFrontOrBack(cursor, &front_)) return Fail(cursor, kZnParseErrorRemoveList);
  return kZnParseNormal;
}

// Tells three forms apart by their first word: "script", "all", or anything else, which is read as
// a group and a card. Exec finds the form again through is_script_ and all_scripts_.
ZnParseStatus ZnRemoveStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  // Taken before "the" is skipped, so that the group form can read its object chunk from the very
  // first word.
  ZnScriptCursor start(cursor);
  ZnSkipFactorWord(cursor, kZnKeywordTypeThe, 0);
  if (ZnSkipWord(cursor, "script")) {
    is_script_ = true;
    ZnSkipFactorWord(cursor, kZnKeywordTypeOf, 0);
    first_ = ZnParseObjectChunk(cursor, kZnParseErrorRemoveObject);
    if (first_ == nullptr) return kZnParseError;
    return ParseList(cursor);
  }
  if (ZnSkipWord(cursor, "all")) {
    // One word ("scripts"), whatever it is.
    all_scripts_ = true;
    uint32_t type = 0;
    if (cursor.NextToken(&type) == kZnParseError) return kZnParseError;
    return ParseList(cursor);
  }
  cursor = start;
  first_ = ZnParseObjectChunk(cursor, kZnParseErrorRemoveObject);
  if (first_ == nullptr) return kZnParseError;
  // The condition does the work: it skips every "from" in a row, and having none is accepted as
  // well.
  while (ZnSkipFactorWord(cursor, kZnKeywordTypeFrom, 0)) {
  }
  card_ = ZnParseObjectChunk(cursor, kZnParseErrorRemoveObject);
  return card_ != nullptr ? kZnParseNormal : kZnParseError;
}

// The "all" form comes first because it has no first_. Resolving a null chunk succeeds with a null
// object, which the type test further down would then dereference.
void ZnRemoveStatement::Exec(ZnExecContext& context) {
  if (all_scripts_) {
    static ZnMethodLookup lookup;
    AllScriptsCode code = ZnRuntimeOperation<AllScriptsCode>(context, lookup, "remove", "Engine.RemoveAllScriptsFrom");
    if (code != nullptr) code(context, front_);
    return;
  }
  ZnObjectBase* object = nullptr;
  if (!ZnResolveStatementObject(context, first_, kZnExecErrorRemoveObject, &object)) return;
  // The script form takes an object of any type, so it has to leave before the group test.
  if (is_script_) {
    static ZnMethodLookup lookup;
    ScriptOfObjectCode code =
        ZnRuntimeOperation<ScriptOfObjectCode>(context, lookup, "remove", "Engine.RemoveScriptOfObjectFrom");
    if (code != nullptr) code(context, object, front_);
    return;
  }
  // The first operand is checked before the card is resolved, so if both are wrong the error is
  // the one about the group. Naming a card here, type 46 instead of 48, raises it.
  if (object->GetType() != kTypeGroup) {
    ZnExecContextThrow(context, kZnExecErrorRemoveGroup, nullptr);
    return;
  }
  ZnObjectBase* card = nullptr;
  if (!ZnResolveStatementObject(context, card_, kZnExecErrorRemoveCard, &card)) return;
  // A chunk may name an existing object that is no card. That raises the same error as a card that
  // cannot be found.
  if (card->GetType() != kTypeCard) {
    ZnExecContextThrow(context, kZnExecErrorRemoveCard, nullptr);
    return;
  }
  static ZnMethodLookup lookup;
  GroupFromCardCode code =
      ZnRuntimeOperation<GroupFromCardCode>(context, lookup, "remove", "Interface.RemoveGroupFromCard");
  if (code != nullptr) code(context, object, 0, card);
}
