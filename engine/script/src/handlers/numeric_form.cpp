// The numeric form of functions that only compute with numbers: made from
// the handler's statements, run with the numbers alone.
#include "script/numeric_form.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "script/call_arguments.h"
#include "script/control_statements.h"
#include "script/debugger.h"
#include "script/declaration_statements.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/literal.h"
#include "script/number_operations.h"
#include "script/operator_runtime.h"
#include "script/operators.h"
#include "script/parameter.h"
#include "script/script_call.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// A call hands on at most as many numbers as a direct call evaluates.
constexpr uint16_t kMaximumArguments = ZnCallArguments::kMaximum;
// Operators and calls nested in one expression, and calls nested at run
// time: the form goes no deeper (the handler's own run decides beyond).
constexpr uint32_t kMaximumNesting = 12;
constexpr uint32_t kMaximumDepth = 64;
// At most the native stack that one call of a handler takes when it runs
// as always, with that much more for each operator or call its deepest
// expression nests: a run goes only as deep as the recursion limit would
// let the handlers' own runs go.
constexpr uintptr_t kStackPerCall = 3072;
constexpr uintptr_t kStackPerNesting = 512;
// Give-ups after which a handler's form is no longer tried (until the
// handler lists change): a run that gives up late costs its handler's run
// once more.
constexpr uint8_t kMaximumGiveUps = 4;

// A value of the run: a number, and the value of the literal it was written
// as when it was one (`return 1` gives the literal's text, as written).
struct Number {
  double number;
  ZnValueRef literal;
};

enum NodeKind : uint8_t { kNumber, kParameter, kAdd, kSubtract, kMultiply, kDivide, kMod, kCall };

struct Node {
  NodeKind kind = kNumber;
  uint8_t count = 0;
  uint16_t index = 0;
  Number number{0, nullptr};
  const Node* left = nullptr;
  const Node* right = nullptr;
  ZnHandler* callee = nullptr;
  const Node* arguments[kMaximumArguments] = {};
};

enum StepKind : uint8_t { kIf, kReturn };

struct Step {
  StepKind kind = kReturn;
  int16_t comparison = 0;
  // The comparison's operands, or the returned value in `left`.
  const Node* left = nullptr;
  const Node* right = nullptr;
  const Step* then_steps = nullptr;
  const Step* else_steps = nullptr;
  const Step* next = nullptr;
};

enum Outcome : uint8_t { kFellThrough, kReturned, kGaveUp };

// How much deeper a run may call.
struct Room {
  uint32_t calls;
  uintptr_t stack;
};

}  // namespace

class ZnNumericForm {
 public:
  explicit ZnNumericForm(uint16_t parameter_count) : parameter_count_(parameter_count) {}

  uint16_t ParameterCount() const { return parameter_count_; }
  void SetSteps(const Step* first) { first_ = first; }
  // The deepest nesting of its expressions counts in the stack of a call.
  void NoteNesting(uint32_t nesting) {
    uintptr_t stack = kStackPerCall + kStackPerNesting * nesting;
    if (stack > stack_) stack_ = stack;
  }
  Node* NewNode() {
    nodes_.push_back(std::make_unique<Node>());
    return nodes_.back().get();
  }
  Step* NewStep() {
    steps_.push_back(std::make_unique<Step>());
    return steps_.back().get();
  }

  // The handler's answer for these parameters, within the room; false when
  // the form gives up.
  bool Run(const Number* parameters, Room& room, Number* r_answer) const {
    // Every call asks the interrupt check, as the handler's calls do: an
    // interrupt gives up, and the handler's own run meets it at its call.
    if (room.calls == 0 || room.stack < stack_ || Zndeferredwork != 0 || ZnDebugIsActive() ||
        ZnExecAbortKeyPressed())
      return false;
    --room.calls;
    room.stack -= stack_;
    Outcome outcome = RunSteps(first_, parameters, room, r_answer);
    ++room.calls;
    room.stack += stack_;
    return outcome == kReturned;
  }

 private:
  static Outcome RunSteps(const Step* step, const Number* parameters, Room& room, Number* r_answer);
  static bool Eval(const Node& node, const Number* parameters, Room& room, Number* r_value);
  // Eval with the leaves (parameters, literals) read in place.
  [[gnu::always_inline]] static bool Operand(const Node& node, const Number* parameters, Room& room,
                                             Number* r_value) {
    if (node.kind == kParameter) {
      *r_value = parameters[node.index];
      return true;
    }
    if (node.kind == kNumber) {
      *r_value = node.number;
      return true;
    }
    return Eval(node, parameters, room, r_value);
  }

  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::unique_ptr<Step>> steps_;
  const Step* first_ = nullptr;
  uintptr_t stack_ = kStackPerCall;
  uint16_t parameter_count_;
};

