// The function table of described plug-ins (version 7). Every function
// answers an error code of the interface and raises no script error.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/notify_queue.h"
#include "engine/object_handle.h"
#include "engine/pixel_scale.h"
#include "engine/screen.h"
#include "external_call.h"
#include "externals/external_variable.h"
#include "externals/value_conversion.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "new_style_external.h"
#include "new_style_variables.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/control.h"
#include "script/chunk.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"
#include "script/object_access.h"
#include "script/script_cursor.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/run_script_text.h"
#include "script/variable.h"
#include "script/variable_ref.h"

// The codes beyond the conversions' own.
namespace {

// Plug-ins receive these numbers as plain integers, so changing one changes the interface they
// see.
constexpr int32_t kNotResolved = 18;
constexpr int32_t kNotAReference = 27;
constexpr int32_t kUnknownVariableQuery = 19;
constexpr int32_t kUnknownContextQuery = 20;
constexpr int32_t kNoObject = 23;
constexpr int32_t kNoReference = 24;
constexpr int32_t kNoMessage = 25;
constexpr int32_t kNoArguments = 26;
constexpr int32_t kObjectGone = 29;
constexpr int32_t kNoDefaultStack = 30;
constexpr int32_t kScriptFailed = 32;
constexpr int32_t kScriptExitedToTop = 33;
constexpr int32_t kNoPropertyName = 34;
constexpr int32_t kNoPropertyValue = 35;
// The factor table's rows for a custom property ("the uName of", "the
// (tName) of"): names that are no built-in property.
constexpr uint32_t kCustomPropertyRows[] = {360, 361};
constexpr int32_t kUnknownInterfaceQuery = 36;

using Variable = ZnExternalVariable;

// The calling context, or the defaults when no script made the call.
ZnExecContext& ContextOrDefault() {
  // One object serves the calls made without a calling context, so a status left in it would be
  // seen by later calls.
  static ZnExecContext defaults;
  ZnExecContext* context = ZnExternalCall::CallingContext();
  return context != nullptr ? *context : defaults;
}

bool CaseSensitive(uint32_t options) { return ZnExternalKeysAreCaseSensitive(ContextOrDefault(), options); }

// The variables kept for the rest of the run: the engine's result, and the
// delimiters handed out as text.
Variable* result_variable = nullptr;
// Slot 0 belongs to context query 8 and slot 3 to query 11.
Variable* delimiter_variables[4] = {};

// The handle comes back with a reference added for whoever receives it; a plug-in returns it
// through ReleaseObject. A null object gives null.
ZnObjectHandle* Retained(ZnObjectBase* object) {
  ZnObjectHandle* handle = object == nullptr ? nullptr : object->GetHandle();
  if (handle != nullptr) handle->Retain();
  return handle;
}

// The caller chooses the code for a missing object, since the queries report it differently. On
// that path out is left untouched.
int32_t GiveObject(ZnObjectBase* object, void* out, int32_t missing) {
  ZnObjectHandle* handle = Retained(object);
  if (handle == nullptr) return missing;
  *static_cast<ZnObjectHandle**>(out) = handle;
  return kZnExternalErrorNone;
}

ZnStack* DefaultStack() { return Zndefaultstack.Get() == nullptr ? nullptr : ZnStack::From(Zndefaultstack.Get()); }

// The array an element function works on: 4 without a value, 14 when it is
// no array (an empty value is none).
ZnValueRef ValueOf(Variable* variable) { return variable->GetValue(); }
// Null, the empty string and the empty name count as empty. An empty array does not: its type code
// matches none of these tests, so callers check for arrays separately.
bool IsEmptyValue(ZnValueRef value) {
  return value == kZnNull || (ZnValueGetTypeCode(value) == kZnValueTypeCodeString && ZnStringIsEmpty(value)) ||
         (ZnValueGetTypeCode(value) == kZnValueTypeCodeName && ZnStringIsEmpty(ZnNameGetString(value)));
}

// A key from the plug-in: native (6) or UTF-8 (8) C string.
int32_t MakeKey(uint32_t options, const void* key, ZnNameRef* r_key) {
  // The low bits under the mask choose the text form; the other option bits do not matter here. On
  // success the caller owns the name in r_key and must release it.
  const uint32_t type = options & kZnExternalValueTypeMask;
  if (type != kZnExternalValueTypeNativeCString && type != kZnExternalValueTypeUTF8CString)
    return kZnExternalErrorUnknownValueType;
  ZnValueRef text;
  const int32_t error = ZnExternalMakeValue(type, key, &text);
  if (error != kZnExternalErrorNone) return error;
  ZnStringRef string;
  bool made = ZnExecConvertToString(ContextOrDefault(), text, &string);
  ZnValueRelease(text);
  if (!made || !ZnNameCreateAndRelease(string, r_key)) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  return kZnExternalErrorNone;
}

// A new library-owned variable holding the value.
int32_t GiveHolder(ZnValueRef value, Variable** out) {
  // Marked as library-owned, so the plug-in is the one to release it. The holder keeps its own
  // reference to the value and stays good after the variable it came from has changed.
  auto* holder = new (std::nothrow) ZnExternalValueHolder(true);
  if (holder == nullptr) return kZnExternalErrorFailed;
  holder->SetValue(value);
  *out = holder;
  return kZnExternalErrorNone;
}

// ---- 0: work for the main thread ---------------------------------------------

int32_t RunOnMainThread(void (*callback)(void*), void* context, uint32_t flags) {
  // Either of these two bits runs the callback at once on the current thread, and no other bit may
  // come with them: 0x10 and 0x30 run it, 0x11 is refused.
  if ((flags & 0x30) != 0) {
    if ((flags & ~0x30u) != 0) return kZnExternalErrorNotImplemented;
    callback(context);
    return kZnExternalErrorNone;
  }
  // Bits 1 and 4 switch a property off, bit 2 switches one on. Flags 0 mean blocking and safe,
  // which is refused; 1 queues a safe call without blocking, and 4 queues a blocking one that is
  // not safe.
  const bool blocking = (flags & 1) == 0;
  const bool safe = (flags & 4) == 0;
  if (blocking && safe) return kZnExternalErrorNotImplemented;
  const bool two_arguments = (flags & 2) != 0;
  if (!ZnNotifyPush(reinterpret_cast<ZnNotifyAnyCallback>(callback), context, blocking, safe, two_arguments))
    return kZnExternalErrorFailed;
  return kZnExternalErrorNone;
}

// ---- 30 and 1: the calling context -----------------------------------------------

int32_t DelimiterText(uint32_t query, uint32_t options, void* out) {
  ZnExecContext& context = ContextOrDefault();
  ZnStringRef delimiter = query == 8   ? context.GetItemDelimiter()
                          : query == 9 ? context.GetLineDelimiter()
                          : query == 10 ? context.GetColumnDelimiter()
                                        : context.GetRowDelimiter();
  // The index fits the four slots because ContextQuery sends just queries 8 to 11 here. The holder
  // is kept after the call, since destroying it would free its conversion buffer.
  Variable*& holder = delimiter_variables[query - 8];
  if (holder == nullptr) holder = new (std::nothrow) ZnExternalValueHolder;
  if (holder == nullptr) return kZnExternalErrorFailed;
  // Set again on each query, as the delimiter may have changed or belong to another context since
  // the last one.
  holder->SetValue(delimiter);
  return ZnExternalFetchValue(context, holder, options, out);
}

// What out points to depends on the query: an object handle, a variable, a bool, or for the
// delimiters whatever the options ask for. The caller must supply room of the right type, because
// nothing here can check it.
int32_t ContextQuery(uint32_t query, uint32_t options, void* out) {
  if (out == nullptr) return kZnExternalErrorNoValue;
  ZnExecContext* calling = ZnExternalCall::CallingContext();
  // Two views of the same thing: calling is null when no script made the call, while context then
  // falls back to the defaults. The flag and delimiter queries can therefore be answered in either
  // case, and query 1 cannot.
  ZnExecContext& context = ContextOrDefault();
  switch (query) {
    case 1:
      return calling == nullptr ? kZnExternalErrorFailed : GiveObject(calling->object, out, kZnExternalErrorFailed);
    case 2:
      return GiveObject(Zntarget.Get(), out, kNoObject);
    case 3:
      // Made on first use and then shared. It is handed out without an added reference, so it
      // stays the property of this table, unlike the object handles of the other queries.
      if (result_variable == nullptr) result_variable = new (std::nothrow) ZnExternalVariableRef(ZnResultGetVariable());
      if (result_variable == nullptr) return kZnExternalErrorFailed;
      *static_cast<Variable**>(out) = result_variable;
      return kZnExternalErrorNone;
    case 4:
      // This variable exists while a handler runs for a caller whose "it" could be resolved. It
      // too is lent without an added reference and goes when the scope ends.
      if (ZnNewExternalItScope::Current() == nullptr) return kZnExternalErrorNoVariable;
      *static_cast<Variable**>(out) = ZnNewExternalItScope::Current();
      return kZnExternalErrorNone;
    case 5:
      *static_cast<bool*>(out) = ZnExecContextIsCaseSensitive(context);
      return kZnExternalErrorNone;
    case 6:
      *static_cast<bool*>(out) = (context.flags & kZnExecFlagConvertOctals) != 0;
      return kZnExternalErrorNone;
    case 8:
    case 9:
    case 10:
    case 11:
      return DelimiterText(query, options, out);
    case 12:
      return GiveObject(DefaultStack(), out, kNoDefaultStack);
    case 13: {
      // A missing stack and a stack without a current card end in the same code, as both reach
      // GiveObject as null.
      ZnStack* stack = DefaultStack();
      return GiveObject(stack == nullptr ? nullptr : stack->GetCurrentCard(), out, kNoDefaultStack);
    }
    case 14:
      *static_cast<bool*>(out) = (context.flags & kZnExecFlagWholeMatches) != 0;
      return kZnExternalErrorNone;
    case 19:
      *static_cast<bool*>(out) = true;
      return kZnExternalErrorNone;
    default:
      return kUnknownContextQuery;
  }
}

// The form in slot 1 of the table, which has no options argument. Delimiters come back as a native
// character and the other queries run with options 0; slot 30 gives plug-ins the form with
// options.
int32_t ContextQueryLegacy(uint32_t query, void* out) {
  if (query >= 8 && query <= 11) {
    if (out == nullptr) return kZnExternalErrorNoValue;
    return ContextQuery(query, kZnExternalValueTypeNativeChar, out);
  }
  return ContextQuery(query, 0, out);
}

// ---- 2 to 16: variables -------------------------------------------------------------

int32_t MakeVariable(Variable** out) {
  // The new variable starts as the empty string and belongs to the plug-in, which returns it
  // through ReleaseVariable.
  if (out == nullptr) return kZnExternalErrorNoVariable;
  auto* variable = new (std::nothrow) ZnExternalValueHolder(true);
  if (variable == nullptr) return kZnExternalErrorFailed;
  *out = variable;
  return kZnExternalErrorNone;
}

int32_t RetainVariable(Variable* variable) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  variable->Retain();
  return kZnExternalErrorNone;
}

