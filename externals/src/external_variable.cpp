/*
 * Manages what plug-in variables own: a conversion buffer, freed when replaced or destroyed, and a
 * holder's reference to its value.
 */
#include "externals/external_variable.h"

#include "foundation/string.h"
#include "foundation/value.h"

ZnExternalVariable::~ZnExternalVariable() { ZnMemoryDeallocate(conversion_buffer_); }

void ZnExternalVariable::AdoptConversionBuffer(char* buffer) {
  ZnMemoryDeallocate(conversion_buffer_);
  conversion_buffer_ = buffer;
}

ZnExternalValueHolder::ZnExternalValueHolder(bool library_owned)
    : value_(ZnValueRetain(kZnEmptyString)), library_owned_(library_owned) {}

ZnExternalValueHolder::~ZnExternalValueHolder() { ZnValueRelease(value_); }

void ZnExternalValueHolder::SetValue(ZnValueRef value) {
  ZnValueRef old = value_;
  // Retained before the old value goes, as both may be the same.
  value_ = ZnValueRetain(value);
  ZnValueRelease(old);
}
