// The virtual machine's error types and their raisers.
#include "module/vm_errors.h"

// Holds the error types the virtual machine raises and the functions that raise them.
// ZnScriptErrorsInitialize walks one table and creates a type for each row, storing it in the
// global the row points to; ZnScriptErrorsFinalize releases them through the same table. The
// globals are null outside that span, so initialization must come before the first raise. A raiser
// picks a global and passes key and value pairs, ended by a null, for the placeholders in that
// row's message. It returns the result of the throw, so a caller can return it directly as its
// own.
ZnTypeInfoRef kZnScriptInParameterNotDefinedError = nullptr;
ZnTypeInfoRef kZnScriptOutParameterNotDefinedError = nullptr;
ZnTypeInfoRef kZnScriptVariableUsedBeforeDefinedError = nullptr;
ZnTypeInfoRef kZnScriptReturnValueTypeError = nullptr;
ZnTypeInfoRef kZnScriptVariableValueTypeError = nullptr;
ZnTypeInfoRef kZnScriptArgumentValueTypeError = nullptr;
ZnTypeInfoRef kZnScriptNotABooleanValueError = nullptr;
ZnTypeInfoRef kZnScriptNotAStringValueError = nullptr;
ZnTypeInfoRef kZnScriptWrongNumberOfArgumentsError = nullptr;
ZnTypeInfoRef kZnScriptForeignHandlerBindingError = nullptr;
ZnTypeInfoRef kZnScriptPolymorphicHandlerBindingError = nullptr;
ZnTypeInfoRef kZnScriptNoMatchingHandlerError = nullptr;
ZnTypeInfoRef kZnScriptCannotSetReadOnlyPropertyError = nullptr;
ZnTypeInfoRef kZnScriptPropertyValueTypeError = nullptr;
ZnTypeInfoRef kZnScriptNotAHandlerValueError = nullptr;
ZnTypeInfoRef kZnScriptHandlerNotFoundError = nullptr;
ZnTypeInfoRef kZnScriptPropertyNotFoundError = nullptr;

namespace {

// Ties one global to the text it is created from. The slot is the address of the global, so that
// the table can be constant while the globals are filled and cleared through it.
struct ErrorRow {
  ZnTypeInfoRef* slot;
  const char* name;
  const char* message;
};

// One row per global above. A placeholder such as %{handler} is matched by key with what the
// raiser passes, so renaming one means changing both places. A new error needs a global, a row
// here and a raiser; without the row its global stays null.
const ErrorRow kErrors[] = {
    {&kZnScriptInParameterNotDefinedError, "kestrova.lang.InParameterNotDefinedError",
     "In parameters must be assigned before calling - parameter %{parameter} of %{module}.%{handler}"},
    {&kZnScriptOutParameterNotDefinedError, "kestrova.lang.OutParameterNotDefinedError",
     "Out parameters must be assigned before returning - parameter %{parameter} of %{module}.%{handler}"},
    {&kZnScriptVariableUsedBeforeDefinedError, "kestrova.lang.VariableUsedBeforeDefinedError",
     "Variables must be assigned before being used - variable %{variable} in %{module}.%{handler}"},
    {&kZnScriptReturnValueTypeError, "kestrova.lang.ReturnValueTypeError",
     "Value is not of correct type for return - expected type %{type} when returning from %{module}.%{handler}"},
    {&kZnScriptVariableValueTypeError, "kestrova.lang.VariableValueTypeError",
     "Value is not of correct type for assignment to variable - expected type %{type} for assigning to variable "
     "%{variable} in %{module}.%{handler}"},
    {&kZnScriptArgumentValueTypeError, "kestrova.lang.ArgumentValueTypeError",
     "Value is not of correct type for passing as argument - expected type %{type} for passing to parameter "
     "%{parameter} of %{module}.%{handler}"},
    {&kZnScriptNotABooleanValueError, "kestrova.lang.NotABooleanValueError", "Value is not a boolean"},
    {&kZnScriptNotAStringValueError, "kestrova.lang.NotAStringValueError", "Value is not a string"},
    {&kZnScriptWrongNumberOfArgumentsError, "kestrova.lang.WrongNumberOfArgumentsError",
     "Wrong number of arguments passed to handler %{module}.%{handler}"},
    {&kZnScriptForeignHandlerBindingError, "kestrova.lang.ForeignHandlerBindingError",
     "Unable to bind foreign handler %{module}.%{handler}"},
    {&kZnScriptPolymorphicHandlerBindingError, "kestrova.lang.PolymorphicHandlerBindingError",
     "Unable to bind appropriate handler"},
    {&kZnScriptNoMatchingHandlerError, "kestrova.lang.NoMatchingHandlerError",
     "No matching handler for arguments with types (%{types}) - possible handlers (%{handlers})"},
    {&kZnScriptCannotSetReadOnlyPropertyError, "kestrova.lang.CannotSetReadOnlyPropertyError",
     "Cannot set read-only property %{module}.%{property}"},
    {&kZnScriptPropertyValueTypeError, "kestrova.lang.PropertyValueTypeError",
     "Value is not of correct type for setting property - expected type %{type} for setting property "
     "%{module}.%{property}"},
    {&kZnScriptNotAHandlerValueError, "kestrova.lang.NotAHandlerValueError", "Value is not a handler"},
    {&kZnScriptHandlerNotFoundError, "kestrova.lang.HandlerNotFoundError", "No handler %{handler} in module %{module}"},
    {&kZnScriptPropertyNotFoundError, "kestrova.lang.PropertyNotFoundError",
     "No property %{property} in module %{module}"},
};

ZnNameRef HandlerName(ZnScriptModule* module, ZnScriptDefinition* handler) {
  return ZnScriptModuleGetDefinitionName(module, handler);
}

}  // namespace