int32_t ReleaseVariable(Variable* variable) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  variable->Release();
  return kZnExternalErrorNone;
}

// Queries 3 and 4 write a 32-bit integer to out, the others a bool. The value is looked at afresh
// on each call, so an answer holds until the variable is next changed.
int32_t QueryVariable(Variable* variable, uint32_t query, void* out) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  if (out == nullptr) return kZnExternalErrorNoValue;
  ZnValueRef value = ValueOf(variable);
  const uint32_t code = ZnValueGetTypeCode(value);
  switch (query) {
    case 1:
      *static_cast<bool*>(out) = variable->IsLibraryOwned();
      return kZnExternalErrorNone;
    case 2:
      *static_cast<bool*>(out) = variable->HoldsValue();
      return kZnExternalErrorNone;
    case 3: {
      // Null, booleans, text and data answer 1, numbers 2 and arrays 4. A value of another type
      // leaves 0.
      int32_t kind = 0;
      if (code == kZnValueTypeCodeNull || code == kZnValueTypeCodeBoolean || code == kZnValueTypeCodeString ||
          code == kZnValueTypeCodeName || code == kZnValueTypeCodeData)
        kind = 1;
      else if (code == kZnValueTypeCodeNumber)
        kind = 2;
      else if (code == kZnValueTypeCodeArray)
        kind = 4;
      *static_cast<int32_t*>(out) = kind;
      return kZnExternalErrorNone;
    }
    case 4:
      *static_cast<int32_t*>(out) = variable->IsLibraryOwned() ? static_cast<int32_t>(variable->References()) : 0;
      return kZnExternalErrorNone;
    // Answers whether the variable can be used as an array. An empty value can, as CountElements
    // finds 0 elements in it and LookUpElement can turn it into an array.
    case 5:
      *static_cast<bool*>(out) = code == kZnValueTypeCodeArray || IsEmptyValue(value);
      return kZnExternalErrorNone;
    case 6: {
      // An empty value counts as a sequence without elements, in line with query 5.
      bool sequence = IsEmptyValue(value);
      if (code == kZnValueTypeCodeArray) {
        int32_t lowest = 0;
        int32_t highest = 0;
        auto array = static_cast<ZnArrayRef>(value);
        // Distinct whole-number keys that start at 1 have no gap just when the highest equals the
        // count: keys 1, 2, 3 give 3 and 3, so true, while 1 and 3 give highest 3 but count 2, so
        // false.
        sequence = ZnArrayIsEmpty(array) || (ZnArrayGetIndexRange(array, &lowest, &highest) && lowest == 1 &&
                                             static_cast<uint32_t>(highest) == ZnArrayGetCount(array));
      }
      *static_cast<bool*>(out) = sequence;
      return kZnExternalErrorNone;
    }
    case 7:
      *static_cast<bool*>(out) = IsEmptyValue(value);
      return kZnExternalErrorNone;
    default:
      return kUnknownVariableQuery;
  }
}

