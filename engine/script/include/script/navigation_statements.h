// The statements that move between cards and stacks: go; the nine
// stack-mode commands (toplevel, modeless, palette, modal, sheet, drawer,
// pulldown, popup, option); push and pop of cards.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/api.h"
#include "script/statement.h"

class ZnChunk;
class ZnExpression;

class ZnGoStatement : public ZnStatement {
 public:
  // One object reference: its kind (the chunk ordinals and go's own start
  // 1, back 2, forth 3, finish 4, home 5, help 7; 27 by id, 28 by
  // expression) and its expression; kind 0 for none.
  struct Reference {
    uint32_t kind;
    ZnExpression* expression;
  };
  static constexpr uint32_t kMaximumStacks = 2;

  ZnGoStatement() = default;
  ~ZnGoStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;
  // The stack that a text names: the whole text of a stack, built through
  // the stack reader; else (unless the type is 41) a stack by name, or the
  // stack of the card or the stack that the text describes. Null after
  // setting the result (when empty).
  static ZnObjectBase* FindStackFromString(ZnExecContext& context, ZnStringRef text, uint32_t type,
                                           ZnObjectBase** r_card);

  // The stack chain: a second reference names a substack of the first.
  Reference stacks[kMaximumStacks] = {};
  uint32_t stack_count = 0;
  Reference background = {};
  Reference card = {};
  ZnExpression* window = nullptr;
  uint32_t mode = 16;
  bool marked = false;
  bool visible = true;
  bool this_window = false;
  ZnChunk* history_target = nullptr;
  uint32_t history_direction = 2;

 private:
  bool HasReference() const;
  bool PrependStack(uint32_t kind, ZnExpression* expression);
  ZnParseStatus ParseReferenceExpression(ZnScriptCursor& cursor, bool factor_only, ZnExpression** r_expression);
};

class ZnStackModeStatement : public ZnStatement {
 public:
  explicit ZnStackModeStatement(uint32_t mode) : mode(mode) {}
  ~ZnStackModeStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* target = nullptr;
  bool this_stack = false;
  ZnExpression* parent = nullptr;
  ZnExpression* position = nullptr;
  ZnExpression* alignment = nullptr;
  ZnExpression* widget_kind = nullptr;
  ZnExpression* properties = nullptr;
  uint32_t mode;
};

class ZnPushStatement : public ZnStatement {
 public:
  ~ZnPushStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnChunk* target = nullptr;
  bool recent = false;
};

class ZnPopStatement : public ZnStatement {
 public:
  ~ZnPopStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  // 1 after, 4 before, 7 into.
  uint32_t preposition = 0;
  ZnChunk* destination = nullptr;
};

// "visual" [effect] NAME [direction, speed and image words] [with sound
// EXPRESSION and NAME [id] EXPRESSION ...]: queues the effect for the next
// card change. Words written inside NAME's text count as well.
class ZnVisualStatement : public ZnStatement {
 public:
  ~ZnVisualStatement() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  // The ids of the words: 0 where none was written.
  struct Words {
    uint32_t kind = 0;
    uint32_t direction = 0;
    uint32_t speed = 0;
    uint32_t image = 0;
  };
  struct Argument {
    ZnStringRef name = nullptr;
    bool id = false;
    ZnExpression* value = nullptr;
  };

  ZnExpression* effect = nullptr;
  ZnExpression* sound = nullptr;
  Words words;
  std::vector<Argument> arguments;
};

// The registrations with the statement factory.
void ZnGoStatementRegister();
void ZnStackModeStatementsRegister();
// lock, unlock and visual.
void ZnLockStatementsRegister();
// show and hide.
void ZnShowHideStatementsRegister();
// choose (the tool).
void ZnChooseStatementRegister();
