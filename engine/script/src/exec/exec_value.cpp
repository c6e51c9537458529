// Typed exec values: the record operations, the conversions of foundation
// values under an execution context and the general type-to-type copy.
#include "script/exec_value.h"

#include <cfloat>
#include <cmath>

#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "engine/value_utilities.h"
#include "foundation/foundation.h"

namespace {

// Nearest integer, halves away from zero, held to the 32-bit range (NaN
// gives 0) so that the conversion is always defined.
int32_t RealToInt32(double value) {
  if (std::isnan(value)) return 0;
  double rounded = std::round(value);
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

// 0 for negative values, else the value plus 0.5 truncated, its low 32 bits.
uint32_t RealToUInt32(double value) {
  if (!(value > 0)) return 0;  // negative, zero or NaN
  double truncated = std::trunc(value + 0.5);
  if (std::isinf(truncated)) return 0;
  return static_cast<uint32_t>(std::fmod(truncated, 4294967296.0));
}

float RealToFloat(double value) {
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

void Fail(ZnExecContext& context, ZnExecValue& r_to) {
  context.status = kZnExecStatusError;
  r_to = ZnExecValueMakeNone();
}

// A string's number: its cached value, else the text read as a real (cached
// while convert-octals is off). The empty string is 0.
bool StringToReal(ZnExecContext& context, ZnStringRef string, double* r_real) {
  if (ZnStringGetLength(string) == 0) {
    *r_real = 0;
    return true;
  }
  if (ZnStringGetNumericValue(string, r_real)) return true;
  bool octals = (context.flags & kZnExecFlagConvertOctals) != 0;
  if (!ZnTypeConvertStringToReal(string, r_real, octals)) return false;
  if (!octals) ZnStringSetNumericValue(string, *r_real);
  return true;
}

bool NumberToType(double real, uint32_t to_type, ZnExecValue& r_to) {
  r_to.bits = 0;
  switch (to_type) {
    case kZnExecTypeUInt:
      r_to.uint_value = RealToUInt32(real);
      break;
    case kZnExecTypeInt:
      r_to.int_value = RealToInt32(real);
      break;
    case kZnExecTypeDouble:
      r_to.double_value = real;
      break;
    case kZnExecTypeFloat:
      r_to.float_value = RealToFloat(real);
      break;
    default:
      return false;
  }
  r_to.type = to_type;
  return true;
}

// Numeric to numeric.
bool ConvertNumber(const ZnExecValue& from, uint32_t to_type, ZnExecValue& r_to) {
  switch (from.type) {
    case kZnExecTypeDouble:
      return NumberToType(from.double_value, to_type, r_to);
    case kZnExecTypeFloat:
      return NumberToType(from.float_value, to_type, r_to);
    case kZnExecTypeUInt:
      if (to_type == kZnExecTypeInt) {
        r_to.bits = 0;
        r_to.int_value = static_cast<int32_t>(from.uint_value);
        r_to.type = to_type;
        return true;
      }
      return NumberToType(from.uint_value, to_type, r_to);
    case kZnExecTypeInt:
      if (to_type == kZnExecTypeUInt) {
        r_to.bits = 0;
        r_to.uint_value = static_cast<uint32_t>(from.int_value);
        r_to.type = to_type;
        return true;
      }
      return NumberToType(from.int_value, to_type, r_to);
    default:
      return false;
  }
}

// The value converted to the wanted type; the value's reference is consumed.
bool FromValueRefImpl(ZnExecContext& context, ZnValueRef value, uint32_t to_type, ZnExecValue& r_to) {
  if (to_type == kZnExecTypeValueRef) {
    r_to.bits = 0;
    r_to.valueref = value;
    r_to.type = to_type;
    return true;
  }
  ZnExecValue result = ZnExecValueMakeNone();
  bool ok = false;
  switch (to_type) {
    case kZnExecTypeNone:
      ok = true;
      break;
    case kZnExecTypeBooleanRef:
      ok = ZnExecConvertToBoolean(context, value, &result.booleanref);
      break;
    case kZnExecTypeStringRef:
      ok = ZnExecConvertToString(context, value, &result.stringref);
      break;
    case kZnExecTypeNameRef:
      ok = ZnExecConvertToName(context, value, &result.nameref);
      break;
    case kZnExecTypeDataRef:
      ok = ZnExecConvertToData(context, value, &result.dataref);
      break;
    case kZnExecTypeArrayRef:
      ok = ZnExecConvertToArray(context, value, false, &result.arrayref);
      break;
    case kZnExecTypeNumberRef:
      ok = ZnExecConvertToNumber(context, value, &result.numberref);
      break;
    case kZnExecTypeUInt:
      ok = ZnExecConvertToUnsignedInteger(context, value, &result.uint_value);
      break;
    case kZnExecTypeInt:
      ok = ZnExecConvertToInteger(context, value, &result.int_value);
      break;
    case kZnExecTypeBool: {
      bool flag;
      ok = ZnExecConvertToBool(context, value, &flag);
      if (ok) result.bool_value = flag ? 1 : 0;
      break;
    }
    case kZnExecTypeDouble:
      ok = ZnExecConvertToReal(context, value, &result.double_value);
      break;
    case kZnExecTypeFloat: {
      double real;
      ok = ZnExecConvertToReal(context, value, &real);
      if (ok) result.float_value = RealToFloat(real);
      break;
    }
    case kZnExecTypeChar:
      ok = ZnExecConvertToChar(context, value, &result.char_value);
      break;
    case kZnExecTypePoint:
      ok = ZnExecConvertToPoint(context, value, &result.point);
      break;
    case kZnExecTypeColor:
      ok = ZnExecConvertToColor(context, value, &result.color);
      break;
    case kZnExecTypeRectangle:
      ok = ZnExecConvertToRectangle(context, value, &result.rectangle);
      break;
    default:
      break;
  }
  ZnValueReleaseInline(value);
  if (!ok) {
    Fail(context, r_to);
    return false;
  }
  result.type = to_type;
  r_to = result;
  return true;
}

}  // namespace

void ZnExecValueReleaseReference(ZnExecValue& x_value) {
  ZnValueReleaseInline(x_value.valueref);
  x_value = ZnExecValueMakeNone();
}

void ZnExecValueSetValue(ZnExecValue& r_value, ZnValueRef value) {
  r_value.bits = 0;
  if (value == nullptr) {
    r_value.type = kZnExecTypeNone;
    return;
  }
  r_value.valueref = value;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      // The record holds no reference for none.
      ZnValueReleaseInline(value);
      r_value.bits = 0;
      r_value.type = kZnExecTypeNone;
      return;
    case kZnValueTypeCodeBoolean:
      r_value.type = kZnExecTypeBooleanRef;
      return;
    case kZnValueTypeCodeNumber:
      r_value.type = kZnExecTypeNumberRef;
      return;
    case kZnValueTypeCodeName:
      r_value.type = kZnExecTypeNameRef;
      return;
    case kZnValueTypeCodeString:
      r_value.type = kZnExecTypeStringRef;
      return;
    case kZnValueTypeCodeData:
      r_value.type = kZnExecTypeDataRef;
      return;
    case kZnValueTypeCodeArray:
      r_value.type = kZnExecTypeArrayRef;
      return;
    default:
      r_value.type = kZnExecTypeValueRef;
      return;
  }
}

bool ZnExecValueToValueRef(ZnExecContext& context, ZnExecValue& x_value, ZnValueRef* r_value) {
  ZnExecValue from = x_value;
  x_value = ZnExecValueMakeNone();
  bool ok = true;
  switch (from.type) {
    case kZnExecTypeNone:
      *r_value = ZnValueRetainInline(kZnNull);
      break;
    case kZnExecTypeValueRef:
    case kZnExecTypeBooleanRef:
    case kZnExecTypeStringRef:
    case kZnExecTypeNameRef:
    case kZnExecTypeDataRef:
    case kZnExecTypeArrayRef:
    case kZnExecTypeNumberRef:
      *r_value = from.valueref;
      break;
    case kZnExecTypeUInt:
      ok = ZnNumberCreateWithUnsignedInteger(from.uint_value, r_value);
      break;
    case kZnExecTypeInt:
      ok = ZnNumberCreateWithInteger(from.int_value, r_value);
      break;
    case kZnExecTypeBool:
      *r_value = ZnValueRetainInline(from.bool_value != 0 ? kZnTrue : kZnFalse);
      break;
    case kZnExecTypeDouble:
      ok = ZnNumberCreateWithReal(from.double_value, r_value);
      break;
    case kZnExecTypeFloat:
      ok = ZnNumberCreateWithReal(from.float_value, r_value);
      break;
    case kZnExecTypeChar:
      ok = ZnStringCreateWithNativeChars(&from.char_value, 1, r_value);
      break;
    case kZnExecTypePoint:
      ok = ZnStringFormat(r_value, "%d,%d", from.point.x, from.point.y);
      break;
    case kZnExecTypeColor:
      ok = ZnColorFormat(from.color, r_value);
      break;
    case kZnExecTypeRectangle:
      ok = ZnStringFormat(r_value, "%d,%d,%d,%d", from.rectangle.x, from.rectangle.y,
                          from.rectangle.x + from.rectangle.width, from.rectangle.y + from.rectangle.height);
      break;
    default:
      ok = false;
      break;
  }
  if (!ok) context.status = kZnExecStatusError;
  return ok;
}

void ZnExecValueCopyAsType(ZnExecContext& context, ZnExecValue& x_from, uint32_t to_type, ZnExecValue& r_to) {
  // The same type: the payload (and any reference) moves over.
  if (x_from.type == to_type) {
    r_to = x_from;
    x_from = ZnExecValueMakeNone();
    return;
  }
  if (ZnExecValueTypeIsNumber(to_type)) {
    if (ZnExecValueTypeIsNumber(x_from.type)) {
      ZnExecValue from = x_from;
      x_from = ZnExecValueMakeNone();
      if (!ConvertNumber(from, to_type, r_to)) Fail(context, r_to);
      return;
    }
    if (x_from.type == kZnExecTypeStringRef || x_from.type == kZnExecTypeNameRef) {
      ZnStringRef string = x_from.type == kZnExecTypeNameRef ? ZnNameGetString(x_from.nameref) : x_from.stringref;
      double real;
      bool ok = StringToReal(context, string, &real) && NumberToType(real, to_type, r_to);
      // The source is consumed here as everywhere else, so that no caller
      // has to remember which conversions leave it behind.
      ZnExecValueRelease(x_from);
      if (!ok) Fail(context, r_to);
      return;
    }
  }
  if (to_type == kZnExecTypeStringRef && x_from.type == kZnExecTypeDouble) {
    // What the detour through a number value would give (a real number
    // under the context's number format), without making the number.
    double real = x_from.double_value;
    x_from = ZnExecValueMakeNone();
    r_to = ZnExecValueMakeNone();
    if (!ZnUtilFormatReal(real, context.number_format_width, context.number_format_trailing,
                          context.number_format_forced, &r_to.stringref)) {
      Fail(context, r_to);
      return;
    }
    r_to.type = kZnExecTypeStringRef;
    return;
  }
  ZnValueRef value;
  if (!ZnExecValueToValueRef(context, x_from, &value)) {
    r_to = ZnExecValueMakeNone();
    return;
  }
  FromValueRefImpl(context, value, to_type, r_to);
}

bool ZnExecConvertToString(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNumber:
      if (ZnNumberIsInteger(value)) {
        int32_t integer = ZnNumberFetchAsInteger(value);
        if (!ZnStringFormat(r_string, "%d", integer)) return false;
        ZnStringSetNumericValue(*r_string, integer);
        return true;
      }
      return ZnUtilFormatReal(ZnNumberFetchAsReal(value), context.number_format_width,
                              context.number_format_trailing, context.number_format_forced, r_string);
    case kZnValueTypeCodeString:
      *r_string = ZnValueRetainInline(value);
      return true;
    case kZnValueTypeCodeList:
      return ZnListCopyAsString(value, r_string);
    default:
      return ZnValueConvertToString(value, r_string);
  }
}

