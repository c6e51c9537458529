// Literal and constant nodes.
#include "script/literal.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"

// Makes script constants into expression nodes: one holds a retained value, the other a retained
// text with an optional number. Whether the value is numeric is settled when the node is built, so
// EvalAsReadyNumber and ConstantNumber just hand out the stored number, or return false and leave
// the output unwritten. Eval hands the caller a reference of its own to the value or text, apart
// from the one that the destructor gives back.
ZnValueLiteral::ZnValueLiteral(ZnValueRef value) : value_(ZnValueRetainInline(value)) {
  uint32_t code = ZnValueGetTypeCode(value);
  if (code == kZnValueTypeCodeNumber) {
    numeric_ = true;
    number_ = ZnNumberFetchAsReal(static_cast<ZnNumberRef>(value));
  } else if (code == kZnValueTypeCodeString) {
    numeric_ = ZnStringGetLength(static_cast<ZnStringRef>(value)) > 0 &&
               ZnStringGetNumericValue(static_cast<ZnStringRef>(value), &number_);
  }
}

bool ZnValueLiteral::EvalAsReadyNumber(ZnExecContext&, double* r_number) { return ConstantNumber(r_number); }

bool ZnValueLiteral::ConstantNumber(double* r_number) const {
  if (!numeric_) return false;
  *r_number = number_;
  return true;
}

ZnValueLiteral::~ZnValueLiteral() { ZnValueReleaseInline(value_); }

ZnParseStatus ZnValueLiteral::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  return kZnParseNormal;
}

void ZnValueLiteral::Eval(ZnExecContext&, ZnExecValue& r_value) {
  r_value.bits = 0;
  r_value.valueref = ZnValueRetainInline(value_);
  r_value.type = kZnExecTypeValueRef;
}

ZnConstantLiteral::ZnConstantLiteral(ZnStringRef text, double number)
    : text_(ZnValueRetainInline(text)), number_(number) {}

ZnConstantLiteral::~ZnConstantLiteral() { ZnValueReleaseInline(text_); }

bool ZnConstantLiteral::EvalAsReadyNumber(ZnExecContext&, double* r_number) { return ConstantNumber(r_number); }

bool ZnConstantLiteral::ConstantNumber(double* r_number) const {
  if (!HasNumber()) return false;
  *r_number = number_;
  return true;
}

// kZnConstantNoNumber is reserved to mean "text without a number"; a constant given that number
// evaluates to its text.
bool ZnConstantLiteral::HasNumber() const { return number_ != kZnConstantNoNumber; }

void ZnConstantLiteral::Eval(ZnExecContext&, ZnExecValue& r_value) {
  r_value.bits = 0;
  if (HasNumber()) {
    r_value.double_value = number_;
    r_value.type = kZnExecTypeDouble;
    return;
  }
  r_value.valueref = ZnValueRetainInline(text_);
  r_value.type = kZnExecTypeValueRef;
}
