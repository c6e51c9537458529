// The math and array functions with forms of their own: annuity, compound,
// atan2, round and statround, matrixmultiply, vectordotproduct,
// baseconvert and arrayencode. Each parses a fixed number of parameters,
// evaluates them in its order with one error number each, and calls one
// operation of the Math or Arrays module.
#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/function_table.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

using TwoReals = void (*)(ZnExecContext&, double, double, double*);
using OneReal = void (*)(ZnExecContext&, double, double*);
using TwoArraysToArray = void (*)(ZnExecContext&, ZnArrayRef, ZnArrayRef, ZnArrayRef*);
using TwoArraysToReal = void (*)(ZnExecContext&, ZnArrayRef, ZnArrayRef, double*);
using BaseConvert = void (*)(ZnExecContext&, ZnStringRef, uint32_t, uint32_t, ZnStringRef*);
using ArrayEncode = void (*)(ZnExecContext&, ZnArrayRef, ZnStringRef, ZnDataRef*);

// Where a form's parse error goes.
enum class ErrorAt { kNode, kCursor };

// Adds the error either where the function was written or where parsing stopped, and hands back
// the status so that callers can return it directly. The kNode form reads node.line and
// node.column, so the node's position has to be set before this is called.
ZnParseStatus Refuse(ZnFunction& node, ZnScriptCursor& cursor, uint16_t error, ErrorAt at) {
  if (at == ErrorAt::kNode) {
    Znparseerrors->AddAt(error, node.line, node.column);
  } else {
    Znparseerrors->AddAtScriptCursor(error, cursor);
  }
  return kZnParseError;
}

// Both parameters are required here. The position is recorded before parsing because the cursor
// moves on and Refuse may need the place where the function began.
ZnParseStatus ParseTwo(ZnFunctionWithParameters<2>& node, ZnScriptCursor& cursor, uint16_t error, ErrorAt at) {
  node.SetPosition(cursor);
  if (ZnExpressionParseTwoParameters(cursor, &node.parameters[0], &node.parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return Refuse(node, cursor, error, at);
}

// "the f of factor" or "f(a)" or "f(a, b)".
ZnParseStatus ParseOneOrTwo(ZnFunctionWithParameters<2>& node, ZnScriptCursor& cursor, bool after_the,
                            uint16_t error, ErrorAt at) {
  // With a single parameter the second slot stays null, and the Eval methods read that as "not
  // given" rather than as a value.
  node.SetPosition(cursor);
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, &node.parameters[0], &node.parameters[1]) ==
      kZnParseNormal)
    return kZnParseNormal;
  return Refuse(node, cursor, error, at);
}

// Leaves r_value alone when the operation failed, so a result of 0 that was only the initial value
// is never stored as an answer.
void StoreReal(ZnExecContext& context, double result, ZnExecValue& r_value) {
  if (context.IsFailedStatus()) return;
  r_value.bits = 0;
  r_value.double_value = result;
  r_value.type = kZnExecTypeDouble;
}

// Takes over the reference.
void StoreReference(ZnExecContext& context, ZnValueRef result, uint32_t type, ZnExecValue& r_value) {
  // The reference is released on this path because the caller has already given it up. A null
  // result without an error stores nothing either.
  if (context.IsFailedStatus() || result == nullptr) {
    ZnValueReleaseInline(result);
    return;
  }
  r_value.bits = 0;
  r_value.valueref = result;
  r_value.type = type;
}

// Looks the operation up before it evaluates anything, so an unbound operation fails without
// running the parameters' expressions. The first parameter is evaluated before the second, and a
// failure in the first skips the second. Each has its own error number, so the two arguments must
// not be swapped.
void EvalTwoReals(ZnExecContext& context, const ZnFunctionWithParameters<2>& node, ZnMethodLookup& x_lookup,
                  const char* name, uint16_t first_error, uint16_t second_error, ZnExecValue& r_value) {
  TwoReals code = ZnFunctionOperation<TwoReals>(context, node, x_lookup, name);
  double first, second;
  if (code == nullptr || !ZnExecContextEvalExprAsReal(context, node.parameters[0], first_error, &first) ||
      !ZnExecContextEvalExprAsReal(context, node.parameters[1], second_error, &second))
    return;
  double result = 0;
  code(context, first, second, &result);
  StoreReal(context, result, r_value);
}

