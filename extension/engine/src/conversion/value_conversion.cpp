// Conversion of values between the script language and extension modules.
#include "extension/value_conversion.h"

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

bool Unrepresentable() { return ZnErrorThrowGeneric(ZnSTR("unrepresentable value")); }

// Replaces the slot's value by the one handed over.
void Take(ZnValueRef* x_slot, ZnValueRef value) {
  ZnValueRelease(*x_slot);
  *x_slot = value;
}

bool ArrayToScript(ZnExecContext& context, ZnValueRef* x_slot) {
  ZnArrayRef array = *x_slot;
  ZnArrayRef copy = nullptr;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    ZnValueRef converted = ZnValueRetain(element);
    if (!ZnExtensionConvertToScriptValue(context, &converted)) {
      ZnValueRelease(converted);
      ZnValueRelease(copy);
      return false;
    }
    if (converted != element) {
      if (copy == nullptr && !ZnArrayMutableCopy(array, &copy)) {
        ZnValueRelease(converted);
        return false;
      }
      bool stored = ZnArrayStoreValue(copy, true, key, converted);
      ZnValueRelease(converted);
      if (!stored) {
        ZnValueRelease(copy);
        return false;
      }
    } else {
      ZnValueRelease(converted);
    }
  }
  if (ZnErrorIsPending()) {
    ZnValueRelease(copy);
    return false;
  }
  if (copy != nullptr) {
    ZnArrayRef immutable = nullptr;
    if (!ZnArrayCopyAndRelease(copy, &immutable)) {
      ZnValueRelease(copy);
      return false;
    }
    Take(x_slot, immutable);
  }
  return true;
}

bool ListToScript(ZnExecContext& context, ZnValueRef* x_slot) {
  ZnProperListRef list = *x_slot;
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i) {
    ZnValueRef element = ZnValueRetain(ZnProperListFetchElementAtIndex(list, i));
    bool ok = ZnExtensionConvertToScriptValue(context, &element) &&
              ZnArrayStoreValueAtIndex(array, static_cast<int32_t>(i + 1), element);
    ZnValueRelease(element);
    if (!ok) {
      ZnValueRelease(array);
      return false;
    }
  }
  ZnArrayRef immutable = nullptr;
  if (!ZnArrayCopyAndRelease(array, &immutable)) {
    ZnValueRelease(array);
    return false;
  }
  Take(x_slot, immutable);
  return true;
}

bool RecordToScript(ZnExecContext& context, ZnValueRef* x_slot) {
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  uint32_t index = 0;
  ZnNameRef field;
  ZnValueRef value;
  while (ZnRecordIterate(*x_slot, &index, &field, &value)) {
    ZnValueRef element = ZnValueRetain(value != nullptr ? value : kZnNull);
    bool ok = ZnExtensionConvertToScriptValue(context, &element) && ZnArrayStoreValue(array, false, field, element);
    ZnValueRelease(element);
    if (!ok) {
      ZnValueRelease(array);
      return false;
    }
  }
  ZnArrayRef immutable = nullptr;
  if (!ZnArrayCopyAndRelease(array, &immutable)) {
    ZnValueRelease(array);
    return false;
  }
  Take(x_slot, immutable);
  return true;
}

// The text form of a script value (false in *r_has when it has none).
bool ToText(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_text, bool* r_has) {
  *r_has = true;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeString:
      *r_text = ZnValueRetain(value);
      return true;
    case kZnValueTypeCodeName:
      *r_text = ZnValueRetain(ZnNameGetString(value));
      return true;
    case kZnValueTypeCodeData:
      return ZnStringDecode(value, kZnStringEncodingNative, false, r_text);
    case kZnValueTypeCodeBoolean:
      *r_text = ZnValueRetain(value == kZnTrue ? kZnTrueString : kZnFalseString);
      return true;
    case kZnValueTypeCodeNumber: {
      if (ZnNumberIsInteger(value)) {
        int32_t integer = ZnNumberFetchAsInteger(value);
        if (!ZnStringFormat(r_text, "%d", integer)) return false;
        ZnStringSetNumericValue(*r_text, integer);
        return true;
      }
      return ZnExecContextFormatReal(context, ZnNumberFetchAsReal(value), r_text);
    }
    case kZnValueTypeCodeArray:
    case kZnValueTypeCodeNull:
      *r_text = ZnValueRetain(kZnEmptyString);
      return true;
    default:
      *r_has = false;
      return true;
  }
}

bool ToArray(ZnExecContext& context, ZnValueRef* x_slot, bool* r_converted) {
  if (ZnValueGetTypeCode(*x_slot) == kZnValueTypeCodeArray) {
    ZnValueRef replacement = nullptr;
    if (!ZnExtensionNamesToStrings(*x_slot, &replacement)) return false;
    if (replacement != nullptr) Take(x_slot, replacement);
    *r_converted = true;
    return true;
  }
  ZnStringRef text = nullptr;
  bool has = false;
  if (!ToText(context, *x_slot, &text, &has)) return false;
  ZnValueRelease(text);
  *r_converted = has;
  if (has) Take(x_slot, ZnValueRetain(kZnEmptyArray));
  return true;
}

}  // namespace