int32_t ClearVariable(Variable* variable) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  variable->SetValue(kZnEmptyString);
  return kZnExternalErrorNone;
}

int32_t ExchangeVariables(Variable* first, Variable* second) {
  if (first == nullptr || second == nullptr) return kZnExternalErrorNoVariable;
  // Setting the first variable drops its old value, so that value needs a reference of its own
  // until the second variable has taken it. Exchanging a variable with itself changes nothing.
  ZnValueRef held = ZnValueRetain(first->GetValue());
  first->SetValue(second->GetValue());
  second->SetValue(held);
  ZnValueRelease(held);
  return kZnExternalErrorNone;
}

int32_t Store(Variable* variable, uint32_t options, const void* value) {
  return ZnExternalStoreValue(variable, options, value);
}
int32_t Fetch(Variable* variable, uint32_t options, void* out) {
  return ZnExternalFetchValue(ContextOrDefault(), variable, options, out);
}
int32_t Append(Variable* variable, uint32_t options, const void* value) {
  return ZnExternalAppendValue(ContextOrDefault(), variable, options, value);
}

// Fills slots 11 and 12 of the table, so that a plug-in calling them gets a code instead of
// jumping through a null pointer.
int32_t NotImplemented() { return kZnExternalErrorNotImplemented; }

int32_t CountElements(Variable* variable, uint32_t* out) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  if (out == nullptr) return kZnExternalErrorNoValue;
  ZnValueRef value = ValueOf(variable);
  if (ZnValueIsArray(value)) {
    *out = ZnArrayGetCount(static_cast<ZnArrayRef>(value));
    return kZnExternalErrorNone;
  }
  // An empty value is treated as an array with no elements; other values that are no array are an
  // error.
  if (IsEmptyValue(value)) {
    *out = 0;
    return kZnExternalErrorNone;
  }
  return kZnExternalErrorNotAnArray;
}

