// The arithmetic statements add, subtract, multiply and divide: read the
// destination, combine it with the source through the runtime library's
// math operations and write the result back.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/arithmetic_runtime.h"
#include "script/chunk.h"
#include "script/core_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/number_operations.h"
#include "script/operators.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

// Runs four arithmetic statements through one shared class, with a table row per operation
// supplying word order, preposition and error codes. Parsing leaves a source expression and a
// destination that is either a variable reference or a chunk, and notes whether the source is a
// constant or an arithmetic node. Execution first tries to get the source as a bare number and to
// change a variable that already holds a number in place. Otherwise it converts both sides to
// numbers or arrays, calls the runtime's operation and stores the result. This pointer must be set
// before a statement can compute anything.
const ZnArithmeticRuntime* g_runtime = nullptr;

// Raised when the runtime library has not handed its operations over.
constexpr uint16_t kZnExecErrorNoOperation = 1;

// One row per operation, indexed by operation_. The parse_ codes go to the parse error list with
// the cursor, while the exec_ codes are thrown as the statement runs.
struct Row {
  uint32_t id;
  // The keyword class of the preposition in the factor table.
  uint32_t preposition;
  // Source first (add, subtract) or destination first (multiply, divide).
  bool source_first;
  uint16_t parse_source;
  uint16_t parse_preposition;
  uint16_t parse_destination;
  uint16_t exec_source;
  uint16_t exec_destination;
  // Thrown when the source is an array but the destination is a number.
  uint16_t exec_mismatch;
  uint16_t exec_store;
};

constexpr Row kRows[4] = {
    {2, kZnKeywordTypeTo, true, 7, 8, 6, 10, 9, 12, 11},
    {116, kZnKeywordTypeFrom, true, 405, 406, 404, 579, 578, 581, 580},
    {67, kZnKeywordTypePreposition, false, 253, 254, 252, 334, 333, 336, 335},
    {29, kZnKeywordTypePreposition, false, 81, 82, 80, 149, 148, 151, 150},
};

// The result points into the runtime's own table and is valid only as long as that table is. A
// value other than the first three selects divide.
const ZnArithmeticOperations* OperationsOf(const ZnArithmeticRuntime& runtime, uint8_t operation) {
  switch (operation) {
    case kZnArithmeticAdd: return &runtime.add;
    case kZnArithmeticSubtract: return &runtime.subtract;
    case kZnArithmeticMultiply: return &runtime.multiply;
    default: return &runtime.divide;
  }
}

// The statement's plain operation on the destination's number and the
// source's, inline; false where it fails (the runtime's operation then
// raises the error).
bool RunQuickOperation(uint8_t operation, double destination, double source, double* r_result) {
  // Operand order matters: subtracting 3 from 10 passes 10 and then 3. Add alone passes the source
  // first, matching the order used for the runtime's number operation.
  switch (operation) {
    case kZnArithmeticAdd:
      return ZnNumberTryAdd(source, destination, r_result);
    case kZnArithmeticSubtract:
      return ZnNumberTrySubtract(destination, source, r_result);
    case kZnArithmeticMultiply:
      return ZnNumberTryMultiply(destination, source, r_result);
    default:
      return ZnNumberTryDivide(destination, source, r_result);
  }
}

ZnStatement* NewAdd(uint32_t) { return new (std::nothrow) ZnAddStatement(); }
ZnStatement* NewSubtract(uint32_t) { return new (std::nothrow) ZnSubtractStatement(); }
ZnStatement* NewMultiply(uint32_t) { return new (std::nothrow) ZnMultiplyStatement(); }
ZnStatement* NewDivide(uint32_t) { return new (std::nothrow) ZnDivideStatement(); }

}  // namespace

// Only the pointer is kept, so the table must outlive its use by running statements. It is read
// afresh on each execution, and null makes a statement raise kZnExecErrorNoOperation once both
// operands are ready.
void ZnArithmeticRuntimeSet(const ZnArithmeticRuntime* runtime) { g_runtime = runtime; }
const ZnArithmeticRuntime* ZnArithmeticRuntimeGet() { return g_runtime; }

ZnArithmeticStatement::~ZnArithmeticStatement() {
  delete source;
  // A reference taken from the chunk belongs to the chunk.
  if (destination_chunk != nullptr)
    delete destination_chunk;
  else
    delete destination_variable;
}

// Reads one token ahead and puts it back unless it is the row's preposition. The word is optional,
// but something must follow: "add 5" at the end of a line fails with 8.
ZnParseStatus ZnArithmeticStatement::SkipPreposition(ZnScriptCursor& cursor) {
  uint32_t type = 0;
  if (cursor.NextToken(&type) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kRows[operation_].parse_preposition, cursor);
    return kZnParseError;
  }
  const ZnKeywordEntry* entry = nullptr;
  if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
      entry->type == kRows[operation_].preposition)
    return kZnParseNormal;
  // The preposition may be left out.
  cursor.StepBack();
  return kZnParseNormal;
}

