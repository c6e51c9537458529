// The text functions with forms of their own: the offset family,
// replacetext, format, matchtext and matchchunk, textencode, textdecode,
// normalizetext and codepointproperty, binaryencode and binarydecode,
// uniencode and unidecode. Each parses its parameters, evaluates them in
// its order with one error number each, and calls one operation of the
// Strings or the Filters module.
#include <new>

#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/function_table.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

using OffsetCode = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef, uint32_t, uint32_t*);
using ThreeStrings = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef*);
using TwoToValue = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef, ZnValueRef*);
using FormatCode = void (*)(ZnExecContext&, ZnStringRef, const ZnValueRef*, uint32_t, ZnStringRef*);
using MatchCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef*, uint32_t, bool*);
using BinaryEncodeCode = void (*)(ZnExecContext&, ZnStringRef, const ZnValueRef*, uint32_t, ZnDataRef*);
using BinaryDecodeCode = void (*)(ZnExecContext&, ZnStringRef, ZnDataRef, ZnValueRef*, uint32_t, uint32_t*);
using OneToValue = void (*)(ZnExecContext&, ZnValueRef, ZnValueRef*);

// Parse errors.
constexpr uint16_t kParseErrorOffset = 258;
constexpr uint16_t kParseErrorReplaceText = 342;
constexpr uint16_t kParseErrorFormat = 140;
constexpr uint16_t kParseErrorMatch = 237;
constexpr uint16_t kParseErrorTextDecode = 542;
constexpr uint16_t kParseErrorTextEncode = 543;
constexpr uint16_t kParseErrorNormalizeText = 544;
constexpr uint16_t kParseErrorCodepointProperty = 545;
constexpr uint16_t kParseErrorBinaryDecode = 28;
constexpr uint16_t kParseErrorBinaryEncode = 29;
constexpr uint16_t kParseErrorUniCode = 432;

// Evaluation errors.
constexpr uint16_t kExecErrorFormat = 218;
constexpr uint16_t kExecErrorMatchContainer = 299;
constexpr uint16_t kExecErrorMatchText = 300;
constexpr uint16_t kExecErrorMatchPattern = 301;
constexpr uint16_t kExecErrorOffsetSkip = 364;
constexpr uint16_t kExecErrorOffsetNeedle = 365;
constexpr uint16_t kExecErrorOffsetHaystack = 366;
constexpr uint16_t kExecErrorReplaceTextPattern = 501;
constexpr uint16_t kExecErrorReplaceTextText = 502;
constexpr uint16_t kExecErrorTextDecodeData = 832;
constexpr uint16_t kExecErrorTextDecodeEncoding = 833;
constexpr uint16_t kExecErrorTextEncodeText = 835;
constexpr uint16_t kExecErrorTextEncodeEncoding = 836;
constexpr uint16_t kExecErrorNormalizeForm = 838;
constexpr uint16_t kExecErrorNormalizeText = 839;
constexpr uint16_t kExecErrorCodepoint = 840;
constexpr uint16_t kExecErrorCodepointPropertyName = 841;
constexpr uint16_t kExecErrorBinaryDecodeVariable = 45;
constexpr uint16_t kExecErrorBinaryDecodeData = 47;
constexpr uint16_t kExecErrorBinaryDecodeFormat = 48;
constexpr uint16_t kExecErrorBinaryEncodeValue = 50;
constexpr uint16_t kExecErrorBinaryEncodeFormat = 51;
constexpr uint16_t kExecErrorUniDecodeLanguage = 608;
constexpr uint16_t kExecErrorUniDecodeData = 609;
constexpr uint16_t kExecErrorUniEncodeLanguage = 610;
constexpr uint16_t kExecErrorUniEncodeValue = 611;

ZnParseStatus RefuseAtNode(const ZnFunction& node, uint16_t error) {
  Znparseerrors->AddAt(error, node.line, node.column);
  return kZnParseError;
}

