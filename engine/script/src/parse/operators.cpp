// Parsing and evaluation of the operator nodes.
//
// The scalar operations live in a small table of this file: the script
// runtime library sits above the front end and cannot be called from it.
#include "script/operators.h"

#include <cmath>
#include <cstring>

#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/keyword_tables.h"
#include "script/number_operations.h"
#include "script/operator_runtime.h"
#include "script/runtime_binding.h"
#include "script/variable_ref.h"

namespace {

// ---- Scalar operations -----------------------------------------------------

using NumberOperation = ZnOperatorNumberOperation ZnOperatorRuntime::*;

struct ArithmeticRow {
  int16_t id;
  uint16_t left_error;
  uint16_t right_error;
  // 0: the operator takes a number on the left with an array on the right
  // by swapping them.
  uint16_t number_with_array_error;
  // The runtime's operation, which raises its own failure errors.
  NumberOperation operation;
  // Raised for an array element that is not a number or a key of the
  // right array that the left one lacks.
  uint16_t array_error;
};

constexpr ArithmeticRow kArithmeticRows[] = {
    {kZnOperatorMultiply, 594, 595, 0, &ZnOperatorRuntime::multiply, 332},
    {kZnOperatorOver, 375, 376, 377, &ZnOperatorRuntime::divide, 374},
    {kZnOperatorDiv, 155, 156, 157, &ZnOperatorRuntime::div, 147},
    {kZnOperatorMod, 318, 319, 320, &ZnOperatorRuntime::mod, 593},
    {kZnOperatorAdd, 394, 395, 0, &ZnOperatorRuntime::add, 8},
    {kZnOperatorSubtract, 312, 313, 314, &ZnOperatorRuntime::subtract, 311},
    {kZnOperatorWrap, 643, 644, 645, &ZnOperatorRuntime::wrap, 642},
};

// The index of the operator's row; -1 for none.
int8_t FindArithmeticRow(int16_t id) {
  for (size_t i = 0; i < sizeof kArithmeticRows / sizeof kArithmeticRows[0]; ++i)
    if (kArithmeticRows[i].id == id) return static_cast<int8_t>(i);
  return -1;
}

// The operations computed inline, where the runtime has bound the plain
// operation that they are the quick form of.
enum QuickOperation : uint8_t {
  kQuickNone,
  kQuickMultiply,
  kQuickDivide,
  kQuickMod,
  kQuickAdd,
  kQuickSubtract,
};

// The misses after which a node's forms that read plain operands give way
// to the general ones.
constexpr uint8_t kZnPlainMissLimit = 64;

// Bit 1 << QuickOperation for each quick operation the runtime allows, and
// kQuickCompareBound when the runtime compares numbers (set with the runtime).
uint32_t s_quick_bound = 0;
constexpr uint32_t kQuickCompareBound = 1u << 8;

QuickOperation QuickOperationOf(int16_t id) {
  switch (id) {
    case kZnOperatorMultiply:
      return kQuickMultiply;
    case kZnOperatorOver:
      return kQuickDivide;
    case kZnOperatorMod:
      return kQuickMod;
    case kZnOperatorAdd:
      return kQuickAdd;
    case kZnOperatorSubtract:
      return kQuickSubtract;
    default:
      return kQuickNone;
  }
}

// The quick operation's result; false where it would fail or needs the
// long way (or the runtime has not allowed it), with nothing raised.
[[gnu::always_inline]] inline bool RunQuickOperation(uint8_t operation, double left, double right, double* r_result) {
  if ((s_quick_bound & (1u << operation)) == 0) return false;
  switch (operation) {
    case kQuickMultiply:
      return ZnNumberTryMultiply(left, right, r_result);
    case kQuickDivide:
      return ZnNumberTryDivide(left, right, r_result);
    case kQuickMod:
      return ZnNumberTryMod(left, right, r_result);
    case kQuickAdd:
      return ZnNumberTryAdd(left, right, r_result);
    case kQuickSubtract:
      return ZnNumberTrySubtract(left, right, r_result);
    default:
      return false;
  }
}

// How to read the operand's number at hand. Only literals, variable
// references, arithmetic and groups can have one: a node of any other class
// (a call) is evaluated without asking.
ZnReadyOperand ReadyOperandOf(ZnExpression* operand) {
  ZnReadyOperand ready;
  if (operand == nullptr) return ready;
  if (operand->ConstantNumber(&ready.number)) {
    ready.kind = ZnReadyOperand::kConstant;
  } else if (dynamic_cast<ZnVariableRef*>(operand) != nullptr) {
    ready.kind = ZnReadyOperand::kVariable;
  } else if (dynamic_cast<ZnOpGroupNode*>(operand) == nullptr && dynamic_cast<ZnOpArithmetic*>(operand) == nullptr) {
    ready.kind = ZnReadyOperand::kEval;
  }
  return ready;
}

// An operand's number at hand: the constant read once, else the operand
// asked for it (the callers never ask an operand that has none).
[[gnu::always_inline]] inline bool ReadyOperand(ZnExecContext& context, ZnExpression* operand,
                                                const ZnReadyOperand& ready, double* r_number) {
  if (ready.kind == ZnReadyOperand::kConstant) {
    *r_number = ready.number;
    return true;
  }
  // The reference's class is final: its read is called directly.
  if (ready.kind == ZnReadyOperand::kVariable)
    return static_cast<ZnVariableRef*>(operand)->ReadyNumberNow(context, r_number);
  return operand->EvalAsReadyNumber(context, r_number);
}

bool IsLeaf(const ZnExpression* operand) { return operand->left == nullptr && operand->right == nullptr; }

const ZnOperatorRuntime* s_runtime = nullptr;

// Runs the runtime's operation, which raises its own errors; error 1 when the
// runtime has not handed its operations over.
bool RunNumberOperation(ZnExecContext& context, NumberOperation operation, double left, double right,
                        double* r_result) {
  if (s_runtime == nullptr || s_runtime->*operation == nullptr) {
    ZnExecContextThrow(context, 1, nullptr);
    return false;
  }
  uint32_t status = context.status;
  double result = 0;
  (s_runtime->*operation)(context, left, right, &result);
  if (context.status == kZnExecStatusError && status != kZnExecStatusError) return false;
  *r_result = result;
  return true;
}

// Memory ran out inside an operation: error 1 on the context; the
// foundation's error stays pending for whoever reports it.
void ThrowOutOfMemory(ZnExecContext& context) { ZnExecContextThrow(context, 1, nullptr); }

// The operator over an array with a number (right_array null) or over two
// arrays, by the runtime's array operations.
bool RunArrayOperation(ZnExecContext& context, const ArithmeticRow& row, ZnArrayRef left, ZnArrayRef right_array,
                       double number, ZnArrayRef* r_result) {
  if (s_runtime == nullptr || s_runtime->array_by_number == nullptr || s_runtime->array_by_array == nullptr) {
    ZnExecContextThrow(context, 1, nullptr);
    return false;
  }
  uint32_t status = context.status;
  ZnArrayRef result = nullptr;
  if (right_array == nullptr) {
    s_runtime->array_by_number(context, static_cast<uint32_t>(row.id), left, number, &result);
  } else {
    s_runtime->array_by_array(context, static_cast<uint32_t>(row.id), left, right_array, &result);
  }
  if (result == nullptr || (context.status == kZnExecStatusError && status != kZnExecStatusError)) {
    ZnValueReleaseInline(result);
    if (context.status != kZnExecStatusError) ZnExecContextThrow(context, row.array_error, nullptr);
    return false;
  }
  *r_result = result;
  return true;
}

// -1, 0 or 1 by the runtime's comparison; false (status 0) when a value has
// no text form or the runtime has not handed its operations over.
bool CompareValues(ZnExecContext& context, ZnValueRef left, ZnValueRef right, int32_t* r_order) {
  if (s_runtime == nullptr || s_runtime->compare_values == nullptr) {
    ZnExecContextThrow(context, 1, nullptr);
    return false;
  }
  return s_runtime->compare_values(context, left, right, r_order);
}

// Equality by the runtime's rules; false (status 0) as for CompareValues.
bool ValuesEqual(ZnExecContext& context, ZnValueRef left, ZnValueRef right, bool* r_equal) {
  if (s_runtime == nullptr || s_runtime->values_equal == nullptr) {
    ZnExecContextThrow(context, 1, nullptr);
    return false;
  }
  return s_runtime->values_equal(context, left, right, r_equal);
}

// A plain number, or a value that converts to one (the conversion the
// runtime's comparison makes); false for anything else. For equality an
// empty value is never a number.
bool AsComparableNumber(ZnExecContext& context, const ZnExecValue& value, bool equality, double* r_number) {
  switch (value.type) {
    case kZnExecTypeDouble:
      *r_number = value.double_value;
      return true;
    case kZnExecTypeInt:
      *r_number = value.int_value;
      return true;
    case kZnExecTypeUInt:
      *r_number = value.uint_value;
      return true;
    case kZnExecTypeFloat:
      *r_number = value.float_value;
      return true;
    case kZnExecTypeValueRef:
    case kZnExecTypeStringRef:
    case kZnExecTypeNumberRef:
    case kZnExecTypeNameRef:
      if (equality && ZnValueIsEmpty(value.valueref)) return false;
      return ZnExecConvertToReal(context, value.valueref, r_number);
    default:
      return false;
  }
}

// Consumes the typed value: as a value, the way an operand evaluated as a
// value comes out; on failure the code is raised.
bool TypedAsValue(ZnExecContext& context, ZnExecValue& x_typed, uint16_t code, ZnValueRef* r_value) {
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, x_typed, kZnExecTypeValueRef, converted);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(converted);
    ZnExecContextThrow(context, code, nullptr);
    return false;
  }
  *r_value = ZnExecValueTypeIsValueRef(converted.type) ? converted.valueref : ZnValueRetainInline(kZnNull);
  return true;
}