int32_t Iterate(Variable* variable, uint32_t* iterator, uint32_t options, void* key_out, Variable** value_out) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  if (iterator == nullptr) return kZnExternalErrorNoIterator;
  ZnValueRef value = ValueOf(variable);
  if (!ZnValueIsArray(value)) {
    *iterator = 0;
    return IsEmptyValue(value) ? kZnExternalErrorNone : kZnExternalErrorNotAnArray;
  }
  if (key_out == nullptr) return value_out != nullptr ? kZnExternalErrorNoVariable : kZnExternalErrorNone;
  // The iteration moves a copy. The plug-in's iterator is updated at the very end, so after an
  // error it still points to the same element and the call can be repeated.
  uint32_t position = *iterator;
  ZnNameRef key;
  ZnValueRef element;
  if (!ZnArrayIterate(static_cast<ZnArrayRef>(value), &position, &key, &element)) {
    ZnExecDropPendingError();
    return kZnExternalErrorNone;
  }
  const uint32_t type = options & kZnExternalValueTypeMask;
  int32_t error = kZnExternalErrorNone;
  ZnStringRef key_text = ZnNameGetString(key);
  // Here key_out is itself a plug-in variable, which receives the key; for the other types it
  // points to the place to write to.
  if (type == kZnExternalValueTypeVariable) {
    static_cast<Variable*>(key_out)->SetValue(key);
  } else if (type >= kZnExternalValueTypeBoolean && type <= kZnExternalValueTypeReal) {
    // These types go through the normal conversion from a variable, so the key is put into a
    // temporary one. The range test relies on the type constants from boolean to real lying side
    // by side.
    ZnExternalValueHolder holder;
    holder.SetValue(key_text);
    error = ZnExternalFetchValue(ContextOrDefault(), &holder, options, key_out);
  } else if (type == kZnExternalValueTypeNativeData || type == kZnExternalValueTypeNativeCString ||
             type == kZnExternalValueTypeUTF8CString) {
    // New buffers that the library owns.
    char* text = nullptr;
    // Filled by the native conversion alone. That is enough, because the length is handed out just
    // for native data, and the C string forms end with a zero.
    uint32_t length = 0;
    const bool made = type == kZnExternalValueTypeUTF8CString
                          ? ZnStringConvertToUTF8String(key_text, &text)
                          : ZnStringConvertToNative(key_text, reinterpret_cast<ZnNativeChar**>(&text), &length);
    if (!made) {
      ZnExecDropPendingError();
      return kZnExternalErrorFailed;
    }
    if (type == kZnExternalValueTypeNativeData)
      *static_cast<ZnExternalTextData*>(key_out) = ZnExternalTextData{text, length};
    else
      *static_cast<char**>(key_out) = text;
  } else {
    return kZnExternalErrorUnknownValueType;
  }
  if (error != kZnExternalErrorNone) return error;
  // The value goes into a new holder that the plug-in must release. A null value_out means that it
  // wants the key alone.
  if (value_out != nullptr && (error = GiveHolder(element, value_out)) != kZnExternalErrorNone) return error;
  *iterator = position;
  return kZnExternalErrorNone;
}

int32_t RemoveElement(Variable* variable, uint32_t options, const void* key) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  if (key == nullptr) return kZnExternalErrorNoValue;
  ZnValueRef value = ValueOf(variable);
  // An empty value is an error here, unlike in CountElements: there is no array to remove from.
  if (!ZnValueIsArray(value)) return kZnExternalErrorNotAnArray;
  ZnNameRef name;
  int32_t error = MakeKey(options, key, &name);
  if (error != kZnExternalErrorNone) return error;
  ZnArrayRef copy;
  // The removal works on a copy that replaces the variable's value when it succeeds. The old array
  // may be shared with other holders, which must not see the change, and after a failure the
  // variable still has it.
  bool removed = ZnArrayMutableCopy(static_cast<ZnArrayRef>(value), &copy);
  if (removed) {
    removed = ZnArrayRemoveValue(copy, CaseSensitive(options), name);
    if (removed) variable->SetValue(copy);
    ZnValueRelease(copy);
  }
  ZnValueRelease(name);
  if (!removed) {
    ZnExecDropPendingError();
    return kScriptFailed;
  }
  return kZnExternalErrorNone;
}