namespace {

bool IsNumberComparison(int16_t id) {
  return id == kZnOperatorLessThan || id == kZnOperatorLessThanOrEqual || id == kZnOperatorGreaterThanOrEqual ||
         id == kZnOperatorGreaterThan || id == kZnOperatorNotEqual || id == kZnOperatorEqual;
}

bool ArithmeticKind(int16_t id, NodeKind* r_kind) {
  switch (id) {
    case kZnOperatorAdd:
      *r_kind = kAdd;
      return true;
    case kZnOperatorSubtract:
      *r_kind = kSubtract;
      return true;
    case kZnOperatorMultiply:
      *r_kind = kMultiply;
      return true;
    case kZnOperatorOver:
      *r_kind = kDivide;
      return true;
    case kZnOperatorMod:
      *r_kind = kMod;
      return true;
    default:
      return false;
  }
}

// The form a call finds while a run is under way: one made at the current
// generation; null otherwise.
ZnNumericForm* FormAtHand(ZnHandler& handler) {
  const ZnNumericFormSlot& slot = handler.NumericForm();
  if (slot.generation != Znhandlerlistgeneration || slot.state != ZnNumericFormSlot::kMade) return nullptr;
  return slot.form;
}

ZnNumericForm* CurrentForm(ZnHandler& handler, uint32_t making_depth);

// Makes the form of one handler from its statements.
class Maker {
 public:
  Maker(ZnHandler& handler, ZnNumericForm& form, uint32_t making_depth)
      : handler_(handler), form_(form), making_depth_(making_depth) {}

  bool Make() {
    const Step* first = nullptr;
    if (!MakeSteps(handler_.Statements(), 0, &first) || first == nullptr) return false;
    form_.SetSteps(first);
    return true;
  }

 private:
  bool MakeSteps(ZnStatement* statement, uint32_t nesting, const Step** r_first) {
    if (nesting > kMaximumNesting) return false;
    const Step** link = r_first;
    for (; statement != nullptr; statement = statement->next) {
      Step* step = form_.NewStep();
      if (const auto* returned = dynamic_cast<const ZnReturnStatement*>(statement)) {
        if (returned->Mode() != kZnReturnModePlain || returned->HasUrlResult() || returned->Value() == nullptr)
          return false;
        step->kind = kReturn;
        if (!MakeValue(returned->Value(), 0, &step->left)) return false;
      } else if (const auto* branch = dynamic_cast<const ZnIfStatement*>(statement)) {
        const auto* comparison = dynamic_cast<const ZnOpComparison*>(branch->condition);
        if (comparison == nullptr || !IsNumberComparison(comparison->operator_id)) return false;
        step->kind = kIf;
        step->comparison = comparison->operator_id;
        if (!MakeOperand(comparison->left, 0, &step->left) || !MakeOperand(comparison->right, 0, &step->right) ||
            !MakeSteps(branch->then_list, nesting + 1, &step->then_steps) ||
            !MakeSteps(branch->else_list, nesting + 1, &step->else_steps))
          return false;
      } else {
        return false;
      }
      *link = step;
      link = &step->next;
    }
    return true;
  }

  // A value that a return gives or a call hands on: as an operand, and a
  // literal number as the literal's value.
  bool MakeValue(const ZnExpression* expression, uint32_t nesting, const Node** r_node) {
    if (const auto* literal = dynamic_cast<const ZnValueLiteral*>(expression)) {
      double number;
      if (!literal->ConstantNumber(&number)) return false;
      Node* node = form_.NewNode();
      node->kind = kNumber;
      node->number = {number, literal->Value()};
      *r_node = node;
      return true;
    }
    return MakeOperand(expression, nesting, r_node);
  }