// ---- Storing results -------------------------------------------------------

void StoreBool(ZnExecValue& r_value, bool result) {
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

void StoreReal(ZnExecValue& r_value, double result) {
  r_value.bits = 0;
  r_value.double_value = result;
  r_value.type = kZnExecTypeDouble;
}

void StoreUnsigned(ZnExecValue& r_value, uint32_t result) {
  r_value.bits = 0;
  r_value.uint_value = result;
  r_value.type = kZnExecTypeUInt;
}

// Takes over the reference.
void StoreReference(ZnExecValue& r_value, ZnValueRef result, uint32_t type) {
  r_value.bits = 0;
  r_value.valueref = result;
  r_value.type = type;
}

// An operand's value, just evaluated, that is not a plain number (or whose
// evaluation failed): converted to a real or an array, or released with
// the error raised.
bool FinishArithmeticOperand(ZnExecContext& context, uint16_t error, ZnExecValue& x_value) {
  if (context.IsFailedStatus() || !ZnExecConvertToRealOrArray(context, x_value)) {
    ZnExecValueRelease(x_value);
    ZnExecContextThrow(context, error, nullptr);
    return false;
  }
  return true;
}

// An operand evaluated by its own Eval and converted to a real or an array.
// The error code is read only where it is raised.
[[gnu::always_inline]] inline bool EvalArithmeticOperand(ZnExecContext& context, ZnExpression* operand,
                                                         const ZnReadyOperand& ready, const uint16_t& error,
                                                         ZnExecValue& r_value) {
  r_value = ZnExecValueMakeNone();
  if (operand == nullptr) {
    ZnExecContextThrow(context, error, nullptr);
    return false;
  }
  // A number at hand needs no evaluation: it is converted as it stands.
  if (ready.kind != ZnReadyOperand::kEval && ReadyOperand(context, operand, ready, &r_value.double_value)) {
    r_value.type = kZnExecTypeDouble;
    return true;
  }
  operand->Eval(context, r_value);
  if (r_value.type == kZnExecTypeDouble && !context.IsFailedStatus()) return true;
  return FinishArithmeticOperand(context, error, r_value);
}

bool EvalBinaryStrings(ZnExecContext& context, ZnExpression* left, uint16_t left_error, ZnExpression* right,
                       uint16_t right_error, ZnStringRef* r_left, ZnStringRef* r_right) {
  if (!ZnExecContextEvalExprAsString(context, left, left_error, r_left)) return false;
  if (!ZnExecContextEvalExprAsString(context, right, right_error, r_right)) {
    ZnValueReleaseInline(*r_left);
    *r_left = nullptr;
    return false;
  }
  return true;
}

// The text tests of the Strings module: "contains" (and "is in" with its
// operands the other way round), "begins with" and "ends with".
using TextTest = void (*)(ZnExecContext& context, ZnStringRef text, ZnStringRef other, bool* r_result);
ZnMethodLookup s_contains, s_does_not_contain, s_begins_with, s_ends_with, s_concatenate_with_comma;

// The operation's answer; false after the error that names it, or when
// the operation failed.
bool RunTextTest(ZnExecContext& context, ZnMethodLookup& x_lookup, const char* name, const char* word,
                 ZnStringRef text, ZnStringRef other, bool* r_result) {
  TextTest code = x_lookup.Code<TextTest>(name);
  if (code == nullptr) {
    ZnExecContextThrowNotAvailable(context, word, name);
    return false;
  }
  bool result = false;
  code(context, text, other, &result);
  if (context.IsFailedStatus()) return false;
  *r_result = result;
  return true;
}

}  // namespace

// ---- Prefix operators --------------------------------------------------------

namespace {

// An operand of not, and, or as a boolean: its answer at hand, else whether
// its text is "true".
bool EvalLogicOperand(ZnExecContext& context, ZnExpression* operand, uint16_t code, bool* r_bool) {
  if (operand != nullptr && operand->EvalAsReadyBool(context, r_bool)) return true;
  return ZnExecContextEvalExprAsBooleanText(context, operand, code, r_bool);
}

}  // namespace

void ZnOpNot::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool operand;
  if (!EvalLogicOperand(context, right, 339, &operand)) return;
  StoreBool(r_value, !operand);
}

bool ZnOpNot::EvalAsReadyBool(ZnExecContext& context, bool* r_bool) {
  bool operand;
  if (right == nullptr || !right->EvalAsReadyBool(context, &operand)) return false;
  *r_bool = !operand;
  return true;
}

void ZnOpBitwiseNot::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint32_t operand;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, right, 340, &operand)) return;
  StoreUnsigned(r_value, ~operand);
}

// ---- Group, concatenation, and, or ---------------------------------------------

bool ZnOpGroupNode::EvalAsReadyNumber(ZnExecContext& context, double* r_number) {
  return right != nullptr && right->EvalAsReadyNumber(context, r_number);
}

bool ZnOpGroupNode::EvalAsReadyBool(ZnExecContext& context, bool* r_bool) {
  return right != nullptr && right->EvalAsReadyBool(context, r_bool);
}

void ZnOpGroupNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (right == nullptr) {
    ZnExecContextThrow(context, 239, nullptr);
    return;
  }
  ZnExecValue value;
  if (!ZnExecContextEvalExprAsExecValue(context, right, 239, value)) return;
  r_value = value;
}

namespace {

bool IsData(const ZnExecValue& value) {
  return value.type == kZnExecTypeDataRef ||
         (value.type == kZnExecTypeValueRef && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeData);
}

// Consumes the typed value: its text (nothing is the empty string), or
// null with the code raised.
ZnStringRef TypedAsString(ZnExecContext& context, ZnExecValue& x_value, uint16_t code) {
  if (x_value.type == kZnExecTypeNone) return ZnValueRetainInline(kZnEmptyString);
  // Strings and names (quoted literals are names) are already text.
  if (ZnExecValueTypeIsValueRef(x_value.type)) {
    uint32_t type_code = ZnValueGetTypeCode(x_value.valueref);
    if (type_code == kZnValueTypeCodeString || type_code == kZnValueTypeCodeName) {
      ZnValueRef value = x_value.valueref;
      x_value = ZnExecValueMakeNone();
      if (type_code == kZnValueTypeCodeString) return static_cast<ZnStringRef>(value);
      ZnStringRef text = static_cast<ZnStringRef>(ZnValueRetainInline(ZnNameGetString(static_cast<ZnNameRef>(value))));
      ZnValueReleaseInline(value);
      return text;
    }
  }
  ZnExecValue text = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, x_value, kZnExecTypeStringRef, text);
  if (context.IsFailedStatus() || text.type != kZnExecTypeStringRef) {
    ZnExecValueRelease(text);
    ZnExecDropPendingError();
    ZnExecContextThrow(context, code, nullptr);
    return nullptr;
  }
  return text.stringref;
}

