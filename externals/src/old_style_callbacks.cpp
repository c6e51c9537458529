// The callbacks of old-interface plug-ins. Each takes three words and a
// status, which it sets to 0 on success and 1 on failure; text goes both
// ways as C strings, native or UTF-8 by the slot, and text handed back
// belongs to the plug-in (malloc) unless the slot calls it temporary.
#include <cstdlib>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/library_loading.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "external_call.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "installer/mode_hooks.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "new_style_variables.h"
#include "old_style_external.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/object_access.h"
#include "script/run_script_text.h"
#include "script/secure_mode.h"
#include "script/variable.h"

namespace {

// Text with its length, as element callbacks pass it.
struct TextRecord {
  char* chars;
  intptr_t length;
};
// The array record of the array callbacks.
struct ArrayRecord {
  intptr_t count;
  TextRecord* values;
  char** keys;
};

enum class Text { kNative, kUTF8 };

const char* CString(void* word) { return static_cast<const char*>(word); }

bool Fail(int32_t* r_status) {
  *r_status = 1;
  ZnExecDropPendingError();
  return false;
}

char* Failed(int32_t* r_status) {
  Fail(r_status);
  return nullptr;
}

char* Done(int32_t* r_status, char* result = nullptr) {
  *r_status = 0;
  return result;
}

// Text from the plug-in as a string.
bool MakeString(const char* text, Text form, ZnStringRef* r_string) {
  if (text == nullptr) text = "";
  if (form == Text::kNative) return ZnStringCreateWithCString(text, r_string);
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_string);
}

bool MakeStringWithLength(const char* chars, intptr_t length, Text form, ZnStringRef* r_string) {
  if (chars == nullptr || length <= 0) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return true;
  }
  const auto count = static_cast<uint32_t>(length);
  if (form == Text::kNative)
    return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(chars), count, r_string);
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(chars), count, kZnStringEncodingUTF8, false,
                                 r_string);
}

bool MakeName(const char* text, Text form, ZnNameRef* r_name) {
  ZnStringRef string;
  if (!MakeString(text, form, &string)) return false;
  return ZnNameCreateAndRelease(string, r_name);
}

// A value as a C string for the plug-in (malloc), with its length.
bool ValueText(ZnExecContext& context, ZnValueRef value, Text form, char** r_text, uint32_t* r_length) {
  ZnStringRef string;
  if (!ZnExecConvertToString(context, value, &string)) return false;
  const bool made = form == Text::kNative
                        ? ZnStringConvertToNative(string, reinterpret_cast<ZnNativeChar**>(r_text), r_length)
                        : ZnStringConvertToUTF8(string, r_text, r_length);
  ZnValueRelease(string);
  return made;
}

char* ValueResult(ZnExecContext& context, ZnValueRef value, Text form, int32_t* r_status) {
  char* text;
  uint32_t length;
  if (!ValueText(context, value, form, &text, &length)) return Failed(r_status);
  return Done(r_status, text);
}

// ---- Script text in the default stack --------------------------------------

char* RunStatements(void* a, Text form, int32_t* r_status) {
  ZnStack* stack = Zndefaultstack.Get() == nullptr ? nullptr : ZnStack::From(Zndefaultstack.Get());
  ZnObject* card = stack == nullptr ? nullptr : stack->GetCurrentCard();
  ZnStringRef text;
  if (card == nullptr || !MakeString(CString(a), form, &text)) return Failed(r_status);
  const bool ran = card->ExecuteMessageText(text, false);
  ZnValueRelease(text);
  *r_status = ran ? 0 : 1;
  return nullptr;
}

char* Evaluate(void* a, Text form, int32_t* r_status) {
  ZnExecContext* context = ZnExternalCall::CallingContext();
  ZnStringRef text;
  if (context == nullptr || !MakeString(CString(a), form, &text)) return Failed(r_status);
  ZnValueRef value = nullptr;
  const int32_t status = context->status;
  const bool evaluated = ZnExecContextEvalStringAsExpression(*context, text, &value);
  ZnValueRelease(text);
  const bool failed = !evaluated || context->IsFailedStatus();
  context->status = status;
  char* result = failed ? Failed(r_status) : ValueResult(*context, value, form, r_status);
  if (value != nullptr) ZnValueRelease(value);
  return result;
}

