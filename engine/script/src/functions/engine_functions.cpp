// The functions about the running script and the engine that have forms
// of their own: value, uuid, the command name and arguments, and target.
#include <new>

#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/expression_parser.h"
#include "script/function_table.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

// Parse errors.
constexpr uint16_t kParseErrorValueExpression = 440;
constexpr uint16_t kParseErrorValueObject = 441;
constexpr uint16_t kParseErrorUuid = 524;

// Evaluation errors.
constexpr uint16_t kExecErrorValueText = 617;
constexpr uint16_t kExecErrorValueObject = 619;
constexpr uint16_t kExecErrorUuidKind = 783;
constexpr uint16_t kExecErrorUuidArguments = 784;
constexpr uint16_t kExecErrorUuidUnknownKind = 785;
constexpr uint16_t kExecErrorUuidNamespace = 786;
constexpr uint16_t kExecErrorUuidName = 788;
constexpr uint16_t kExecErrorCommandArgumentIndex = 862;

using TextCode = void (*)(ZnExecContext&, ZnStringRef*);
using ValueCode = void (*)(ZnExecContext&, ZnStringRef, ZnValueRef*);
using ValueWithObjectCode = void (*)(ZnExecContext&, ZnStringRef, ZnObjectBase*, uint32_t, ZnValueRef*);
using NameBasedUuidCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*);
using ArgumentsCode = void (*)(ZnExecContext&, ZnArrayRef*);
using ArgumentCode = void (*)(ZnExecContext&, uint32_t, ZnStringRef*);

// Each lookup belongs to one operation name, and both places that use s_uuid_random pass
// "Engine.Uuid". The function type is chosen separately at the call, so it has to agree with the
// bound method's parameters.
ZnMethodLookup s_value;
ZnMethodLookup s_value_with_object;
ZnMethodLookup s_uuid_random;
ZnMethodLookup s_uuid_md5;
ZnMethodLookup s_uuid_sha1;
ZnMethodLookup s_command_name;
ZnMethodLookup s_command_arguments;
ZnMethodLookup s_command_argument;
ZnMethodLookup s_target;
ZnMethodLookup s_target_contents;

// Takes over the result unless the evaluation failed after all.
void Store(ZnExecContext& context, ZnValueRef result, ZnExecValue& r_value) {
  // An operation can hand back a value and still have failed, so the status is checked as well as
  // the pointer. The reference is used up on both paths: callers must not release it afterwards,
  // and on failure r_value is left as it was.
  if (context.IsFailedStatus() || result == nullptr) {
    ZnValueReleaseInline(result);
    return;
  }
  ZnExecValueSetValue(r_value, result);
}

}  // namespace

// ---- value ---------------------------------------------------------------

ZnParseStatus ZnFuncValue::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (after_the) {
    // This form takes general expressions, so the second parameter need not be a ZnChunk; Eval
    // checks for that.
    if (ZnExpressionParseOneOrTwoParameters(cursor, true, &parameters[0], &parameters[1]) == kZnParseNormal)
      return kZnParseNormal;
    return ZnFunctionRefuse(cursor, kParseErrorValueExpression);
  }
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  // An empty pair of parentheses is accepted, so parameters[0] may still be null when Eval runs.
  if (!ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &parameters[0]))
    return ZnFunctionRefuse(cursor, kParseErrorValueExpression);
  if (ZnFunctionNextIs(cursor, kZnTokenComma)) {
    ZnChunk* object = new (std::nothrow) ZnChunk(false);
    // The chunk is stored in the node before it is parsed, so a failed parse leaves it held there
    // rather than lost.
    parameters[1] = object;
    if (object == nullptr || object->Parse(cursor, false) != kZnParseNormal)
      return ZnFunctionRefuse(cursor, kParseErrorValueObject);
  }
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

void ZnFuncValue::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef text = nullptr;
  if (!ZnExecContextEvalOptionalExprAsNullableString(context, parameters[0], kExecErrorValueText, &text)) return;
  ZnValueRef result = nullptr;
  // Null means either no second parameter or one that is not a chunk. The tests below look at
  // parameters[1] too, to tell the two apart.
  auto* chunk = dynamic_cast<ZnChunk*>(parameters[1]);
  // The object is resolved only when there is a text. With a null text the plain operation is
  // called, even if an object was given.
  if (text != nullptr && parameters[1] != nullptr) {
    ZnObjectBase* object = nullptr;
    uint32_t part = 0;
    // A second parameter that is not a chunk gets the same error, 619, as a chunk that names no
    // object. The text is released first because this path returns early.
    if (chunk == nullptr || !ZnScriptResolveChunkObject(context, *chunk, &object, &part)) {
      ZnValueReleaseInline(text);
      ZnExecContextThrow(context, kExecErrorValueObject, nullptr);
      return;
    }
    auto code = ZnFunctionOperation<ValueWithObjectCode>(context, *this, s_value_with_object, "Engine.ValueWithObject");
    if (code != nullptr) code(context, text, object, part, &result);
  } else {
    auto code = ZnFunctionOperation<ValueCode>(context, *this, s_value, "Engine.Value");
    if (code != nullptr) code(context, text, &result);
  }
  ZnValueReleaseInline(text);
  Store(context, result, r_value);
}

// ---- uuid ------------------------------------------------------------------