// round and statround: the precision one when a precision was given.
void EvalRounding(ZnExecContext& context, const ZnFunctionWithParameters<2>& node, ZnMethodLookup& x_plain,
                  const char* plain, ZnMethodLookup& x_precise, const char* precise, ZnExecValue& r_value) {
  constexpr uint16_t kExecErrorRound = 469;
  // The choice depends on whether a second parameter was written, not on its value: round(2.5)
  // calls the plain operation with 2.5, while round(2.5, 0) calls the precise one with 2.5 and 0.
  bool with_precision = node.parameters[1] != nullptr;
  // Only the operation that will be called is looked up, so the missing other one cannot raise an
  // error. The pointer that is not wanted stays null.
  OneReal plain_code = with_precision ? nullptr : ZnFunctionOperation<OneReal>(context, node, x_plain, plain);
  TwoReals precise_code = with_precision ? ZnFunctionOperation<TwoReals>(context, node, x_precise, precise) : nullptr;
  // One of the two is null by design; both null means that the wanted lookup failed and has raised
  // its error.
  if (plain_code == nullptr && precise_code == nullptr) return;
  double value, precision = 0;
  if (!ZnExecContextEvalExprAsReal(context, node.parameters[0], kExecErrorRound, &value)) return;
  if (with_precision && !ZnExecContextEvalExprAsReal(context, node.parameters[1], kExecErrorRound, &precision))
    return;
  double result = 0;
  // Same test as the one that chose the lookup, so the pointer called here is the one that passed
  // the null check.
  if (with_precision) {
    precise_code(context, value, precision, &result);
  } else {
    plain_code(context, value, &result);
  }
  StoreReal(context, result, r_value);
}

// One lookup per operation, shared by all nodes of a function. Rounding needs two for each
// function, because its plain and precise operations have different signatures.
ZnMethodLookup s_annuity, s_compound, s_atan2, s_round, s_round_to_precision, s_stat_round,
    s_stat_round_to_precision, s_matrix_multiply, s_vector_dot_product, s_base_convert, s_array_encode;

}  // namespace

// ---- Financial functions and atan2 ------------------------------------------

ZnParseStatus ZnFuncAnnuity::Parse(ZnScriptCursor& cursor, bool) { return ParseTwo(*this, cursor, 10, ErrorAt::kNode); }

void ZnFuncAnnuity::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // The first parameter reports 19 and the second 18, so the numbers run against the order of
  // evaluation.
  EvalTwoReals(context, *this, s_annuity, "Math.Annuity", 19, 18, r_value);
}

ZnParseStatus ZnFuncCompound::Parse(ZnScriptCursor& cursor, bool) {
  return ParseTwo(*this, cursor, 55, ErrorAt::kNode);
}

void ZnFuncCompound::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // Both parameters report 113; the error number does not tell which one failed.
  EvalTwoReals(context, *this, s_compound, "Math.Compound", 113, 113, r_value);
}

ZnParseStatus ZnFuncAtan2::Parse(ZnScriptCursor& cursor, bool) { return ParseTwo(*this, cursor, 22, ErrorAt::kNode); }

void ZnFuncAtan2::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  EvalTwoReals(context, *this, s_atan2, "Math.Atan2", 31, 32, r_value);
}

// ---- Rounding -------------------------------------------------------------------

ZnParseStatus ZnFuncRound::Parse(ZnScriptCursor& cursor, bool after_the) {
  // round and statround share parse error 354; they differ only in the operations that Eval names.
  return ParseOneOrTwo(*this, cursor, after_the, 354, ErrorAt::kNode);
}

void ZnFuncRound::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  EvalRounding(context, *this, s_round, "Math.Round", s_round_to_precision, "Math.RoundToPrecision", r_value);
}

ZnParseStatus ZnFuncStatRound::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseOneOrTwo(*this, cursor, after_the, 354, ErrorAt::kNode);
}

void ZnFuncStatRound::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  EvalRounding(context, *this, s_stat_round, "Math.StatRound", s_stat_round_to_precision,
               "Math.StatRoundToPrecision", r_value);
}

// ---- Matrices and vectors ----------------------------------------------------------

ZnParseStatus ZnFuncMatrixMultiply::Parse(ZnScriptCursor& cursor, bool) {
  return ParseTwo(*this, cursor, 238, ErrorAt::kCursor);
}

void ZnFuncMatrixMultiply::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  constexpr uint16_t kExecErrorMatrix = 304;
  TwoArraysToArray code =
      ZnFunctionOperation<TwoArraysToArray>(context, *this, s_matrix_multiply, "Arrays.MatrixMultiply");
  ZnArrayRef first = nullptr, second = nullptr;
  // Nothing is held yet at this point, so a missing operation or a first operand that is not an
  // array can return directly.
  if (code == nullptr || !ZnExecContextEvalExprAsArray(context, parameters[0], kExecErrorMatrix, &first)) return;
  // The nesting follows ownership: second is released only inside, after it was evaluated, while
  // first is released on both paths below.
  if (ZnExecContextEvalExprAsArray(context, parameters[1], kExecErrorMatrix, &second)) {
    ZnArrayRef product = nullptr;
    code(context, first, second, &product);
    // StoreReference takes over the product, so it is not released here, unlike the two operands.
    StoreReference(context, product, kZnExecTypeArrayRef, r_value);
    ZnValueReleaseInline(second);
  }
  ZnValueReleaseInline(first);
}