// ---- Globals and the calling handler's variables ---------------------------

char* GetGlobal(void* a, Text form, int32_t* r_status) {
  ZnNameRef name;
  if (!MakeName(CString(a), form, &name)) return Failed(r_status);
  ZnVariable* variable = ZnGlobalVariableFind(name);
  ZnValueRelease(name);
  if (variable == nullptr) return Failed(r_status);
  ZnExecContext context;
  return ValueResult(context, variable->GetValue(), form, r_status);
}

char* SetGlobal(void* a, void* b, Text form, int32_t* r_status) {
  ZnNameRef name;
  if (!MakeName(CString(a), form, &name)) return Failed(r_status);
  ZnVariable* variable = nullptr;
  const bool found = ZnGlobalVariableFindOrCreate(name, &variable);
  ZnValueRelease(name);
  ZnStringRef value;
  if (!found || !MakeString(CString(b), form, &value)) return Failed(r_status);
  ZnExecContext context;
  ZnExternalClearLiteral(variable);
  const bool stored = variable->Set(context, value, kZnVariableSetInto);
  ZnValueRelease(value);
  return stored ? Done(r_status) : Failed(r_status);
}

// The variable of that name that the calling handler sees.
ZnVariable* FindVariable(void* a, Text form, ZnExecContext** r_context) {
  ZnExecContext* context = ZnExternalCall::CallingContext();
  ZnNameRef name;
  if (context == nullptr || !MakeName(CString(a), form, &name)) return nullptr;
  ZnVariable* variable = nullptr;
  const bool found = ZnExecContextLookupVariable(*context, name, &variable);
  ZnValueRelease(name);
  *r_context = context;
  return found ? variable : nullptr;
}

char* GetVariable(void* a, Text form, int32_t* r_status) {
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, form, &context);
  if (variable == nullptr) return Failed(r_status);
  return ValueResult(*context, variable->GetValue(), form, r_status);
}

char* SetVariable(void* a, void* b, Text form, int32_t* r_status) {
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, form, &context);
  ZnStringRef value;
  if (variable == nullptr || !MakeString(CString(b), form, &value)) return Failed(r_status);
  ZnExternalClearLiteral(variable);
  const bool stored = variable->Set(*context, value, kZnVariableSetInto);
  ZnValueRelease(value);
  return stored ? Done(r_status) : Failed(r_status);
}

// ---- Elements ---------------------------------------------------------------

// The element b of variable a (the whole value without a key) into the
// record c.
char* GetElement(void* a, void* b, void* c, Text names, Text values, int32_t* r_status) {
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, names, &context);
  auto* record = static_cast<TextRecord*>(c);
  if (variable == nullptr || record == nullptr) return Failed(r_status);
  ZnValueRef value = variable->GetValue();
  const char* key = CString(b);
  if (key != nullptr && key[0] != '\0') {
    ZnNameRef name;
    if (!MakeName(key, names, &name)) return Failed(r_status);
    value = variable->GetValueOnPath(&name, 1, ZnExecContextIsCaseSensitive(*context));
    ZnValueRelease(name);
  }
  char* text;
  uint32_t length;
  if (!ValueText(*context, value, values, &text, &length)) return Failed(r_status);
  record->chars = text;
  record->length = length;
  return Done(r_status);
}

char* SetElement(void* a, void* b, void* c, Text names, Text values, int32_t* r_status) {
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, names, &context);
  const auto* record = static_cast<const TextRecord*>(c);
  ZnStringRef value;
  if (variable == nullptr || record == nullptr || !MakeStringWithLength(record->chars, record->length, values, &value))
    return Failed(r_status);
  ZnExternalClearLiteral(variable);
  bool stored;
  const char* key = CString(b);
  if (key == nullptr || key[0] == '\0') {
    stored = variable->Set(*context, value, kZnVariableSetInto);
  } else {
    ZnNameRef name;
    stored = MakeName(key, names, &name);
    if (stored) {
      stored = variable->SetOnPath(*context, value, &name, 1, kZnVariableSetInto);
      ZnValueRelease(name);
    }
  }
  ZnValueRelease(value);
  return stored ? Done(r_status) : Failed(r_status);
}