ZnParseStatus ZnFuncUuid::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  // "the uuid": a random one.
  if (after_the) return kZnParseNormal;
  // The list may hold more expressions than the node has room for, so it is read into a local
  // array and moved over once the count is known to fit.
  ZnExpression* found[kZnMaximumParameters] = {};
  uint16_t count = 0;
  if (ZnExpressionParseParameterList(cursor, found, &count) != kZnParseNormal) return kZnParseError;
  if (count > kParameterCount) {
    // These expressions have not reached the node yet, so they must be deleted here.
    ZnExpressionArrayDelete(found, count);
    return ZnFunctionRefuse(cursor, kParseErrorUuid);
  }
  // Entries beyond the count are not written. Eval reads a null entry as an argument that was not
  // given.
  for (uint16_t i = 0; i < count; ++i) parameters[i] = found[i];
  return kZnParseNormal;
}

void ZnFuncUuid::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef uuid = nullptr;
  if (parameters[0] == nullptr) {
    auto code = ZnFunctionOperation<TextCode>(context, *this, s_uuid_random, "Engine.Uuid");
    if (code != nullptr) code(context, &uuid);
    Store(context, uuid, r_value);
    return;
  }
  ZnStringRef kind = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorUuidKind, &kind)) return;
  // The kind is compared without regard to case, so "MD5" and "md5" are the same. All three
  // answers are taken before the string is released, and only they are used from then on.
  const bool random = ZnStringIsEqualToCString(kind, "random", kZnStringOptionCaseless);
  const bool md5 = ZnStringIsEqualToCString(kind, "md5", kZnStringOptionCaseless);
  const bool sha1 = ZnStringIsEqualToCString(kind, "sha1", kZnStringOptionCaseless);
  ZnValueReleaseInline(kind);
  if (random) {
    // A random uuid takes no further arguments: uuid("random", "a") throws 784 instead of ignoring
    // the "a".
    if (parameters[1] != nullptr) {
      ZnExecContextThrow(context, kExecErrorUuidArguments, nullptr);
      return;
    }
    auto code = ZnFunctionOperation<TextCode>(context, *this, s_uuid_random, "Engine.Uuid");
    if (code != nullptr) code(context, &uuid);
    Store(context, uuid, r_value);
    return;
  }
  // The kind is judged before the arguments are counted: uuid("other") throws 785, while
  // uuid("md5", "a") passes this test and throws 784 below for the missing name.
  if (!md5 && !sha1) {
    ZnExecContextThrow(context, kExecErrorUuidUnknownKind, nullptr);
    return;
  }
  if (parameters[1] == nullptr || parameters[2] == nullptr) {
    ZnExecContextThrow(context, kExecErrorUuidArguments, nullptr);
    return;
  }
  ZnStringRef name_space = nullptr;
  ZnStringRef name = nullptr;
  if (!ZnExecContextEvalExprAsString(context, parameters[1], kExecErrorUuidNamespace, &name_space)) return;
  // The namespace is already held when the name fails to evaluate, so this path has to release it.
  if (!ZnExecContextEvalExprAsString(context, parameters[2], kExecErrorUuidName, &name)) {
    ZnValueReleaseInline(name_space);
    return;
  }
  // One of the two kinds is certain by now, so not md5 means sha1. Both operations take the
  // namespace first and then the name.
  auto code = md5 ? ZnFunctionOperation<NameBasedUuidCode>(context, *this, s_uuid_md5, "Engine.UuidMd5")
                  : ZnFunctionOperation<NameBasedUuidCode>(context, *this, s_uuid_sha1, "Engine.UuidSha1");
  // The operation does not take over the two strings: they are released below whether or not it
  // was found. Without it uuid stays null and Store leaves r_value alone.
  if (code != nullptr) code(context, name_space, name, &uuid);
  ZnValueReleaseInline(name_space);
  ZnValueReleaseInline(name);
  Store(context, uuid, r_value);
}

// ---- The command line ------------------------------------------------------------

void ZnFuncCommandName::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  auto code = ZnFunctionOperation<TextCode>(context, *this, s_command_name, "Engine.CommandName");
  ZnStringRef name = nullptr;
  // If the operation is not found, the name stays null and Store sets nothing.
  if (code != nullptr) code(context, &name);
  Store(context, name, r_value);
}

ZnParseStatus ZnFuncCommandArguments::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  // The argument may be left out; parameters[0] is then null and Eval returns all the arguments
  // instead of one.
  if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  Znparseerrors->AddAt(kZnParseErrorBadParameter, line, column);
  return kZnParseError;
}

void ZnFuncCommandArguments::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnValueRef result = nullptr;
  if (parameters[0] == nullptr) {
    auto code = ZnFunctionOperation<ArgumentsCode>(context, *this, s_command_arguments, "Engine.CommandArguments");
    if (code != nullptr) code(context, &result);
  } else {
    uint32_t index = 0;
    // Nothing is held yet at this point, so a bad index can return without any release.
    if (!ZnExecContextEvalExprAsUnsignedInteger(context, parameters[0], kExecErrorCommandArgumentIndex, &index))
      return;
    auto code = ZnFunctionOperation<ArgumentCode>(context, *this, s_command_argument, "Engine.CommandArgumentAtIndex");
    // The index is passed on exactly as the script gave it, with no range check or shift here. The
    // single string and the whole array come back through the same result variable, so one Store
    // serves both.
    if (code != nullptr) code(context, index, &result);
  }
  Store(context, result, r_value);
}

// ---- target ---------------------------------------------------------------------------

void ZnFuncTarget::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // The contents flag alone decides whether the target's contents or the target itself is asked
  // for. Both operations share a signature, so the rest of the path is the same.
  auto code = contents ? ZnFunctionOperation<TextCode>(context, *this, s_target_contents, "Engine.TargetContents")
                       : ZnFunctionOperation<TextCode>(context, *this, s_target, "Engine.Target");
  ZnStringRef target = nullptr;
  if (code != nullptr) code(context, &target);
  Store(context, target, r_value);
}