// Takes over the reference, unless the evaluation ended failed after all.
void StoreReference(ZnExecContext& context, ZnValueRef result, uint32_t type, ZnExecValue& r_value) {
  if (context.IsFailedStatus() || result == nullptr) {
    ZnValueReleaseInline(result);
    return;
  }
  if (type == kZnExecTypeValueRef) {
    ZnExecValueSetValue(r_value, result);
    return;
  }
  r_value.bits = 0;
  r_value.valueref = result;
  r_value.type = type;
}

void StoreUnsigned(ZnExecContext& context, uint32_t result, ZnExecValue& r_value) {
  if (context.IsFailedStatus()) return;
  r_value.bits = 0;
  r_value.uint_value = result;
  r_value.type = kZnExecTypeUInt;
}

void StoreBool(ZnExecContext& context, bool result, ZnExecValue& r_value) {
  if (context.IsFailedStatus()) return;
  r_value.bits = 0;
  r_value.bool_value = result ? 1 : 0;
  r_value.type = kZnExecTypeBool;
}

// The two parameters as strings, each with its error; the second may be
// optional with a default (null: required).
bool EvalTwoStrings(ZnExecContext& context, ZnExpression* first, uint16_t first_error, ZnExpression* second,
                    uint16_t second_error, ZnStringRef second_default, ZnStringRef* r_first, ZnStringRef* r_second) {
  if (!ZnExecContextEvalExprAsString(context, first, first_error, r_first)) return false;
  bool evaluated =
      second_default != nullptr
          ? ZnExecContextEvalOptionalExprAsString(context, second, second_default, second_error, r_second)
          : ZnExecContextEvalExprAsString(context, second, second_error, r_second);
  if (evaluated) return true;
  ZnValueReleaseInline(*r_first);
  *r_first = nullptr;
  return false;
}

// Calls a two-input operation and stores its result with the type.
void CallTwo(ZnExecContext& context, TwoToValue code, ZnValueRef first, ZnValueRef second, uint32_t type,
             ZnExecValue& r_value) {
  ZnValueRef result = nullptr;
  code(context, first, second, &result);
  StoreReference(context, result, type, r_value);
  ZnValueReleaseInline(first);
  ZnValueReleaseInline(second);
}

// The value of a parameter of a list (an empty parameter is the empty
// string).
bool EvalListParameter(ZnExecContext& context, ZnParameter* parameter, uint16_t error, ZnValueRef* r_value) {
  if (parameter->expression == nullptr) {
    *r_value = ZnValueRetainInline(kZnEmptyString);
    return true;
  }
  return ZnExecContextEvalExprAsValue(context, parameter->expression, error, r_value);
}

uint32_t CountParameters(const ZnParameter* first) {
  uint32_t count = 0;
  for (const ZnParameter* parameter = first; parameter != nullptr; parameter = parameter->next) ++count;
  return count;
}

// The parameter list with the cursor's escapes on, so that a backslash in a
// quoted literal does not end it (the function reads the escapes itself).
ZnParseStatus ParseEscapedList(ZnScriptCursor& cursor, ZnParameter** r_parameters) {
  cursor.SetEscapes(true);
  ZnParseStatus status = ZnExpressionParseParameterChain(cursor, r_parameters);
  cursor.SetEscapes(false);
  return status;
}

// The values of a parameter list, released together: a few in place, more
// on the heap.
class ParameterValues {
 public:
  ParameterValues() = default;
  ParameterValues(const ParameterValues&) = delete;
  ParameterValues& operator=(const ParameterValues&) = delete;
  ~ParameterValues() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueReleaseInline(values_[i]);
    if (values_ != inline_) delete[] values_;
  }
  // Room for count values (all null); false when memory runs out.
  bool Reserve(uint32_t count) {
    if (count > kInline) {
      values_ = new (std::nothrow) ZnValueRef[count]();
      if (values_ == nullptr) {
        values_ = inline_;
        return false;
      }
    }
    count_ = count;
    return true;
  }
  ZnValueRef* Values() { return values_; }
  uint32_t Count() const { return count_; }

 private:
  static constexpr uint32_t kInline = 8;
  ZnValueRef inline_[kInline] = {};
  ZnValueRef* values_ = inline_;
  uint32_t count_ = 0;
};