// The keys and values of an array variable, in its iteration order, as
// temporary strings of the current call.
char* GetArray(void* a, void* c, Text names, Text values, int32_t* r_status) {
  ZnExternalCall* call = ZnExternalCall::Current();
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, names, &context);
  auto* record = static_cast<ArrayRecord*>(c);
  if (call == nullptr || variable == nullptr || record == nullptr) return Failed(r_status);
  ZnValueRef value = variable->GetValue();
  if (!ZnValueIsArray(value)) return Done(r_status);
  auto array = static_cast<ZnArrayRef>(value);
  const uint32_t elements = ZnArrayGetCount(array);
  if (record->count <= 0) {
    record->count = elements;
    return Done(r_status);
  }
  const uint32_t wanted = static_cast<uint64_t>(record->count) < elements ? static_cast<uint32_t>(record->count) : elements;
  uint32_t position = 0;
  uint32_t filled = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (filled < wanted && ZnArrayIterate(array, &position, &key, &element)) {
    char* text;
    uint32_t length;
    if (!ValueText(*context, key, names, &text, &length) || !call->KeepTemporary(text)) return Failed(r_status);
    if (record->keys != nullptr) record->keys[filled] = text;
    if (record->values != nullptr) {
      if (!ValueText(*context, element, values, &text, &length) || !call->KeepTemporary(text))
        return Failed(r_status);
      record->values[filled] = TextRecord{text, static_cast<intptr_t>(length)};
    }
    filled += 1;
  }
  record->count = filled;
  return Done(r_status);
}

// Empties the variable, then stores the record's values under its keys, or
// under 1, 2, 3 and so on.
char* SetArray(void* a, void* c, Text names, Text values, int32_t* r_status) {
  ZnExecContext* context;
  ZnVariable* variable = FindVariable(a, names, &context);
  const auto* record = static_cast<const ArrayRecord*>(c);
  if (variable == nullptr || record == nullptr || (record->count > 0 && record->values == nullptr))
    return Failed(r_status);
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return Failed(r_status);
  const bool case_sensitive = ZnExecContextIsCaseSensitive(*context);
  for (intptr_t i = 0; i < record->count; ++i) {
    ZnNameRef key;
    bool made;
    if (record->keys != nullptr && record->keys[i] != nullptr) {
      made = MakeName(record->keys[i], names, &key);
    } else {
      ZnStringRef number;
      made = ZnStringFormat(&number, "%ld", static_cast<long>(i + 1)) && ZnNameCreateAndRelease(number, &key);
    }
    ZnStringRef value;
    if (!made) {
      ZnValueRelease(array);
      return Failed(r_status);
    }
    made = MakeStringWithLength(record->values[i].chars, record->values[i].length, values, &value);
    if (made) {
      made = ZnArrayStoreValue(array, case_sensitive, key, value);
      ZnValueRelease(value);
    }
    ZnValueRelease(key);
    if (!made) {
      ZnValueRelease(array);
      return Failed(r_status);
    }
  }
  ZnExternalClearLiteral(variable);
  const bool stored = variable->Set(*context, array, kZnVariableSetInto);
  ZnValueRelease(array);
  return stored ? Done(r_status) : Failed(r_status);
}

// ---- Field and image controls of the default stack's current card ------------

ZnCard* CurrentCard() {
  ZnStack* stack = Zndefaultstack.Get() == nullptr ? nullptr : ZnStack::From(Zndefaultstack.Get());
  return stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
}

// "true" looks among the background's controls, "false" among the card's,
// anything else in either.
uint32_t LayerOf(void* flag) {
  const char* text = CString(flag);
  if (text != nullptr && std::strcmp(text, "true") == 0) return kZnLayerBackground;
  if (text != nullptr && std::strcmp(text, "false") == 0) return kZnLayerCard;
  return kZnLayerNone;
}

// A name or number (the same lookup) or an id: the ordinal of the chunk.
ZnControl* FindControl(void* reference, void* layer, uint32_t type, uint32_t ordinal, Text form) {
  ZnCard* card = CurrentCard();
  ZnNameRef name;
  if (card == nullptr || CString(reference) == nullptr || !MakeName(CString(reference), form, &name)) return nullptr;
  ZnControl* control = card->FindControlByChunk(ordinal, name, type, LayerOf(layer));
  ZnValueRelease(name);
  return control;
}