// Tries a variable in scope first, because a direct reference allows the fast paths in Exec, and
// falls back to a chunk for everything else.
ZnParseStatus ZnArithmeticStatement::ParseDestination(ZnScriptCursor& cursor) {
  const uint16_t code = kRows[operation_].parse_destination;
  uint32_t type = 0;
  ZnParseStatus status = cursor.NextToken(&type);
  if (status == kZnParseNormal) {
    if (type == kZnTokenWord) {
      // The name is retained for the length of the lookup and released before the cursor moves on.
      ZnNameRef name = static_cast<ZnNameRef>(ZnValueRetainInline(cursor.GetTokenName()));
      ZnExpression* node = nullptr;
      bool found = ZnScriptCursorFindVariable(cursor, name, &node) == kZnParseNormal && node != nullptr;
      ZnValueReleaseInline(name);
      if (found) {
        ZnVariableRef* reference = node->GetRootVariableRef();
        // Only a node that is itself the variable reference can be kept. Another kind of node is
        // deleted, and the word is put back for the chunk parser.
        if (reference == node) {
          destination_variable = reference;
          reference->SetPosition(cursor);
          // The reference already sits in the member here, so on failure the statement's
          // destructor frees it.
          if (reference->ParsePath(cursor) != kZnParseNormal) {
            Znparseerrors->AddAtScriptCursor(code, cursor);
            return kZnParseError;
          }
          return kZnParseNormal;
        }
        delete node;
      }
    }
    cursor.StepBack();
  }
  destination_chunk = new (std::nothrow) ZnChunk(true);
  if (destination_chunk == nullptr || destination_chunk->Parse(cursor, false) != kZnParseNormal) {
    delete destination_chunk;
    destination_chunk = nullptr;
    Znparseerrors->AddAtScriptCursor(code, cursor);
    return kZnParseError;
  }
  // A chunk that amounts to a whole variable also exposes that variable, so it is treated like a
  // direct reference. The pointer is borrowed from the chunk.
  if (destination_chunk->IsPlainVariable()) destination_variable = destination_chunk->GetRootVariableRef();
  return kZnParseNormal;
}

ZnParseStatus ZnArithmeticStatement::Parse(ZnScriptCursor& cursor) {
  const Row& row = kRows[operation_];
  SetPosition(cursor);
  // Word order differs by statement: "add 5 to x" has the source first, "multiply x by 5" the
  // destination. The same helpers serve both orders.
  if (row.source_first) {
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &source)) {
      Znparseerrors->AddAtScriptCursor(row.parse_source, cursor);
      return kZnParseError;
    }
    NoteSource();
    if (SkipPreposition(cursor) != kZnParseNormal) return kZnParseError;
    return ParseDestination(cursor);
  }
  if (ParseDestination(cursor) != kZnParseNormal || SkipPreposition(cursor) != kZnParseNormal)
    return kZnParseError;
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &source)) {
    Znparseerrors->AddAtScriptCursor(row.parse_source, cursor);
    return kZnParseError;
  }
  NoteSource();
  return kZnParseNormal;
}

// Runs once after the source is parsed, so that Exec need not look at the node's kind each time.
// source_arithmetic_ is an alias of source and is not deleted separately.
void ZnArithmeticStatement::NoteSource() {
  source_constant_ = source != nullptr && source->ConstantNumber(&source_number_);
  source_arithmetic_ = source_constant_ ? nullptr : dynamic_cast<ZnOpArithmetic*>(source);
}

void ZnArithmeticStatement::Raise(ZnExecContext& context, uint16_t code) {
  ZnExecContextThrow(context, code, nullptr);
}

// Carries what reading the destination found over to storing the result. The key or path is thus
// evaluated once, and an index with side effects does not run twice.
struct ZnArithmeticStatement::Element {
  ZnContainer container;
  ZnElementKey key;
  // The variable of an element named by one key.
  ZnVariable* keyed = nullptr;
  // That element when it is a number (not retained).
  ZnValueRef number = nullptr;
  // Set when the element is reached through container, which then serves for the store as well.
  bool has_path = false;
};