// Finds an element, or with ensure adds an empty one when it is missing. Without ensure a missing
// element is no error: the answer is success with a null variable in out.
int32_t LookUpElement(Variable* variable, uint32_t options, const void* key, bool ensure, Variable** out) {
  if (variable == nullptr) return kZnExternalErrorNoVariable;
  if (key == nullptr || out == nullptr) return kZnExternalErrorNoValue;
  ZnValueRef value = ValueOf(variable);
  const bool is_array = ZnValueIsArray(value);
  if (!is_array && !IsEmptyValue(value)) return kZnExternalErrorNotAnArray;
  // Answered before the key is converted, so on this path an unknown key type is not reported.
  if (!is_array && !ensure) {
    *out = nullptr;
    return kZnExternalErrorNone;
  }
  ZnNameRef name;
  int32_t error = MakeKey(options, key, &name);
  if (error != kZnExternalErrorNone) return error;
  const bool case_sensitive = CaseSensitive(options);
  ZnValueRef element = nullptr;
  // The element still belongs to the array and is not released here; the holder takes its own
  // reference.
  if (is_array && ZnArrayFetchValue(static_cast<ZnArrayRef>(value), case_sensitive, name, &element)) {
    ZnValueRelease(name);
    return GiveHolder(element, out);
  }
  if (!ensure) {
    ZnValueRelease(name);
    *out = nullptr;
    return kZnExternalErrorNone;
  }
  ZnArrayRef array;
  // An empty variable becomes an array at this point. With ensure and the key "a", it ends up
  // holding one element "a" with the empty string, and out receives an empty holder.
  bool stored = is_array ? ZnArrayMutableCopy(static_cast<ZnArrayRef>(value), &array) : ZnArrayCreateMutable(&array);
  if (stored) {
    stored = ZnArrayStoreValue(array, case_sensitive, name, kZnEmptyString);
    if (stored) variable->SetValue(array);
    ZnValueRelease(array);
  }
  ZnValueRelease(name);
  if (!stored) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  return GiveHolder(kZnEmptyString, out);
}

// ---- 17 to 21: objects --------------------------------------------------------------

// The text parsed quietly as one object chunk: 27 when it is none, 18 when
// it names no object that exists.
int32_t ResolveObjectText(ZnExecContext& context, ZnStringRef text, ZnObjectBase** r_object) {
  ZnChunk* chunk = new (std::nothrow) ZnChunk(false);
  if (chunk == nullptr) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  // Parsing and resolving may set the status and record errors in the script that is running. Both
  // are saved here and put back below, so a bad reference reaches the plug-in as a code and leaves
  // no trace in the script.
  const int32_t status = context.status;
  const ZnErrorList::Snapshot errors = Znexecerrors->Save();
  Znerrorsuppressdepth += 1;
  Znerrorsuppression += 1;
  ZnScriptCursor cursor(context, text);
  uint32_t type = 0;
  // The text must be used up by the chunk: if another token follows a valid reference, the whole
  // text counts as no reference.
  const bool parsed = chunk->Parse(cursor, false) == kZnParseNormal && cursor.NextToken(&type) == kZnParseEndOfScript;
  uint32_t part = 0;
  // Resolving is tried just for text that parsed, which is what keeps the two error codes apart at
  // the end.
  const bool resolved = parsed && chunk->ResolveObject(context, false, r_object, &part) && *r_object != nullptr;
  // The two counters were raised before the parse and must come down on every path, so there is no
  // return between the two places.
  Znerrorsuppression -= 1;
  Znerrorsuppressdepth -= 1;
  context.status = status;
  Znexecerrors->Restore(errors);
  Znparseerrors->Clear();
  ZnExecDropPendingError();
  delete chunk;
  if (!parsed) return kNotAReference;
  return resolved ? kZnExternalErrorNone : kNotResolved;
}

int32_t ResolveObject(const char* reference, ZnObjectHandle** out) {
  if (reference == nullptr) return kNoReference;
  if (out == nullptr) return kZnExternalErrorNone;
  ZnStringRef text;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(reference),
                               static_cast<uint32_t>(std::strlen(reference)), kZnStringEncodingUTF8, false, &text)) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  ZnObjectBase* object = nullptr;
  const int32_t error = ResolveObjectText(ContextOrDefault(), text, &object);
  ZnValueRelease(text);
  if (error != kZnExternalErrorNone) return error;
  return GiveObject(object, out, kZnExternalErrorFailed);
}

// A handle can outlive its object. A null handle is an error, while a handle whose object is gone
// is a normal answer of false.
int32_t ObjectExists(ZnObjectHandle* handle, bool* out) {
  if (handle == nullptr) return kNoObject;
  if (out != nullptr) *out = handle->IsValid();
  return kZnExternalErrorNone;
}

int32_t RetainObject(ZnObjectHandle* handle) {
  if (handle == nullptr) return kNoObject;
  handle->Retain();
  return kZnExternalErrorNone;
}

int32_t ReleaseObject(ZnObjectHandle* handle) {
  if (handle == nullptr) return kNoObject;
  handle->Release();
  return kZnExternalErrorNone;
}