char* GetFieldText(void* a, void* b, uint32_t ordinal, Text form, int32_t* r_status) {
  ZnField* field = ZnField::From(FindControl(a, b, kZnObjectTypeField, ordinal, form));
  ZnStringRef text;
  if (field == nullptr || !field->ExportPlainText(0, 0, kZnTextNone, &text)) return Failed(r_status);
  ZnExecContext context;
  char* result = ValueResult(context, text, form, r_status);
  ZnValueRelease(text);
  return result;
}

char* SetFieldText(void* a, void* b, void* c, uint32_t ordinal, Text form, int32_t* r_status) {
  ZnField* field = ZnField::From(FindControl(a, b, kZnObjectTypeField, ordinal, form));
  ZnStringRef text;
  if (field == nullptr || !MakeString(CString(c), form, &text)) return Failed(r_status);
  const bool stored = field->SetText(0, text, kZnFieldTextLines);
  ZnValueRelease(text);
  return stored ? Done(r_status) : Failed(r_status);
}

char* RedrawImage(ZnControl* image, int32_t* r_status) {
  if (image == nullptr) return Failed(r_status);
  image->RedrawAll();
  return Done(r_status);
}

char* RedrawImageAt(void* a, void* b, uint32_t ordinal, Text form, int32_t* r_status) {
  return RedrawImage(FindControl(a, b, kZnObjectTypeImage, ordinal, form), r_status);
}

// An id when the text starts with a digit, else a description of the image
// ("image 2 of card 3"), resolved from the default stack.
char* RedrawImageByReference(void* a, void* b, Text form, int32_t* r_status) {
  const char* reference = CString(a);
  if (reference == nullptr) return Failed(r_status);
  if (reference[0] >= '0' && reference[0] <= '9') return RedrawImageAt(a, b, kZnOrdinalId, form, r_status);
  ZnStringRef text;
  if (!MakeString(reference, form, &text)) return Failed(r_status);
  ZnExecContext* caller = ZnExternalCall::CallingContext();
  ZnExecContext context;
  ZnObjectBase* object = ZnScriptResolveObjectText(caller != nullptr ? *caller : context, text);
  ZnValueRelease(text);
  ZnControl* control = ZnControl::From(object);
  return RedrawImage(control != nullptr && control->GetType() == kZnObjectTypeImage ? control : nullptr, r_status);
}

// ---- The screen's run loop ----------------------------------------------------

char* AddRunloopAction(void* a, void* b, void* c, int32_t* r_status) {
  auto** action = static_cast<ZnRunloopActionRef*>(c);
  if (Znscreen == nullptr || a == nullptr || action == nullptr) return Failed(r_status);
  if (!Znscreen->RunloopActions().Add(reinterpret_cast<ZnRunloopActionCallback>(a), b, action))
    return Failed(r_status);
  return Done(r_status);
}

char* RemoveRunloopAction(void* a, void*, void*, int32_t* r_status) {
  if (Znscreen != nullptr) Znscreen->RunloopActions().Remove(static_cast<ZnRunloopActionRef>(a));
  return Done(r_status);
}

char* WaitForEvent(void*, void*, void*, int32_t* r_status) {
  if (Znscreen != nullptr) Znscreen->Wait(60.0, true, true);
  return Done(r_status);
}

// ---- Stack coordinates and the screen's -----------------------------------------

// The open stack whose window has that native handle.
ZnStack* StackWithWindow(void* handle) {
  if (Znscreen == nullptr || Znopenstacks == nullptr || handle == nullptr) return nullptr;
  ZnStackNode* ring = Znopenstacks->GetNodes();
  ZnStackNode* node = ring;
  while (node != nullptr) {
    ZnStack* stack = node->GetStack();
    if (stack->GetWindow() != nullptr &&
        Znscreen->GetNativeWindowId(stack->GetWindow()) == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)))
      return stack;
    node = node->NextNode();
    if (node == ring) break;
  }
  return nullptr;
}

// The plug-in's rectangle {x, y, width, height} of 32-bit integers, in the
// engine's 16 bits.
int16_t Clamp16(int32_t value) { return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value); }
uint16_t ClampSize(int32_t value) { return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value); }