// Appends a piece of a join (a number or a string) to the characters at
// *x_length: the number's text under the number format, written in place.
// False for UTF-16 text or a text that leaves no room (the characters are
// then unfinished).
bool AppendNativePiece(ZnExecContext& context, const ZnExecValue& piece, ZnNativeChar* x_chars, uint32_t capacity,
                       uint32_t* x_length) {
  uint32_t room = capacity - *x_length;
  if (piece.type == kZnExecTypeDouble) {
    // The formatter ends the text with a zero, so it needs one more.
    uint32_t length = ZnUtilFormatRealIntoBuffer(x_chars + *x_length, room, piece.double_value,
                                                 context.number_format_width, context.number_format_trailing,
                                                 context.number_format_forced);
    if (length >= room) return false;
    *x_length += length;
    return true;
  }
  if (piece.type != kZnExecTypeStringRef || !ZnStringIsNative(piece.stringref)) return false;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtr(piece.stringref);
  uint32_t length = ZnStringGetLength(piece.stringref);
  if (chars == nullptr || length > room) return false;
  std::memcpy(x_chars + *x_length, chars, length);
  *x_length += length;
  return true;
}

}  // namespace

ZnOpConcatNode::Pieces ZnOpConcatNode::EvalPieces(ZnExecContext& context, ZnExecValue (&r_pieces)[2],
                                                  ZnExecValue& r_joined) {
  // Operands stay typed until they are joined, so that a number becomes
  // its text directly, without a number value in between.
  r_pieces[0] = ZnExecValueMakeNone();
  r_pieces[1] = ZnExecValueMakeNone();
  r_joined = ZnExecValueMakeNone();
  if (!ZnExecContextEvalExprAsExecValue(context, left, 118, r_pieces[0])) return Pieces::kFailed;
  if (!ZnExecContextEvalExprAsExecValue(context, right, 119, r_pieces[1])) {
    ZnExecValueRelease(r_pieces[0]);
    return Pieces::kFailed;
  }
  if (IsData(r_pieces[0]) && IsData(r_pieces[1])) {
    ZnDataRef joined = nullptr;
    bool made = ZnDataCreateWithData(&joined, static_cast<ZnDataRef>(r_pieces[0].valueref),
                                     static_cast<ZnDataRef>(r_pieces[1].valueref));
    ZnExecValueRelease(r_pieces[0]);
    ZnExecValueRelease(r_pieces[1]);
    if (!made) {
      ThrowOutOfMemory(context);
      return Pieces::kFailed;
    }
    StoreReference(r_joined, joined, kZnExecTypeDataRef);
    return Pieces::kData;
  }
  static const uint16_t kCodes[2] = {118, 119};
  for (int i = 0; i < 2; ++i) {
    if (r_pieces[i].type == kZnExecTypeDouble) continue;
    ZnStringRef text = TypedAsString(context, r_pieces[i], kCodes[i]);
    if (text == nullptr) {
      ZnExecValueRelease(r_pieces[0]);
      ZnExecValueRelease(r_pieces[1]);
      return Pieces::kFailed;
    }
    StoreReference(r_pieces[i], text, kZnExecTypeStringRef);
  }
  return Pieces::kText;
}

bool ZnOpConcatNode::JoinNativeInto(ZnExecContext& context, ZnExecValue (&x_pieces)[2], ZnNativeChar* r_chars,
                                    uint32_t capacity, uint32_t* r_length) {
  uint32_t length = 0;
  if (!AppendNativePiece(context, x_pieces[0], r_chars, capacity, &length) ||
      !AppendNativePiece(context, x_pieces[1], r_chars, capacity, &length))
    return false;
  *r_length = length;
  ZnExecValueRelease(x_pieces[0]);
  ZnExecValueRelease(x_pieces[1]);
  return true;
}

void ZnOpConcatNode::JoinPieces(ZnExecContext& context, ZnExecValue (&x_pieces)[2], ZnExecValue& r_value) {
  // Short native pieces are joined in one buffer, the same text that
  // joining their strings gives.
  ZnNativeChar joined[512];
  uint32_t length = 0;
  if (JoinNativeInto(context, x_pieces, joined, sizeof joined, &length)) {
    ZnStringRef text = nullptr;
    if (!ZnStringCreateWithNativeChars(joined, length, &text)) {
      ThrowOutOfMemory(context);
    } else {
      StoreReference(r_value, text, kZnExecTypeStringRef);
    }
    return;
  }
  ZnExecValue (&pieces)[2] = x_pieces;
  ZnStringRef left_string = TypedAsString(context, pieces[0], 118);
  ZnStringRef right_string = left_string != nullptr ? TypedAsString(context, pieces[1], 119) : nullptr;
  ZnExecValueRelease(pieces[1]);
  ZnStringRef text = nullptr;
  if (left_string != nullptr && right_string != nullptr) {
    if (ZnStringCreateWithStrings(&text, left_string, right_string)) {
      StoreReference(r_value, text, kZnExecTypeStringRef);
    } else {
      ThrowOutOfMemory(context);
    }
  }
  if (left_string != nullptr) ZnValueReleaseInline(left_string);
  if (right_string != nullptr) ZnValueReleaseInline(right_string);
}

void ZnOpConcatNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnExecValue pieces[2];
  ZnExecValue joined;
  Pieces outcome = EvalPieces(context, pieces, joined);
  if (outcome == Pieces::kData) {
    r_value = joined;
    return;
  }
  if (outcome == Pieces::kFailed) return;
  JoinPieces(context, pieces, r_value);
}

void ZnOpAndNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool left_bool, right_bool;
  if (!EvalLogicOperand(context, left, 14, &left_bool)) return;
  if (!left_bool) {
    StoreBool(r_value, false);
    return;
  }
  if (!EvalLogicOperand(context, right, 15, &right_bool)) return;
  StoreBool(r_value, right_bool);
}

bool ZnOpAndNode::EvalAsReadyBool(ZnExecContext& context, bool* r_bool) {
  bool left_bool, right_bool;
  if (left == nullptr || !left->EvalAsReadyBool(context, &left_bool)) return false;
  if (!left_bool) {
    *r_bool = false;
    return true;
  }
  if (right == nullptr || !right->EvalAsReadyBool(context, &right_bool)) return false;
  *r_bool = right_bool;
  return true;
}

void ZnOpOrNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool left_bool, right_bool;
  if (!EvalLogicOperand(context, left, 370, &left_bool)) return;
  if (left_bool) {
    StoreBool(r_value, true);
    return;
  }
  if (!EvalLogicOperand(context, right, 371, &right_bool)) return;
  StoreBool(r_value, right_bool);
}

bool ZnOpOrNode::EvalAsReadyBool(ZnExecContext& context, bool* r_bool) {
  bool left_bool, right_bool;
  if (left == nullptr || !left->EvalAsReadyBool(context, &left_bool)) return false;
  if (left_bool) {
    *r_bool = true;
    return true;
  }
  if (right == nullptr || !right->EvalAsReadyBool(context, &right_bool)) return false;
  *r_bool = right_bool;
  return true;
}

// ---- "is" ------------------------------------------------------------------------

void ZnOpIsNode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  if (form == kZnIsFormIn || form == kZnIsFormNotIn) {
    ZnStringRef needle = nullptr, text = nullptr;
    if (!EvalBinaryStrings(context, left, 268, right, 269, &needle, &text)) return;
    bool answer = false;
    bool in = form == kZnIsFormIn;
    if (RunTextTest(context, in ? s_contains : s_does_not_contain, in ? "Strings.Contains" : "Strings.DoesNotContain",
                    "is in", text, needle, &answer))
      StoreBool(r_value, answer);
    ZnValueReleaseInline(needle);
    ZnValueReleaseInline(text);
    return;
  }
  // A type test reads its subject itself (it has no left operand).
  if ((form != kZnIsFormIs && form != kZnIsFormIsNot) || type_test != 0 || left == nullptr) {
    EvalTest(context, r_value);
    return;
  }
  ZnValueRef left_value = nullptr, right_value = nullptr;
  if (!ZnExecContextEvalExprAsValue(context, left, 198, &left_value)) return;
  if (!ZnExecContextEvalExprAsValue(context, right, 199, &right_value)) {
    ZnValueReleaseInline(left_value);
    return;
  }
  bool equal;
  if (ValuesEqual(context, left_value, right_value, &equal)) StoreBool(r_value, form == kZnIsFormIsNot ? !equal : equal);
  ZnValueReleaseInline(left_value);
  ZnValueReleaseInline(right_value);
}

// ---- Arithmetic --------------------------------------------------------------------

