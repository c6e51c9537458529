// The values and bindings of actual parameters: what a call stores in them
// and what the called handler and the parameter functions read back.
#include <new>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/expression.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

bool StoreTyped(ZnExecValue& slot, const ZnExecValue& new_value) {
  // The copy is made before the old value is released, so a failed copy leaves the slot as it was,
  // and new_value may even be the slot itself.
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(new_value, copy)) return false;
  ZnExecValueRelease(slot);
  slot = copy;
  return true;
}

bool StoreValue(ZnExecValue& slot, ZnValueRef new_value) {
  ZnExecValueRelease(slot);
  ZnExecValueSetValue(slot, ZnValueRetainInline(new_value));
  return true;
}

// A retained copy of the typed value as a foundation value; false when a
// plain value cannot be made into one.
bool TypedAsValue(const ZnExecValue& typed, ZnValueRef* r_value) {
  // The conversion needs a context, but GetValueRef and CopyValue have none to pass on, so a local
  // one serves.
  ZnExecContext scratch;
  ZnExecValue copy = ZnExecValueMakeNone();
  if (!ZnExecValueCopy(typed, copy)) return false;
  if (copy.type == kZnExecTypeNone) {
    *r_value = ZnValueRetainInline(kZnEmptyString);
    return true;
  }
  return ZnExecValueToValueRef(scratch, copy, r_value);
}

}  // namespace

bool ZnParameter::SetValue(ZnValueRef new_value) { return StoreValue(value, new_value); }

bool ZnParameter::SetTyped(const ZnExecValue& new_value) { return StoreTyped(value, new_value); }

void ZnParameter::SetNumber(double number) {
  // The old value is released first, while its type still tells what it holds.
  ZnExecValueRelease(value);
  value.bits = 0;
  value.double_value = number;
  value.type = kZnExecTypeDouble;
}

bool ZnParameter::SetValueAndUnbind(ZnValueRef new_value) {
  // Eval and CopyValue look at the variable before the value, so a link left in place would hide
  // the new value.
  variable = nullptr;
  return StoreValue(value, new_value);
}

bool ZnParameter::SetTypedAndUnbind(const ZnExecValue& new_value) {
  variable = nullptr;
  return StoreTyped(value, new_value);
}

void ZnParameter::DropContainer() {
  // Most parameters hold none, or the whole variable's held in the record.
  if (container != nullptr && container != &whole_variable_) ZnContainer::Delete(container);
  container = nullptr;
}

// Takes over new_container, which is deleted when it is replaced, cleared or destroyed with the
// parameter.
void ZnParameter::BindContainer(ZnContainer* new_container) {
  // Binding the same container again must stop here, or DropContainer would delete the very object
  // being bound.
  if (new_container == container) return;
  DropContainer();
  container = new_container;
}

// Binds a variable as a whole without allocating, by pointing container at a member of this
// record. That pointer is valid just for this object, so a bound parameter must not be copied byte
// by byte.
void ZnParameter::BindWholeVariable(ZnVariable* whole, bool case_sensitive) {
  DropContainer();
  whole_variable_.variable = whole;
  whole_variable_.case_sensitive = case_sensitive ? 1 : 0;
  container = &whole_variable_;
}

// Drops what a call stored but keeps the expression, the position and the chain link, which come
// from parsing.
void ZnParameter::Clear() {
  DropContainer();
  variable = nullptr;
  ZnExecValueReleaseInline(value);
}

void ZnParameter::Classify() {
  // The expression is remembered beside the answer, which holds for that expression alone. A null
  // expression gives false, as dynamic_cast of null is null.
  classified_ = expression;
  names_container_ = dynamic_cast<const ZnVariableRef*>(expression) != nullptr;
}

bool ZnParameter::EvalContainer(ZnExecContext& context, ZnContainer*& r_container) {
  if (expression == nullptr) return false;
  return expression->EvalContainer(context, r_container);
}

bool ZnParameter::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  // A bound variable comes first, then a container with its key path, then the stored value. The
  // expression is not evaluated here.
  if (variable != nullptr) return variable->EvalOnPath(context, nullptr, 0, r_value);
  if (container != nullptr)
    return container->variable->EvalOnPath(context, container->keys, container->key_count, r_value);
  return ZnExecValueCopy(value, r_value);
}

bool ZnParameter::EvalTyped(ZnExecContext& context, ZnExecValue& r_value) {
  // Here the stored value comes first and the bindings are ignored. The result of the expression
  // is not stored, so without a stored value each call evaluates it again.
  if (value.type != kZnExecTypeNone) return ZnExecValueCopy(value, r_value);
  if (expression != nullptr)
    return ZnExecContextEvalExprAsExecValue(context, expression, kZnExecErrorParameter, r_value);
  ZnExecValueSetValue(r_value, ZnValueRetainInline(kZnEmptyString));
  return true;
}

bool ZnParameter::EvalValue(ZnExecContext& context, ZnValueRef* r_value) {
  if (value.type != kZnExecTypeNone) return TypedAsValue(value, r_value);
  return ZnExecContextEvalOptionalExprAsValue(context, expression, kZnEmptyString, kZnExecErrorParameter, r_value);
}

// Follows the same order as Eval but needs no context, and takes the case rule for keys from the
// container.
bool ZnParameter::CopyValue(ZnValueRef* r_value) {
  if (variable != nullptr) return variable->CopyValue(r_value);
  if (container != nullptr)
    return container->variable->CopyValueOnPath(container->keys, container->key_count,
                                                container->case_sensitive != 0, r_value);
  return TypedAsValue(value, r_value);
}

bool ZnParameter::EvalValueRef(ZnExecContext&, ZnValueRef* r_value) { return CopyValue(r_value); }

// Returns a reference that the parameter still owns, so a caller that keeps it must retain it. A
// plain value is converted once in place: after SetNumber(5) the first call replaces the number
// with a foundation value, and later calls return that one.
ZnValueRef ZnParameter::GetValueRef() {
  if (value.type == kZnExecTypeNone) return kZnEmptyString;
  if (!ZnExecValueTypeIsValueRef(value.type)) {
    ZnValueRef converted = nullptr;
    // A failed conversion returns the empty string and keeps the stored value unchanged.
    if (!TypedAsValue(value, &converted)) return kZnEmptyString;
    ZnExecValueRelease(value);
    ZnExecValueSetValue(value, converted);
  }
  return value.valueref;
}
