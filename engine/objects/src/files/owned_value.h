// One value reference that the reader or writer holding it releases when it
// goes, so that every early return of a failing read drops what was built.
#pragma once

#include "foundation/value.h"

class ZnOwnedValue {
 public:
  explicit ZnOwnedValue(ZnValueRef value = nullptr) : value_(value) {}
  ZnOwnedValue(const ZnOwnedValue&) = delete;
  ZnOwnedValue& operator=(const ZnOwnedValue&) = delete;
  ~ZnOwnedValue() { ZnValueRelease(value_); }

  ZnValueRef get() const { return value_; }
  // The slot for a reader's out-parameter; whatever it held is released.
  ZnValueRef* out() {
    ZnValueRelease(value_);
    value_ = nullptr;
    return &value_;
  }
  // Hands the reference to the caller.
  ZnValueRef take() {
    ZnValueRef value = value_;
    value_ = nullptr;
    return value;
  }

 private:
  ZnValueRef value_;
};