// The quick forms of the arithmetic nodes: one function for each quick
// operation and each pairing of a variable with a constant or a variable,
// so that evaluating `n - 1` reads the variable and subtracts without
// asking which operation or which kind of operand it has. Any other
// pairing takes the operation's general form. (Few forms: each one is
// code that the whole program carries.)
struct ZnOpArithmeticReadyForms {
  // How a form reads one operand: kAny asks it as its kind says; a
  // parameter or a handler local (whole, settled when the name was read) is
  // first read as the plain real it mostly holds, with loads only.
  enum Shape : uint8_t { kConstant, kVariable, kAny, kParameter, kLocal };
  // The shape of the general form behind a plain read.
  static constexpr uint8_t General(uint8_t shape) { return shape == kParameter || shape == kLocal ? static_cast<uint8_t>(kVariable) : shape; }

  // The operand's plain number, with loads only: a constant's, or the real a
  // parameter or local holds; false for anything else.
  template <uint8_t kShape>
  [[gnu::always_inline]] static bool ReadPlain(const ZnExpression* operand, const ZnReadyOperand& ready,
                                               double* r_number) {
    if constexpr (kShape == kConstant) {
      *r_number = ready.number;
      return true;
    } else if constexpr (kShape == kParameter) {
      return static_cast<const ZnVariableRef*>(operand)->PlainNumberOn<ZnVariableRef::Road::kParameter>(r_number);
    } else if constexpr (kShape == kLocal) {
      return static_cast<const ZnVariableRef*>(operand)->PlainNumberOn<ZnVariableRef::Road::kLocal>(r_number);
    } else {
      return false;
    }
  }

  template <uint8_t kShape>
  [[gnu::always_inline]] static bool Read(ZnExecContext& context, ZnExpression* operand,
                                          const ZnReadyOperand& ready, double* r_number) {
    if constexpr (kShape == kConstant) {
      *r_number = ready.number;
      return true;
    } else if constexpr (kShape == kVariable) {
      return static_cast<ZnVariableRef*>(operand)->ReadyNumberNow(context, r_number);
    } else {
      return ReadyOperand(context, operand, ready, r_number);
    }
  }

  // mod of a variable by a constant whole divisor within 32 bits, not zero
  // (i mod 3): a whole dividend within 32 bits divides at once, any other
  // takes the general remainder.
  static bool RunModByWholeConstant(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    if ((s_quick_bound & (1u << kQuickMod)) == 0) return false;
    double left_number;
    if (!Read<kVariable>(context, node.left, node.left_ready_, &left_number)) return false;
    constexpr double kLimit32 = 2147483648.0;
    if (left_number > -kLimit32 && left_number < kLimit32) {
      int32_t dividend = static_cast<int32_t>(left_number);
      if (static_cast<double>(dividend) == left_number) {
        int32_t remainder = dividend % static_cast<int32_t>(node.right_ready_.number);
        *r_number = remainder == 0 ? std::copysign(0.0, left_number) : static_cast<double>(remainder);
        return true;
      }
    }
    return ZnNumberTryMod(left_number, node.right_ready_.number, r_number);
  }

  static void EvalModByWholeConstant(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    double result;
    if (RunModByWholeConstant(node, context, &result)) {
      StoreReal(r_value, result);
      return;
    }
    node.EvalOperands(context, r_value);
  }

  // The remainder of a plain whole dividend within 32 bits; false for any
  // other dividend.
  [[gnu::always_inline]] static bool PlainWholeRemainder(double dividend, double divisor, double* r_number) {
    constexpr double kLimit32 = 2147483648.0;
    if (!(dividend > -kLimit32 && dividend < kLimit32)) return false;
    int32_t whole = static_cast<int32_t>(dividend);
    if (static_cast<double>(whole) != dividend) return false;
    int32_t remainder = whole % static_cast<int32_t>(divisor);
    *r_number = remainder == 0 ? std::copysign(0.0, dividend) : static_cast<double>(remainder);
    return true;
  }

  // RunModByWholeConstant and EvalModByWholeConstant for a parameter or
  // local dividend read plain; anything else takes them.
  template <uint8_t kLeft>
  static bool RunPlainModByWholeConstant(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    double dividend;
    if ((s_quick_bound & (1u << kQuickMod)) != 0 && ReadPlain<kLeft>(node.left, node.left_ready_, &dividend) &&
        PlainWholeRemainder(dividend, node.right_ready_.number, r_number)) [[likely]]
      return true;
    return RunPlainModMissed(node, context, r_number);
  }

  template <uint8_t kLeft>
  static void EvalPlainModByWholeConstant(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    double dividend, result;
    if ((s_quick_bound & (1u << kQuickMod)) != 0 && ReadPlain<kLeft>(node.left, node.left_ready_, &dividend) &&
        PlainWholeRemainder(dividend, node.right_ready_.number, &result)) [[likely]] {
      StoreReal(r_value, result);
      return;
    }
    EvalPlainModMissed(node, context, r_value);
  }

  // The shape of the dividend of a remainder node (v mod 3) that reads it
  // plain (kParameter, kLocal), else kAny: for the comparisons that take
  // the remainder in (i mod 3 = 0). Prepares the node first.
  static uint8_t PlainRemainderShape(ZnOpArithmetic& node) {
    if (node.ready_state_ == ZnOpArithmetic::kUnprepared) node.Prepare();
    if (node.ready_ == &RunPlainModByWholeConstant<kParameter>) return kParameter;
    if (node.ready_ == &RunPlainModByWholeConstant<kLocal>) return kLocal;
    return kAny;
  }

  // The remainder of such a node's plain dividend; false where the node's
  // own form would take another way.
  template <uint8_t kLeft>
  [[gnu::always_inline]] static bool PlainRemainder(const ZnOpArithmetic& node, double* r_number) {
    double dividend;
    return (s_quick_bound & (1u << kQuickMod)) != 0 && ReadPlain<kLeft>(node.left, node.left_ready_, &dividend) &&
           PlainWholeRemainder(dividend, node.right_ready_.number, r_number);
  }

  // As NotePlainMiss, for the remainder forms.
  static void NotePlainModMiss(ZnOpArithmetic& node) {
    if (++node.plain_misses_ < kZnPlainMissLimit) return;
    node.ready_ = &RunModByWholeConstant;
    node.evaluated_ = &EvalModByWholeConstant;
  }

  [[gnu::noinline]] static bool RunPlainModMissed(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    NotePlainModMiss(node);
    return RunModByWholeConstant(node, context, r_number);
  }

  [[gnu::noinline]] static void EvalPlainModMissed(ZnOpArithmetic& node, ZnExecContext& context,
                                                   ZnExecValue& r_value) {
    NotePlainModMiss(node);
    EvalModByWholeConstant(node, context, r_value);
  }

  // A divisor that RunModByWholeConstant takes.
  static bool IsWholeDivisor(double divisor) {
    return divisor != 0 && divisor > -2147483648.0 && divisor < 2147483648.0 &&
           static_cast<double>(static_cast<int32_t>(divisor)) == divisor;
  }

  template <uint8_t kOperation>
  [[gnu::always_inline]] static bool Operate(double left, double right, double* r_result) {
    if constexpr (kOperation == kQuickMultiply) return ZnNumberTryMultiply(left, right, r_result);
    if constexpr (kOperation == kQuickDivide) return ZnNumberTryDivide(left, right, r_result);
    if constexpr (kOperation == kQuickMod) return ZnNumberTryMod(left, right, r_result);
    if constexpr (kOperation == kQuickAdd) return ZnNumberTryAdd(left, right, r_result);
    if constexpr (kOperation == kQuickSubtract) return ZnNumberTrySubtract(left, right, r_result);
    return false;
  }

  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  [[gnu::noinline]] static bool Run(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    // The runtime may take its plain operation back at any time.
    if ((s_quick_bound & (1u << kOperation)) == 0) return false;
    double left_number, right_number;
    if (!Read<kLeft>(context, node.left, node.left_ready_, &left_number) ||
        !Read<kRight>(context, node.right, node.right_ready_, &right_number))
      return false;
    return Operate<kOperation>(left_number, right_number, r_number);
  }