  bool MakeOperand(const ZnExpression* expression, uint32_t nesting, const Node** r_node) {
    if (expression == nullptr || nesting > kMaximumNesting) return false;
    form_.NoteNesting(nesting);
    Node* node = form_.NewNode();
    *r_node = node;
    if (const auto* reference = dynamic_cast<const ZnVariableRef*>(expression)) {
      node->kind = kParameter;
      node->index = reference->index;
      return reference->kind == kZnVariableRefKindHandlerParameter && reference->handler == &handler_ &&
             reference->variable == nullptr && reference->KeyCount() == 0 &&
             reference->index < form_.ParameterCount();
    }
    if (const auto* arithmetic = dynamic_cast<const ZnOpArithmetic*>(expression)) {
      NodeKind kind;
      if (!ArithmeticKind(arithmetic->operator_id, &kind)) return false;
      node->kind = kind;
      if (arithmetic->left == nullptr) {
        // A prefix sign starts from 0, as the operator computes it.
        if (kind != kAdd && kind != kSubtract) return false;
        Node* zero = form_.NewNode();
        zero->kind = kNumber;
        node->left = zero;
      } else if (!MakeOperand(arithmetic->left, nesting + 1, &node->left)) {
        return false;
      }
      return MakeOperand(arithmetic->right, nesting + 1, &node->right);
    }
    if (const auto* call = dynamic_cast<const ZnScriptFunctionCall*>(expression)) {
      node->kind = kCall;
      return MakeCall(*call, nesting, node);
    }
    // A literal operand counts as its number, as the operators read it.
    double number;
    if (dynamic_cast<const ZnValueLiteral*>(expression) != nullptr && expression->ConstantNumber(&number)) {
      node->kind = kNumber;
      node->number = {number, nullptr};
      return true;
    }
    return false;
  }

  // A call of a public function of the handler's own list that has a form
  // (or is having one made: the handler itself). Within the run it reaches
  // that function whichever way its site takes: there is no front script,
  // behavior or message watcher, and the values it hands on are copied.
  bool MakeCall(const ZnScriptFunctionCall& call, uint32_t nesting, Node* node) {
    if ((call.Flags() & kZnCallFlagAllowHooks) != 0) return false;
    ZnHandlerList* list = handler_.List();
    ZnHandler* callee = nullptr;
    if (list == nullptr || list->FindHandler(kZnHandlerKindFunction, call.Name(), &callee) != 1 ||
        callee == nullptr || !callee->TakesDirectCalls())
      return false;
    uint8_t count = 0;
    for (ZnParameter* parameter = call.Parameters(); parameter != nullptr; parameter = parameter->next) {
      if (count == kMaximumArguments || !MakeValue(parameter->expression, nesting + 1, &node->arguments[count]))
        return false;
      ++count;
    }
    if (count != callee->ParameterCount()) return false;
    node->count = count;
    node->callee = callee;
    const ZnNumericFormSlot& slot = callee->NumericForm();
    if (slot.generation == Znhandlerlistgeneration && slot.state == ZnNumericFormSlot::kMaking) return true;
    return CurrentForm(*callee, making_depth_ + 1) != nullptr;
  }

  ZnHandler& handler_;
  ZnNumericForm& form_;
  uint32_t making_depth_;
};

bool Qualifies(const ZnHandler& handler) {
  return handler.Kind() == kZnHandlerKindFunction && handler.TakesDirectCalls() &&
         handler.ParameterCount() <= kMaximumArguments && handler.Statements() != nullptr;
}

// The handler's form at the current generation, made when the generation
// is new to it; null when it has none.
ZnNumericForm* CurrentForm(ZnHandler& handler, uint32_t making_depth) {
  ZnNumericFormSlot& slot = handler.NumericForm();
  if (slot.generation == Znhandlerlistgeneration && slot.state != ZnNumericFormSlot::kUnasked)
    return slot.state == ZnNumericFormSlot::kMade ? slot.form : nullptr;
  delete slot.form;
  slot.form = nullptr;
  slot.give_ups = 0;
  slot.generation = Znhandlerlistgeneration;
  slot.state = ZnNumericFormSlot::kNone;
  if (making_depth > kMaximumNesting || !Qualifies(handler)) return nullptr;
  slot.state = ZnNumericFormSlot::kMaking;
  auto* form = new (std::nothrow) ZnNumericForm(handler.ParameterCount());
  bool made = false;
  if (form != nullptr) {
    // (Vectors that run out of memory throw: the handler then has no form.)
    try {
      made = Maker(handler, *form, making_depth).Make();
    } catch (const std::bad_alloc&) {
      made = false;
    }
  }
  if (!made) {
    delete form;
    slot.state = ZnNumericFormSlot::kNone;
    return nullptr;
  }
  slot.form = form;
  slot.state = ZnNumericFormSlot::kMade;
  return form;
}

// How much deeper a run may call from here: what is left of the recursion
// limit (without one, the calls' own limit).
Room RoomFromHere() {
  if (Znstackbottom == 0) return {kMaximumDepth, UINTPTR_MAX};
  char marker = 0;
  const uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  const uintptr_t used = here < Znstackbottom ? Znstackbottom - here : here - Znstackbottom;
  const uintptr_t limit = Znrecursionlimit;
  return {kMaximumDepth, used < limit ? limit - used : 0};
}

}  // namespace