char* ConvertRectangle(void* a, void* b, bool to_screen, int32_t* r_status) {
  ZnStack* stack = StackWithWindow(a);
  auto* words = static_cast<int32_t*>(b);
  if (stack == nullptr || words == nullptr) return Failed(r_status);
  const ZnRectangle origin = stack->GetRect();
  const int32_t scroll = stack->GetVerticalScroll();
  ZnRectangle rect = ZnRectangleSet(Clamp16(words[0]), Clamp16(words[1]), ClampSize(words[2]), ClampSize(words[3]));
  ZnRectangle converted;
  if (to_screen) {
    rect.x = Clamp16(rect.x + origin.x);
    rect.y = Clamp16(rect.y + origin.y - scroll);
    Znscreen->LogicalToScreenRect(&converted, rect);
  } else {
    Znscreen->ScreenToLogicalRect(&converted, rect);
    converted.x = Clamp16(converted.x - origin.x);
    converted.y = Clamp16(converted.y - origin.y + scroll);
  }
  words[0] = converted.x;
  words[1] = converted.y;
  words[2] = converted.width;
  words[3] = converted.height;
  return Done(r_status);
}

// ---- The default stack's idle function --------------------------------------------

char* SetIdleCallback(void* a, void*, void*, int32_t*) {
  ZnStack* stack = Zndefaultstack.Get() == nullptr ? nullptr : ZnStack::From(Zndefaultstack.Get());
  if (stack != nullptr) stack->SetExternalIdleCallback(reinterpret_cast<ZnStack::ExternalIdleCallback>(a));
  return nullptr;
}

// ---- Libraries ----------------------------------------------------------------

char* LoadLibrary(void* a, void* b, void*, int32_t* r_status) {
  auto** handle = static_cast<void**>(b);
  if (CString(a) == nullptr || handle == nullptr) return Failed(r_status);
  *handle = ZnUtilLoadLibraryCString(CString(a));
  return *handle == nullptr ? Failed(r_status) : Done(r_status);
}

char* UnloadLibrary(void* a, void*, void*, int32_t* r_status) {
  ZnUtilUnloadLibrary(a);
  return Done(r_status);
}

char* ResolveSymbol(void* a, void* b, void* c, int32_t* r_status) {
  auto** address = static_cast<void**>(c);
  if (a == nullptr || CString(b) == nullptr || address == nullptr) return Failed(r_status);
  *address = ZnUtilLibrarySymbol(a, CString(b));
  return *address == nullptr ? Failed(r_status) : Done(r_status);
}

// ---- Conversions, as temporary strings of the current call ------------------

char* Convert(void* a, Text from, int32_t* r_status) {
  ZnExternalCall* call = ZnExternalCall::Current();
  ZnStringRef string;
  if (call == nullptr || CString(a) == nullptr || !MakeString(CString(a), from, &string)) return Failed(r_status);
  char* text = nullptr;
  const bool made =
      from == Text::kNative ? ZnStringConvertToUTF8String(string, &text) : ZnStringConvertToCString(string, &text);
  ZnValueRelease(string);
  if (!made || !call->KeepTemporary(text)) return Failed(r_status);
  return Done(r_status, text);
}

// ---- Security queries: 1 or 0 in place of a string ----------------------------

char* Answer(bool yes) { return reinterpret_cast<char*>(static_cast<intptr_t>(yes ? 1 : 0)); }

char* DiskAllowed(void*, void*, void*, int32_t*) { return Answer((Znsecurityflags & kZnSecureDisk) == 0); }

char* HostAllowed(void* a, Text form) {
  if ((Znsecurityflags & kZnSecureNetwork) == 0) return Answer(true);
  ZnStringRef host;
  if (CString(a) == nullptr || !MakeString(CString(a), form, &host)) {
    ZnExecDropPendingError();
    return Answer(false);
  }
  const bool trusted = ZnModeIsHostTrusted(host);
  ZnValueRelease(host);
  return Answer(trusted);
}
char* NativeHostAllowed(void* a, void*, void*, int32_t*) { return HostAllowed(a, Text::kNative); }
char* UTF8HostAllowed(void* a, void*, void*, int32_t*) { return HostAllowed(a, Text::kUTF8); }
char* AlwaysAllowed(void*, void*, void*, int32_t*) { return Answer(true); }

