// Evaluating and setting property references: global rows through the
// global property table, the adjective forms through the runtime's date,
// file and screen operations, and properties of objects through the chunk
// that names the object.
#include "script/property.h"

#include <cstring>

#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/global_properties.h"
#include "script/runtime_binding.h"
#include "script/variable_ref.h"

namespace {

// Function ids of the adjective forms.
enum : uint32_t {
  // These numbers are compared with the low 16 bits of the ids in kZnFactorTable, so they must
  // change together with that table.
  kFunctionDate = 50,
  kFunctionDateFormat = 51,
  kFunctionFolders = 54,
  kFunctionFiles = 70,
  kFunctionMilliseconds = 129,
  kFunctionMonthNames = 131,
  kFunctionScreenRect = 186,
  kFunctionSeconds = 191,
  kFunctionTicks = 236,
  kFunctionTime = 237,
  kFunctionWeekdayNames = 255,
};

// The name of a function keyword, for messages: its longest form.
const char* FunctionName(uint32_t id) {
  // The fallback for an id the table does not hold. The comparison is strict, so of two equally
  // long names the earlier table entry stays.
  const char* name = "function";
  size_t length = 0;
  for (const ZnKeywordEntry& entry : kZnFactorTable) {
    if (entry.type == kZnKeywordTypeFunction && (entry.id & 0xFFFF) == id && std::strlen(entry.name) > length) {
      name = entry.name;
      length = std::strlen(entry.name);
    }
  }
  return name;
}

void StoreString(ZnExecValue& r_value, ZnStringRef string) {
  // The reference passed in moves to the result without a retain. A null string becomes the empty
  // string, which is retained because the result will be released like any other.
  r_value.bits = 0;
  r_value.stringref = string != nullptr ? string : static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
  r_value.type = kZnExecTypeStringRef;
}

// Runs a runtime operation found by record name and shape; the clear error
// naming the word when it is not bound.
template <typename Operation, typename... Arguments>
bool RunOperation(ZnExecContext& context, const char* word, const char* method, Arguments... arguments) {
  // The lookup casts the code to Operation, so the shape named by the caller must match the bound
  // operation exactly. Nothing checks it at run time.
  Operation operation = ZnRuntimeMethodCode<Operation>(method);
  if (operation == nullptr) {
    ZnExecContextThrowNotAvailable(context, word, method);
    return false;
  }
  operation(context, arguments...);
  return !context.IsFailedStatus();
}

// "text[key]" and "text["key"]": the text before the first "[" and the key
// between the brackets (without one pair of quotes wrapping it exactly).
bool SplitSetAndKey(ZnStringRef text, ZnStringRef* r_name, ZnStringRef* r_key) {
  // Traced for a["b"], length 6: the bracket is at 1, so the key spans 2 to 5. Quotes stand at 2
  // and 4, which narrows the span to 3 to 4. The name is a and the key is b.
  uint32_t length = ZnStringGetLength(text);
  if (length < 2 || ZnStringGetCharAtIndex(text, length - 1) != ']') return false;
  uint32_t open = 0;
  while (open < length && ZnStringGetCharAtIndex(text, open) != '[') ++open;
  // Without any "[" the scan ends at length and the text is no keyed name. For x[] the bracket is
  // at 1 and length is 3, so the text passes with an empty key.
  if (open >= length - 1) return false;
  uint32_t key_start = open + 1;
  uint32_t key_end = length - 1;
  // The key needs at least two characters here, so that a lone quote is not taken as both the
  // opening and the closing one.
  if (key_end - key_start >= 2 && ZnStringGetCharAtIndex(text, key_start) == '"' &&
      ZnStringGetCharAtIndex(text, key_end - 1) == '"') {
    ++key_start;
    --key_end;
  }
  if (!ZnStringCopySubstring(text, 0, open, r_name)) return false;
  if (!ZnStringCopySubstring(text, key_start, key_end - key_start, r_key)) {
    // False must leave the caller with nothing to release, so the name copied first is given back.
    ZnValueReleaseInline(*r_name);
    return false;
  }
  return true;
}

// The property keyword id that the whole text spells, or 0.
uint32_t KeywordPropertyOf(ZnStringRef text) {
  ZnScriptCursor cursor(text);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  // The text is only being probed, and failing to be a keyword is an ordinary answer, so errors
  // are suppressed meanwhile. The counter must be lowered again on the way out, hence no early
  // return between the two lines.
  ++Znerrorsuppression;
  // The order matters: entry is read only after the lookup has filled it. The line must also end
  // after the word, so a keyword followed by more text counts as a custom name.
  bool one_word = cursor.NextToken(&type) == kZnParseNormal && type == kZnTokenWord &&
                  cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal &&
                  entry->type == kZnKeywordTypeProperty && cursor.AtLineEnd();
  --Znerrorsuppression;
  return one_word ? entry->id & 0xFFFF : 0;
}

}  // namespace