  // Both operands evaluated in full (fib(n - 1) + fib(n - 2)): two plain
  // numbers combine at once; anything else goes on as EvalOperands does,
  // out of line, so that the quick path keeps only the node, the context
  // and the result across the calls.
  template <uint8_t kOperation>
  static void RunEvaluated(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    ZnExecValue left_value = ZnExecValueMakeNone();
    node.left->Eval(context, left_value);
    if (left_value.type != kZnExecTypeDouble || context.IsFailedStatus()) [[unlikely]] {
      EvaluatedLeftNotPlain(node, context, left_value, r_value);
      return;
    }
    ZnExecValue right_value = ZnExecValueMakeNone();
    node.right->Eval(context, right_value);
    if (right_value.type != kZnExecTypeDouble || context.IsFailedStatus()) [[unlikely]] {
      EvaluatedRightNotPlain(node, context, left_value, right_value, r_value);
      return;
    }
    double result;
    if ((s_quick_bound & (1u << kOperation)) != 0 &&
        Operate<kOperation>(left_value.double_value, right_value.double_value, &result)) [[likely]] {
      StoreReal(r_value, result);
      return;
    }
    EvaluatedNumbers(node, context, left_value.double_value, right_value.double_value, r_value);
  }

  // The left value of RunEvaluated (consumed), not a plain number or with
  // the evaluation failed.
  [[gnu::noinline]] static void EvaluatedLeftNotPlain(ZnOpArithmetic& node, ZnExecContext& context,
                                                      ZnExecValue& x_left_value, ZnExecValue& r_value) {
    if (FinishArithmeticOperand(context, kArithmeticRows[node.row_].left_error, x_left_value))
      node.EvalRightAndCombine(context, x_left_value, r_value);
  }

  // The right value of RunEvaluated (both consumed), as for the left one.
  [[gnu::noinline]] static void EvaluatedRightNotPlain(ZnOpArithmetic& node, ZnExecContext& context,
                                                       ZnExecValue& x_left_value, ZnExecValue& x_right_value,
                                                       ZnExecValue& r_value) {
    if (FinishArithmeticOperand(context, kArithmeticRows[node.row_].right_error, x_right_value))
      node.Combine(context, x_left_value, x_right_value, r_value);
  }

  // Two plain numbers that the quick operation does not take: the
  // runtime's operation, which raises its own errors.
  [[gnu::noinline]] static void EvaluatedNumbers(ZnOpArithmetic& node, ZnExecContext& context, double left,
                                                 double right, ZnExecValue& r_value) {
    double result;
    if (RunNumberOperation(context, kArithmeticRows[node.row_].operation, left, right, &result))
      StoreReal(r_value, result);
  }

  static ZnOpArithmetic::EvaluatedForm EvaluatedFor(const ZnOpArithmetic& node) {
    switch (node.quick_) {
      case kQuickMultiply:
        return &RunEvaluated<kQuickMultiply>;
      case kQuickDivide:
        return &RunEvaluated<kQuickDivide>;
      case kQuickMod:
        return &RunEvaluated<kQuickMod>;
      case kQuickAdd:
        return &RunEvaluated<kQuickAdd>;
      case kQuickSubtract:
        return &RunEvaluated<kQuickSubtract>;
      default:
        return nullptr;
    }
  }

  // Eval of the same node: the quick form's number, else the operands
  // evaluated in full.
  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  [[gnu::noinline]] static void EvalReady(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    double result;
    if (Run<kOperation, kLeft, kRight>(node, context, &result)) {
      StoreReal(r_value, result);
      return;
    }
    node.EvalOperands(context, r_value);
  }

  // Run and EvalReady for operands read plain (n - 1 for a parameter n):
  // loads and the operation, with no frame; anything else (a number in a
  // string, a variable not made yet, a result that needs the long way)
  // takes the general forms, which read the operands again.
  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  static bool RunPlain(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    double left_number, right_number;
    if ((s_quick_bound & (1u << kOperation)) != 0 && ReadPlain<kLeft>(node.left, node.left_ready_, &left_number) &&
        ReadPlain<kRight>(node.right, node.right_ready_, &right_number) &&
        Operate<kOperation>(left_number, right_number, r_number)) [[likely]]
      return true;
    return RunPlainMissed<kOperation, kLeft, kRight>(node, context, r_number);
  }

  // Operands that mostly hold no plain number (texts passed as parameters)
  // would pay for the plain reads and then the general ones: after
  // kZnPlainMissLimit misses the node takes the general forms for good.
  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  static void NotePlainMiss(ZnOpArithmetic& node) {
    if (++node.plain_misses_ >= kZnPlainMissLimit) Pick<kOperation, General(kLeft), General(kRight)>(node);
  }

  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  [[gnu::noinline]] static bool RunPlainMissed(ZnOpArithmetic& node, ZnExecContext& context, double* r_number) {
    NotePlainMiss<kOperation, kLeft, kRight>(node);
    return Run<kOperation, General(kLeft), General(kRight)>(node, context, r_number);
  }

  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  [[gnu::noinline]] static void EvalPlainMissed(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    NotePlainMiss<kOperation, kLeft, kRight>(node);
    EvalReady<kOperation, General(kLeft), General(kRight)>(node, context, r_value);
  }

  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  static void EvalPlain(ZnOpArithmetic& node, ZnExecContext& context, ZnExecValue& r_value) {
    double left_number, right_number, result;
    if ((s_quick_bound & (1u << kOperation)) != 0 && ReadPlain<kLeft>(node.left, node.left_ready_, &left_number) &&
        ReadPlain<kRight>(node.right, node.right_ready_, &right_number) &&
        Operate<kOperation>(left_number, right_number, &result)) [[likely]] {
      StoreReal(r_value, result);
      return;
    }
    EvalPlainMissed<kOperation, kLeft, kRight>(node, context, r_value);
  }

  // The quick form and the Eval form of a pairing.
  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  static void Pick(ZnOpArithmetic& node) {
    node.ready_ = &Run<kOperation, kLeft, kRight>;
    node.evaluated_ = &EvalReady<kOperation, kLeft, kRight>;
  }

  template <uint8_t kOperation, uint8_t kLeft, uint8_t kRight>
  static void PickPlain(ZnOpArithmetic& node) {
    node.ready_ = &RunPlain<kOperation, kLeft, kRight>;
    node.evaluated_ = &EvalPlain<kOperation, kLeft, kRight>;
  }

  // The plain forms for a parameter or a local with a constant, or two
  // parameters or two locals; false for other pairings.
  template <uint8_t kOperation>
  static bool PickPlainForOperands(ZnOpArithmetic& node, uint8_t left, uint8_t right) {
    if (kOperation == kQuickMod && right == kConstant && IsWholeDivisor(node.right_ready_.number)) {
      if (left == kParameter) {
        node.ready_ = &RunPlainModByWholeConstant<kParameter>;
        node.evaluated_ = &EvalPlainModByWholeConstant<kParameter>;
        return true;
      }
      if (left == kLocal) {
        node.ready_ = &RunPlainModByWholeConstant<kLocal>;
        node.evaluated_ = &EvalPlainModByWholeConstant<kLocal>;
        return true;
      }
      return false;
    }
    if (left == kParameter && right == kConstant) return PickPlain<kOperation, kParameter, kConstant>(node), true;
    if (left == kLocal && right == kConstant) return PickPlain<kOperation, kLocal, kConstant>(node), true;
    if (left == kConstant && right == kParameter) return PickPlain<kOperation, kConstant, kParameter>(node), true;
    if (left == kConstant && right == kLocal) return PickPlain<kOperation, kConstant, kLocal>(node), true;
    if (left == kParameter && right == kParameter) return PickPlain<kOperation, kParameter, kParameter>(node), true;
    if (left == kLocal && right == kLocal) return PickPlain<kOperation, kLocal, kLocal>(node), true;
    return false;
  }

  template <uint8_t kOperation>
  static void PickForOperands(ZnOpArithmetic& node, uint8_t left, uint8_t right) {
    if (PickPlainForOperands<kOperation>(node, left, right)) return;
    left = General(left);
    right = General(right);
    if (kOperation == kQuickMod && left == kVariable && right == kConstant &&
        IsWholeDivisor(node.right_ready_.number)) {
      node.ready_ = &RunModByWholeConstant;
      node.evaluated_ = &EvalModByWholeConstant;
      return;
    }
    if (left == kVariable && right == kConstant) return Pick<kOperation, kVariable, kConstant>(node);
    if (left == kConstant && right == kVariable) return Pick<kOperation, kConstant, kVariable>(node);
    if (left == kVariable && right == kVariable) return Pick<kOperation, kVariable, kVariable>(node);
    return Pick<kOperation, kAny, kAny>(node);
  }

  static Shape ShapeOf(const ZnReadyOperand& ready) {
    if (ready.kind == ZnReadyOperand::kConstant) return kConstant;
    if (ready.kind == ZnReadyOperand::kVariable) return kVariable;
    return kAny;
  }

