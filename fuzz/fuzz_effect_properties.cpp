// Effect property arrays read from bytes and given to the canvas effect
// maker: either an effect is made with no error pending, or the maker
// throws one of the effect errors and makes nothing. A made effect answers
// every getter and becomes a layer-effects record.
//
// Input: a kind byte, then entries of a key (length byte, bytes) and a
// value (sort byte, then: 0 a number, 8 bytes; 1 a text, length byte and
// bytes; 2 a boolean, 1 byte; 3 a colour, 4 component bytes; any other
// sort the empty array). Every length is checked against what remains.
#include <cstdint>
#include <cstring>

#include "extension/canvas_drawing.h"
#include "extension/canvas_paints.h"
#include "extension/canvas_values.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "graphics/effects.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;

struct Reader {
  const uint8_t* at;
  size_t left;
  bool Take(size_t count, const uint8_t** r_bytes) {
    if (count > left) return false;
    *r_bytes = at;
    at += count;
    left -= count;
    return true;
  }
  bool Byte(uint8_t* r_byte) {
    const uint8_t* bytes = nullptr;
    if (!Take(1, &bytes)) return false;
    *r_byte = bytes[0];
    return true;
  }
};

bool ReadText(Reader& reader, ZnStringRef* r_text) {
  uint8_t length = 0;
  const uint8_t* bytes = nullptr;
  if (!reader.Byte(&length) || !reader.Take(length, &bytes)) return false;
  return ZnStringCreateWithNativeChars(reinterpret_cast<const char*>(bytes), length, r_text);
}

// One value, or false at the end of the input.
bool ReadValue(Reader& reader, ZnValueRef* r_value) {
  uint8_t sort = 0;
  const uint8_t* bytes = nullptr;
  if (!reader.Byte(&sort)) return false;
  switch (sort) {
    case 0: {
      if (!reader.Take(8, &bytes)) return false;
      double number = 0;
      std::memcpy(&number, bytes, sizeof number);
      ZnNumberRef value = nullptr;
      if (!ZnNumberCreateWithReal(number, &value)) return false;
      *r_value = value;
      return true;
    }
    case 1: {
      ZnStringRef text = nullptr;
      if (!ReadText(reader, &text)) return false;
      *r_value = text;
      return true;
    }
    case 2: {
      uint8_t flag = 0;
      if (!reader.Byte(&flag)) return false;
      *r_value = ZnValueRetain((flag & 1) != 0 ? kZnTrue : kZnFalse);
      return true;
    }
    case 3: {
      if (!reader.Take(4, &bytes)) return false;
      ZnValueRef color = nullptr;
      ZnCanvasColorMakeRGBA(bytes[0] / 128.0f, bytes[1] / 128.0f, bytes[2] / 128.0f, bytes[3] / 128.0f, &color);
      if (color == nullptr) return false;
      *r_value = color;
      return true;
    }
    default: *r_value = ZnValueRetain(kZnEmptyArray); return true;
  }
}

void ReadEveryGetter(ZnValueRef effect) {
  ZnValueRef value = nullptr;
  float number = 0;
  bool flag = false;
  ZnCanvasEffectGetTypeAsString(effect, &value);
  ZnValueRelease(value);
  value = nullptr;
  ZnCanvasEffectGetColor(effect, &value);
  FuzzCheck(ZnCanvasValueIsOfType(value, kZnCanvasColorTypeInfo), "an effect has a colour");
  ZnValueRelease(value);
  value = nullptr;
  ZnCanvasEffectGetBlendModeAsString(effect, &value);
  ZnValueRelease(value);
  value = nullptr;
  FuzzCheckNoPendingError("colour and blend mode are always there");
  ZnCanvasEffectGetSize(effect, &number);
  ZnCanvasEffectGetSpread(effect, &number);
  ZnCanvasEffectGetDistance(effect, &number);
  ZnCanvasEffectGetAngle(effect, &number);
  ZnCanvasEffectGetKnockOut(effect, &flag);
  ZnCanvasEffectGetSourceAsString(effect, &value);
  ZnValueRelease(value);
  FuzzDropPendingError();
  ZnGBitmapEffects effects;
  ZnCanvasEffectToBitmapEffects(effect, &effects);
  FuzzCheck((effects.flags & (effects.flags - 1)) == 0, "an effect sets at most one flag");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = ZnCanvasInitialize();
  FuzzCheck(started, "the canvas module starts");
  if (size == 0 || size > kMaximumInput) return 0;
  Reader reader{data + 1, size - 1};
  int32_t kind = data[0] % 6;

  ZnArrayRef properties = nullptr;
  FuzzCheck(ZnArrayCreateMutable(&properties), "an array is made");
  for (;;) {
    ZnStringRef key_text = nullptr;
    if (!ReadText(reader, &key_text)) break;
    ZnNameRef key = nullptr;
    bool named = ZnNameCreate(key_text, &key);
    ZnValueRelease(key_text);
    ZnValueRef value = nullptr;
    if (!named || !ReadValue(reader, &value)) {
      ZnValueRelease(key);
      break;
    }
    ZnArrayStoreValue(properties, false, key, value);
    ZnValueRelease(key);
    ZnValueRelease(value);
  }
  FuzzDropPendingError();

  ZnValueRef effect = nullptr;
  ZnCanvasEffectMakeWithPropertyArray(kind, properties, &effect);
  ZnErrorRef error = nullptr;
  bool failed = ZnErrorCatch(&error);
  FuzzCheck(failed != (effect != nullptr), "the maker either makes an effect or throws");
  if (failed) {
    ZnTypeInfoRef type = ZnValueGetTypeInfo(error);
    FuzzCheck(type == kZnCanvasEffectInvalidPropertyErrorTypeInfo ||
                  type == kZnCanvasEffectPropertyNotAvailableErrorTypeInfo ||
                  type == kZnCanvasEffectPropertyInvalidValueErrorTypeInfo,
              "the maker throws only effect errors");
    ZnValueRelease(error);
  } else {
    FuzzCheck(ZnCanvasEffectGet(effect).kind == uint32_t(kind), "the effect keeps its kind");
    ReadEveryGetter(effect);
  }
  ZnValueRelease(effect);
  ZnValueRelease(properties);
  FuzzCheckNoPendingError("making an effect leaves no error");
  return 0;
}
