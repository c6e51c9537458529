// "mark" and "unmark" of cards, and "relayer" of controls.
#pragma once

#include <cstdint>

#include "script/statement.h"

class ZnChunk;
class ZnExpression;

// Errors of mark, unmark and relayer.
enum : uint16_t {
  kZnParseErrorMarkNothing = 228,
  kZnParseErrorMarkAllCards = 229,
  kZnParseErrorMarkCardsHow = 230,
  kZnParseErrorMarkCondition = 231,
  kZnParseErrorMarkByFinding = 232,
  kZnParseErrorMarkFindText = 233,
  kZnParseErrorMarkField = 234,
  kZnParseErrorMarkCard = 235,
  kZnExecErrorMarkNotACard = 297,
  kZnExecErrorMarkFindText = 298,
  kZnParseErrorRelayerObject = 519,
  kZnParseErrorRelayerRelation = 520,
  kZnParseErrorRelayerTarget = 521,
  kZnExecErrorRelayerTarget = 768,
  kZnExecErrorRelayerObject = 769,
  kZnExecErrorRelayerLayer = 773,
};

// How mark and unmark choose their cards.
enum : uint8_t {
  kZnMarkOneCard = 0,
  kZnMarkAllCards = 1,
  kZnMarkCardsWhere = 2,
  kZnMarkCardsByFinding = 3,
};

// "mark" (or "unmark") "all cards"; "cards where" condition; "cards by
// finding" [mode] text ["in" field]; or a card.
class ZnMarkStatement : public ZnStatement {
 public:
  explicit ZnMarkStatement(bool mark_flag) : mark(mark_flag) {}
  ~ZnMarkStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  bool mark;
  uint8_t form = kZnMarkOneCard;
  // The find mode (the find table's ids; 1 normal).
  uint32_t find_mode = 1;
  ZnChunk* card = nullptr;
  ZnExpression* condition = nullptr;
  ZnChunk* field = nullptr;
};

// What relayer moves a control against: a layer number, an object, or the
// control's owner.
enum : uint8_t {
  kZnRelayerTargetLayer = 1,
  kZnRelayerTargetObject = 2,
  kZnRelayerTargetOwner = 3,
};

// "relayer" control ("before" or "after") target, or "relayer" control
// "to" ("front" or "back") "of" target; the target is "layer" number,
// "owner" or an object.
class ZnRelayerStatement : public ZnStatement {
 public:
  ~ZnRelayerStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  // kZnRelayer... (script/object_interface.h).
  uint32_t relation = 0;
  uint8_t target_kind = 0;
  ZnChunk* object = nullptr;
  // The layer expression or the target chunk.
  ZnExpression* target = nullptr;
};

// Registers mark (63), unmark (130) and relayer (88).
void ZnObjectStateStatementsRegister();