// Creates the types in table order and stops at the first failure. All slots are then null again,
// so the caller has nothing to undo.
bool ZnScriptErrorsInitialize() {
  for (const ErrorRow& row : kErrors) {
    ZnStringRef message = nullptr;
    bool made = ZnStringCreateWithCString(row.message, &message) &&
                ZnNamedErrorTypeInfoCreate(ZnNAME(row.name), ZnNAME("runtime"), message, row.slot);
    // Released whether or not the type was made; this function keeps no reference to the message
    // beyond its round.
    ZnValueRelease(message);
    if (!made) {
      // If the third row fails, the first two types are released here. The remaining rows are
      // visited as well, with slots that are still null.
      ZnScriptErrorsFinalize();
      return false;
    }
  }
  return true;
}

// Nulling each slot after the release keeps a stale type from being released twice or raised
// later, and lets initialization run again from the same starting state.
void ZnScriptErrorsFinalize() {
  for (const ErrorRow& row : kErrors) {
    ZnValueRelease(*row.slot);
    *row.slot = nullptr;
  }
}

// Gives the name to show for an expected type. One optional layer is removed first, so an optional
// of the named type a.T is shown as a.T. Null and types without a name of their own, such as a
// plain record or handler type, become "unknown". An alias made for a type that is not exported
// has an empty name, and that is what appears. The raisers pass the result on without releasing
// it.
ZnNameRef ZnScriptTypeNameForMessage(ZnTypeInfoRef type) {
  if (type != nullptr && ZnTypeInfoIsOptional(type)) type = ZnOptionalTypeInfoGetBaseTypeInfo(type);
  if (type != nullptr && ZnTypeInfoIsAlias(type)) return ZnAliasTypeInfoGetName(type);
  if (type != nullptr && ZnTypeInfoIsNamed(type)) return ZnNamedTypeInfoGetName(type);
  return ZnNAME("unknown");
}

// The parameter is an index, turned into a name through the handler's definition. For parameter x
// of handler f in module m the text ends in "parameter x of m.f".
bool ZnScriptThrowInParameterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter) {
  return ZnErrorCreateAndThrow(kZnScriptInParameterNotDefinedError, "module", module->name, "handler",
                               HandlerName(module, handler), "parameter",
                               ZnScriptModuleGetParameterName(module, handler, parameter), nullptr);
}

// Same keys as for in parameters, but a different error type, so the two cases can be told apart
// by type and not just by text.
bool ZnScriptThrowOutParameterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter) {
  return ZnErrorCreateAndThrow(kZnScriptOutParameterNotDefinedError, "module", module->name, "handler",
                               HandlerName(module, handler), "parameter",
                               ZnScriptModuleGetParameterName(module, handler, parameter), nullptr);
}

// A register is looked up with its own naming function, so reg is a register number of the
// handler's frame, not a parameter index.
bool ZnScriptThrowRegisterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t reg) {
  return ZnErrorCreateAndThrow(kZnScriptVariableUsedBeforeDefinedError, "module", module->name, "handler",
                               HandlerName(module, handler), "variable",
                               ZnScriptModuleGetRegisterName(module, handler, reg), nullptr);
}

// Raises the same error type as an unassigned register. The variable is a definition of the
// module, so its name comes from the definition names and not from a handler's registers.
bool ZnScriptThrowModuleVariableNotDefined(ZnScriptModule* module, ZnScriptDefinition* variable) {
  return ZnErrorCreateAndThrow(kZnScriptVariableUsedBeforeDefinedError, "module", module->name, "variable",
                               ZnScriptModuleGetDefinitionName(module, variable), nullptr);
}

