// Edits of script variables made through a context: stores into the whole
// variable or an element, appending and prepending in place, range
// replacement and deletion, and the after-change step that keeps the
// environment and the message box in step.
#include <cctype>
#include <cstdlib>
#include <new>

#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/message_box.h"
#include "script/variable.h"

namespace {

bool IsStringOrName(ZnValueRef value) {
  uint32_t code = ZnValueGetTypeCode(value);
  return code == kZnValueTypeCodeString || code == kZnValueTypeCodeName;
}

bool StringOrNameIsNative(ZnValueRef value) {
  ZnStringRef text = ZnValueGetTypeCode(value) == kZnValueTypeCodeName
                         ? ZnNameGetString(static_cast<ZnNameRef>(value))
                         : static_cast<ZnStringRef>(value);
  return ZnStringCanBeNative(text);
}

bool IsData(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData; }

// The typed value as a string reference for appending (a new reference).
// A string is shared, not copied; anything else is converted.
bool TypedToString(ZnExecContext& context, const ZnExecValue& value, ZnStringRef* r_string) {
  if (ZnExecValueTypeIsValueRef(value.type) && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeString) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetainInline(value.valueref));
    return true;
  }
  // A name (quoted literals are names) gives its own text.
  if (ZnExecValueTypeIsValueRef(value.type) && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeName) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetainInline(ZnNameGetString(static_cast<ZnNameRef>(value.valueref))));
    return true;
  }
  if (value.type == kZnExecTypeNone) {
    *r_string = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
    return true;
  }
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(value, copy)) return false;
  int32_t status = context.status;
  ZnExecValue converted = ZnExecValueMakeNone();
  ZnExecValueCopyAsType(context, copy, kZnExecTypeStringRef, converted);
  if (converted.type != kZnExecTypeStringRef) {
    // The conversion adds no error; the caller reports the failure.
    ZnExecValueRelease(converted);
    context.status = status;
    return false;
  }
  *r_string = converted.stringref;
  return true;
}

// The element (the empty string when missing) as a mutable string or
// mutable data (a new reference).
bool ElementAsMutableString(ZnExecContext& context, ZnValueRef element, ZnStringRef* r_string) {
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, element, &text)) {
    ZnExecDropPendingError();
    text = static_cast<ZnStringRef>(ZnValueRetainInline(kZnEmptyString));
  }
  return ZnStringMutableCopyAndRelease(text, r_string);
}

bool ElementAsMutableData(ZnExecContext& context, ZnValueRef element, ZnDataRef* r_data) {
  ZnDataRef data = nullptr;
  if (!ZnExecConvertToData(context, element, &data)) {
    ZnExecDropPendingError();
    data = static_cast<ZnDataRef>(ZnValueRetainInline(kZnEmptyData));
  }
  return ZnDataMutableCopyAndRelease(data, r_data);
}

// The two kinds of in-place edit: of text and of bytes.
struct TextEdit {
  using Ref = ZnStringRef;
  static bool MakeWholeMutable(ZnExecContext& context, ZnVariable& variable) {
    return variable.ConvertToMutableString(context);
  }
  static Ref Whole(ZnVariable& variable) { return variable.value.stringref; }
  static bool ElementAsMutable(ZnExecContext& context, ZnValueRef element, Ref* r_ref) {
    return ElementAsMutableString(context, element, r_ref);
  }
};

struct BytesEdit {
  using Ref = ZnDataRef;
  static bool MakeWholeMutable(ZnExecContext& context, ZnVariable& variable) {
    return variable.ConvertToMutableData(context);
  }
  static Ref Whole(ZnVariable& variable) { return variable.value.dataref; }
  static bool ElementAsMutable(ZnExecContext& context, ZnValueRef element, Ref* r_ref) {
    return ElementAsMutableData(context, element, r_ref);
  }
};