struct OffsetOperation {
  uint8_t chunk_type;
  const char* method;
};
constexpr OffsetOperation kOffsetOperations[] = {
    {kZnChunkOffsetLine, "Strings.LineOffset"},       {kZnChunkOffsetParagraph, "Strings.ParagraphOffset"},
    {kZnChunkOffsetSentence, "Strings.SentenceOffset"}, {kZnChunkOffsetItem, "Strings.ItemOffset"},
    {kZnChunkOffsetWord, "Strings.WordOffset"},       {kZnChunkOffsetTrueWord, "Strings.TrueWordOffset"},
    {kZnChunkOffsetToken, "Strings.TokenOffset"},     {kZnChunkOffsetChar, "Strings.Offset"},
    {kZnChunkOffsetCodepoint, "Strings.CodepointOffset"}, {kZnChunkOffsetCodeunit, "Strings.CodeunitOffset"},
    {kZnChunkOffsetByte, "Strings.ByteOffset"},
};
constexpr uint32_t kOffsetOperationCount = sizeof kOffsetOperations / sizeof kOffsetOperations[0];

ZnMethodLookup s_offsets[kOffsetOperationCount];
ZnMethodLookup s_replace_text, s_format, s_match_text, s_match_chunk, s_text_decode, s_text_encode,
    s_normalize_text, s_codepoint_property, s_binary_encode, s_binary_decode, s_uni_encode, s_uni_encode_from,
    s_uni_decode, s_uni_decode_from;

// The value into the container of the parameter; false when the parameter
// names no container (nothing is raised then) or the store fails (status 0).
// A variable that still reads as its own name stops doing so.
bool StoreIntoParameter(ZnExecContext& context, ZnParameter* parameter, ZnValueRef value, bool* r_no_container) {
  ZnContainer* container = nullptr;
  *r_no_container = false;
  if (!parameter->EvalContainer(context, container)) {
    *r_no_container = !context.IsFailedStatus();
    return false;
  }
  ZnVariableRef* reference = parameter->expression->GetRootVariableRef();
  if (reference != nullptr) reference->ClearLiteral(context);
  bool stored =
      container->variable->SetOnPath(context, value, container->keys, container->key_count, kZnVariableSetInto);
  ZnContainer::Delete(container);
  if (!stored && !context.IsFailedStatus()) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  return stored;
}

// The optional language of uniencode and unidecode: true with a name that
// is not empty.
bool EvalLanguage(ZnExecContext& context, ZnExpression* expression, uint16_t error, ZnNameRef* r_language,
                  bool* r_evaluated) {
  *r_evaluated = ZnExecContextEvalOptionalExprAsName(context, expression, kZnEmptyName, error, r_language);
  return *r_evaluated && !ZnStringIsEmpty(ZnNameGetString(*r_language));
}

// The value (or data) and the optional language of uniencode and unidecode.
ZnParseStatus ParseValueAndLanguage(ZnScriptCursor& cursor, bool after_the, ZnExpression** r_value,
                                    ZnExpression** r_language) {
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, r_value, r_language) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorUniCode);
}

// What tells uniencode and unidecode apart: their operations and error
// numbers, and, without a language, which side is the string.
struct UniCoding {
  const char* method;
  ZnMethodLookup* with_language;
  ZnMethodLookup* without_language;
  uint16_t language_error;
  uint16_t value_error;
  // uniencode: a string in, data out; unidecode: data in, a string out.
  bool encode;
};