// Calls a handler of the object with the given values. The return code tells whether the message
// could be sent; how the script ended is told through r_status alone, so a handler that fails with
// an error still returns no error here.
int32_t SendToObject(ZnObjectHandle* handle, uint32_t is_function, const char* message, Variable** argv, uint32_t argc,
                     int32_t* r_status) {
  if (handle == nullptr) return kNoObject;
  if (message == nullptr) return kNoMessage;
  if (argc != 0 && argv == nullptr) return kNoArguments;
  // Must come before handle->Get() is used below, since the object may have been deleted while the
  // plug-in kept its handle.
  if (!handle->IsValid()) return kObjectGone;
  ZnStringRef text;
  ZnNameRef name;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(message), static_cast<uint32_t>(std::strlen(message)),
                               kZnStringEncodingUTF8, false, &text) ||
      !ZnNameCreateAndRelease(text, &name)) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  // The values as a chain of parameters.
  ZnParameter* first = nullptr;
  // Points to the link that the next parameter goes into: at first the head, then the next field
  // of the last parameter. The chain therefore keeps the order of argv without a special case for
  // the first one.
  ZnParameter** tail = &first;
  bool made = true;
  for (uint32_t i = 0; made && i < argc; ++i) {
    auto* parameter = new (std::nothrow) ZnParameter;
    // A null entry in argv is passed as the empty string, which keeps the later arguments in their
    // places.
    made = parameter != nullptr && parameter->SetValue(argv[i] == nullptr ? kZnEmptyString : argv[i]->GetValue());
    // A parameter whose value could not be set is linked in as well, so that deleting the chain
    // frees it.
    if (parameter != nullptr) {
      *tail = parameter;
      tail = &parameter->next;
    }
  }
  int32_t status = kZnExecStatusError;
  if (made) {
    ZnObject* object = ZnObject::From(handle->Get());
    status = object->SendMessageAsTarget(is_function != 0 ? kZnHandlerKindFunction : kZnHandlerKindMessage, name,
                                         first);
  }
  ZnParameterChainDelete(first);
  ZnValueRelease(name);
  if (!made) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  if (r_status != nullptr) {
    // Leaving to the top level is tested first and wins over the status: 4 for that, 1 for not
    // handled, 2 for passed on, 3 for an error and 0 for the rest.
    if (Znexittotop)
      *r_status = 4;
    else if (status == kZnExecStatusNotHandled || status == kZnExecStatusNotHandledOther)
      *r_status = 1;
    else if (status == kZnExecStatusPass || status == kZnExecStatusPassToTop)
      *r_status = 2;
    else if (status == kZnExecStatusError)
      *r_status = 3;
    else
      *r_status = 0;
  }
  return kZnExternalErrorNone;
}

// ---- 22, 23, 26, 27: the screen ---------------------------------------------------

int32_t WaitForEvent(void*, uint32_t flags) {
  // The first argument is not used, and bit 1 of the flags is passed on to the wait. Without a
  // screen there is nothing to wait for and the call succeeds at once.
  if (Znscreen != nullptr) Znscreen->Wait(60.0, (flags & 1) != 0, true);
  return kZnExternalErrorNone;
}

int32_t BreakWait() {
  if (Znscreen != nullptr) Znscreen->PingWait();
  return kZnExternalErrorNone;
}

int32_t InterfaceQuery(uint32_t query, double* out) {
  if (query != 2) return kUnknownInterfaceQuery;
  if (out == nullptr) return kZnExternalErrorNoValue;
  // The plug-in gets the inverse of the engine's scale: a scale of 2 gives 0.5. A scale of 0 gives
  // 1.0, as it cannot be divided by.
  const double scale = ZnGetPixelScale();
  *out = scale == 0 ? 1.0 : 1.0 / scale;
  return kZnExternalErrorNone;
}

// Flags bit 0: only the rectangle {left, top, right, bottom}, relative to
// the control's top-left corner; else the whole control.
int32_t RedrawControl(ZnObjectHandle* handle, uint32_t flags, const int32_t* rectangle) {
  if (handle == nullptr) return kNoObject;
  if (!handle->IsValid()) return kObjectGone;
  ZnControl* control = ZnControl::From(handle->Get());
  // Relies on the order of the object type constants: types below the group are not redrawn. This
  // is not reported as an error.
  if (control == nullptr || control->GetType() < kZnObjectTypeGroup) return kZnExternalErrorNone;
  // With bit 1 set but no rectangle given, the whole control is redrawn.
  if ((flags & 1) == 0 || rectangle == nullptr) {
    control->RedrawAll();
    return kZnExternalErrorNone;
  }
  const ZnRectangle& place = control->GetRect();
  // The sums are made in 64 bits, as 32 could overflow, and then cut to the ranges of the 16-bit
  // fields. A control at 100, 50 with the rectangle {10, 5, 30, 25} gives left 110, top 55, width
  // 20 and height 20; a right edge before the left gives width 0.
  auto clamp = [](int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; };
  const int64_t left = clamp(int64_t{place.x} + rectangle[0], -32768, 32767);
  const int64_t top = clamp(int64_t{place.y} + rectangle[1], -32768, 32767);
  const int64_t width = clamp(int64_t{rectangle[2]} - rectangle[0], 0, 65535);
  const int64_t height = clamp(int64_t{rectangle[3]} - rectangle[1], 0, 65535);
  control->RedrawIfVisible(ZnRectangleSet(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height)));
  return kZnExternalErrorNone;
}

// ---- 28, 29: script text in the calling context ----------------------------------

bool MakeUTF8String(const char* text, ZnStringRef* r_string) {
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_string);
}

// Needs a real calling script: the default context is not used in its place. The three middle
// arguments are ignored. Unlike in AccessProperty, the context's status is not put back
// afterwards, so a failure stays visible to the script.
int32_t EvaluateExpression(const char* expression, void*, void*, void*, Variable* result) {
  ZnExecContext* context = ZnExternalCall::CallingContext();
  if (context == nullptr) return kZnExternalErrorFailed;
  if (expression == nullptr) return kZnExternalErrorNoValue;
  if (result == nullptr) return kZnExternalErrorNoVariable;
  ZnStringRef text;
  if (!MakeUTF8String(expression, &text)) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  ZnValueRef value = nullptr;
  const bool evaluated = ZnExecContextEvalStringAsExpression(*context, text, &value);
  ZnValueRelease(text);
  // Both signs of failure are checked, and a value may have been produced even so. It is released
  // then, and result keeps what it had.
  if (!evaluated || context->status == kZnExecStatusError) {
    if (value != nullptr) ZnValueRelease(value);
    return kScriptFailed;
  }
  result->SetValue(value);
  ZnValueRelease(value);
  return kZnExternalErrorNone;
}

