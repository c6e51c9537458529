// The keys function: the keys of an array, one a line, or the keys of a
// clipboard or drag-data property.
#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_classes.h"
#include "script/expression_parser.h"
#include "script/keyword_tables.h"
#include "script/parameter.h"
#include "script/runtime_binding.h"

namespace {

// Both operand forms share this number: a property after "the" that the table below does not list,
// and a factor that does not parse.
constexpr uint16_t kParseErrorKeysOperand = 209;

// The data properties whose keys the function lists, by property id, and
// the Pasteboard operation of each.
struct DataProperty {
  uint32_t id;
  const char* method;
};
constexpr DataProperty kDataProperties[] = {
    {118, "Pasteboard.DragDropKeys"},     {123, "Pasteboard.ClipboardKeys"},
    {732, "Pasteboard.RawClipboardKeys"}, {733, "Pasteboard.RawDragKeys"},
    {734, "Pasteboard.FullClipboardKeys"}, {735, "Pasteboard.FullDragKeys"},
};

// Returns a pointer into kDataProperties rather than a copy, because Eval subtracts the table's
// start from it to find the matching lookup. Null means that the id has no keys operation.
const DataProperty* FindDataProperty(uint32_t id) {
  for (const DataProperty& property : kDataProperties)
    if (property.id == id) return &property;
  return nullptr;
}

using KeyList = void (*)(ZnExecContext&, ZnArrayRef, ZnStringRef*);
using DataKeys = void (*)(ZnExecContext&, ZnStringRef*);

ZnMethodLookup s_key_list;
// One lookup for each row of kDataProperties, at the same index: id 732 is row 2 and uses
// s_data_keys[2].
ZnMethodLookup s_data_keys[sizeof kDataProperties / sizeof kDataProperties[0]];

}  // namespace

ZnParseStatus ZnFuncKeys::Parse(ZnScriptCursor& cursor, bool after_the) {
  SetPosition(cursor);
  uint32_t type = 0;
  bool parenthesised = false;
  if (!after_the) {
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    parenthesised = status == kZnParseNormal && type == kZnTokenOpenParenthesis;
    // The token belongs to the operand form or to "of", so it goes back before the "of" check
    // reads it.
    if (status == kZnParseNormal && !parenthesised) cursor.StepBack();
  }
  if (!parenthesised) {
    ZnParseStatus status = cursor.SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeOf, 0);
    if (status == kZnParseError) return kZnParseError;
    if (status != kZnParseNormal) {
      Znparseerrors->AddAtScriptCursor(kZnParseErrorMissingOf, cursor);
      return kZnParseError;
    }
  }
  // "the" and a data property, or one factor.
  ZnScriptCursor before(cursor);
  // Once "the" is read there is no way back to the factor form: the next word has to be a property
  // from kDataProperties, or the parse fails.
  if (cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord && cursor.TokenIs("the")) {
    const ZnKeywordEntry* entry = nullptr;
    if (cursor.NextToken(&type) != kZnParseNormal ||
        cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal ||
        entry->type != kZnKeywordTypeProperty || FindDataProperty(entry->id) == nullptr) {
      Znparseerrors->AddAtScriptCursor(kParseErrorKeysOperand, cursor);
      return kZnParseError;
    }
    // Only an id that FindDataProperty knows is stored here; Eval relies on that when it uses the
    // row without a null check.
    property = entry->id;
  } else {
    // The test above has already moved the cursor, so the factor is parsed from the saved
    // position.
    cursor = before;
    if (!ZnScriptCursorParseExpressionOrNothing(cursor, true, false, &parameters[0])) {
      Znparseerrors->AddAtScriptCursor(kParseErrorKeysOperand, cursor);
      return kZnParseError;
    }
  }
  if (parenthesised) {
    // The closing parenthesis is skipped when it is there.
    ZnParseStatus status = cursor.NextToken(&type);
    if (status == kZnParseError) return kZnParseError;
    // Any other token is left for the caller, so "keys(x" without its parenthesis still parses.
    if (status == kZnParseNormal && type != kZnTokenCloseParenthesis) cursor.StepBack();
  }
  return kZnParseNormal;
}

void ZnFuncKeys::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnStringRef keys = nullptr;
  // A property other than 0 selects the clipboard or drag-data form; otherwise parameters[0] holds
  // the array expression.
  if (property != 0) {
    const DataProperty* data = FindDataProperty(property);
    DataKeys code = s_data_keys[data - kDataProperties].Code<DataKeys>(data->method);
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "keys", data->method);
      return;
    }
    code(context, &keys);
  } else {
    KeyList code = s_key_list.Code<KeyList>("Arrays.KeysAsList");
    if (code == nullptr) {
      ZnExecContextThrowNotAvailable(context, "keys", "Arrays.KeysAsList");
      return;
    }
    // A value that is not an array has no keys.
    ZnArrayRef array = nullptr;
    ZnExecContextEvalExprAsArrayOrEmpty(context, parameters[0], 0, &array);
    code(context, array, &keys);
    // The array was only borrowed by the operation, so it is released here whether or not the
    // operation failed.
    ZnValueReleaseInline(array);
  }
  // On failure, or when no list came back, r_value is left as it was; otherwise it takes over the
  // reference in keys.
  if (context.IsFailedStatus() || keys == nullptr) {
    ZnValueReleaseInline(keys);
    return;
  }
  r_value.bits = 0;
  r_value.stringref = keys;
  r_value.type = kZnExecTypeStringRef;
}