// The language first, then the value: data in and data out for a language,
// else the string and the data of the coding's direction.
void EvalUniCoding(ZnExecContext& context, const ZnFunction& node, ZnExpression* value_expression,
                   ZnExpression* language_expression, const UniCoding& coding, ZnExecValue& r_value) {
  ZnNameRef language = nullptr;
  bool evaluated = false;
  bool with_language = EvalLanguage(context, language_expression, coding.language_error, &language, &evaluated);
  if (!evaluated) return;
  ZnValueRef value = nullptr;
  if (with_language) {
    TwoToValue code = ZnFunctionOperation<TwoToValue>(context, node, *coding.with_language, coding.method);
    if (code != nullptr && ZnExecContextEvalExprAsData(context, value_expression, coding.value_error, &value)) {
      CallTwo(context, code, value, language, kZnExecTypeDataRef, r_value);
      return;
    }
  } else {
    OneToValue code = ZnFunctionOperation<OneToValue>(context, node, *coding.without_language, coding.method);
    if (code != nullptr &&
        (coding.encode ? ZnExecContextEvalExprAsString(context, value_expression, coding.value_error, &value)
                       : ZnExecContextEvalExprAsData(context, value_expression, coding.value_error, &value))) {
      ZnValueRef result = nullptr;
      code(context, value, &result);
      StoreReference(context, result, coding.encode ? kZnExecTypeDataRef : kZnExecTypeStringRef, r_value);
      ZnValueReleaseInline(value);
    }
  }
  ZnValueReleaseInline(language);
}

}  // namespace

// ---- The offset family ----------------------------------------------------------

ZnParseStatus ZnFuncChunkOffset::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoOrThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) ==
      kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorOffset);
}

void ZnFuncChunkOffset::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  uint32_t index = 0;
  while (index + 1 < kOffsetOperationCount && kOffsetOperations[index].chunk_type != chunk_type) ++index;
  OffsetCode code = ZnFunctionOperation<OffsetCode>(context, *this, s_offsets[index], kOffsetOperations[index].method);
  if (code == nullptr) return;
  // The skip is evaluated first.
  uint32_t skip = 0;
  if (!ZnExecContextEvalOptionalExprAsUnsignedInteger(context, parameters[2], 0, kExecErrorOffsetSkip, &skip))
    return;
  const bool bytes = chunk_type == kZnChunkOffsetByte;
  ZnValueRef needle = nullptr, haystack = nullptr;
  bool evaluated = bytes ? ZnExecContextEvalExprAsData(context, parameters[0], kExecErrorOffsetNeedle, &needle)
                         : ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorOffsetNeedle, &needle);
  if (!evaluated) return;
  evaluated = bytes ? ZnExecContextEvalExprAsData(context, parameters[1], kExecErrorOffsetHaystack, &haystack)
                    : ZnExecContextEvalExprAsString(context, parameters[1], kExecErrorOffsetHaystack, &haystack);
  if (evaluated) {
    uint32_t result = 0;
    code(context, needle, haystack, skip, &result);
    StoreUnsigned(context, result, r_value);
    ZnValueReleaseInline(haystack);
  }
  ZnValueReleaseInline(needle);
}

// ---- replacetext -------------------------------------------------------------------

ZnParseStatus ZnFuncReplaceText::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoOrThreeParameters(cursor, &parameters[0], &parameters[1], &parameters[2]) ==
          kZnParseNormal &&
      parameters[2] != nullptr)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorReplaceText);
}

void ZnFuncReplaceText::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ThreeStrings code = ZnFunctionOperation<ThreeStrings>(context, *this, s_replace_text, "Strings.ReplaceText");
  if (code == nullptr) return;
  ZnStringRef text = nullptr, pattern = nullptr, replacement = nullptr;
  if (!EvalTwoStrings(context, parameters[0], kExecErrorReplaceTextText, parameters[1],
                      kExecErrorReplaceTextPattern, nullptr, &text, &pattern))
    return;
  if (ZnExecContextEvalExprAsString(context, parameters[2], kExecErrorReplaceTextText, &replacement)) {
    ZnStringRef result = nullptr;
    code(context, text, pattern, replacement, &result);
    StoreReference(context, result, kZnExecTypeStringRef, r_value);
    ZnValueReleaseInline(replacement);
  }
  ZnValueReleaseInline(text);
  ZnValueReleaseInline(pattern);
}

// ---- format ----------------------------------------------------------------------------

ZnFuncFormat::~ZnFuncFormat() { ZnParameterChainDelete(parameters); }