bool ZnExecConvertToReal(ZnExecContext& context, ZnValueRef value, double* r_real) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      *r_real = 0;
      return true;
    case kZnValueTypeCodeNumber:
      *r_real = ZnNumberFetchAsReal(value);
      return true;
    case kZnValueTypeCodeString:
      return StringToReal(context, value, r_real);
    case kZnValueTypeCodeName:
      return StringToReal(context, ZnNameGetString(value), r_real);
    case kZnValueTypeCodeData: {
      ZnStringRef text;
      if (!ZnExecConvertToString(context, value, &text)) return false;
      bool ok = StringToReal(context, text, r_real);
      ZnValueReleaseInline(text);
      return ok;
    }
    default:
      return false;
  }
}

bool ZnExecConvertToNumber(ZnExecContext& context, ZnValueRef value, ZnNumberRef* r_number) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      *r_number = ZnValueRetainInline(kZnZero);
      return true;
    case kZnValueTypeCodeNumber:
      *r_number = ZnValueRetainInline(value);
      return true;
    default: {
      double real;
      if (!ZnExecConvertToReal(context, value, &real)) return false;
      return ZnNumberCreateWithReal(real, r_number);
    }
  }
}

bool ZnExecConvertToInteger(ZnExecContext& context, ZnValueRef value, int32_t* r_integer) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber && ZnNumberIsInteger(value)) {
    *r_integer = ZnNumberFetchAsInteger(value);
    return true;
  }
  double real;
  if (!ZnExecConvertToReal(context, value, &real)) return false;
  *r_integer = RealToInt32(real);
  return true;
}