ZnProperty::~ZnProperty() {
  delete target;
  delete variable;
  delete index;
  if (custom_name != nullptr) ZnValueReleaseInline(custom_name);
}

// The cases are tried in a fixed order: plain variable, adjective form, property of an object,
// then global property. Set follows the same order but has no store operation for the adjective
// forms.
void ZnProperty::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  context.line = line;
  context.column = column;
  // The variable has two roles. Usually it stands for the whole reference, but with
  // kZnPropertyCustomByVariable it holds the text of the property name, which ResolveName reads
  // later.
  if (variable != nullptr && property != kZnPropertyCustomByVariable) {
    variable->Eval(context, r_value);
    return;
  }
  if (function != 0) {
    EvalFunction(context, r_value);
    return;
  }
  if (target == nullptr) {
    EvalGlobal(context, r_value);
    return;
  }
  EvalOfTarget(context, r_value);
}

bool ZnProperty::EvalIndexName(ZnExecContext& context, ZnNameRef* r_index_name) {
  *r_index_name = nullptr;
  if (index == nullptr) return true;
  // On success the caller owns the name and must release it. No index expression is a success with
  // a null name.
  return ZnExecContextEvalExprAsName(context, index, kZnExecErrorPropertyName, r_index_name);
}

void ZnProperty::EvalGlobal(ZnExecContext& context, ZnExecValue& r_value) {
  ZnNameRef index_name = nullptr;
  if (!EvalIndexName(context, &index_name)) return;
  // An empty key selects the row without an index, just as a missing key does. The name is still
  // passed on and still has to be released below.
  const bool indexed = index_name != nullptr && !ZnNameIsEmpty(index_name);
  const ZnPropertyInfo* row = ZnPropertyFindGlobalRow(indexed, effective != 0, property);
  if (row == nullptr || row->getter == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorPropertyCannotGet, nullptr);
  } else {
    ZnExecFetchProperty(context, *row, index_name, r_value);
  }
  if (index_name != nullptr) ZnValueReleaseInline(index_name);
}

// (Always inline: every read and write of an object's property by name
// comes here.)
template <typename Custom, typename BuiltIn>
[[gnu::always_inline]] inline bool ZnProperty::AccessByName(ZnExecContext& context, bool* r_done,
                                                            const Custom& custom, const BuiltIn& built_in) {
  // The return value says whether a name could be found at all, while r_done carries the answer of
  // the chunk operation. The first two branches skip ResolveName because nothing has to be
  // evaluated for them.
  if (property == kZnPropertyCustom && index == nullptr) {
    // A custom property named in the script, without a key: the name is
    // held while a getProp or setProp handler runs (it may replace this
    // script).
    ZnNameRef name = static_cast<ZnNameRef>(ZnValueRetainInline(custom_name));
    *r_done = custom(name, nullptr);
    ZnValueReleaseInline(name);
    return true;
  }
  if (property != kZnPropertyCustomByVariable && index == nullptr) {
    // A built-in property without a key: no name to evaluate.
    *r_done = built_in(property, kZnEmptyName);
    return true;
  }
  uint32_t resolved = 0;
  ZnNameRef custom_found = nullptr;
  ZnNameRef index_name = nullptr;
  // ResolveName has already reported the failure, so the callers return without adding an error of
  // their own.
  if (!ResolveName(context, &resolved, &custom_found, &index_name)) return false;
  *r_done = custom_found != nullptr ? custom(custom_found, index_name)
                                    : built_in(resolved, index_name != nullptr ? index_name : kZnEmptyName);
  if (custom_found != nullptr) ZnValueReleaseInline(custom_found);
  if (index_name != nullptr) ZnValueReleaseInline(index_name);
  return true;
}