ZnNumericFormSlot::~ZnNumericFormSlot() { delete form; }

bool ZnNumericForm::Eval(const Node& node, const Number* parameters, Room& room, Number* r_value) {
  switch (node.kind) {
    case kNumber:
      *r_value = node.number;
      return true;
    case kParameter:
      *r_value = parameters[node.index];
      return true;
    case kCall: {
      Number arguments[kMaximumArguments];
      for (uint8_t i = 0; i < node.count; ++i)
        if (!Operand(*node.arguments[i], parameters, room, &arguments[i])) return false;
      const ZnNumericForm* callee = FormAtHand(*node.callee);
      return callee != nullptr && callee->Run(arguments, room, r_value);
    }
    default:
      break;
  }
  Number left, right;
  if (!Operand(*node.left, parameters, room, &left) || !Operand(*node.right, parameters, room, &right))
    return false;
  r_value->literal = nullptr;
  switch (node.kind) {
    case kAdd:
      return ZnNumberTryAdd(left.number, right.number, &r_value->number);
    case kSubtract:
      return ZnNumberTrySubtract(left.number, right.number, &r_value->number);
    case kMultiply:
      return ZnNumberTryMultiply(left.number, right.number, &r_value->number);
    case kDivide:
      return ZnNumberTryDivide(left.number, right.number, &r_value->number);
    case kMod:
      return ZnNumberTryMod(left.number, right.number, &r_value->number);
    default:
      return false;
  }
}

Outcome ZnNumericForm::RunSteps(const Step* step, const Number* parameters, Room& room,
                                Number* r_answer) {
  for (; step != nullptr; step = step->next) {
    if (step->kind == kReturn) return Operand(*step->left, parameters, room, r_answer) ? kReturned : kGaveUp;
    Number left, right;
    if (!Operand(*step->left, parameters, room, &left) ||
        !Operand(*step->right, parameters, room, &right))
      return kGaveUp;
    // The comparison as the operator nodes answer it for two plain numbers.
    const bool matches = ZnOperatorOrderMatches(step->comparison, ZnNumbersCompare(left.number, right.number));
    const Step* branch = matches ? step->then_steps : step->else_steps;
    if (branch == nullptr) continue;
    Outcome outcome = RunSteps(branch, parameters, room, r_answer);
    if (outcome != kFellThrough) return outcome;
  }
  return kFellThrough;
}

bool ZnNumericFormRunCall(ZnHandler& handler, const ZnCallArguments& arguments) {
  if (ZnDebugIsActive() || Zndeferredwork != 0 || !ZnOperatorRuntimeBindsAllQuickForms()) return false;
  ZnNumericForm* form = CurrentForm(handler, 0);
  if (form == nullptr || arguments.Count() != form->ParameterCount()) return false;
  Number given[kMaximumArguments];
  for (uint16_t i = 0; i < arguments.Count(); ++i) {
    const ZnCallArguments::Item& item = arguments.At(i);
    // A whole variable hands on its plain number (one holding its own name
    // as an unquoted literal hands on the name).
    const ZnExecValue& value = item.whole != nullptr ? item.whole->value : item.value;
    if (value.type != kZnExecTypeDouble) return false;
    if (item.whole != nullptr && (item.whole->flags & kZnVariableFlagUnquotedLiteral) != 0 &&
        item.whole->name != nullptr)
      return false;
    given[i] = {value.double_value, nullptr};
  }
  Room room = RoomFromHere();
  Number answer;
  if (!form->Run(given, room, &answer)) {
    ZnNumericFormSlot& slot = handler.NumericForm();
    if (++slot.give_ups >= kMaximumGiveUps) slot.state = ZnNumericFormSlot::kNone;
    return false;
  }
  if (answer.literal != nullptr)
    ZnResultTakeValue(ZnValueRetainInline(answer.literal));
  else
    ZnResultSetToNumber(answer.number);
  return true;
}
