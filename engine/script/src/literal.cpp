// Literal and constant nodes.
#include "script/literal.h"

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"

// Expression nodes whose value is known at parse time: one holds any value, the other a constant's
// text with an optional number. Each retains its value for its lifetime, and Eval hands out a
// further reference. Whether a value can serve as a number is settled here once, so the string
// "12" is numeric and "abc" is not.
ZnValueLiteral::ZnValueLiteral(ZnValueRef value) : value_(ZnValueRetain(value)) {
  double number = 0;
  uint32_t code = ZnValueGetTypeCode(value);
  numeric_ = code == kZnValueTypeCodeNumber ||
             (code == kZnValueTypeCodeString && ZnStringGetNumericValue(static_cast<ZnStringRef>(value), &number));
}

bool ZnValueLiteral::EvalAsLiteralNumber(ZnExecContext& context, double* r_number) {
  // The same conversion an evaluated operand goes through.
  return numeric_ && ZnExecConvertToReal(context, value_, r_number);
}

ZnValueLiteral::~ZnValueLiteral() { ZnValueRelease(value_); }

ZnParseStatus ZnValueLiteral::Parse(ZnScriptCursor& cursor, bool) {
  SetPosition(cursor);
  return kZnParseNormal;
}

void ZnValueLiteral::Eval(ZnExecContext&, ZnExecValue& r_value) {
  r_value.bits = 0;
  r_value.valueref = ZnValueRetain(value_);
  r_value.type = kZnExecTypeValueRef;
}

ZnConstantLiteral::ZnConstantLiteral(ZnStringRef text, double number)
    : text_(ZnValueRetain(text)), number_(number) {}

ZnConstantLiteral::~ZnConstantLiteral() { ZnValueRelease(text_); }

bool ZnConstantLiteral::EvalAsLiteralNumber(ZnExecContext&, double* r_number) {
  if (!HasNumber()) return false;
  *r_number = number_;
  return true;
}

// kZnConstantNoNumber marks a constant that is only text, so no real constant may have that
// number.
bool ZnConstantLiteral::HasNumber() const { return number_ != kZnConstantNoNumber; }

// The number wins over the text when both exist; only the text result carries a reference for the
// receiver to release.
void ZnConstantLiteral::Eval(ZnExecContext&, ZnExecValue& r_value) {
  r_value.bits = 0;
  if (HasNumber()) {
    r_value.double_value = number_;
    r_value.type = kZnExecTypeDouble;
    return;
  }
  r_value.valueref = ZnValueRetain(text_);
  r_value.type = kZnExecTypeValueRef;
}