void ZnProperty::EvalOfTarget(ZnExecContext& context, ZnExecValue& r_value) {
  // The cast is unchecked: whatever sets target must put a ZnChunk there.
  auto* chunk = static_cast<ZnChunk*>(target);
  // A count reference asks the chunk how many there are and needs no property name, so it is
  // settled before any name is resolved.
  if (count_type != 0) {
    uint32_t count = 0;
    if (!chunk->Count(context, count_type, count_layer, &count)) return;
    r_value.bits = 0;
    r_value.uint_value = count;
    r_value.type = kZnExecTypeUInt;
    return;
  }
  bool read = false;
  if (!AccessByName(
          context, &read,
          [&](ZnNameRef name, ZnNameRef key) { return chunk->GetCustomProperty(context, name, key, r_value); },
          [&](uint32_t built_in, ZnNameRef key) {
            return chunk->GetTextProperty(context, built_in, key, effective != 0, r_value);
          }))
    return;
  if (read) return;
  // Evaluating the name or the object can move the context's position, since each property
  // evaluation sets it. It is put back so that the error points at this reference.
  context.line = line;
  context.column = column;
  context.status = kZnExecStatusError;
  ZnExecContextThrow(context, kZnExecErrorPropertyCannotGet, nullptr);
}

void ZnProperty::EvalFunction(ZnExecContext& context, ZnExecValue& r_value) {
  using TextOperation = void (*)(ZnExecContext&, int32_t, ZnStringRef*);
  using PlainTextOperation = void (*)(ZnExecContext&, ZnStringRef*);
  using RealOperation = void (*)(ZnExecContext&, double*);
  using RectangleOperation = void (*)(ZnExecContext&, bool, bool, ZnRectangle*);
  using ListOperation = void (*)(ZnExecContext&, bool, bool, ZnStringRef*);
  const char* word = FunctionName(function);
  // For the adjective forms, property holds the adjective and not a property to look up. "long"
  // selects the detailed operation where there are two.
  const bool detailed = property == kZnPropertyLong;
  // The date and time operations get the adjective's id unchanged as their form argument, so they
  // must understand the same numbering.
  const int32_t form = static_cast<int32_t>(property);
  ZnStringRef text = nullptr;
  double real = 0;
  switch (function) {
    case kFunctionDate:
    case kFunctionTime:
    case kFunctionDateFormat:
    case kFunctionMonthNames:
    case kFunctionWeekdayNames: {
      const char* method = function == kFunctionDate         ? "DateTime.GetDate"
                           : function == kFunctionTime       ? "DateTime.GetTime"
                           : function == kFunctionDateFormat ? "DateTime.GetDateFormat"
                           : function == kFunctionMonthNames ? "DateTime.GetMonthNames"
                                                             : "DateTime.GetWeekDayNames";
      if (RunOperation<TextOperation>(context, word, method, form, &text)) StoreString(r_value, text);
      return;
    }
    case kFunctionFolders:
    case kFunctionFiles: {
      const char* method = function == kFunctionFiles ? (detailed ? "Files.DetailedFiles" : "Files.Files")
                                                      : (detailed ? "Files.DetailedFolders" : "Files.Folders");
      if (RunOperation<PlainTextOperation>(context, word, method, &text)) StoreString(r_value, text);
      return;
    }
    case kFunctionMilliseconds:
    case kFunctionSeconds:
    case kFunctionTicks: {
      const char* method = function == kFunctionMilliseconds
                               ? (detailed ? "DateTime.GetLongMilliseconds" : "DateTime.GetMilliseconds")
                           : function == kFunctionSeconds ? (detailed ? "DateTime.GetLongSeconds" : "DateTime.GetSeconds")
                                                          : (detailed ? "DateTime.GetLongTicks" : "DateTime.GetTicks");
      if (!RunOperation<RealOperation>(context, word, method, &real)) return;
      r_value.bits = 0;
      r_value.double_value = real;
      r_value.type = kZnExecTypeDouble;
      return;
    }
    case kFunctionScreenRect: {
      // This relies on the numeric order of the property ids: kZnPropertyEnglishForm and
      // everything above it asks for the working area.
      const bool working = property >= kZnPropertyEnglishForm;
      if (property == kZnPropertyWorkingScreenRects) {
        // The word is written out because the plural shares its function id with the single
        // rectangle, and FunctionName can give just one name per id.
        if (RunOperation<ListOperation>(context, "screenrects", "Interface.ScreenRects", working, effective != 0,
                                        &text))
          StoreString(r_value, text);
        return;
      }
      ZnRectangle rectangle = {};
      if (!RunOperation<RectangleOperation>(context, word, "Interface.ScreenRect", working, effective != 0,
                                            &rectangle))
        return;
      r_value.bits = 0;
      r_value.rectangle = rectangle;
      r_value.type = kZnExecTypeRectangle;
      return;
    }
    default:
      std::fputs("ZnProperty: ERROR bad function in eval\n", stderr);
      // The id has no operation here, so the script is stopped through the status alone, without
      // an entry in the error list.
      context.status = kZnExecStatusError;
      return;
  }
}

