// What the canvas tests share: the module started once for the program,
// values made from C numbers and texts, and the pending error's message.
#pragma once

#include <initializer_list>
#include <string>

#include "foundation/foundation.h"

// A reference released at the end of the scope.
class Held {
 public:
  Held() = default;
  explicit Held(ZnValueRef value) : value_(value) {}
  ~Held() { ZnValueRelease(value_); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ZnValueRef get() const { return value_; }
  ZnValueRef* slot() { return &value_; }
  operator ZnValueRef() const { return value_; }

 private:
  ZnValueRef value_ = nullptr;
};

ZnValueRef TestNumberList(std::initializer_list<double> numbers);
ZnValueRef TestList(std::initializer_list<ZnValueRef> values);
ZnValueRef TestString(const char* text);
std::string TestNative(ZnStringRef string);
// The description of a value, or "" when it has none.
std::string TestDescription(ZnValueRef value);

// The pending error taken: its message, and its type through r_type (or
// "" when nothing is pending).
std::string TestTakeError(ZnTypeInfoRef* r_type = nullptr, ZnErrorRef* r_error = nullptr);