void ZnValueAssign(ZnValueRef* x_slot, ZnValueRef value) {
  if (*x_slot == value) return;
  ZnValueRef old = *x_slot;
  *x_slot = value != nullptr ? ZnValueRetain(value) : nullptr;
  ZnValueRelease(old);
}

bool ZnExtensionConvertToScriptValue(ZnExecContext& context, ZnValueRef* x_slot) {
  if (*x_slot == nullptr) {
    *x_slot = ZnValueRetain(kZnNull);
    return true;
  }
  switch (ZnValueGetTypeCode(*x_slot)) {
    case kZnValueTypeCodeNull:
    case kZnValueTypeCodeBoolean:
    case kZnValueTypeCodeNumber:
    case kZnValueTypeCodeName:
    case kZnValueTypeCodeString:
    case kZnValueTypeCodeData:
      return true;
    case kZnValueTypeCodeArray:
      return ArrayToScript(context, x_slot);
    case kZnValueTypeCodeProperList:
      return ListToScript(context, x_slot);
    case kZnValueTypeCodeRecord:
      return RecordToScript(context, x_slot);
    default:
      return Unrepresentable();
  }
}

bool ZnExtensionNamesToStrings(ZnValueRef value, ZnValueRef* r_replacement) {
  *r_replacement = nullptr;
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeName) {
    *r_replacement = ZnValueRetain(ZnNameGetString(value));
    return true;
  }
  if (ZnValueGetTypeCode(value) != kZnValueTypeCodeArray) return true;
  ZnArrayRef copy = nullptr;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(value, &position, &key, &element)) {
    ZnValueRef replacement = nullptr;
    if (!ZnExtensionNamesToStrings(element, &replacement)) {
      ZnValueRelease(copy);
      return false;
    }
    if (replacement == nullptr) continue;
    bool ok = (copy != nullptr || ZnArrayMutableCopy(value, &copy)) &&
              ZnArrayStoreValue(copy, ZnArrayIsCaseSensitive(copy), key, replacement);
    ZnValueRelease(replacement);
    if (!ok) {
      ZnValueRelease(copy);
      return false;
    }
  }
  if (copy == nullptr) return !ZnErrorIsPending();
  ZnArrayRef immutable = nullptr;
  if (!ZnArrayCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  *r_replacement = immutable;
  return true;
}

bool ZnExtensionConvertFromScriptValue(ZnExecContext& context, ZnTypeInfoRef type, ZnValueRef* x_slot) {
  bool converted = false;
  if (!ZnExtensionTryConvertFromScriptValue(context, type, x_slot, &converted)) return false;
  if (!converted) return ZnErrorThrowGeneric(ZnSTR("cannot convert value"));
  return true;
}