bool ZnProperty::ResolveName(ZnExecContext& context, uint32_t* r_property, ZnNameRef* r_custom_name,
                             ZnNameRef* r_index_name) {
  *r_property = property;
  *r_custom_name = nullptr;
  *r_index_name = nullptr;
  if (property == kZnPropertyCustom) {
    *r_custom_name = static_cast<ZnNameRef>(ZnValueRetainInline(custom_name));
    return EvalIndexName(context, r_index_name);
  }
  if (property != kZnPropertyCustomByVariable) return EvalIndexName(context, r_index_name);

  ZnStringRef text = nullptr;
  // The name is known only at run time: the variable's text is split into name and key, and index
  // is not consulted on this path.
  if (!ZnExecContextEvalExprAsString(context, variable, kZnExecErrorPropertyName, &text)) return false;
  ZnStringRef name_text = nullptr;
  ZnStringRef key = nullptr;
  if (SplitSetAndKey(text, &name_text, &key)) {
    // Name and key are copies, so the full text can go before they are used.
    ZnValueReleaseInline(text);
    bool made = ZnNameCreate(key, r_index_name);
    ZnValueReleaseInline(key);
    if (!made) {
      ZnValueReleaseInline(name_text);
      ZnExecContextThrow(context, kZnExecErrorPropertyName, nullptr);
      return false;
    }
  } else {
    // Without brackets the text itself is the name. Its reference moves to name_text, so both
    // branches leave exactly one reference to release.
    name_text = text;
  }
  // Text that spells a property keyword reaches the built-in property, as if the word stood in the
  // script. Other text becomes a custom property name.
  uint32_t keyword = KeywordPropertyOf(name_text);
  if (keyword != 0) {
    *r_property = keyword;
    ZnValueReleaseInline(name_text);
    return true;
  }
  *r_property = kZnPropertyCustom;
  bool made = ZnNameCreate(name_text, r_custom_name);
  ZnValueReleaseInline(name_text);
  if (!made) {
    // The key may already have been made from the brackets. It is released and cleared so that a
    // false return hands out nothing.
    if (*r_index_name != nullptr) ZnValueReleaseInline(*r_index_name);
    *r_index_name = nullptr;
    ZnExecContextThrow(context, kZnExecErrorPropertyName, nullptr);
    return false;
  }
  return true;
}

void ZnProperty::Set(ZnExecContext& context, const ZnExecValue& value) {
  context.line = line;
  context.column = column;
  if (variable != nullptr && property != kZnPropertyCustomByVariable) {
    variable->Set(context, value, kZnVariableSetInto);
    return;
  }
  if (target != nullptr) {
    auto* chunk = static_cast<ZnChunk*>(target);
    bool stored = false;
    if (!AccessByName(
            context, &stored,
            [&](ZnNameRef name, ZnNameRef key) { return chunk->SetCustomProperty(context, name, key, value); },
            [&](uint32_t built_in, ZnNameRef key) {
              return chunk->SetTextProperty(context, built_in, key, effective != 0, value);
            }))
      return;
    if (stored) return;
    context.line = line;
    context.column = column;
    context.status = kZnExecStatusError;
    ZnExecContextThrow(context, kZnExecErrorPropertyCannotSetOfObject, nullptr);
    return;
  }
  ZnNameRef index_name = nullptr;
  if (!EvalIndexName(context, &index_name)) return;
  const bool indexed = index_name != nullptr && !ZnNameIsEmpty(index_name);
  // Adjective forms have no row, so setting one ends in the same error as a property without a
  // setter. The index is evaluated first, so its errors are reported before that one.
  const ZnPropertyInfo* row = function == 0 ? ZnPropertyFindGlobalRow(indexed, effective != 0, property) : nullptr;
  if (row == nullptr || row->setter == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorPropertyCannotSet, nullptr);
  } else {
    // ZnExecStoreProperty consumes its value, while this method was lent a const one, so a copy is
    // given away.
    ZnExecValue copy = ZnExecValueMakeNone();
    if (!ZnExecValueCopy(value, copy)) {
      // A failed copy is reported through the status, so the error pending from the copy is
      // dropped first.
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
    } else {
      ZnExecStoreProperty(context, *row, index_name, copy);
    }
  }
  if (index_name != nullptr) ZnValueReleaseInline(index_name);
}