  // ShapeOf, with a parameter or a handler local told apart.
  static Shape RoadShapeOf(const ZnExpression* operand, const ZnReadyOperand& ready) {
    Shape shape = ShapeOf(ready);
    if (shape != kVariable) return shape;
    switch (static_cast<const ZnVariableRef*>(operand)->GetRoad()) {
      case ZnVariableRef::Road::kParameter:
        return kParameter;
      case ZnVariableRef::Road::kLocal:
        return kLocal;
      default:
        return kVariable;
    }
  }

  // The forms of a node whose operands are both leaves with numbers to ask.
  static void PickFor(ZnOpArithmetic& node) {
    uint8_t left = RoadShapeOf(node.left, node.left_ready_), right = RoadShapeOf(node.right, node.right_ready_);
    switch (node.quick_) {
      case kQuickMultiply:
        return PickForOperands<kQuickMultiply>(node, left, right);
      case kQuickDivide:
        return PickForOperands<kQuickDivide>(node, left, right);
      case kQuickMod:
        return PickForOperands<kQuickMod>(node, left, right);
      case kQuickAdd:
        return PickForOperands<kQuickAdd>(node, left, right);
      case kQuickSubtract:
        return PickForOperands<kQuickSubtract>(node, left, right);
      default:
        return;
    }
  }
};

void ZnOpArithmetic::Prepare() {
  row_ = FindArithmeticRow(operator_id);
  quick_ = QuickOperationOf(operator_id);
  left_ready_ = ReadyOperandOf(left);
  right_ready_ = ReadyOperandOf(right);
  // A prefix "+" or "-" starts from 0.
  if (left == nullptr) {
    left_ready_.kind = ZnReadyOperand::kConstant;
    left_ready_.number = 0;
  }
  // Only operands without operands of their own are asked for a number at
  // hand: a deeper tree is evaluated, so that asking never costs more than
  // two leaves. Leaves that never have one (calls) are evaluated at once.
  bool ready_leaves = right != nullptr && IsLeaf(right) && (left == nullptr || IsLeaf(left)) &&
                      left_ready_.kind != ZnReadyOperand::kEval && right_ready_.kind != ZnReadyOperand::kEval;
  ready_ = nullptr;
  evaluated_ = nullptr;
  if (ready_leaves) ZnOpArithmeticReadyForms::PickFor(*this);
  ready_state_ = ready_ != nullptr ? kPreparedReady : kPrepared;
  // Two operands that never have a number at hand (calls) are evaluated
  // by a form made for the operation.
  if (left != nullptr && right != nullptr && row_ >= 0 && left_ready_.kind == ZnReadyOperand::kEval &&
      right_ready_.kind == ZnReadyOperand::kEval)
    evaluated_ = ZnOpArithmeticReadyForms::EvaluatedFor(*this);
}

bool ZnOpArithmetic::ReadyNumberUnprepared(ZnExecContext& context, double* r_number) {
  if (ready_state_ != kUnprepared) return false;
  Prepare();
  return ready_ != nullptr && ready_(*this, context, r_number);
}

bool ZnOpArithmetic::EvalAsReadyNumber(ZnExecContext& context, double* r_number) {
  return ReadyNumber(context, r_number);
}

void ZnOpArithmetic::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // The form made for the node's operation and operands: two numbers at
  // hand (n - 1 for a variable n) need no operand values, two calls are
  // evaluated at once.
  if (evaluated_ != nullptr) [[likely]] {
    evaluated_(*this, context, r_value);
    return;
  }
  if (ready_state_ == kUnprepared) [[unlikely]] {
    Prepare();
    Eval(context, r_value);
    return;
  }
  // Without numbers at hand to ask for, the operands are evaluated at once
  // (a call that needs no frame of this one).
  EvalOperands(context, r_value);
}

void ZnOpArithmetic::EvalOperands(ZnExecContext& context, ZnExecValue& r_value) {
  if (row_ < 0) {
    ZnExpression::Eval(context, r_value);
    return;
  }
  const ArithmeticRow& row = kArithmeticRows[row_];
  // Each operand is a constant, a number at hand or evaluated.
  ZnExecValue left_value = ZnExecValueMakeNone();
  if (left_ready_.kind == ZnReadyOperand::kConstant) {
    StoreReal(left_value, left_ready_.number);
  } else if (!EvalArithmeticOperand(context, left, left_ready_, row.left_error, left_value)) {
    return;
  }
  EvalRightAndCombine(context, left_value, r_value);
}

void ZnOpArithmetic::EvalRightAndCombine(ZnExecContext& context, ZnExecValue& x_left_value, ZnExecValue& r_value) {
  const ArithmeticRow& row = kArithmeticRows[row_];
  ZnExecValue right_value = ZnExecValueMakeNone();
  if (right_ready_.kind == ZnReadyOperand::kConstant) {
    StoreReal(right_value, right_ready_.number);
  } else if (!EvalArithmeticOperand(context, right, right_ready_, row.right_error, right_value)) {
    ZnExecValueRelease(x_left_value);
    return;
  }
  Combine(context, x_left_value, right_value, r_value);
}

void ZnOpArithmetic::Combine(ZnExecContext& context, ZnExecValue& x_left_value, ZnExecValue& x_right_value,
                             ZnExecValue& r_value) {
  const ArithmeticRow& row = kArithmeticRows[row_];
  ZnExecValue& left_value = x_left_value;
  ZnExecValue& right_value = x_right_value;
  bool left_is_number = left_value.type == kZnExecTypeDouble;
  bool right_is_number = right_value.type == kZnExecTypeDouble;
  if (left_is_number && right_is_number) {
    // Two numbers: nothing to release.
    double result;
    if (RunQuickOperation(quick_, left_value.double_value, right_value.double_value, &result) ||
        RunNumberOperation(context, row.operation, left_value.double_value, right_value.double_value, &result))
      StoreReal(r_value, result);
    return;
  }
  ZnArrayRef array_result = nullptr;
  if (!left_is_number && right_is_number) {
    if (RunArrayOperation(context, row, left_value.arrayref, nullptr, right_value.double_value, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  } else if (!left_is_number) {
    if (RunArrayOperation(context, row, left_value.arrayref, right_value.arrayref, 0, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  } else if (row.number_with_array_error != 0) {
    ZnExecContextThrow(context, row.number_with_array_error, nullptr);
  } else {
    // "+" and "*" take the array first.
    if (RunArrayOperation(context, row, right_value.arrayref, nullptr, left_value.double_value, &array_result))
      StoreReference(r_value, array_result, kZnExecTypeArrayRef);
  }
  ZnExecValueRelease(left_value);
  ZnExecValueRelease(right_value);
}

void ZnOpPower::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  double base, exponent, result;
  if (!ZnExecContextEvalExprAsReal(context, left, 400, &base)) return;
  if (!ZnExecContextEvalExprAsReal(context, right, 401, &exponent)) return;
  if (RunNumberOperation(context, &ZnOperatorRuntime::power, base, exponent, &result))
    StoreReal(r_value, result);
}

// ---- Text ------------------------------------------------------------------------------

void ZnOpConcatWithSpace::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef left_string = nullptr, right_string = nullptr, joined = nullptr;
  if (!EvalBinaryStrings(context, left, 116, right, 117, &left_string, &right_string)) return;
  if (ZnStringCreateWithStringsAndSeparator(&joined, u' ', left_string, right_string)) {
    StoreReference(r_value, joined, kZnExecTypeStringRef);
  } else {
    ThrowOutOfMemory(context);
  }
  ZnValueReleaseInline(left_string);
  ZnValueReleaseInline(right_string);
}

void ZnOpTextTest::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool contains = operator_id == kZnOperatorContains;
  ZnStringRef left_string = nullptr, right_string = nullptr;
  if (!EvalBinaryStrings(context, left, contains ? 120 : 649, right, contains ? 121 : 648, &left_string,
                         &right_string))
    return;
  bool result = false;
  bool answered;
  if (contains) {
    answered = RunTextTest(context, s_contains, "Strings.Contains", "contains", left_string, right_string, &result);
  } else if (operator_id == kZnOperatorBeginsWith) {
    answered = RunTextTest(context, s_begins_with, "Strings.BeginsWith", "begins with", left_string, right_string,
                           &result);
  } else {
    answered =
        RunTextTest(context, s_ends_with, "Strings.EndsWith", "ends with", left_string, right_string, &result);
  }
  if (answered) StoreBool(r_value, result);
  ZnValueReleaseInline(left_string);
  ZnValueReleaseInline(right_string);
}

void ZnOpComma::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  using Join = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*);
  ZnStringRef left_string = nullptr, right_string = nullptr;
  if (!EvalBinaryStrings(context, left, 118, right, 119, &left_string, &right_string)) return;
  Join code = s_concatenate_with_comma.Code<Join>("Strings.ConcatenateWithComma");
  if (code == nullptr) {
    ZnExecContextThrowNotAvailable(context, ",", "Strings.ConcatenateWithComma");
  } else {
    ZnStringRef joined = nullptr;
    code(context, left_string, right_string, &joined);
    if (context.IsFailedStatus()) {
      ZnValueReleaseInline(joined);
    } else {
      StoreReference(r_value, joined, kZnExecTypeStringRef);
    }
  }
  ZnValueReleaseInline(left_string);
  ZnValueReleaseInline(right_string);
}