ZnParseStatus ZnFuncFormat::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ParseEscapedList(cursor, &parameters) == kZnParseNormal && parameters != nullptr) return kZnParseNormal;
  return RefuseAtNode(*this, kParseErrorFormat);
}

void ZnFuncFormat::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  FormatCode code = ZnFunctionOperation<FormatCode>(context, *this, s_format, "Strings.Format");
  if (code == nullptr) return;
  ZnStringRef format = nullptr;
  if (parameters->expression == nullptr) {
    format = ZnValueRetainInline(kZnEmptyString);
  } else if (!ZnExecContextEvalExprAsString(context, parameters->expression, kExecErrorFormat, &format)) {
    return;
  }
  ParameterValues values;
  bool evaluated = values.Reserve(CountParameters(parameters->next));
  if (!evaluated) ZnExecContextThrow(context, kExecErrorFormat, nullptr);
  uint32_t i = 0;
  for (ZnParameter* parameter = parameters->next; evaluated && parameter != nullptr; parameter = parameter->next)
    evaluated = EvalListParameter(context, parameter, kExecErrorFormat, &values.Values()[i++]);
  if (evaluated) {
    ZnStringRef result = nullptr;
    code(context, format, values.Values(), values.Count(), &result);
    StoreReference(context, result, kZnExecTypeStringRef, r_value);
  }
  ZnValueReleaseInline(format);
}

// ---- matchtext and matchchunk --------------------------------------------------------

ZnFuncMatch::~ZnFuncMatch() { ZnParameterChainDelete(parameters); }

ZnParseStatus ZnFuncMatch::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ParseEscapedList(cursor, &parameters) == kZnParseNormal && parameters != nullptr &&
      parameters->next != nullptr)
    return kZnParseNormal;
  return RefuseAtNode(*this, kParseErrorMatch);
}

void ZnFuncMatch::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  const char* name = chunk ? "Strings.MatchChunk" : "Strings.MatchText";
  MatchCode code = ZnFunctionOperation<MatchCode>(context, *this, chunk ? s_match_chunk : s_match_text, name);
  if (code == nullptr) return;
  // The text: data is read as native text, anything else as a string.
  ZnValueRef value = nullptr;
  if (!EvalListParameter(context, parameters, kExecErrorMatchText, &value)) return;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) {
    ZnValueReleaseInline(value);
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kExecErrorMatchText, nullptr);
    return;
  }
  ZnValueReleaseInline(value);
  ZnStringRef pattern = nullptr;
  if (parameters->next->expression == nullptr) {
    pattern = ZnValueRetainInline(kZnEmptyString);
  } else if (!ZnExecContextEvalExprAsString(context, parameters->next->expression, kExecErrorMatchPattern,
                                            &pattern)) {
    ZnValueReleaseInline(text);
    return;
  }
  ZnParameter* first_slot = parameters->next->next;
  ParameterValues slots;
  if (!slots.Reserve(CountParameters(first_slot))) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  } else {
    bool matched = false;
    code(context, text, pattern, slots.Values(), slots.Count(), &matched);
    // The captures go into their variables only when the pattern matched.
    uint32_t j = 0;
    for (ZnParameter* parameter = first_slot; matched && !context.IsFailedStatus() && parameter != nullptr;
         parameter = parameter->next, ++j) {
      bool no_container = false;
      if (!StoreIntoParameter(context, parameter, slots.Values()[j], &no_container) && no_container) {
        ZnExecContextThrow(context, kExecErrorMatchContainer, nullptr);
        break;
      }
    }
    StoreBool(context, matched, r_value);
  }
  ZnValueReleaseInline(text);
  ZnValueReleaseInline(pattern);
}

// ---- textdecode and textencode -------------------------------------------------------

ZnParseStatus ZnFuncTextDecode::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorTextDecode);
}