// The type is the one expected, not the one the value has. The message names just the expected
// type; the rejected value travels with the error under the key "value", which has no placeholder
// in the text.
bool ZnScriptThrowReturnValueType(ZnScriptModule* module, ZnScriptDefinition* handler, ZnTypeInfoRef type,
                                  ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptReturnValueTypeError, "module", module->name, "handler",
                               HandlerName(module, handler), "type", ZnScriptTypeNameForMessage(type), "value",
                               value, nullptr);
}

// For an assignment to a register of a handler. Both the register and the expected type are turned
// into names here, so the caller passes the raw number and description.
bool ZnScriptThrowRegisterValueType(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t reg,
                                    ZnTypeInfoRef type, ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptVariableValueTypeError, "module", module->name, "handler",
                               HandlerName(module, handler), "variable",
                               ZnScriptModuleGetRegisterName(module, handler, reg), "type",
                               ZnScriptTypeNameForMessage(type), "value", value, nullptr);
}

// Shares its error type with the register case above; the variable is named by its module
// definition instead of a register number.
bool ZnScriptThrowModuleVariableValueType(ZnScriptModule* module, ZnScriptDefinition* variable, ZnTypeInfoRef type,
                                          ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptVariableValueTypeError, "module", module->name, "variable",
                               ZnScriptModuleGetDefinitionName(module, variable), "type",
                               ZnScriptTypeNameForMessage(type), "value", value, nullptr);
}

// Here handler is the one being called, since the message speaks of passing to a parameter of it,
// and parameter is an index into that handler's parameters.
bool ZnScriptThrowArgumentValueType(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter,
                                    ZnTypeInfoRef type, ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptArgumentValueTypeError, "module", module->name, "handler",
                               HandlerName(module, handler), "parameter",
                               ZnScriptModuleGetParameterName(module, handler, parameter), "type",
                               ZnScriptTypeNameForMessage(type), "value", value, nullptr);
}

// The text of this error is fixed, and so is that of the next two raisers. The offending value is
// attached as "value", so a handler of the error can still inspect it.
bool ZnScriptThrowNotABoolean(ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptNotABooleanValueError, "value", value, nullptr);
}

bool ZnScriptThrowNotAString(ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptNotAStringValueError, "value", value, nullptr);
}

bool ZnScriptThrowNotAHandler(ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptNotAHandlerValueError, "value", value, nullptr);
}

// The message names the handler but neither the expected nor the given count, so no counts are
// taken.
bool ZnScriptThrowWrongNumberOfArguments(ZnScriptModule* module, ZnScriptDefinition* handler) {
  return ZnErrorCreateAndThrow(kZnScriptWrongNumberOfArgumentsError, "module", module->name, "handler",
                               HandlerName(module, handler), nullptr);
}

// Takes the definition of the foreign handler; the message shows its module and name, not the
// binding string that failed.
bool ZnScriptThrowForeignHandlerBinding(ZnScriptModule* module, ZnScriptDefinition* handler) {
  return ZnErrorCreateAndThrow(kZnScriptForeignHandlerBindingError, "module", module->name, "handler",
                               HandlerName(module, handler), nullptr);
}

// Takes a name instead of a definition, because the lookup that failed has no definition to offer.
// The module is the one that was searched.
bool ZnScriptThrowHandlerNotFound(ZnScriptModule* module, ZnNameRef handler) {
  return ZnErrorCreateAndThrow(kZnScriptHandlerNotFoundError, "module", module->name, "handler", handler, nullptr);
}

bool ZnScriptThrowPropertyNotFound(ZnScriptModule* module, ZnNameRef property) {
  return ZnErrorCreateAndThrow(kZnScriptPropertyNotFoundError, "module", module->name, "property", property,
                               nullptr);
}

// Properties are reported by the name the caller used, as in the two neighbouring raisers, so no
// definition is needed.
bool ZnScriptThrowReadOnlyProperty(ZnScriptModule* module, ZnNameRef property) {
  return ZnErrorCreateAndThrow(kZnScriptCannotSetReadOnlyPropertyError, "module", module->name, "property",
                               property, nullptr);
}

// Combines a property name with the expected type's display name; as with the other type errors,
// the rejected value is attached but not shown in the text.
bool ZnScriptThrowPropertyValueType(ZnScriptModule* module, ZnNameRef property, ZnTypeInfoRef type,
                                    ZnValueRef value) {
  return ZnErrorCreateAndThrow(kZnScriptPropertyValueTypeError, "module", module->name, "property", property,
                               "type", ZnScriptTypeNameForMessage(type), "value", value, nullptr);
}

// Both lists arrive as finished text, so the caller formats them. Values are matched by key: the
// message shows the types before the handlers although they are passed the other way round. Keep
// the parameters in order when calling, since both are strings and a swap would compile.
bool ZnScriptThrowNoMatchingHandler(ZnStringRef handlers, ZnStringRef types) {
  return ZnErrorCreateAndThrow(kZnScriptNoMatchingHandlerError, "handlers", handlers, "types", types, nullptr);
}