bool ZnExecConvertToUnsignedInteger(ZnExecContext& context, ZnValueRef value, uint32_t* r_integer) {
  double real;
  if (!ZnExecConvertToReal(context, value, &real)) return false;
  *r_integer = RealToUInt32(real);
  return true;
}

bool ZnExecConvertToBoolean(ZnExecContext& context, ZnValueRef value, ZnBooleanRef* r_boolean) {
  ZnStringRef text = nullptr;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeBoolean:
      *r_boolean = ZnValueRetainInline(value);
      return true;
    case kZnValueTypeCodeString:
      text = ZnValueRetainInline(value);
      break;
    case kZnValueTypeCodeName:
      text = ZnValueRetainInline(ZnNameGetString(value));
      break;
    case kZnValueTypeCodeData:
      if (!ZnExecConvertToString(context, value, &text)) return false;
      break;
    default:
      return false;
  }
  bool ok = true;
  if (ZnStringIsEqualToCString(text, "true", kZnStringOptionCaseless)) {
    *r_boolean = ZnValueRetainInline(kZnTrue);
  } else if (ZnStringIsEqualToCString(text, "false", kZnStringOptionCaseless)) {
    *r_boolean = ZnValueRetainInline(kZnFalse);
  } else {
    ok = false;
  }
  ZnValueReleaseInline(text);
  return ok;
}