bool ZnExtensionTryConvertFromScriptValue(ZnExecContext& context, ZnTypeInfoRef type, ZnValueRef* x_slot,
                                          bool* r_converted) {
  *r_converted = false;
  if (*x_slot == nullptr) *x_slot = ZnValueRetain(kZnNull);
  ZnResolvedTypeInfo resolved;
  if (!ZnTypeInfoResolve(type, &resolved)) return false;
  ZnTypeInfoRef named = resolved.named_type;
  ZnValueRef value = *x_slot;
  uint32_t code = ZnValueGetTypeCode(value);

  if (named == kZnAnyTypeInfo) {
    ZnValueRef replacement = nullptr;
    if (!ZnExtensionNamesToStrings(value, &replacement)) return false;
    if (replacement != nullptr) Take(x_slot, replacement);
    *r_converted = true;
    return true;
  }
  if (named == kZnBooleanTypeInfo || named == kZnNumberTypeInfo) {
    bool boolean = named == kZnBooleanTypeInfo;
    if (code == (boolean ? kZnValueTypeCodeBoolean : kZnValueTypeCodeNumber)) {
      *r_converted = true;
      return true;
    }
    ZnStringRef text = nullptr;
    bool has = false;
    if (!ToText(context, value, &text, &has)) return false;
    if (!has) return true;
    if (ZnStringGetLength(text) == 0 && resolved.is_optional) {
      ZnValueRelease(text);
      Take(x_slot, ZnValueRetain(kZnNull));
      *r_converted = true;
      return true;
    }
    if (boolean) {
      if (ZnStringIsEqualToCString(text, "true", kZnStringOptionCaseless)) {
        Take(x_slot, ZnValueRetain(kZnTrue));
        *r_converted = true;
      } else if (ZnStringIsEqualToCString(text, "false", kZnStringOptionCaseless)) {
        Take(x_slot, ZnValueRetain(kZnFalse));
        *r_converted = true;
      }
      ZnValueRelease(text);
      return true;
    }
    double real;
    bool parsed = ZnTypeConvertStringToReal(text, &real, (context.flags & kZnExecFlagConvertOctals) != 0);
    ZnValueRelease(text);
    if (!parsed) return true;
    ZnNumberRef number;
    if (!ZnNumberCreateWithReal(real, &number)) return false;
    Take(x_slot, number);
    *r_converted = true;
    return true;
  }
  if (named == kZnStringTypeInfo) {
    ZnStringRef text = nullptr;
    bool has = false;
    if (!ToText(context, value, &text, &has)) return false;
    if (has) {
      Take(x_slot, text);
      *r_converted = true;
    }
    return true;
  }
  if (named == kZnDataTypeInfo) {
    if (code == kZnValueTypeCodeData) {
      *r_converted = true;
      return true;
    }
    ZnStringRef text = nullptr;
    bool has = false;
    if (!ToText(context, value, &text, &has)) return false;
    if (!has) return true;
    ZnDataRef data = nullptr;
    bool made = ZnDataConvertStringToData(text, &data);
    ZnValueRelease(text);
    if (!made) return false;
    Take(x_slot, data);
    *r_converted = true;
    return true;
  }
  if (named == kZnArrayTypeInfo) return ToArray(context, x_slot, r_converted);
  if (named == kZnProperListTypeInfo) {
    if (code == kZnValueTypeCodeProperList) {
      *r_converted = true;
      return true;
    }
    bool converted = false;
    if (!ToArray(context, x_slot, &converted)) return false;
    if (!converted) return true;
    int32_t lowest = 0, highest = 0;
    uint32_t count = ZnArrayGetCount(*x_slot);
    if (!ZnArrayGetIndexRange(*x_slot, &lowest, &highest) || lowest != 1 || highest != static_cast<int32_t>(count))
      return true;
    ZnProperListRef list;
    if (!ZnProperListCreateMutable(&list)) return false;
    for (uint32_t i = 1; i <= count; ++i) {
      ZnValueRef element = nullptr;
      ZnValueRef replacement = nullptr;
      bool ok = ZnArrayFetchValueAtIndex(*x_slot, static_cast<int32_t>(i), &element) &&
                ZnExtensionNamesToStrings(element, &replacement) &&
                ZnProperListPushElementOntoBack(list, replacement != nullptr ? replacement : element);
      ZnValueRelease(replacement);
      if (!ok) {
        ZnValueRelease(list);
        return false;
      }
    }
    ZnProperListRef immutable = nullptr;
    if (!ZnProperListCopyAndRelease(list, &immutable)) {
      ZnValueRelease(list);
      return false;
    }
    Take(x_slot, immutable);
    *r_converted = true;
    return true;
  }
  if (resolved.type != nullptr && ZnTypeInfoIsRecord(resolved.type)) {
    if (ZnValueGetTypeInfo(value) == resolved.type || ZnValueGetTypeInfo(value) == type) {
      *r_converted = true;
      return true;
    }
    bool converted = false;
    if (!ToArray(context, x_slot, &converted)) return false;
    if (!converted) return true;
    uint32_t fields = ZnRecordTypeInfoGetFieldCount(resolved.type);
    if (fields != ZnArrayGetCount(*x_slot)) return true;
    ZnRecordRef record;
    if (!ZnRecordCreateMutable(named != nullptr ? named : resolved.type, &record)) return false;
    for (uint32_t i = 0; i < fields; ++i) {
      ZnNameRef field = ZnRecordTypeInfoGetFieldName(resolved.type, i);
      ZnValueRef element = nullptr;
      if (!ZnArrayFetchValue(*x_slot, false, field, &element)) {
        ZnValueRelease(record);
        return true;
      }
      ZnValueRef held = ZnValueRetain(element);
      bool field_converted = false;
      bool ok = ZnExtensionTryConvertFromScriptValue(context, ZnRecordTypeInfoGetFieldType(resolved.type, i), &held,
                                                     &field_converted);
      ok = ok && (!field_converted || ZnRecordStoreValue(record, field, held));
      ZnValueRelease(held);
      if (!ok || !field_converted) {
        ZnValueRelease(record);
        return ok;
      }
    }
    ZnRecordRef immutable = nullptr;
    if (!ZnRecordCopyAndRelease(record, &immutable)) {
      ZnValueRelease(record);
      return false;
    }
    Take(x_slot, immutable);
    *r_converted = true;
    return true;
  }
  if (resolved.type != nullptr && ZnTypeInfoIsForeign(resolved.type)) {
    if (ZnValueGetTypeInfo(value) == resolved.type || ZnValueGetTypeInfo(value) == type) {
      *r_converted = true;
      return true;
    }
    const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
    if (descriptor->bridgetype == nullptr || descriptor->bridgetype == kZnNullTypeInfo) return true;
    bool converted = false;
    if (!ZnExtensionTryConvertFromScriptValue(context, descriptor->bridgetype, x_slot, &converted)) return false;
    if (!converted) return true;
    ZnForeignValueRef foreign;
    if (!ZnForeignValueExport(resolved.type, *x_slot, &foreign)) return false;
    Take(x_slot, foreign);
    *r_converted = true;
    return true;
  }
  // Custom types and handler types do not convert.
  return true;
}
