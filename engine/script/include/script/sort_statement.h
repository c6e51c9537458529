// "sort": the lines or items of a container, the lines of a field, or the
// cards of a stack, by a sort type, in a direction, optionally by a key
// expression ("by" ends the statement; "each" holds the item meanwhile).
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;
class ZnObjectBase;

// Errors of sort.
enum : uint16_t {
  kZnParseErrorSortKey = 383,
  kZnParseErrorSortContainer = 384,
  kZnParseErrorSortNothing = 385,
  kZnExecErrorSortValue = 550,
  kZnExecErrorSortTarget = 551,
};

// What sort cuts its target into: nothing named yet, lines, items, cards
// and marked cards (the chunk and object type numbers).
enum : uint32_t {
  kZnSortWhatNone = 60,
  kZnSortWhatLines = 61,
  kZnSortWhatItems = 64,
  kZnSortWhatCards = 46,
  kZnSortWhatMarkedCards = 47,
};

// "sort" and, in any order, "lines", "items", "cards" or "marked" (cards),
// "ascending" or "descending", "text", "binary", "numeric",
// "international" or "dateTime", "of" or "in", a container or object
// chunk, and last "by" and the key expression.
class ZnSortStatement : public ZnStatement {
 public:
  ~ZnSortStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* container = nullptr;
  ZnExpression* key = nullptr;
  uint32_t what = kZnSortWhatNone;
  // 12 ascending, 13 descending.
  uint32_t direction = 12;
  // 7 text to 11 dateTime.
  uint32_t form = 7;

 private:
  void SortObject(ZnExecContext& context, ZnObjectBase* target, uint32_t what);
  void SortText(ZnExecContext& context);
};

// Registers sort (112) with the statement factory.
void ZnSortStatementRegister();
