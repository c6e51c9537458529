// Script values converted to the types modules declare. The first byte
// picks the target type, the second the form of the value, and the rest is
// its text (or the keys and values of an array, split at 0x01 and 0x02).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "extension/value_conversion.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"

namespace {

// Runs one conversion per input, from a script value to a declared type and then back. TargetType
// and MakeValue build the type and the value, and the entry point hands both to
// ZnExtensionTryConvertFromScriptValue, which works on the value in place. A refused conversion is
// an accepted outcome; only one that succeeded must also convert back. Pending errors are dropped
// on the way, so that none carries over into the next input.
constexpr size_t kMaximumInput = 1 << 14;

// The low bit of pick asks for the optional form and the other bits index the table: 15 gives 15
// >> 1 = 7, the record, made optional. Only an optional type is put in r_owned for the caller to
// release; any other result is borrowed.
ZnTypeInfoRef TargetType(uint8_t pick, ZnTypeInfoRef* r_owned) {
  static ZnTypeInfoRef record = [] {
    ZnRecordTypeInfoField fields[2] = {{ZnNAME("x"), kZnNumberTypeInfo}, {ZnNAME("name"), kZnStringTypeInfo}};
    ZnTypeInfoRef type = nullptr;
    ZnRecordTypeInfoCreate(fields, 2, kZnNullTypeInfo, &type);
    return type;
  }();
  ZnTypeInfoRef types[] = {kZnAnyTypeInfo,    kZnBooleanTypeInfo,    kZnNumberTypeInfo, kZnStringTypeInfo,
                           kZnDataTypeInfo,   kZnArrayTypeInfo,      kZnProperListTypeInfo, record,
                           kZnIntTypeInfo,    kZnBoolTypeInfo,       kZnDoubleTypeInfo, kZnSetTypeInfo};
  ZnTypeInfoRef type = types[(pick >> 1) % (sizeof types / sizeof types[0])];
  *r_owned = nullptr;
  if ((pick & 1) != 0 && type != nullptr && ZnOptionalTypeInfoCreate(type, r_owned)) type = *r_owned;
  return type;
}

ZnValueRef MakeValue(uint8_t form, const std::string& text) {
  ZnValueRef value = nullptr;
  switch (form % 6) {
    case 0: ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &value); break;
    case 1: ZnNumberCreateWithReal(text.empty() ? 0.0 : static_cast<double>(text[0]) / 3.0, &value); break;
    case 2: ZnDataCreateWithBytes(text.data(), static_cast<uint32_t>(text.size()), &value); break;
    case 3: ZnNameCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &value); break;
    // Here the text only chooses: empty gives true, anything else gives null.
    case 4: value = ZnValueRetain(text.empty() ? kZnTrue : kZnNull); break;
    default: {
      // Keys and values between 0x01 and 0x02 separators.
      ZnArrayRef array = nullptr;
      if (!ZnArrayCreateMutable(&array)) return nullptr;
      size_t at = 0;
      // "a", 0x01, "b", 0x02, "c" stores "b" under "a", then an empty string under "c", which has
      // no 0x01 after it. The 0x02 is looked for only from the end of the key, so one that comes
      // before the 0x01 stays part of the key.
      while (at < text.size()) {
        size_t key_end = text.find('\x01', at);
        if (key_end == std::string::npos) key_end = text.size();
        size_t value_end = text.find('\x02', key_end);
        if (value_end == std::string::npos) value_end = text.size();
        std::string key = text.substr(at, key_end - at);
        std::string element = key_end < text.size() ? text.substr(key_end + 1, value_end - key_end - 1) : "";
        ZnNameRef name = nullptr;
        ZnStringRef string = nullptr;
        if (ZnNameCreateWithNativeChars(key.data(), static_cast<uint32_t>(key.size()), &name) &&
            ZnStringCreateWithNativeChars(element.data(), static_cast<uint32_t>(element.size()), &string))
          ZnArrayStoreValue(array, false, name, string);
        ZnValueRelease(name);
        ZnValueRelease(string);
        at = value_end + 1;
      }
      value = array;
      break;
    }
  }
  FuzzDropPendingError();
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size < 2 || size > kMaximumInput) return 0;
  ZnTypeInfoRef owned = nullptr;
  ZnTypeInfoRef type = TargetType(data[0], &owned);
  ZnValueRef value = MakeValue(data[1], std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  if (value != nullptr && type != nullptr) {
    ZnExecContext context;
    bool converted = false;
    if (ZnExtensionTryConvertFromScriptValue(context, type, &value, &converted) && converted) {
      // What converted goes back to a script without failing, unless it is
      // a foreign value.
      ZnValueRef back = ZnValueRetain(value);
      // Converts through a second reference, because the check below still needs the type code of
      // the converted value.
      bool returned = ZnExtensionConvertToScriptValue(context, &back);
      FuzzCheck(returned || ZnValueGetTypeCode(value) == kZnValueTypeCodeForeignValue,
                "a converted value converts back");
      ZnValueRelease(back);
    }
  }
  FuzzDropPendingError();
  ZnValueRelease(value);
  ZnValueRelease(owned);
  return 0;
}