// Edits the variable's text or bytes: the whole value in place (it is made
// mutable first), or a mutable copy of the element, stored back at the path.
// The after-change step follows a successful edit.
template <typename Kind, typename Edit>
bool EditInPlace(ZnExecContext& context, ZnVariable& variable, const ZnNameRef* keys, uint32_t count, Edit edit) {
  if (count == 0) {
    if (!Kind::MakeWholeMutable(context, variable) || !edit(Kind::Whole(variable))) return false;
  } else {
    bool case_sensitive = ZnExecContextIsCaseSensitive(context);
    typename Kind::Ref element = nullptr;
    if (!Kind::ElementAsMutable(context, variable.GetValueOnPath(keys, count, case_sensitive), &element))
      return false;
    bool done = edit(element) && variable.StoreOnPath(keys, count, case_sensitive, element);
    ZnValueReleaseInline(element);
    if (!done) return false;
  }
  variable.Synchronize(context, true);
  return true;
}

// The name's text without the "$", or null when the name is one of the
// argument globals ("$0", "$1", ... and "$#") or has no text. The caller
// frees the buffer with ZnMemoryDeallocate.
char* EnvironmentName(ZnNameRef name) {
  if (name == nullptr) return nullptr;
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(ZnNameGetString(name), &text)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  const unsigned char second = static_cast<unsigned char>(text[0] == '$' ? text[1] : '\0');
  if (text[0] != '$' || second == '\0' || second == '#' || std::isdigit(second)) {
    ZnMemoryDeallocate(text);
    return nullptr;
  }
  return text;
}

}  // namespace

// ---- Whole stores ------------------------------------------------------------

bool ZnVariable::Set(ZnExecContext& context, ZnValueRef new_value, uint8_t mode) {
  return SetOnPath(context, new_value, nullptr, 0, mode);
}

bool ZnVariable::SetOnPath(ZnExecContext& context, ZnValueRef new_value, const ZnNameRef* keys, uint32_t count,
                           uint8_t mode) {
  if (mode != kZnVariableSetInto) return Modify(context, new_value, keys, count, mode);
  if (!StoreOnPath(keys, count, ZnExecContextIsCaseSensitive(context), new_value)) return false;
  Synchronize(context, true);
  return true;
}

bool ZnVariable::SetAtKey(ZnExecContext& context, ZnValueRef new_value, const ZnElementKey& key) {
  if (!StoreAtKey(key, ZnExecContextIsCaseSensitive(context), new_value)) return false;
  Synchronize(context, true);
  return true;
}

bool ZnVariable::SetTyped(ZnExecContext& context, const ZnExecValue& new_value, uint8_t mode) {
  return SetTypedOnPath(context, new_value, nullptr, 0, mode);
}

namespace {

// Stores a typed value into an element: as a foundation value (plain types
// become one), through the store given, then the after-change step.
template <typename Store>
bool SetTypedElement(ZnExecContext& context, ZnVariable& variable, const ZnExecValue& new_value, Store store) {
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(new_value, copy)) return false;
  int32_t status = context.status;
  ZnValueRef element = nullptr;
  if (!ZnExecValueToValueRef(context, copy, &element)) {
    context.status = status;
    return false;
  }
  bool stored = store(element);
  ZnValueReleaseInline(element);
  if (!stored) return false;
  variable.Synchronize(context, true);
  return true;
}

}  // namespace

bool ZnVariable::SetTypedOnPath(ZnExecContext& context, const ZnExecValue& new_value, const ZnNameRef* keys,
                                uint32_t count, uint8_t mode) {
  if (mode != kZnVariableSetInto) return ModifyTyped(context, new_value, keys, count, mode);
  if (count == 0) {
    // Plain types are stored as they are: no value is made for a number.
    if (!SetTyped(new_value)) return false;
    Synchronize(context, true);
    return true;
  }
  bool case_sensitive = ZnExecContextIsCaseSensitive(context);
  return SetTypedElement(context, *this, new_value,
                         [&](ZnValueRef element) { return StoreOnPath(keys, count, case_sensitive, element); });
}