// ---- The slots -------------------------------------------------------------------

char* SetIdleInterval(void* a, void*, void*, int32_t*) {
  Znidlerate = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a));
  return nullptr;
}
char* NativeStatements(void* a, void*, void*, int32_t* s) { return RunStatements(a, Text::kNative, s); }
char* UTF8Statements(void* a, void*, void*, int32_t* s) { return RunStatements(a, Text::kUTF8, s); }
char* NativeEvaluate(void* a, void*, void*, int32_t* s) { return Evaluate(a, Text::kNative, s); }
char* UTF8Evaluate(void* a, void*, void*, int32_t* s) { return Evaluate(a, Text::kUTF8, s); }
char* NativeGetGlobal(void* a, void*, void*, int32_t* s) { return GetGlobal(a, Text::kNative, s); }
char* UTF8GetGlobal(void* a, void*, void*, int32_t* s) { return GetGlobal(a, Text::kUTF8, s); }
char* NativeSetGlobal(void* a, void* b, void*, int32_t* s) { return SetGlobal(a, b, Text::kNative, s); }
char* UTF8SetGlobal(void* a, void* b, void*, int32_t* s) { return SetGlobal(a, b, Text::kUTF8, s); }
char* NativeFieldByName(void* a, void* b, void*, int32_t* s) { return GetFieldText(a, b, kZnOrdinalName, Text::kNative, s); }
char* NativeFieldById(void* a, void* b, void*, int32_t* s) { return GetFieldText(a, b, kZnOrdinalId, Text::kNative, s); }
char* UTF8FieldByName(void* a, void* b, void*, int32_t* s) { return GetFieldText(a, b, kZnOrdinalName, Text::kUTF8, s); }
char* UTF8FieldById(void* a, void* b, void*, int32_t* s) { return GetFieldText(a, b, kZnOrdinalId, Text::kUTF8, s); }
char* NativeSetFieldByName(void* a, void* b, void* c, int32_t* s) { return SetFieldText(a, b, c, kZnOrdinalName, Text::kNative, s); }
char* NativeSetFieldById(void* a, void* b, void* c, int32_t* s) { return SetFieldText(a, b, c, kZnOrdinalId, Text::kNative, s); }
char* UTF8SetFieldByName(void* a, void* b, void* c, int32_t* s) { return SetFieldText(a, b, c, kZnOrdinalName, Text::kUTF8, s); }
char* UTF8SetFieldById(void* a, void* b, void* c, int32_t* s) { return SetFieldText(a, b, c, kZnOrdinalId, Text::kUTF8, s); }
char* NativeImageByName(void* a, void* b, void*, int32_t* s) { return RedrawImageAt(a, b, kZnOrdinalName, Text::kNative, s); }
char* NativeImageByReference(void* a, void* b, void*, int32_t* s) { return RedrawImageByReference(a, b, Text::kNative, s); }
char* UTF8ImageByName(void* a, void* b, void*, int32_t* s) { return RedrawImageAt(a, b, kZnOrdinalName, Text::kUTF8, s); }
char* UTF8ImageByReference(void* a, void* b, void*, int32_t* s) { return RedrawImageByReference(a, b, Text::kUTF8, s); }
char* NativeGetVariable(void* a, void*, void*, int32_t* s) { return GetVariable(a, Text::kNative, s); }
char* UTF8GetVariable(void* a, void*, void*, int32_t* s) { return GetVariable(a, Text::kUTF8, s); }
char* NativeSetVariable(void* a, void* b, void*, int32_t* s) { return SetVariable(a, b, Text::kNative, s); }
char* UTF8SetVariable(void* a, void* b, void*, int32_t* s) { return SetVariable(a, b, Text::kUTF8, s); }
char* NativeGetElement(void* a, void* b, void* c, int32_t* s) { return GetElement(a, b, c, Text::kNative, Text::kNative, s); }
char* UTF8GetElement(void* a, void* b, void* c, int32_t* s) { return GetElement(a, b, c, Text::kUTF8, Text::kUTF8, s); }
char* UTF8GetElementNative(void* a, void* b, void* c, int32_t* s) { return GetElement(a, b, c, Text::kUTF8, Text::kNative, s); }
char* NativeSetElement(void* a, void* b, void* c, int32_t* s) { return SetElement(a, b, c, Text::kNative, Text::kNative, s); }
char* UTF8SetElement(void* a, void* b, void* c, int32_t* s) { return SetElement(a, b, c, Text::kUTF8, Text::kUTF8, s); }
char* UTF8SetElementNative(void* a, void* b, void* c, int32_t* s) { return SetElement(a, b, c, Text::kUTF8, Text::kNative, s); }
char* NativeGetArray(void* a, void*, void* c, int32_t* s) { return GetArray(a, c, Text::kNative, Text::kNative, s); }
char* UTF8GetArray(void* a, void*, void* c, int32_t* s) { return GetArray(a, c, Text::kUTF8, Text::kUTF8, s); }
char* UTF8GetArrayNative(void* a, void*, void* c, int32_t* s) { return GetArray(a, c, Text::kUTF8, Text::kNative, s); }
char* NativeSetArray(void* a, void*, void* c, int32_t* s) { return SetArray(a, c, Text::kNative, Text::kNative, s); }
char* UTF8SetArray(void* a, void*, void* c, int32_t* s) { return SetArray(a, c, Text::kUTF8, Text::kUTF8, s); }
char* UTF8SetArrayNative(void* a, void*, void* c, int32_t* s) { return SetArray(a, c, Text::kUTF8, Text::kNative, s); }
char* StackToScreen(void* a, void* b, void*, int32_t* s) { return ConvertRectangle(a, b, true, s); }
char* ScreenToStack(void* a, void* b, void*, int32_t* s) { return ConvertRectangle(a, b, false, s); }
// A platform window value that this platform does not have.
char* NoWindowValue(void*, void*, void*, int32_t* s) { return Failed(s); }
char* NativeToUTF8(void* a, void*, void*, int32_t* s) { return Convert(a, Text::kNative, s); }
char* UTF8ToNative(void* a, void*, void*, int32_t* s) { return Convert(a, Text::kUTF8, s); }

}  // namespace