bool ZnExecConvertToBool(ZnExecContext& context, ZnValueRef value, bool* r_bool) {
  if (value == kZnTrue) {
    *r_bool = true;
    return true;
  }
  ZnBooleanRef boolean;
  if (!ZnExecConvertToBoolean(context, value, &boolean)) return false;
  *r_bool = boolean == kZnTrue;
  ZnValueReleaseInline(boolean);
  return true;
}

bool ZnExecConvertToArray(ZnExecContext& context, ZnValueRef value, bool strict, ZnArrayRef* r_array) {
  if (ZnValueIsEmpty(value)) {
    *r_array = ZnValueRetainInline(kZnEmptyArray);
    return true;
  }
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) {
    *r_array = ZnValueRetainInline(value);
    return true;
  }
  if (strict) return false;
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  ZnValueReleaseInline(text);
  *r_array = ZnValueRetainInline(kZnEmptyArray);
  return true;
}

bool ZnExecConvertToData(ZnExecContext& context, ZnValueRef value, ZnDataRef* r_data) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData) {
    *r_data = ZnValueRetainInline(value);
    return true;
  }
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  bool ok = ZnDataConvertStringToData(text, r_data);
  ZnValueReleaseInline(text);
  return ok;
}

bool ZnExecConvertToName(ZnExecContext& context, ZnValueRef value, ZnNameRef* r_name) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeName) {
    *r_name = ZnValueRetainInline(value);
    return true;
  }
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  if (ZnNameCreateAndRelease(text, r_name)) return true;
  ZnValueReleaseInline(text);
  return false;
}

bool ZnExecConvertToChar(ZnExecContext& context, ZnValueRef value, ZnNativeChar* r_char) {
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  uint32_t length = ZnStringGetLength(text);
  bool ok = length <= 1;
  if (ok) *r_char = length == 0 ? '\0' : ZnStringGetNativeCharAtIndex(text, 0);
  ZnValueReleaseInline(text);
  return ok;
}