bool ZnVariable::SetTypedAtKey(ZnExecContext& context, const ZnExecValue& new_value, const ZnElementKey& key) {
  bool case_sensitive = ZnExecContextIsCaseSensitive(context);
  return SetTypedElement(context, *this, new_value,
                         [&](ZnValueRef element) { return StoreAtKey(key, case_sensitive, element); });
}

bool ZnVariable::SetRealAtKey(ZnExecContext& context, double real, const ZnElementKey& key, ZnValueRef number) {
  if (value.type == kZnExecTypeArrayRef && ZnArrayChangeNumberInPlace(value.arrayref, number, real)) {
    Synchronize(context, true);
    return true;
  }
  ZnExecValue typed = ZnExecValueMakeNone();
  typed.double_value = real;
  typed.type = kZnExecTypeDouble;
  return SetTypedAtKey(context, typed, key);
}

// ---- Appending and prepending ------------------------------------------------

bool ZnVariable::Modify(ZnExecContext& context, ZnValueRef new_value, const ZnNameRef* keys, uint32_t count,
                        uint8_t mode) {
  if (new_value == nullptr) new_value = kZnEmptyString;
  if (IsData(new_value) && CanHoldBytes(context, keys, count))
    return AppendData(context, static_cast<ZnDataRef>(new_value), keys, count, mode);
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, new_value, &text)) return false;
  bool done = AppendString(context, text, keys, count, mode);
  ZnValueReleaseInline(text);
  return done;
}

bool ZnVariable::ModifyTyped(ZnExecContext& context, const ZnExecValue& new_value, const ZnNameRef* keys,
                             uint32_t count, uint8_t mode) {
  if (ZnExecValueTypeIsValueRef(new_value.type) && IsData(new_value.valueref) &&
      CanHoldBytes(context, keys, count))
    return AppendData(context, new_value.dataref, keys, count, mode);
  ZnStringRef text = nullptr;
  if (!TypedToString(context, new_value, &text)) return false;
  bool done = AppendString(context, text, keys, count, mode);
  ZnValueReleaseInline(text);
  return done;
}

bool ZnVariable::AppendData(ZnExecContext& context, ZnDataRef data, const ZnNameRef* keys, uint32_t count,
                            uint8_t mode) {
  if (mode != kZnVariableSetAfter && mode != kZnVariableSetBefore) return false;
  return EditInPlace<BytesEdit>(context, *this, keys, count, [&](ZnDataRef target) {
    return mode == kZnVariableSetAfter ? ZnDataAppend(target, data) : ZnDataPrepend(target, data);
  });
}

bool ZnVariable::AppendString(ZnExecContext& context, ZnStringRef string, const ZnNameRef* keys, uint32_t count,
                              uint8_t mode) {
  if (mode != kZnVariableSetAfter && mode != kZnVariableSetBefore) return false;
  // The whole variable keeps one mutable string, so a loop of appends grows
  // it in place instead of copying it each time.
  return EditInPlace<TextEdit>(context, *this, keys, count, [&](ZnStringRef target) {
    return mode == kZnVariableSetAfter ? ZnStringAppend(target, string) : ZnStringPrepend(target, string);
  });
}

bool ZnVariable::CanHoldBytes(ZnExecContext& context, const ZnNameRef* keys, uint32_t count) {
  if (count == 0) {
    if (value.type == kZnExecTypeDataRef || !ZnExecValueTypeIsValueRef(value.type)) return true;
    return !IsStringOrName(value.valueref) || StringOrNameIsNative(value.valueref);
  }
  ZnValueRef element = GetValueOnPath(keys, count, ZnExecContextIsCaseSensitive(context));
  return !IsStringOrName(element) || StringOrNameIsNative(element);
}

// ---- Conversions in place ------------------------------------------------------

