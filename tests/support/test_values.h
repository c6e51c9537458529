// Helpers shared by the tests: an owner of one value reference, makers of
// native, UTF-16 and UTF-8 strings and names, texts of values, and a fresh
// folder to work in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

// A string of the UTF-8 text.
inline ZnStringRef MakeUtf8String(std::string_view text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                                      kZnStringEncodingUTF8, false, &string));
  return string;
}

// The string's text as UTF-8 ("" for null).
inline std::string Utf8Text(ZnValueRef string) {
  char* bytes = nullptr;
  std::string text;
  if (string != nullptr && ZnStringConvertToUTF8String(string, &bytes)) text = bytes;
  ZnMemoryDeallocate(bytes);
  return text;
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

// A new empty folder, /tmp/PREFIX-XXXXXX, that is the current folder from
// Enter to Leave; leaving goes back to the folder before and deletes it with
// everything in it.
class ScratchFolder {
 public:
  bool Enter(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    return chdir(path_.c_str()) == 0;
  }
  void Leave() {
    if (path_.empty()) return;
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    EXPECT_FALSE(error) << error.message();
    path_.clear();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};
