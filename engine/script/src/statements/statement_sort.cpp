// sort: parses the sort words around the container and the key, and sends
// the work to the interface module: the cards of a stack, the lines of a
// field, or the lines or items of a container's text.
#include "script/sort_statement.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/object_access.h"
#include "script/runtime_binding.h"
#include "script/statement_factory.h"
#include "script/variable_ref.h"
#include "statements/files/statement_words.h"

namespace {

// Ids of the sort-word table.
enum : uint32_t {
  // Parse compares these ids with the entries of kZnKeywordTableSort. The forms are tested as one
  // range, 7 to 11, so those five ids must stay adjacent and nothing else may be numbered between
  // them.
  kWordOf = 1,
  kWordBy = 2,
  kWordLines = 3,
  kWordItems = 4,
  kWordMarked = 5,
  kWordCards = 6,
  kWordFirstForm = 7,
  kWordLastForm = 11,
  kWordAscending = 12,
  kWordDescending = 13,
};

// Object types the statement tells apart.
constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeButton = 50;
constexpr uint32_t kTypeField = 60;

using SortCardsCode = void (*)(ZnExecContext&, ZnObjectBase*, bool, uint32_t, ZnExpression*, bool);
using SortFieldCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, bool, uint32_t, ZnExpression*);
using SortContainerCode = void (*)(ZnExecContext&, ZnStringRef, uint32_t, bool, uint32_t, ZnExpression*,
                                   ZnStringRef*);

// One lookup per operation, shared by all sort statements because it has static storage. Each must
// stay paired with its own operation name and function type: the operation is found by a string,
// so the compiler cannot check the signature against it.
ZnMethodLookup s_sort_cards;
ZnMethodLookup s_sort_field;
ZnMethodLookup s_sort_container;

// The next token as a row of the sort-word table, or null (nothing read).
const ZnKeywordEntry* NextSortWord(ZnScriptCursor& cursor) {
  // A word outside the table is stepped back over, so the chunk parser in Parse starts on that
  // same token.
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) return nullptr;
  const ZnKeywordEntry* entry = nullptr;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableSort, &entry) == kZnParseNormal) return entry;
  cursor.StepBack();
  return nullptr;
}

ZnStatement* NewSort(uint32_t) { return new (std::nothrow) ZnSortStatement(); }

}  // namespace

// The statement owns both parsed parts. Either may still be null, after a failed Parse or because
// the script left it out.
ZnSortStatement::~ZnSortStatement() {
  delete container;
  delete key;
}

// Takes the sort words in free order until the line ends or "by" is met. In "sort lines of x by
// y", "lines" sets what, "of" changes nothing, x becomes the container and y the key. When a kind,
// form or direction is repeated, the last one holds.
ZnParseStatus ZnSortStatement::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  while (!cursor.AtLineEnd()) {
    const ZnKeywordEntry* entry = NextSortWord(cursor);
    if (entry == nullptr) {
      // Anything else names what to sort, once.
      if (container != nullptr) return ZnStatementFail(cursor, kZnParseErrorSortContainer);
      container = new (std::nothrow) ZnChunk(true);
      if (container == nullptr || container->Parse(cursor, false) != kZnParseNormal) {
        // Reset to null after the delete, or the destructor would free the chunk a second time.
        delete container;
        container = nullptr;
        return ZnStatementFail(cursor, kZnParseErrorSortContainer);
      }
      continue;
    }
    const uint32_t id = entry->id;
    if (id == kWordBy) {
      // The key ends the statement: the loop is left here, so direction and form words count only
      // when they stand before "by".
      if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, true, &key)) return ZnStatementFail(cursor, kZnParseErrorSortKey);
      break;
    }
    if (id == kWordLines) {
      what = kZnSortWhatLines;
    } else if (id == kWordItems) {
      what = kZnSortWhatItems;
    } else if (id == kWordMarked) {
      what = kZnSortWhatMarkedCards;
    } else if (id == kWordCards) {
      // "marked cards" arrives as two words, and the second must not undo the first.
      if (what != kZnSortWhatMarkedCards) what = kZnSortWhatCards;
    } else if (id >= kWordFirstForm && id <= kWordLastForm) {
      form = id;
    } else if (id == kWordAscending || id == kWordDescending) {
      direction = id;
    }
    // "of" and "in" only join the words.
  }
  if (container == nullptr && key == nullptr && what == kZnSortWhatNone) return ZnStatementFail(cursor, kZnParseErrorSortNothing);
  return kZnParseNormal;
}