void ZnFuncTextDecode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  TwoToValue code = ZnFunctionOperation<TwoToValue>(context, *this, s_text_decode, "Strings.TextDecode");
  if (code == nullptr) return;
  ZnDataRef data = nullptr;
  ZnStringRef encoding = nullptr;
  if (!ZnExecContextEvalExprAsData(context, parameters[0], kExecErrorTextDecodeData, &data)) return;
  if (!ZnExecContextEvalOptionalExprAsString(context, parameters[1], ZnSTR("native"), kExecErrorTextDecodeEncoding,
                                             &encoding)) {
    ZnValueReleaseInline(data);
    return;
  }
  CallTwo(context, code, data, encoding, kZnExecTypeStringRef, r_value);
}

ZnParseStatus ZnFuncTextEncode::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOneOrTwoParameters(cursor, after_the, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorTextEncode);
}

void ZnFuncTextEncode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  TwoToValue code = ZnFunctionOperation<TwoToValue>(context, *this, s_text_encode, "Strings.TextEncode");
  if (code == nullptr) return;
  ZnStringRef text = nullptr, encoding = nullptr;
  if (!EvalTwoStrings(context, parameters[0], kExecErrorTextEncodeText, parameters[1], kExecErrorTextEncodeEncoding,
                      ZnSTR("native"), &text, &encoding))
    return;
  CallTwo(context, code, text, encoding, kZnExecTypeDataRef, r_value);
}

// ---- normalizetext and codepointproperty ---------------------------------------------

ZnParseStatus ZnFuncNormalizeText::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoParameters(cursor, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorNormalizeText);
}

void ZnFuncNormalizeText::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  TwoToValue code = ZnFunctionOperation<TwoToValue>(context, *this, s_normalize_text, "Strings.NormalizeText");
  if (code == nullptr) return;
  ZnStringRef text = nullptr, form = nullptr;
  if (!EvalTwoStrings(context, parameters[0], kExecErrorNormalizeText, parameters[1], kExecErrorNormalizeForm,
                      nullptr, &text, &form))
    return;
  CallTwo(context, code, text, form, kZnExecTypeStringRef, r_value);
}

ZnParseStatus ZnFuncCodepointProperty::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoParameters(cursor, &parameters[0], &parameters[1]) == kZnParseNormal)
    return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorCodepointProperty);
}

void ZnFuncCodepointProperty::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  TwoToValue code = ZnFunctionOperation<TwoToValue>(context, *this, s_codepoint_property, "Strings.CodepointProperty");
  if (code == nullptr) return;
  ZnStringRef codepoint = nullptr, property = nullptr;
  if (!EvalTwoStrings(context, parameters[0], kExecErrorCodepoint, parameters[1], kExecErrorCodepointPropertyName,
                      nullptr, &codepoint, &property))
    return;
  CallTwo(context, code, codepoint, property, kZnExecTypeValueRef, r_value);
}

// ---- binaryencode and binarydecode ---------------------------------------------------

ZnFuncBinaryEncode::~ZnFuncBinaryEncode() { ZnParameterChainDelete(parameters); }

ZnParseStatus ZnFuncBinaryEncode::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseParameterChain(cursor, &parameters) == kZnParseNormal && parameters != nullptr)
    return kZnParseNormal;
  return RefuseAtNode(*this, kParseErrorBinaryEncode);
}

void ZnFuncBinaryEncode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  BinaryEncodeCode code =
      ZnFunctionOperation<BinaryEncodeCode>(context, *this, s_binary_encode, "Filters.BinaryEncode");
  if (code == nullptr) return;
  ZnStringRef format = nullptr;
  if (parameters->expression == nullptr) {
    format = ZnValueRetainInline(kZnEmptyString);
  } else if (!ZnExecContextEvalExprAsString(context, parameters->expression, kExecErrorBinaryEncodeFormat,
                                            &format)) {
    return;
  }
  ParameterValues values;
  bool evaluated = values.Reserve(CountParameters(parameters->next));
  if (!evaluated) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
  uint32_t i = 0;
  for (ZnParameter* parameter = parameters->next; evaluated && parameter != nullptr; parameter = parameter->next)
    evaluated = EvalListParameter(context, parameter, kExecErrorBinaryEncodeValue, &values.Values()[i++]);
  if (evaluated) {
    ZnDataRef result = nullptr;
    code(context, format, values.Values(), values.Count(), &result);
    StoreReference(context, result, kZnExecTypeDataRef, r_value);
  }
  ZnValueReleaseInline(format);
}