// Reads the destination in one of three ways: as a chunk, as a keyed element or as a whole
// variable. On false the caller must stop without storing.
bool ZnArithmeticStatement::EvalDestination(ZnExecContext& context, Element& r_element, ZnExecValue& r_value) {
  const uint16_t code = kRows[operation_].exec_destination;
  if (destination_variable == nullptr)
    return ZnExecContextEvalExprAsExecValue(context, destination_chunk, code, r_value);
  if (destination_variable->KeyCount() > 0) {
    bool read = false;
    switch (destination_variable->EvalElement(context, &r_element.keyed, r_element.key, r_element.container)) {
      case ZnVariableRef::ElementForm::kFailed:
        break;
      case ZnVariableRef::ElementForm::kKey: {
        // A number is read as its real, the conversion that follows would
        // make; it is kept to be changed in place.
        ZnValueRef current =
            r_element.keyed->GetValueAtKey(r_element.key, ZnExecContextIsCaseSensitive(context));
        if (ZnValueGetTypeCode(current) == kZnValueTypeCodeNumber) {
          r_element.number = current;
          r_value.double_value = ZnNumberFetchAsReal(static_cast<ZnNumberRef>(current));
          r_value.type = kZnExecTypeDouble;
          read = true;
        } else {
          // Other values, such as text, are fetched as they are and converted later in
          // ExecOnDestination.
          read = r_element.keyed->EvalAtKey(context, r_element.key, r_value);
        }
        break;
      }
      case ZnVariableRef::ElementForm::kPath:
        r_element.has_path = true;
        read = r_element.container.variable->EvalOnPath(context, r_element.container.keys,
                                                        r_element.container.key_count, r_value);
        break;
    }
    if (!read) {
      Raise(context, code);
      return false;
    }
    return true;
  }
  // Eval returns nothing, so a failure shows only in the context's status.
  destination_variable->Eval(context, r_value);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(r_value);
    Raise(context, code);
    return false;
  }
  return true;
}

// Picks the cheapest route to the source's number: the constant noted at parse time, the
// arithmetic node, or a general query. If none has a number ready, ExecEvaluated does a full
// evaluation.
void ZnArithmeticStatement::Exec(ZnExecContext& context) {
  // A source whose number is at hand needs no value.
  double number;
  bool at_hand;
  if (source_constant_) {
    number = source_number_;
    at_hand = true;
  } else if (source_arithmetic_ != nullptr) {
    at_hand = source_arithmetic_->ReadyNumber(context, &number);
  } else {
    at_hand = source != nullptr && source->EvalAsReadyNumber(context, &number);
  }
  if (!at_hand) {
    ExecEvaluated(context);
    return;
  }
  // The common case at once: a number and a variable that holds a number.
  if (destination_variable != nullptr && destination_variable->KeyCount() == 0 && ExecInPlace(context, number))
    return;
  // Reached for an element, a chunk, or a variable that does not currently hold a number.
  ZnExecValue operand = ZnExecValueMakeNone();
  operand.double_value = number;
  operand.type = kZnExecTypeDouble;
  ExecOnDestination(context, operand);
}

void ZnArithmeticStatement::ExecEvaluated(ZnExecContext& context) {
  // The source: a number or an array. A failed evaluation has added the code
  // already; it is raised once more for the statement.
  const Row& row = kRows[operation_];
  ZnExecValue operand = ZnExecValueMakeNone();
  // A value that is already a double skips the conversion, which otherwise must produce a number
  // or an array.
  if (!ZnExecContextEvalExprAsExecValue(context, source, row.exec_source, operand) ||
      (operand.type != kZnExecTypeDouble && !ZnExecConvertToRealOrArray(context, operand))) {
    ZnExecValueRelease(operand);
    Raise(context, row.exec_source);
    return;
  }
  // A double operand holds no reference, so returning here without a release leaks nothing.
  if (operand.type == kZnExecTypeDouble && destination_variable != nullptr &&
      destination_variable->KeyCount() == 0 && ExecInPlace(context, operand.double_value))
    return;
  ExecOnDestination(context, operand);
}

// Returns true when the statement is finished, even if it ended in an error, and false when
// nothing was changed and the general path must take over.
bool ZnArithmeticStatement::ExecInPlace(ZnExecContext& context, double operand) {
  ZnVariable* whole = destination_variable->EvalVariable(context);
  const ZnArithmeticRuntime* runtime = ZnArithmeticRuntimeGet();
  // Text or an array in the variable still needs converting, and a missing runtime is reported by
  // ExecOnDestination.
  if (whole == nullptr || whole->value.type != kZnExecTypeDouble || runtime == nullptr) return false;
  const ZnArithmeticOperations& operations = *OperationsOf(*runtime, operation_);
  double number = 0;
  // The inline route is open only while the runtime marks its number operation as plain; otherwise
  // that operation itself must be called.
  if (operations.plain_number_number && RunQuickOperation(operation_, whole->value.double_value, operand, &number)) {
    // The variable holds a plain number: it is changed in place.
    whole->value.double_value = number;
    whole->Synchronize(context, true);
    return true;
  }
  if (operation_ == kZnArithmeticAdd)
    operations.number_number(context, operand, whole->value.double_value, &number);
  else
    operations.number_number(context, whole->value.double_value, operand, &number);
  // After a failed operation the variable keeps its old number. True is still returned, so the
  // caller does not run the operation a second time.
  if (!context.IsFailedStatus()) {
    whole->SetNumber(number);
    whole->Synchronize(context, true);
  }
  return true;
}

