// The variables through which plug-ins of the described interface see
// values: a reference-counted object that either holds a value of its own
// or stands for a script variable, with a buffer for the native text that
// fetches hand out.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExternalVariable {
 public:
  ZnExternalVariable() = default;
  ZnExternalVariable(const ZnExternalVariable&) = delete;
  ZnExternalVariable& operator=(const ZnExternalVariable&) = delete;
  // Frees the conversion buffer.
  virtual ~ZnExternalVariable();

  // True only for variables that a plug-in made for itself.
  virtual bool IsLibraryOwned() const = 0;
  // True for value holders, false for references to script variables.
  virtual bool HoldsValue() const = 0;
  // The current value (not retained; never null).
  virtual ZnValueRef GetValue() const = 0;
  // Replaces the value, retaining the new one and releasing the old.
  virtual void SetValue(ZnValueRef value) = 0;

  void Retain() { ++references_; }
  uint32_t References() const { return references_; }
  // Deletes the variable when the last reference goes.
  void Release() {
    if (--references_ == 0) delete this;
  }

  // Takes over a block from ZnMemoryAllocate as the buffer of native text
  // handed out by the last fetch; the previous buffer is freed.
  void AdoptConversionBuffer(char* buffer);

 private:
  uint32_t references_ = 1;
  char* conversion_buffer_ = nullptr;
};

// A variable with a value of its own (empty at first): the arguments and
// result of a handler call, and variables a plug-in makes.
class ZnExternalValueHolder final : public ZnExternalVariable {
 public:
  explicit ZnExternalValueHolder(bool library_owned = false);
  ~ZnExternalValueHolder() override;

  bool IsLibraryOwned() const override { return library_owned_; }
  bool HoldsValue() const override { return true; }
  ZnValueRef GetValue() const override { return value_; }
  void SetValue(ZnValueRef value) override;

 private:
  ZnValueRef value_;
  bool library_owned_;
};