bool ZnVariable::ConvertToMutableString(ZnExecContext& context) {
  if (value.type == kZnExecTypeStringRef && ZnStringIsMutable(value.stringref)) return true;
  ZnStringRef text = nullptr;
  if (ZnExecValueTypeIsValueRef(value.type) && ZnValueGetTypeCode(value.valueref) == kZnValueTypeCodeString) {
    text = static_cast<ZnStringRef>(ZnValueRetainInline(value.valueref));
  } else if (value.type != kZnExecTypeNone) {
    ZnExecValue copy = ZnExecValueMakeNone();
    if (!ZnExecValueCopy(value, copy)) return false;
    ZnExecValue converted = ZnExecValueMakeNone();
    ZnExecValueCopyAsType(context, copy, kZnExecTypeStringRef, converted);
    if (converted.type == kZnExecTypeStringRef) {
      text = converted.stringref;
    } else {
      // A value without a text form becomes the empty string.
      ZnExecValueRelease(converted);
      ZnExecDropPendingError();
      context.status = kZnExecStatusNormal;
    }
  }
  ZnStringRef editable = nullptr;
  bool made = text != nullptr ? ZnStringMutableCopyAndRelease(text, &editable)
                              : ZnStringCreateMutable(0, &editable);
  if (!made) {
    if (text != nullptr) ZnValueReleaseInline(text);
    return false;
  }
  ZnExecValueRelease(value);
  value.stringref = editable;
  value.type = kZnExecTypeStringRef;
  return true;
}

bool ZnVariable::ConvertToMutableData(ZnExecContext& context) {
  if (value.type == kZnExecTypeDataRef && ZnDataIsMutable(value.dataref)) return true;
  ZnDataRef data = nullptr;
  if (ZnExecValueTypeIsValueRef(value.type) && IsData(value.valueref)) {
    data = static_cast<ZnDataRef>(ZnValueRetainInline(value.valueref));
  } else if (value.type != kZnExecTypeNone) {
    ZnExecValue copy = ZnExecValueMakeNone();
    if (!ZnExecValueCopy(value, copy)) return false;
    ZnExecValue converted = ZnExecValueMakeNone();
    ZnExecValueCopyAsType(context, copy, kZnExecTypeDataRef, converted);
    if (converted.type == kZnExecTypeDataRef) {
      data = converted.dataref;
    } else {
      ZnExecValueRelease(converted);
      ZnExecDropPendingError();
      context.status = kZnExecStatusNormal;
    }
  }
  ZnDataRef editable = nullptr;
  bool made = data != nullptr ? ZnDataMutableCopyAndRelease(data, &editable) : ZnDataCreateMutable(0, &editable);
  if (!made) {
    if (data != nullptr) ZnValueReleaseInline(data);
    return false;
  }
  ZnExecValueRelease(value);
  value.dataref = editable;
  value.type = kZnExecTypeDataRef;
  return true;
}

// ---- Ranges ------------------------------------------------------------------------

bool ZnVariable::ReplaceRange(ZnExecContext& context, ZnValueRef new_value, uint32_t start, uint32_t count,
                              const ZnNameRef* keys, uint32_t key_count) {
  if (new_value == nullptr) new_value = kZnEmptyString;
  if (IsData(new_value) && CanHoldBytes(context, keys, key_count))
    return ReplaceDataRange(context, static_cast<ZnDataRef>(new_value), start, count, keys, key_count);
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, new_value, &text)) return false;
  bool done = ReplaceStringRange(context, text, start, count, keys, key_count);
  ZnValueReleaseInline(text);
  return done;
}

bool ZnVariable::ReplaceDataRange(ZnExecContext& context, ZnDataRef data, uint32_t start, uint32_t count,
                                  const ZnNameRef* keys, uint32_t key_count) {
  return EditInPlace<BytesEdit>(context, *this, keys, key_count,
                                [&](ZnDataRef target) { return ZnDataReplace(target, start, count, data); });
}