namespace {
// "with" (keyword table 21, id 7) must follow "begins" and "ends".
ZnParseStatus ParseWith(ZnExpression& node, ZnScriptCursor& cursor, bool after_the) {
  node.ZnExpression::Parse(cursor, after_the);
  ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableRepeat, kZnKeywordTypePlain, 7);
  if (status == kZnParseNormal) return kZnParseNormal;
  // A lexical error has raised its own error already.
  if (status != kZnParseError) Znparseerrors->AddAtScriptCursor(kZnParseErrorMissingWith, cursor);
  return kZnParseError;
}
}  // namespace

ZnParseStatus ZnOpBeginsWith::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseWith(*this, cursor, after_the);
}

ZnParseStatus ZnOpEndsWith::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseWith(*this, cursor, after_the);
}

// ---- Comparisons and bitwise operators -----------------------------------------------

// The quick forms of the comparisons: one function for each operator and
// each pairing of a variable or arithmetic (`n < 2`, `i mod 3 = 0`) with a
// constant or a variable; any other pairing takes the operator's general
// form.
struct ZnOpComparisonReadyForms {
  using Shape = ZnOpArithmeticReadyForms::Shape;
  // An arithmetic left operand, asked for its quick form.
  static constexpr uint8_t kArithmetic = 8;

  template <int16_t kOperator>
  [[gnu::always_inline]] static bool Matches(int32_t order) {
    if constexpr (kOperator == kZnOperatorLessThan) return order < 0;
    if constexpr (kOperator == kZnOperatorLessThanOrEqual) return order <= 0;
    if constexpr (kOperator == kZnOperatorGreaterThanOrEqual) return order >= 0;
    if constexpr (kOperator == kZnOperatorGreaterThan) return order > 0;
    if constexpr (kOperator == kZnOperatorNotEqual) return order != 0;
    return order == 0;
  }

  template <int16_t kOperator, uint8_t kLeft, uint8_t kRight>
  [[gnu::noinline]] static ZnReadyAnswer Run(ZnOpComparison& node, ZnExecContext& context) {
    // The runtime may take its comparison back at any time.
    if ((s_quick_bound & kQuickCompareBound) == 0) return kZnReadyNone;
    double left_number, right_number;
    bool left_at_hand;
    if constexpr (kLeft == kArithmetic)
      left_at_hand = node.left_arithmetic_->ReadyNumber(context, &left_number);
    else if constexpr (kLeft == Shape::kAny)
      left_at_hand = node.left_arithmetic_ != nullptr
                         ? node.left_arithmetic_->ReadyNumber(context, &left_number)
                         : ZnOpArithmeticReadyForms::Read<kLeft>(context, node.left, node.left_ready_, &left_number);
    else
      left_at_hand = ZnOpArithmeticReadyForms::Read<kLeft>(context, node.left, node.left_ready_, &left_number);
    if (!left_at_hand ||
        !ZnOpArithmeticReadyForms::Read<kRight>(context, node.right, node.right_ready_, &right_number))
      return kZnReadyNone;
    return ZnReadyAnswerOf(Matches<kOperator>(ZnNumbersCompare(left_number, right_number)));
  }

  // ZnNumbersCompare of a number with the node's whole constant, kept apart
  // from the quick forms below for the numbers near it.
  [[gnu::noinline]] static ZnReadyAnswer AnswerNearWhole(const ZnOpComparison& node, double number, int16_t id) {
    return ZnReadyAnswerOf(ZnOperatorOrderMatches(id, ZnNumbersCompare(number, node.right_ready_.number)));
  }

  // A number against the node's whole constant: equal to it, at or beyond
  // one away from it, or near it.
  template <int16_t kOperator>
  [[gnu::always_inline]] static ZnReadyAnswer AnswerWithWhole(const ZnOpComparison& node, double number) {
    if (number == node.right_ready_.number) {
      return ZnReadyAnswerOf(Matches<kOperator>(0));
    }
    if (number <= node.below_) {
      return ZnReadyAnswerOf(Matches<kOperator>(-1));
    }
    if (number >= node.above_) {
      return ZnReadyAnswerOf(Matches<kOperator>(1));
    }
    return AnswerNearWhole(node, number, kOperator);
  }

  // A parameter or a local read plain against a whole constant (n < 2):
  // loads and comparisons, with no frame; anything else takes the general
  // form.
  template <int16_t kOperator, uint8_t kLeft>
  static ZnReadyAnswer RunPlainWithWhole(ZnOpComparison& node, ZnExecContext& context) {
    double number;
    if ((s_quick_bound & kQuickCompareBound) != 0 &&
        ZnOpArithmeticReadyForms::ReadPlain<kLeft>(node.left, node.left_ready_, &number)) [[likely]]
      return AnswerWithWhole<kOperator>(node, number);
    return RunPlainMissed<kOperator>(node, context);
  }

  // As for the arithmetic forms: after kZnPlainMissLimit misses the node
  // takes the general form.
  template <int16_t kOperator>
  [[gnu::noinline]] static ZnReadyAnswer RunPlainMissed(ZnOpComparison& node, ZnExecContext& context) {
    if (++node.plain_misses_ >= kZnPlainMissLimit) node.ready_ = &Run<kOperator, Shape::kVariable, Shape::kConstant>;
    return Run<kOperator, Shape::kVariable, Shape::kConstant>(node, context);
  }

  // An arithmetic left operand against a whole constant (i mod 3 = 0).
  template <int16_t kOperator>
  static ZnReadyAnswer RunArithmeticWithWhole(ZnOpComparison& node, ZnExecContext& context) {
    if ((s_quick_bound & kQuickCompareBound) == 0) return kZnReadyNone;
    double number;
    if (!node.left_arithmetic_->ReadyNumber(context, &number)) return kZnReadyNone;
    return AnswerWithWhole<kOperator>(node, number);
  }

  // A remainder of a parameter or a local by a whole constant against a
  // whole constant (i mod 3 = 0), the remainder taken here; anything else
  // asks the remainder node.
  template <int16_t kOperator, uint8_t kLeft>
  static ZnReadyAnswer RunPlainRemainderWithWhole(ZnOpComparison& node, ZnExecContext& context) {
    double number;
    if ((s_quick_bound & kQuickCompareBound) != 0 &&
        ZnOpArithmeticReadyForms::PlainRemainder<kLeft>(*node.left_arithmetic_, &number)) [[likely]]
      return AnswerWithWhole<kOperator>(node, number);
    return RunRemainderMissed<kOperator>(node, context);
  }

  template <int16_t kOperator>
  [[gnu::noinline]] static ZnReadyAnswer RunRemainderMissed(ZnOpComparison& node, ZnExecContext& context) {
    if (++node.plain_misses_ >= kZnPlainMissLimit) node.ready_ = &RunArithmeticWithWhole<kOperator>;
    return RunArithmeticWithWhole<kOperator>(node, context);
  }