const ZnOldExternalCallback kZnOldExternalCallbacks[kZnOldExternalCallbackCount] = {
    SetIdleCallback,        nullptr,                SetIdleInterval,      NativeStatements,
    NativeStatements,       NativeEvaluate,         NativeGetGlobal,      NativeSetGlobal,
    NativeFieldByName,      NativeFieldByName,      NativeFieldById,      NativeSetFieldByName,
    NativeSetFieldByName,   NativeSetFieldById,     NativeImageByName,    NativeImageByName,
    NativeImageByReference, NativeGetVariable,      NativeSetVariable,    NativeGetElement,
    NativeSetElement,       NativeGetArray,         NativeSetArray,       AddRunloopAction,
    RemoveRunloopAction,    WaitForEvent,           StackToScreen,        ScreenToStack,
    UTF8Statements,         UTF8Evaluate,           UTF8GetGlobal,        UTF8SetGlobal,
    UTF8FieldByName,        UTF8FieldByName,        UTF8FieldById,        UTF8SetFieldByName,
    UTF8SetFieldByName,     UTF8SetFieldById,       UTF8ImageByName,      UTF8ImageByName,
    UTF8ImageByReference,   UTF8GetVariable,        UTF8SetVariable,      UTF8GetElement,
    UTF8GetElementNative,   UTF8SetElement,         UTF8SetElementNative, UTF8GetArray,
    UTF8GetArrayNative,     UTF8SetArray,           UTF8SetArrayNative,   LoadLibrary,
    UnloadLibrary,          ResolveSymbol,          NoWindowValue,        NativeToUTF8,
    UTF8ToNative,           nullptr,                DiskAllowed,          NativeHostAllowed,
    AlwaysAllowed,          DiskAllowed,            UTF8HostAllowed,      AlwaysAllowed,
};

const ZnOldExternalCallback kZnOldExternalSecurityQueries[6] = {DiskAllowed,   NativeHostAllowed, AlwaysAllowed,
                                                                 DiskAllowed,   UTF8HostAllowed,   AlwaysAllowed};