// Takes over x_operand and releases it on every path, so callers must not release it again.
void ZnArithmeticStatement::ExecOnDestination(ZnExecContext& context, ZnExecValue& x_operand) {
  const Row& row = kRows[operation_];
  Element element;
  ZnExecValue target = ZnExecValueMakeNone();
  if (!EvalDestination(context, element, target)) {
    ZnExecValueRelease(x_operand);
    return;
  }

  // The type stays kZnExecTypeNone unless an operation succeeds, which is how the store below
  // knows whether there is anything to write.
  ZnExecValue result = ZnExecValueMakeNone();
  const ZnArithmeticRuntime* runtime = ZnArithmeticRuntimeGet();
  if (target.type != kZnExecTypeDouble && !ZnExecConvertToRealOrArray(context, target)) {
    Raise(context, row.exec_destination);
  } else if (runtime == nullptr) {
    Raise(context, kZnExecErrorNoOperation);
  } else {
    const ZnArithmeticOperations& operations = *OperationsOf(*runtime, operation_);
    const bool source_is_array = x_operand.type == kZnExecTypeArrayRef;
    const bool target_is_array = target.type == kZnExecTypeArrayRef;
    if (source_is_array && !target_is_array) {
      Raise(context, row.exec_mismatch);
    } else if (source_is_array) {
      ZnArrayRef combined = nullptr;
      // Add takes the source array first; the others the destination.
      if (operation_ == kZnArithmeticAdd)
        operations.array_array(context, x_operand.arrayref, target.arrayref, &combined);
      else
        operations.array_array(context, target.arrayref, x_operand.arrayref, &combined);
      if (!context.IsFailedStatus() && combined != nullptr) {
        result.arrayref = combined;
        result.type = kZnExecTypeArrayRef;
      }
    } else if (target_is_array) {
      ZnArrayRef combined = nullptr;
      // With an array and a number the array comes first for all four operations, add included.
      operations.array_number(context, target.arrayref, x_operand.double_value, &combined);
      if (!context.IsFailedStatus() && combined != nullptr) {
        result.arrayref = combined;
        result.type = kZnExecTypeArrayRef;
      }
    } else {
      double number = 0;
      if (operation_ == kZnArithmeticAdd)
        operations.number_number(context, x_operand.double_value, target.double_value, &number);
      else
        operations.number_number(context, target.double_value, x_operand.double_value, &number);
      if (!context.IsFailedStatus()) {
        result.double_value = number;
        result.type = kZnExecTypeDouble;
      }
    }
  }

  // Any error above leaves the destination as it was. The store must use the same route that
  // EvalDestination read through, hence the order of these tests.
  if (result.type != kZnExecTypeNone) {
    bool stored = false;
    if (element.keyed != nullptr && element.number != nullptr && result.type == kZnExecTypeDouble) {
      // For an element holding 10 and a source of 5, add computes 15 and hands it over together
      // with the number object read earlier.
      stored = element.keyed->SetRealAtKey(context, result.double_value, element.key, element.number);
    } else if (element.keyed != nullptr) {
      stored = element.keyed->SetTypedAtKey(context, result, element.key);
    } else if (element.has_path) {
      stored = element.container.variable->SetTypedOnPath(context, result, element.container.keys,
                                                          element.container.key_count, kZnVariableSetInto);
    } else if (destination_variable != nullptr) {
      stored = destination_variable->Set(context, result, kZnVariableSetInto);
    } else if (destination_chunk->PutTyped(context, kZnChunkPrepositionInto, result, false)) {
      stored = true;
    } else {
      Raise(context, row.exec_store);
    }
    // A store that reports false always leaves the context in the error status, so the script does
    // not carry on as if the value had been written.
    if (!stored) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    }
  }
  ZnExecValueRelease(result);
  ZnExecValueRelease(target);
  ZnExecValueRelease(x_operand);
}

// Each id comes from the same row the statement later uses for its codes, so the row and the
// creator function must name the same operation.
void ZnArithmeticStatementsRegister() {
  ZnStatementFactoryRegister(kRows[kZnArithmeticAdd].id, NewAdd);
  ZnStatementFactoryRegister(kRows[kZnArithmeticSubtract].id, NewSubtract);
  ZnStatementFactoryRegister(kRows[kZnArithmeticMultiply].id, NewMultiply);
  ZnStatementFactoryRegister(kRows[kZnArithmeticDivide].id, NewDivide);
}
