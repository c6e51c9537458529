// Helpers shared by the foundation's tests: an owner of one value reference
// and makers of native and UTF-16 strings and names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/foundation.h"

// Owns one reference and releases it when it goes.
class Held {
 public:
  explicit Held(ZnValueRef value = nullptr) : value_(value) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Held(Held&& other) noexcept : value_(other.value_) { other.value_ = nullptr; }
  ~Held() { ZnValueRelease(value_); }
  ZnValueRef get() const { return value_; }
  ZnValueRef* out() { return &value_; }
  void reset() {
    ZnValueRelease(value_);
    value_ = nullptr;
  }
  ZnValueRef release() {
    ZnValueRef value = value_;
    value_ = nullptr;
    return value;
  }

 private:
  ZnValueRef value_;
};

inline ZnStringRef MakeString(std::string_view text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string));
  return string;
}

inline ZnStringRef MakeUnicodeString(std::u16string_view units) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string));
  return string;
}

inline ZnNameRef MakeName(std::string_view text) {
  ZnNameRef name = nullptr;
  EXPECT_TRUE(ZnNameCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &name)) << text;
  return name;
}

inline ZnNameRef MakeName(std::u16string_view units) {
  ZnNameRef name = nullptr;
  EXPECT_TRUE(ZnNameCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &name));
  return name;
}

// The string's text with every unit above 0x7F shown as "?" ("<none>" for
// null), for readable expectations.
inline std::string AsciiText(ZnStringRef string) {
  if (string == nullptr) return "<none>";
  std::string text;
  uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; i++) {
    ZnChar unit = ZnStringGetCharAtIndex(string, i);
    text += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return text;
}

inline std::string DescriptionText(ZnValueRef value) {
  Held description;
  if (!ZnValueCopyDescription(value, description.out())) return "<failed>";
  return AsciiText(description.get());
}

// Takes the pending error and gives its message.
inline std::string TakePendingErrorMessage() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return "<no error>";
  std::string message = AsciiText(ZnErrorGetMessage(error));
  ZnValueRelease(error);
  return message;
}