ZnParseStatus ZnFuncVectorDotProduct::Parse(ZnScriptCursor& cursor, bool) {
  return ParseTwo(*this, cursor, 572, ErrorAt::kCursor);
}

void ZnFuncVectorDotProduct::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  TwoArraysToReal code =
      ZnFunctionOperation<TwoArraysToReal>(context, *this, s_vector_dot_product, "Arrays.VectorDotProduct");
  ZnArrayRef first = nullptr, second = nullptr;
  // The vectors have separate error numbers, 889 for the first and 890 for the second, where
  // matrixmultiply uses one for both.
  if (code == nullptr || !ZnExecContextEvalExprAsArray(context, parameters[0], 889, &first)) return;
  if (ZnExecContextEvalExprAsArray(context, parameters[1], 890, &second)) {
    double product = 0;
    code(context, first, second, &product);
    // The dot product is a plain number, so only the two operand arrays have to be released.
    StoreReal(context, product, r_value);
    ZnValueReleaseInline(second);
  }
  ZnValueReleaseInline(first);
}

// ---- Base conversion -----------------------------------------------------------

ZnParseStatus ZnFuncBaseConvert::Parse(ZnScriptCursor& cursor, bool) {
  // The two-or-three form with the third required.
  SetPosition(cursor);
  // The shared parser also accepts two parameters. The extra test on the third slot turns
  // baseConvert(x, 16) into parse error 27, and lets Eval use all three slots without checking
  // them.
  if (ZnExpressionParseTwoOrThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) ==
          kZnParseNormal &&
      parameters[2] != nullptr)
    return kZnParseNormal;
  return Refuse(*this, cursor, 27, ErrorAt::kCursor);
}

void ZnFuncBaseConvert::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  BaseConvert code = ZnFunctionOperation<BaseConvert>(context, *this, s_base_convert, "Math.BaseConvert");
  // The target base first, then the source base, then the value.
  uint32_t target = 0, source = 0;
  ZnStringRef value = nullptr;
  // The value is evaluated last and is the only operand that holds a reference, so any failure in
  // this chain can return without a release.
  if (code == nullptr || !ZnExecContextEvalExprAsUnsignedInteger(context, parameters[2], 39, &target) ||
      !ZnExecContextEvalExprAsUnsignedInteger(context, parameters[1], 41, &source) ||
      !ZnExecContextEvalExprAsString(context, parameters[0], 40, &value))
    return;
  ZnStringRef result = nullptr;
  // The operation takes the source base before the target base: baseConvert("FF", 16, 10)
  // evaluates 10 and then 16, and passes "FF", 16, 10.
  code(context, value, source, target, &result);
  StoreReference(context, result, kZnExecTypeStringRef, r_value);
  ZnValueReleaseInline(value);
}

// ---- Array encoding ----------------------------------------------------------------

ZnParseStatus ZnFuncArrayEncode::Parse(ZnScriptCursor& cursor, bool after_the) {
  return ParseOneOrTwo(*this, cursor, after_the, 477, ErrorAt::kCursor);
}

void ZnFuncArrayEncode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  constexpr uint16_t kExecErrorArrayEncode = 669;
  ArrayEncode code = ZnFunctionOperation<ArrayEncode>(context, *this, s_array_encode, "Arrays.ArrayEncode");
  ZnArrayRef array = nullptr;
  ZnStringRef version = nullptr;
  if (code == nullptr || !ZnExecContextEvalExprAsArray(context, parameters[0], kExecErrorArrayEncode, &array)) return;
  // The version is optional, and its failure shares error 669 with the array. The array is already
  // held here, so a failure falls through to its release instead of returning.
  if (ZnExecContextEvalOptionalExprAsNullableString(context, parameters[1], kExecErrorArrayEncode, &version)) {
    ZnDataRef encoded = nullptr;
    code(context, array, version, &encoded);
    // The encoded form is data, not a string, and is stored with the data type; r_value takes over
    // the reference.
    StoreReference(context, encoded, kZnExecTypeDataRef, r_value);
    ZnValueReleaseInline(version);
  }
  ZnValueReleaseInline(array);
}