int32_t RunStatements(const char* statements) {
  ZnExecContext* context = ZnExternalCall::CallingContext();
  if (context == nullptr) return kZnExternalErrorFailed;
  if (statements == nullptr) return kZnExternalErrorNoValue;
  ZnStringRef text;
  if (!MakeUTF8String(statements, &text)) {
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  // The text runs as if it stood at the position of the call, so the line and column of the
  // context are passed along.
  ZnExecContextDoScript(*context, text, context->line, context->column);
  ZnValueRelease(text);
  return context->status == kZnExecStatusError ? kScriptFailed : kZnExternalErrorNone;
}

// ---- 24, 25: properties ---------------------------------------------------------

bool MakeUTF8Name(const char* text, ZnNameRef* r_name) {
  ZnStringRef string;
  return MakeUTF8String(text, &string) && ZnNameCreateAndRelease(string, r_name);
}

// The built-in property that the name spells as one keyword, or 0.
uint32_t BuiltInProperty(ZnExecContext& context, ZnStringRef name) {
  ZnScriptCursor cursor(context, name);
  uint32_t type = 0;
  const ZnKeywordEntry* entry = nullptr;
  // The name must start with a word that the factor table knows as a property. Another kind of
  // keyword, or no keyword, makes it a custom property.
  if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord ||
      cursor.LookupKeyword(kZnKeywordTableFactor, &entry) != kZnParseNormal || entry == nullptr ||
      entry->type != kZnKeywordTypeProperty)
    return 0;
  // The property number is in the low 16 bits of the entry's id.
  const uint32_t property = entry->id & 0xFFFF;
  for (uint32_t custom : kCustomPropertyRows)
    if (property == custom) return 0;
  // A further token after the keyword means that the name is not the keyword alone, so it is taken
  // as a custom name.
  return cursor.NextToken(&type) == kZnParseEndOfScript ? property : 0;
}

// Reads (value null in r_value) or writes a property of the object: a
// built-in one with the index as its index, else a custom one, the index
// naming the property of the set that the name names, or without one the
// property of the object's current set.
int32_t AccessProperty(ZnObjectHandle* handle, const char* name, const char* index, Variable* value, bool set) {
  if (handle == nullptr) return kNoObject;
  if (name == nullptr) return kNoPropertyName;
  if (value == nullptr) return kNoPropertyValue;
  // Checked before the object is fetched from the handle, which may have outlived it.
  if (!handle->IsValid()) return kObjectGone;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr) return kZnExternalErrorFailed;
  ZnExecContext& context = ContextOrDefault();
  ZnObjectBase* object = handle->Get();
  ZnStringRef name_text = nullptr;
  ZnNameRef index_name = nullptr;
  ZnNameRef property_name = nullptr;
  bool made = MakeUTF8String(name, &name_text) && (index == nullptr || MakeUTF8Name(index, &index_name));
  const uint32_t property = made ? BuiltInProperty(context, name_text) : 0;
  // Just a custom property needs its name as a key; a built-in one is known by its number from
  // here on.
  if (made && property == 0) made = ZnNameCreate(name_text, &property_name);
  if (!made) {
    if (name_text != nullptr) ZnValueRelease(name_text);
    if (index_name != nullptr) ZnValueRelease(index_name);
    ZnExecDropPendingError();
    return kZnExternalErrorFailed;
  }
  // A failed access reports through its code, not through the script's
  // errors.
  const int32_t status = context.status;
  const ZnErrorList::Snapshot errors = Znexecerrors->Save();
  // An error already in the context would otherwise be mistaken for the outcome of this access.
  // The old status returns at the end.
  context.status = kZnExecStatusNormal;
  ZnExecValue held = ZnExecValueMakeNone();
  // The held value owns this added reference, which the release of held gives back after the
  // access.
  if (set) ZnExecValueSetValue(held, ZnValueRetain(value->GetValue()));
  bool done;
  if (property != 0) {
    done = set ? access->SetProperty(context, object, 0, property, index_name, false, held)
               : access->GetProperty(context, object, 0, property, index_name, false, held);
  } else {
    // With an index, the name is the set and the index the key: name "uSizes" and index "small"
    // mean the key "small" in "uSizes". Without one, the name "small" is the key in the object's
    // current set.
    ZnNameRef set_name = index_name != nullptr ? property_name : access->GetCurrentPropertySetName(object);
    ZnNameRef key = index_name != nullptr ? index_name : property_name;
    done = set ? access->SetCustomProperty(context, object, set_name, key, held)
               : access->GetCustomProperty(context, object, set_name, key, held);
  }
  int32_t error = kZnExternalErrorNone;
  if (!done) {
    // Reads the status that the access left behind, so it must come before the saved one is
    // restored.
    error = context.status == kZnExecStatusExitToTop ? kScriptExitedToTop : kScriptFailed;
  } else if (!set) {
    ZnValueRef read = nullptr;
    if (ZnExecValueToValueRef(context, held, &read)) {
      value->SetValue(read);
      ZnValueRelease(read);
    } else {
      error = kZnExternalErrorFailed;
    }
  }
  ZnExecValueRelease(held);
  // Restored after the conversion above, which works with the same context and may change it too.
  context.status = status;
  Znexecerrors->Restore(errors);
  ZnValueRelease(name_text);
  if (index_name != nullptr) ZnValueRelease(index_name);
  if (property_name != nullptr) ZnValueRelease(property_name);
  ZnExecDropPendingError();
  return error;
}