void ZnSortStatement::Exec(ZnExecContext& context) {
  context.line = line;
  context.column = column;
  // Only this path turns a missing kind into cards. With a container, what is passed on as parsed.
  if (container == nullptr) {
    // The cards of the default stack.
    SortObject(context, Zndefaultstack.Get(), what == kZnSortWhatNone ? kZnSortWhatCards : what);
    return;
  }
  // A container that names an object (but a button, whose text is sorted)
  // sorts that object.
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The object is only tried: when the chunk names none, as with plain text in a variable, control
  // falls through to SortText and no sort error is raised here.
  if (ZnScriptResolveChunkObject(context, *container, &object, &part) && object != nullptr &&
      object->GetType() != kTypeButton) {
    SortObject(context, object, what);
    return;
  }
  SortText(context);
}

void ZnSortStatement::SortObject(ZnExecContext& context, ZnObjectBase* target, uint32_t sort_what) {
  const bool ascending = direction == kWordAscending;
  // Worked out before sort_what may change. With a field (60) as target, "cards" becomes lines and
  // the field branch below runs; a stack (41) is under kTypeButton (50) and keeps its cards.
  const bool cards = sort_what == kZnSortWhatCards || sort_what == kZnSortWhatMarkedCards;
  // Cards of a control are its lines.
  if (cards && target != nullptr && target->GetType() >= kTypeButton) sort_what = kZnSortWhatLines;
  if (sort_what == kZnSortWhatCards || sort_what == kZnSortWhatMarkedCards) {
    // The target can be null here, since Exec passes on whatever Zndefaultstack.Get() returns.
    if (target == nullptr || target->GetType() != kTypeStack) {
      ZnExecContextThrow(context, kZnExecErrorSortTarget, nullptr);
      return;
    }
    SortCardsCode code = ZnRuntimeOperation<SortCardsCode>(context, s_sort_cards, "sort", "Interface.SortCardsOfStack");
    if (code != nullptr) code(context, target, ascending, form, key, sort_what == kZnSortWhatMarkedCards);
    return;
  }
  // A field sorts as a whole field only.
  if (target == nullptr || target->GetType() != kTypeField || (container != nullptr && !container->HasNoTextParts())) {
    ZnExecContextThrow(context, kZnExecErrorSortTarget, nullptr);
    return;
  }
  // A field sorted without a stated kind goes by lines.
  SortFieldCode code = ZnRuntimeOperation<SortFieldCode>(context, s_sort_field, "sort", "Interface.SortField");
  if (code != nullptr)
    code(context, target, sort_what == kZnSortWhatNone ? kZnSortWhatLines : sort_what, ascending, form, key);
}

// Reads the container's text, has it sorted into a new string and puts that back. Kinds other than
// items are sorted as lines here. On failure the container keeps its old text, because Put is
// reached only with a sorted result.
void ZnSortStatement::SortText(ZnExecContext& context) {
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalExprAsString(context, container, kZnExecErrorSortValue, &text)) return;
  SortContainerCode code =
      ZnRuntimeOperation<SortContainerCode>(context, s_sort_container, "sort", "Interface.SortContainer");
  ZnStringRef sorted = nullptr;
  if (code != nullptr)
    code(context, text, what == kZnSortWhatItems ? kZnSortWhatItems : kZnSortWhatLines, direction == kWordAscending, form, key,
         &sorted);
  // The source text is done with after the call, so it is released before the outcome is tested,
  // and both paths below have only sorted left to free.
  ZnValueReleaseInline(text);
  if (code == nullptr || context.IsFailedStatus() || sorted == nullptr) {
    ZnValueReleaseInline(sorted);
    return;
  }
  if (container->variable != nullptr) container->variable->ClearLiteral(context);
  container->Put(context, kZnChunkPrepositionInto, sorted, false);
  ZnValueReleaseInline(sorted);
}

void ZnSortStatementRegister() { ZnStatementFactoryRegister(112, NewSort); }
