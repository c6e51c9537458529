// The font and text-height functions with forms of their own: fontNames
// (an optional kind), fontStyles (a font name and a size) and
// textHeightSum (an object, written as for exists).
#include <new>

#include "foundation/foundation.h"
#include "functions/function_support.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/keyword_tables.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

constexpr uint16_t kParseErrorFontNames = 137;
constexpr uint16_t kParseErrorFontStyles = 139;
constexpr uint16_t kParseErrorObjectChunk = 142;

constexpr uint16_t kExecErrorFontNamesKind = 214;
constexpr uint16_t kExecErrorFontStylesName = 216;
constexpr uint16_t kExecErrorFontStylesSize = 217;
constexpr uint16_t kExecErrorTextHeightSumObject = 590;

using KindCode = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef*);
using StylesCode = void (*)(ZnExecContext&, ZnStringRef, uint32_t, ZnStringRef*);
using HeightCode = void (*)(ZnExecContext&, ZnObjectBase*, uint32_t, int32_t*);

ZnMethodLookup s_font_names, s_font_styles, s_text_height_sum;

void StoreText(ZnExecContext& context, ZnStringRef text, ZnExecValue& r_value) {
  if (context.IsFailedStatus() || text == nullptr) {
    if (text != nullptr) ZnValueReleaseInline(text);
    return;
  }
  ZnExecValueSetValue(r_value, text);
}

bool ParseChunk(ZnScriptCursor& cursor, ZnExpression** r_slot) {
  auto* chunk = new (std::nothrow) ZnChunk(false);
  *r_slot = chunk;
  return chunk != nullptr && chunk->Parse(cursor, false) == kZnParseNormal;
}

}  // namespace

// ---- fontNames ---------------------------------------------------------------------------

ZnParseStatus ZnFuncFontNames::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  if (ZnExpressionParseOptionalParameter(cursor, after_the, &parameters[0]) == kZnParseNormal) return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorFontNames);
}

void ZnFuncFontNames::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef kind = nullptr;
  if (!ZnExecContextEvalOptionalExprAsString(context, parameters[0], kZnEmptyString, kExecErrorFontNamesKind, &kind))
    return;
  auto run = ZnFunctionOperation<KindCode>(context, *this, s_font_names, "Text.FontNames");
  ZnStringRef names = nullptr;
  if (run != nullptr) run(context, kind, &names);
  ZnValueReleaseInline(kind);
  if (run != nullptr) StoreText(context, names, r_value);
}

// ---- fontStyles ---------------------------------------------------------------------------

ZnParseStatus ZnFuncFontStyles::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  if (ZnExpressionParseTwoParameters(cursor, &parameters[0], &parameters[1]) == kZnParseNormal) return kZnParseNormal;
  return ZnFunctionRefuse(cursor, kParseErrorFontStyles);
}

void ZnFuncFontStyles::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef name = nullptr;
  uint32_t size = 0;
  if (!ZnExecContextEvalExprAsString(context, parameters[0], kExecErrorFontStylesName, &name)) return;
  if (!ZnExecContextEvalExprAsUnsignedInteger(context, parameters[1], kExecErrorFontStylesSize, &size)) {
    ZnValueReleaseInline(name);
    return;
  }
  auto run = ZnFunctionOperation<StylesCode>(context, *this, s_font_styles, "Text.FontStyles");
  ZnStringRef styles = nullptr;
  if (run != nullptr) run(context, name, size, &styles);
  ZnValueReleaseInline(name);
  if (run != nullptr) StoreText(context, styles, r_value);
}

// ---- textHeightSum -----------------------------------------------------------------------

ZnParseStatus ZnFuncTextHeightSum::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  (void)after_the;
  if (cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0) == kZnParseNormal)
    return ParseChunk(cursor, &parameters[0]) ? kZnParseNormal : ZnFunctionRefuse(cursor, kParseErrorObjectChunk);
  if (!ZnFunctionNextIs(cursor, kZnTokenOpenParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorMissingOpenParenthesis);
  if (!ParseChunk(cursor, &parameters[0])) return ZnFunctionRefuse(cursor, kParseErrorObjectChunk);
  if (!ZnFunctionNextIs(cursor, kZnTokenCloseParenthesis))
    return ZnFunctionRefuse(cursor, kZnParseErrorParameterListEnd);
  return kZnParseNormal;
}

void ZnFuncTextHeightSum::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  auto* chunk = static_cast<ZnChunk*>(parameters[0]);
  if (chunk == nullptr || !ZnScriptResolveChunkObject(context, *chunk, &object, &part)) {
    ZnExecContextThrow(context, kExecErrorTextHeightSumObject, nullptr);
    return;
  }
  auto run = ZnFunctionOperation<HeightCode>(context, *this, s_text_height_sum, "Legacy.TextHeightSum");
  if (run == nullptr) return;
  int32_t height = 0;
  run(context, object, part, &height);
  if (context.IsFailedStatus()) return;
  r_value = ZnExecValueMakeNone();
  r_value.int_value = height;
  r_value.type = kZnExecTypeInt;
}