bool ZnExecConvertToColor(ZnExecContext& context, ZnValueRef value, ZnColor* r_color) {
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  bool ok = ZnColorParseValue(text, r_color);
  ZnValueReleaseInline(text);
  return ok;
}

bool ZnExecConvertToPoint(ZnExecContext& context, ZnValueRef value, ZnPoint* r_point) {
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  bool ok = ZnUtilStringToPoint(text, &r_point->x, &r_point->y);
  ZnValueReleaseInline(text);
  return ok;
}

bool ZnExecConvertToRectangle(ZnExecContext& context, ZnValueRef value, ZnRectangle* r_rectangle) {
  ZnStringRef text;
  if (!ZnExecConvertToString(context, value, &text)) return false;
  int16_t left, top, right, bottom;
  bool ok = ZnUtilStringToRectangle(text, &left, &top, &right, &bottom);
  ZnValueReleaseInline(text);
  if (!ok) return false;
  r_rectangle->x = left;
  r_rectangle->y = top;
  r_rectangle->width = right > left ? static_cast<uint16_t>(right - left) : 1;
  r_rectangle->height = bottom > top ? static_cast<uint16_t>(bottom - top) : 1;
  return true;
}

bool ZnValueIsItsOwnCopy(ZnValueRef value) {
  const uint32_t code = ZnValueTypeCodeInline(value);
  return code <= kZnValueTypeCodeName ||
         (code == kZnValueTypeCodeString && !ZnStringIsMutable(static_cast<ZnStringRef>(value)));
}

bool ZnExecValueCopyReference(const ZnExecValue& from, ZnExecValue& r_to) {
  ZnValueRef copy;
  if (!ZnValueCopy(from.valueref, &copy)) {
    r_to = ZnExecValueMakeNone();
    return false;
  }
  r_to.bits = 0;
  r_to.valueref = copy;
  r_to.type = from.type;
  return true;
}

bool ZnExecValueFromValueRef(ZnExecContext& context, ZnValueRef value, uint32_t to_type, ZnExecValue& r_to) {
  return FromValueRefImpl(context, value, to_type, r_to);
}

bool ZnExecValueConvertNumber(ZnExecContext& context, const ZnExecValue& from, uint32_t to_type,
                              ZnExecValue& r_to) {
  if (ConvertNumber(from, to_type, r_to)) return true;
  Fail(context, r_to);
  return false;
}

bool ZnExecValueParseNumber(ZnExecContext& context, ZnStringRef string, uint32_t to_type, ZnExecValue& r_to) {
  double real;
  if (ZnExecValueTypeIsNumber(to_type) && StringToReal(context, string, &real) &&
      NumberToType(real, to_type, r_to)) {
    return true;
  }
  Fail(context, r_to);
  return false;
}

bool ZnExecConvertToRealOrArray(ZnExecContext& context, ZnExecValue& x_value) {
  ZnExecValue result = ZnExecValueMakeNone();
  switch (x_value.type) {
    case kZnExecTypeNone:
      result.double_value = 0;
      break;
    case kZnExecTypeArrayRef:
    case kZnExecTypeDouble:
      return true;
    case kZnExecTypeUInt:
      result.double_value = x_value.uint_value;
      break;
    case kZnExecTypeInt:
      result.double_value = x_value.int_value;
      break;
    case kZnExecTypeFloat:
      result.double_value = x_value.float_value;
      break;
    case kZnExecTypeValueRef:
    case kZnExecTypeBooleanRef:
    case kZnExecTypeStringRef:
    case kZnExecTypeNameRef:
    case kZnExecTypeDataRef:
    case kZnExecTypeNumberRef: {
      double real;
      if (ZnExecConvertToReal(context, x_value.valueref, &real)) {
        result.double_value = real;
        break;
      }
      ZnArrayRef array;
      if (!ZnExecConvertToArray(context, x_value.valueref, true, &array)) return false;
      ZnExecValueRelease(x_value);
      x_value.arrayref = array;
      x_value.type = kZnExecTypeArrayRef;
      return true;
    }
    default:
      return false;
  }
  ZnExecValueRelease(x_value);
  result.type = kZnExecTypeDouble;
  x_value = result;
  return true;
}