  template <int16_t kOperator>
  static ZnOpComparison::ReadyForm ForOperands(ZnOpComparison& node, uint8_t left, uint8_t right, bool whole) {
    if (right == Shape::kConstant && whole) {
      if (left == Shape::kParameter) return &RunPlainWithWhole<kOperator, Shape::kParameter>;
      if (left == Shape::kLocal) return &RunPlainWithWhole<kOperator, Shape::kLocal>;
      if (left == kArithmetic) {
        uint8_t remainder = ZnOpArithmeticReadyForms::PlainRemainderShape(*node.left_arithmetic_);
        if (remainder == Shape::kParameter) return &RunPlainRemainderWithWhole<kOperator, Shape::kParameter>;
        if (remainder == Shape::kLocal) return &RunPlainRemainderWithWhole<kOperator, Shape::kLocal>;
        return &RunArithmeticWithWhole<kOperator>;
      }
    }
    left = ZnOpArithmeticReadyForms::General(left);
    if (left == Shape::kVariable && right == Shape::kConstant) return &Run<kOperator, Shape::kVariable, Shape::kConstant>;
    if (left == Shape::kVariable && right == Shape::kVariable) return &Run<kOperator, Shape::kVariable, Shape::kVariable>;
    if (left == kArithmetic && right == Shape::kConstant) return &Run<kOperator, kArithmetic, Shape::kConstant>;
    if (left == kArithmetic && right == Shape::kVariable) return &Run<kOperator, kArithmetic, Shape::kVariable>;
    return &Run<kOperator, Shape::kAny, Shape::kAny>;
  }

  static ZnOpComparison::ReadyForm For(ZnOpComparison& node) {
    uint8_t left = node.left_arithmetic_ != nullptr
                       ? kArithmetic
                       : static_cast<uint8_t>(ZnOpArithmeticReadyForms::RoadShapeOf(node.left, node.left_ready_));
    uint8_t right = ZnOpArithmeticReadyForms::ShapeOf(node.right_ready_);
    // A whole constant within 2^48 (beyond which the tolerance reaches
    // past one) has exact neighbours one away.
    double constant = node.right_ready_.number;
    bool whole = right == Shape::kConstant && std::fabs(constant) < 281474976710656.0 &&
                 std::trunc(constant) == constant;
    if (whole) {
      node.below_ = constant - 1;
      node.above_ = constant + 1;
    }
    switch (node.operator_id) {
      case kZnOperatorLessThan:
        return ForOperands<kZnOperatorLessThan>(node, left, right, whole);
      case kZnOperatorLessThanOrEqual:
        return ForOperands<kZnOperatorLessThanOrEqual>(node, left, right, whole);
      case kZnOperatorGreaterThanOrEqual:
        return ForOperands<kZnOperatorGreaterThanOrEqual>(node, left, right, whole);
      case kZnOperatorGreaterThan:
        return ForOperands<kZnOperatorGreaterThan>(node, left, right, whole);
      case kZnOperatorNotEqual:
        return ForOperands<kZnOperatorNotEqual>(node, left, right, whole);
      case kZnOperatorEqual:
        return ForOperands<kZnOperatorEqual>(node, left, right, whole);
      default:
        return nullptr;
    }
  }
};

void ZnOpComparison::Prepare() {
  left_ready_ = ReadyOperandOf(left);
  right_ready_ = ReadyOperandOf(right);
  left_arithmetic_ = dynamic_cast<ZnOpArithmetic*>(left);
  bool ready = left != nullptr && right != nullptr &&
               (left_ready_.kind != ZnReadyOperand::kEval || left_arithmetic_ != nullptr) &&
               right_ready_.kind != ZnReadyOperand::kEval;
  ready_ = ready ? ZnOpComparisonReadyForms::For(*this) : nullptr;
  ready_state_ = ready_ != nullptr ? kPreparedReady : kPrepared;
}

bool ZnOpComparison::EvalAsReadyBool(ZnExecContext& context, bool* r_bool) {
  if (ready_ == nullptr) [[unlikely]] {
    if (ready_state_ != kUnprepared) return false;
    Prepare();
    if (ready_ == nullptr) return false;
  }
  // Two numbers at hand (n < 2 for a variable n) compare at once.
  ZnReadyAnswer answer = ready_(*this, context);
  if (answer == kZnReadyNone) return false;
  *r_bool = answer == kZnReadyTrue;
  return true;
}

ZnReadyAnswer ZnOpComparison::ReadyAnswerUnprepared(ZnExecContext& context) {
  bool answer;
  return EvalAsReadyBool(context, &answer) ? ZnReadyAnswerOf(answer) : kZnReadyNone;
}

void ZnOpComparison::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  bool ready;
  if (EvalAsReadyBool(context, &ready)) {
    StoreBool(r_value, ready);
    return;
  }
  bool equality = operator_id == kZnOperatorEqual || operator_id == kZnOperatorNotEqual;
  ZnExecValue left_typed = ZnExecValueMakeNone();
  ZnExecValue right_typed = ZnExecValueMakeNone();
  if (!ZnExecContextEvalExprAsExecValue(context, left, 198, left_typed)) return;
  // A number against a literal number (x > 100) compares at once.
  double literal = 0;
  if (ZnExecValueTypeIsNumber(left_typed.type) && (s_quick_bound & kQuickCompareBound) != 0 &&
      right != nullptr && right_ready_.kind != ZnReadyOperand::kEval &&
      ReadyOperand(context, right, right_ready_, &literal)) {
    double number = 0;
    AsComparableNumber(context, left_typed, equality, &number);
    StoreBool(r_value, ZnOperatorOrderMatches(operator_id, ZnNumbersCompare(number, literal)));
    return;
  }
  if (!ZnExecContextEvalExprAsExecValue(context, right, 199, right_typed)) {
    ZnExecValueRelease(left_typed);
    return;
  }
  // Two numbers compare as numbers, as the runtime would compare them, but
  // without making values of plain numbers first.
  double left_number = 0;
  double right_number = 0;
  if ((s_quick_bound & kQuickCompareBound) != 0 && AsComparableNumber(context, left_typed, equality, &left_number) &&
      AsComparableNumber(context, right_typed, equality, &right_number)) {
    ZnExecValueRelease(left_typed);
    ZnExecValueRelease(right_typed);
    StoreBool(r_value, ZnOperatorOrderMatches(operator_id, ZnNumbersCompare(left_number, right_number)));
    return;
  }
  ZnValueRef left_value = nullptr, right_value = nullptr;
  if (!TypedAsValue(context, left_typed, 198, &left_value)) {
    ZnExecValueRelease(right_typed);
    return;
  }
  if (!TypedAsValue(context, right_typed, 199, &right_value)) {
    ZnValueReleaseInline(left_value);
    return;
  }
  if (equality) {
    bool equal;
    if (ValuesEqual(context, left_value, right_value, &equal))
      StoreBool(r_value, operator_id == kZnOperatorEqual ? equal : !equal);
  } else {
    int32_t order;
    if (CompareValues(context, left_value, right_value, &order))
      StoreBool(r_value, ZnOperatorOrderMatches(operator_id, order));
  }
  ZnValueReleaseInline(left_value);
  ZnValueReleaseInline(right_value);
}

void ZnOpBitwise::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint16_t left_error = 16, right_error = 17;
  if (operator_id == kZnOperatorBitwiseXor) {
    left_error = 630;
    right_error = 631;
  } else if (operator_id == kZnOperatorBitwiseOr) {
    left_error = 372;
    right_error = 373;
  }
  uint32_t a, b;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, left, left_error, &a)) return;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, right, right_error, &b)) return;
  uint32_t result = operator_id == kZnOperatorBitwiseAnd ? (a & b) : operator_id == kZnOperatorBitwiseXor ? (a ^ b) : (a | b);
  StoreUnsigned(r_value, result);
}

void ZnOperatorRuntimeSet(const ZnOperatorRuntime* runtime) {
  s_runtime = runtime;
  s_quick_bound = 0;
  if (runtime == nullptr) return;
  // A quiet form is bound only where the operation is the plain one that
  // the inline form computes too.
  if (runtime->quiet_multiply != nullptr) s_quick_bound |= 1u << kQuickMultiply;
  if (runtime->quiet_divide != nullptr) s_quick_bound |= 1u << kQuickDivide;
  if (runtime->quiet_mod != nullptr) s_quick_bound |= 1u << kQuickMod;
  if (runtime->quiet_add != nullptr) s_quick_bound |= 1u << kQuickAdd;
  if (runtime->quiet_subtract != nullptr) s_quick_bound |= 1u << kQuickSubtract;
  if (runtime->compare_numbers != nullptr) s_quick_bound |= kQuickCompareBound;
}

const ZnOperatorRuntime* ZnOperatorRuntimeGet() { return s_runtime; }

bool ZnOperatorRuntimeBindsAllQuickForms() {
  constexpr uint32_t kAll = (1u << kQuickMultiply) | (1u << kQuickDivide) | (1u << kQuickMod) | (1u << kQuickAdd) |
                            (1u << kQuickSubtract) | kQuickCompareBound;
  return (s_quick_bound & kAll) == kAll;
}