int32_t GetPropertyOf(ZnObjectHandle* handle, void*, const char* name, const char* index, Variable* value) {
  return AccessProperty(handle, name, index, value, false);
}

int32_t SetPropertyOf(ZnObjectHandle* handle, void*, const char* name, const char* index, Variable* value) {
  return AccessProperty(handle, name, index, value, true);
}

// The table stores untyped pointers, so the compiler does not compare a function's parameters with
// what plug-ins expect. A changed parameter list would go unnoticed here and break the call at run
// time.
template <typename Function>
void* Entry(Function function) {
  return reinterpret_cast<void*>(function);
}

ZnNewExternalInterface MakeInterface() {
  ZnNewExternalInterface table{};
  table.version = 7;
  // The position in this list is the number a plug-in calls by: RunOnMainThread is 0, Store is 8
  // and ContextQuery is 30. Entries must not be moved, and the two that are not implemented must
  // keep their places.
  void* const functions[kZnNewExternalFunctionCount] = {
      Entry(RunOnMainThread), Entry(ContextQueryLegacy), Entry(MakeVariable),   Entry(RetainVariable),
      Entry(ReleaseVariable), Entry(QueryVariable),      Entry(ClearVariable),  Entry(ExchangeVariables),
      Entry(Store),           Entry(Fetch),              Entry(Append),         Entry(NotImplemented),
      Entry(NotImplemented),  Entry(CountElements),      Entry(Iterate),        Entry(RemoveElement),
      Entry(LookUpElement),   Entry(ResolveObject),      Entry(ObjectExists),   Entry(RetainObject),
      Entry(ReleaseObject),   Entry(SendToObject),       Entry(WaitForEvent),   Entry(BreakWait),
      Entry(GetPropertyOf),   Entry(SetPropertyOf),     Entry(InterfaceQuery), Entry(RedrawControl),
      Entry(EvaluateExpression), Entry(RunStatements),   Entry(ContextQuery),
  };
  std::memcpy(table.functions, functions, sizeof functions);
  return table;
}

const ZnNewExternalInterface kInterface = MakeInterface();

ZnExternalVariable* current_it = nullptr;

}  // namespace

const ZnNewExternalInterface* ZnNewExternalGetInterface() { return &kInterface; }

// Gives back the variables kept for the run. The pointers are cleared as well, so a later query
// would make new ones instead of using released ones.
void ZnNewExternalInterfaceFinalize() {
  if (result_variable != nullptr) result_variable->Release();
  result_variable = nullptr;
  for (Variable*& variable : delimiter_variables) {
    if (variable != nullptr) variable->Release();
    variable = nullptr;
  }
}

ZnValueRef ZnExternalVariableRef::GetValue() const { return variable_->GetValue(); }

// Acts just on variables that carry the flag. If the value is still the variable's own name, as
// when foo holds "foo", it is cleared; another value stays. The flag goes in both cases, so a
// second call does nothing.
void ZnExternalClearLiteral(ZnVariable* variable) {
  if ((variable->flags & kZnVariableFlagUnquotedLiteral) == 0) return;
  if (variable->value.type == kZnExecTypeNameRef && variable->name != nullptr &&
      ZnValueIsEqualTo(variable->value.valueref, variable->name))
    variable->Clear();
  variable->flags &= static_cast<uint8_t>(~kZnVariableFlagUnquotedLiteral);
}

// Writes straight into the script's variable, under the calling context. There is no way to return
// a failure from here, so a pending error is dropped to keep it from appearing later in unrelated
// code.
void ZnExternalVariableRef::SetValue(ZnValueRef value) {
  ZnExecContext& context = ContextOrDefault();
  ZnExternalClearLiteral(variable_);
  if (!variable_->Set(context, value, kZnVariableSetInto)) ZnExecDropPendingError();
}

ZnNewExternalItScope::ZnNewExternalItScope(ZnExecContext* caller) : previous_(current_it) {
  // Cleared first, so that a nested call without a caller, or whose "it" cannot be resolved, finds
  // none instead of that of the outer call.
  current_it = nullptr;
  ZnVariableRef* it = caller == nullptr ? nullptr : ZnExecContextGetItRef(*caller);
  ZnVariable* variable = it == nullptr ? nullptr : it->ResolveVariable(*caller);
  if (variable != nullptr) current_it = new (std::nothrow) ZnExternalVariableRef(variable);
}

// Brings back the variable of the outer call. Scopes must therefore end in the reverse order of
// their start, as local variables do.
ZnNewExternalItScope::~ZnNewExternalItScope() {
  if (current_it != nullptr) current_it->Release();
  current_it = previous_;
}

ZnExternalVariable* ZnNewExternalItScope::Current() { return current_it; }