ZnFuncBinaryDecode::~ZnFuncBinaryDecode() { ZnParameterChainDelete(parameters); }

ZnParseStatus ZnFuncBinaryDecode::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseParameterChain(cursor, &parameters) == kZnParseNormal && parameters != nullptr)
    return kZnParseNormal;
  return RefuseAtNode(*this, kParseErrorBinaryDecode);
}

void ZnFuncBinaryDecode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  BinaryDecodeCode code =
      ZnFunctionOperation<BinaryDecodeCode>(context, *this, s_binary_decode, "Filters.BinaryDecode");
  if (code == nullptr) return;
  ZnValueRef value = nullptr;
  ZnStringRef format = nullptr;
  if (!EvalListParameter(context, parameters, kExecErrorBinaryDecodeFormat, &value)) return;
  bool converted = ZnExecConvertToString(context, value, &format);
  ZnValueReleaseInline(value);
  if (!converted) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kExecErrorBinaryDecodeFormat, nullptr);
    return;
  }
  // Without a data parameter the operation raises 47 itself.
  ZnDataRef data = nullptr;
  ZnParameter* data_parameter = parameters->next;
  if (data_parameter != nullptr) {
    value = nullptr;
    converted = EvalListParameter(context, data_parameter, kExecErrorBinaryDecodeData, &value) &&
                ZnExecConvertToData(context, value, &data);
    ZnValueReleaseInline(value);
    if (!converted) {
      ZnValueReleaseInline(format);
      if (context.IsFailedStatus()) return;
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kExecErrorBinaryDecodeData, nullptr);
      return;
    }
  }
  ZnParameter* first_variable = data_parameter != nullptr ? data_parameter->next : nullptr;
  ParameterValues slots;
  if (!slots.Reserve(CountParameters(first_variable))) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  } else {
    uint32_t decoded = 0;
    code(context, format, data, slots.Values(), slots.Count(), &decoded);
    // The slots go into their variables; the empty ones count as skipped.
    uint32_t skipped = 0;
    uint32_t j = 0;
    for (ZnParameter* parameter = first_variable; !context.IsFailedStatus() && parameter != nullptr && j < decoded;
         parameter = parameter->next, ++j) {
      if (slots.Values()[j] == nullptr) {
        ++skipped;
        continue;
      }
      bool no_container = false;
      if (!StoreIntoParameter(context, parameter, slots.Values()[j], &no_container) && no_container) {
        ZnExecContextThrow(context, kExecErrorBinaryDecodeVariable, nullptr);
        break;
      }
    }
    if (!context.IsFailedStatus()) {
      r_value.bits = 0;
      r_value.int_value = static_cast<int32_t>(decoded > skipped ? decoded - skipped : 0);
      r_value.type = kZnExecTypeInt;
    }
  }
  ZnValueReleaseInline(data);
  ZnValueReleaseInline(format);
}

// ---- uniencode and unidecode -----------------------------------------------------------

ZnParseStatus ZnFuncUniEncode::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  return ParseValueAndLanguage(cursor, after_the, &parameters[0], &parameters[1]);
}

void ZnFuncUniEncode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  static const UniCoding kEncode = {"Filters.UniEncode", &s_uni_encode_from, &s_uni_encode,
                                    kExecErrorUniEncodeLanguage, kExecErrorUniEncodeValue, true};
  EvalUniCoding(context, *this, parameters[0], parameters[1], kEncode, r_value);
}

ZnParseStatus ZnFuncUniDecode::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  return ParseValueAndLanguage(cursor, after_the, &parameters[0], &parameters[1]);
}

void ZnFuncUniDecode::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  static const UniCoding kDecode = {"Filters.UniDecode", &s_uni_decode_from, &s_uni_decode,
                                    kExecErrorUniDecodeLanguage, kExecErrorUniDecodeData, false};
  EvalUniCoding(context, *this, parameters[0], parameters[1], kDecode, r_value);
}
