// The seventeen error types of the virtual machine (domain "runtime") and
// the raisers that fill their info keys. Every raiser returns false.
#pragma once

#include "module/module_record.h"

bool ZnScriptErrorsInitialize();
void ZnScriptErrorsFinalize();

extern ZnTypeInfoRef kZnScriptInParameterNotDefinedError;
extern ZnTypeInfoRef kZnScriptOutParameterNotDefinedError;
extern ZnTypeInfoRef kZnScriptVariableUsedBeforeDefinedError;
extern ZnTypeInfoRef kZnScriptReturnValueTypeError;
extern ZnTypeInfoRef kZnScriptVariableValueTypeError;
extern ZnTypeInfoRef kZnScriptArgumentValueTypeError;
extern ZnTypeInfoRef kZnScriptNotABooleanValueError;
extern ZnTypeInfoRef kZnScriptNotAStringValueError;
extern ZnTypeInfoRef kZnScriptWrongNumberOfArgumentsError;
extern ZnTypeInfoRef kZnScriptForeignHandlerBindingError;
extern ZnTypeInfoRef kZnScriptPolymorphicHandlerBindingError;
extern ZnTypeInfoRef kZnScriptNoMatchingHandlerError;
extern ZnTypeInfoRef kZnScriptCannotSetReadOnlyPropertyError;
extern ZnTypeInfoRef kZnScriptPropertyValueTypeError;
extern ZnTypeInfoRef kZnScriptNotAHandlerValueError;
extern ZnTypeInfoRef kZnScriptHandlerNotFoundError;
extern ZnTypeInfoRef kZnScriptPropertyNotFoundError;

// The name of a type for messages: the named type's name, else "unknown".
ZnNameRef ZnScriptTypeNameForMessage(ZnTypeInfoRef type);

bool ZnScriptThrowInParameterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter);
bool ZnScriptThrowOutParameterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter);
bool ZnScriptThrowRegisterNotDefined(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t reg);
bool ZnScriptThrowModuleVariableNotDefined(ZnScriptModule* module, ZnScriptDefinition* variable);
bool ZnScriptThrowReturnValueType(ZnScriptModule* module, ZnScriptDefinition* handler, ZnTypeInfoRef type,
                                  ZnValueRef value);
bool ZnScriptThrowRegisterValueType(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t reg,
                                    ZnTypeInfoRef type, ZnValueRef value);
bool ZnScriptThrowModuleVariableValueType(ZnScriptModule* module, ZnScriptDefinition* variable, ZnTypeInfoRef type,
                                          ZnValueRef value);
bool ZnScriptThrowArgumentValueType(ZnScriptModule* module, ZnScriptDefinition* handler, uint32_t parameter,
                                    ZnTypeInfoRef type, ZnValueRef value);
bool ZnScriptThrowNotABoolean(ZnValueRef value);
bool ZnScriptThrowNotAString(ZnValueRef value);
bool ZnScriptThrowNotAHandler(ZnValueRef value);
bool ZnScriptThrowWrongNumberOfArguments(ZnScriptModule* module, ZnScriptDefinition* handler);
bool ZnScriptThrowForeignHandlerBinding(ZnScriptModule* module, ZnScriptDefinition* handler);
bool ZnScriptThrowHandlerNotFound(ZnScriptModule* module, ZnNameRef handler);
bool ZnScriptThrowPropertyNotFound(ZnScriptModule* module, ZnNameRef property);
bool ZnScriptThrowReadOnlyProperty(ZnScriptModule* module, ZnNameRef property);
bool ZnScriptThrowPropertyValueType(ZnScriptModule* module, ZnNameRef property, ZnTypeInfoRef type,
                                    ZnValueRef value);
bool ZnScriptThrowNoMatchingHandler(ZnStringRef handlers, ZnStringRef types);