bool ZnVariable::ReplaceStringRange(ZnExecContext& context, ZnStringRef string, uint32_t start, uint32_t count,
                                    const ZnNameRef* keys, uint32_t key_count) {
  const ZnRange range = {start, count};
  return EditInPlace<TextEdit>(context, *this, keys, key_count,
                               [&](ZnStringRef target) { return ZnStringReplace(target, range, string); });
}

bool ZnVariable::DeleteRange(ZnExecContext& context, uint32_t start, uint32_t count) {
  bool holds_data = value.type == kZnExecTypeDataRef ||
                    (value.type == kZnExecTypeValueRef && IsData(value.valueref));
  if (holds_data) return ReplaceDataRange(context, kZnEmptyData, start, count, nullptr, 0);
  return ReplaceStringRange(context, kZnEmptyString, start, count, nullptr, 0);
}

bool ZnVariable::DeleteRangeOnPath(ZnExecContext& context, uint32_t start, uint32_t count, const ZnNameRef* keys,
                                   uint32_t key_count) {
  if (key_count == 0) return DeleteRange(context, start, count);
  if (IsData(GetValueOnPath(keys, key_count, ZnExecContextIsCaseSensitive(context))))
    return ReplaceDataRange(context, kZnEmptyData, start, count, keys, key_count);
  return ReplaceStringRange(context, kZnEmptyString, start, count, keys, key_count);
}

// ---- After a change ------------------------------------------------------------------

void ZnVariable::SynchronizeOutside(ZnExecContext& context) {
  if ((flags & kZnVariableFlagEnvironment) != 0) {
    char* variable_name = EnvironmentName(name);
    if (variable_name != nullptr) {
      ZnStringRef text = nullptr;
      char* bytes = nullptr;
      if (ZnExecConvertToString(context, GetValue(), &text) && ZnStringConvertToUTF8String(text, &bytes)) {
        setenv(variable_name + 1, bytes, 1);
        ZnMemoryDeallocate(bytes);
      } else {
        ZnExecDropPendingError();
      }
      if (text != nullptr) ZnValueReleaseInline(text);
      ZnMemoryDeallocate(variable_name);
    }
  } else if ((flags & kZnVariableFlagMessage) != 0) {
    ZnStringRef text = nullptr;
    if (ZnExecConvertToString(context, GetValue(), &text)) {
      ZnMessageShow(text);
      ZnValueReleaseInline(text);
    } else {
      ZnExecDropPendingError();
    }
  }
}

bool ZnVariable::AppendTextPieces(ZnExecContext& context, ZnExecValue* pieces, uint32_t count) {
  bool ok = ConvertToMutableString(context);
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnExecValue& piece = pieces[i];
    if (piece.type == kZnExecTypeDouble) {
      // Numbers are written straight into the text, without a string of
      // their own.
      char buffer[64];
      uint32_t length =
          ZnUtilFormatRealIntoBuffer(buffer, sizeof buffer, piece.double_value, context.number_format_width,
                                     context.number_format_trailing, context.number_format_forced);
      if (length < sizeof buffer) {
        ok = ZnStringAppendNativeChars(value.stringref, reinterpret_cast<const ZnNativeChar*>(buffer), length);
      } else {
        ZnStringRef text = nullptr;
        ok = ZnUtilFormatReal(piece.double_value, context.number_format_width, context.number_format_trailing,
                              context.number_format_forced, &text) &&
             ZnStringAppend(value.stringref, text);
        ZnValueReleaseInline(text);
      }
    } else if (piece.type == kZnExecTypeStringRef) {
      ok = ZnStringAppend(value.stringref, piece.stringref);
    } else {
      ok = false;
    }
  }
  for (uint32_t i = 0; i < count; ++i) ZnExecValueRelease(pieces[i]);
  if (ok) Synchronize(context, true);
  return ok;
}
