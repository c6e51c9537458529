// The calls from outside the interpreter: running a handler with an
// argument array, calls by definition and by name, properties of
// instances, and handler values of compiled handlers.
#include "interpreter/interpreter_private.h"
#include "module/vm_errors.h"
#include "vm/interpreter.h"

namespace {

// The context of a handler value. The value is held by its instance's
// cache, so it takes no reference to the instance: the instance outlives
// every use of the value through the cache, and neither keeps the other.
struct HandlerContext {
  ZnScriptInstance* instance;
  ZnScriptDefinition* definition;
};

void ReleaseHandlerContext(void*) {}

bool InvokeHandlerValue(void* context, ZnValueRef* arguments, uint32_t argument_count, ZnValueRef* r_result) {
  auto* handler = static_cast<HandlerContext*>(context);
  if (handler->definition->kind != kZnScriptDefinitionKindHandler)
    return ZnErrorThrowGeneric(ZnSTR("out-of-frame indirect foreign handler calls not yet supported"));
  ZnScriptInstance* instance = ZnScriptInstanceRetain(handler->instance);
  bool called = ZnScriptInstanceCallDefinition(instance, handler->definition, arguments, argument_count, r_result);
  ZnScriptInstanceRelease(instance);
  return called;
}

bool DescribeHandlerValue(void* context, ZnStringRef* r_description) {
  auto* handler = static_cast<HandlerContext*>(context);
  ZnScriptModule* module = handler->instance->module;
  return ZnStringFormat(r_description, "%@.%@()", module->name,
                        ZnScriptModuleGetDefinitionName(module, handler->definition));
}

const ZnHandlerCallbacks kHandlerCallbacks = {sizeof(HandlerContext), ReleaseHandlerContext, InvokeHandlerValue,
                                              DescribeHandlerValue};

ZnScriptDefinition* Accessor(ZnScriptModule* module, uint32_t stored) {
  return stored == 0 ? nullptr : ZnScriptModuleDefinitionAt(module, stored - 1);
}

}  // namespace

bool ZnScriptHandlerValueIsOurs(ZnHandlerRef handler, ZnScriptInstance** r_instance,
                                ZnScriptDefinition** r_definition) {
  if (ZnHandlerGetCallbacks(handler) != &kHandlerCallbacks) return false;
  auto* context = static_cast<HandlerContext*>(ZnHandlerGetContext(handler));
  *r_instance = context->instance;
  *r_definition = context->definition;
  return true;
}

bool ZnScriptExecute(ZnScriptInstanceRef instance, ZnScriptDefinition* handler, ZnValueRef* arguments,
                     uint32_t argument_count, ZnValueRef* r_result) {
  ZnScriptFrame* frame = ZnScriptMakeFrame(instance, handler);
  if (frame == nullptr) return false;
  for (uint32_t p = 0; p < frame->parameter_count && p < argument_count; ++p) {
    if (ZnHandlerTypeInfoGetParameterMode(frame->signature, p) == kZnHandlerTypeParameterModeOut) continue;
    if (arguments[p] != nullptr) frame->slots[p] = ZnValueRetain(arguments[p]);
  }
  ZnValueRef result = nullptr;
  if (!ZnScriptRun(frame, arguments, &result)) return false;
  if (r_result != nullptr)
    *r_result = result;
  else
    ZnValueRelease(result);
  return true;
}

bool ZnScriptInstanceCallDefinition(ZnScriptInstanceRef instance, ZnScriptDefinition* handler, ZnValueRef* arguments,
                                    uint32_t argument_count, ZnValueRef* r_result) {
  ZnScriptModule* module = instance->module;
  if (handler->kind != kZnScriptDefinitionKindHandler)
    return ZnErrorThrowGeneric(ZnSTR("out-of-frame indirect foreign handler calls not yet supported"));
  ZnTypeInfoRef signature = ZnScriptHandlerSignature(module, handler);
  if (signature == nullptr) return ZnErrorThrowGeneric(ZnSTR("handler has no signature"));
  uint32_t parameters = ZnHandlerTypeInfoGetParameterCount(signature);
  if (argument_count != parameters) return ZnScriptThrowWrongNumberOfArguments(module, handler);
  for (uint32_t p = 0; p < parameters; ++p) {
    if (ZnHandlerTypeInfoGetParameterMode(signature, p) == kZnHandlerTypeParameterModeOut) continue;
    if (arguments[p] == nullptr) return ZnScriptThrowInParameterNotDefined(module, handler, p);
    ZnTypeInfoRef type = ZnHandlerTypeInfoGetParameterType(signature, p);
    bool conforms = false;
    if (!ZnScriptValueConforms(arguments[p], type, &conforms)) return false;
    if (!conforms) return ZnScriptThrowArgumentValueType(module, handler, p, type, arguments[p]);
  }
  return ZnScriptExecute(instance, handler, arguments, argument_count, r_result);
}

bool ZnScriptInstanceCallHandler(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef* arguments,
                                 uint32_t argument_count, ZnValueRef* r_result) {
  ZnScriptDefinition* handler;
  if (!ZnScriptModuleFindHandler(instance->module, name, &handler))
    return ZnScriptThrowHandlerNotFound(instance->module, name);
  return ZnScriptInstanceCallDefinition(instance, handler, arguments, argument_count, r_result);
}

bool ZnScriptInstanceCallHandlerIfPresent(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef* arguments,
                                          uint32_t argument_count, ZnValueRef* r_result) {
  ZnScriptDefinition* handler;
  if (!ZnScriptModuleFindHandler(instance->module, name, &handler)) {
    if (r_result != nullptr) *r_result = ZnValueRetain(kZnNull);
    return true;
  }
  return ZnScriptInstanceCallDefinition(instance, handler, arguments, argument_count, r_result);
}

bool ZnScriptInstanceGetProperty(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef* r_value) {
  ZnScriptModule* module = instance->module;
  ZnScriptDefinition* definition;
  if (!ZnScriptModuleFindProperty(module, name, &definition)) return ZnScriptThrowPropertyNotFound(module, name);
  ZnScriptDefinition* getter = Accessor(module, ZnScriptDefinitionAs<ZnScriptPropertyDefinition>(definition)->getter);
  // A property without a getter cannot be read.
  if (getter == nullptr) return ZnScriptThrowPropertyNotFound(module, name);
  if (getter->kind == kZnScriptDefinitionKindVariable) {
    uint32_t slot = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(getter)->slot_index;
    ZnValueRef value = slot < module->module_variable_count ? instance->slots[slot] : nullptr;
    if (value == nullptr) return ZnScriptThrowModuleVariableNotDefined(module, getter);
    *r_value = ZnValueRetain(value);
    return true;
  }
  if (getter->kind == kZnScriptDefinitionKindHandler) return ZnScriptExecute(instance, getter, nullptr, 0, r_value);
  *r_value = nullptr;
  return true;
}

bool ZnScriptInstanceSetProperty(ZnScriptInstanceRef instance, ZnNameRef name, ZnValueRef value) {
  ZnScriptModule* module = instance->module;
  ZnScriptDefinition* definition;
  if (!ZnScriptModuleFindProperty(module, name, &definition)) return ZnScriptThrowPropertyNotFound(module, name);
  ZnScriptDefinition* setter = Accessor(module, ZnScriptDefinitionAs<ZnScriptPropertyDefinition>(definition)->setter);
  if (setter == nullptr) return ZnScriptThrowReadOnlyProperty(module, name);
  if (setter->kind == kZnScriptDefinitionKindVariable) {
    auto* variable = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(setter);
    ZnTypeInfoRef type = ZnScriptModuleTypeInfoAt(module, variable->type);
    bool conforms = false;
    if (!ZnScriptValueConforms(value, type, &conforms)) return false;
    if (!conforms) return ZnScriptThrowPropertyValueType(module, name, type, value);
    if (variable->slot_index < module->module_variable_count) {
      ZnValueRef& slot = instance->slots[variable->slot_index];
      ZnValueRef old = slot;
      slot = ZnValueRetain(value);
      ZnValueRelease(old);
    }
    return true;
  }
  if (setter->kind == kZnScriptDefinitionKindHandler) {
    ZnTypeInfoRef signature = ZnScriptHandlerSignature(module, setter);
    if (signature == nullptr || ZnHandlerTypeInfoGetParameterCount(signature) != 1)
      return ZnScriptThrowWrongNumberOfArguments(module, setter);
    ZnTypeInfoRef type = ZnHandlerTypeInfoGetParameterType(signature, 0);
    bool conforms = false;
    if (!ZnScriptValueConforms(value, type, &conforms)) return false;
    if (!conforms) return ZnScriptThrowPropertyValueType(module, name, type, value);
    ZnValueRef arguments[1] = {ZnValueRetain(value)};
    ZnValueRef result = nullptr;
    bool ok = ZnScriptExecute(instance, setter, arguments, 1, &result);
    ZnValueRelease(arguments[0]);
    ZnValueRelease(result);
    return ok;
  }
  return true;
}

bool ZnScriptInstanceGetHandlerValue(ZnScriptInstanceRef instance, ZnScriptDefinition* definition,
                                     ZnHandlerRef* r_value) {
  ZnHandlerRef cached;
  if (ZnScriptInstanceFindCachedHandler(instance, definition, &cached)) {
    *r_value = cached;
    return true;
  }
  ZnScriptModule* module = instance->module;
  ZnHandlerRef value = nullptr;
  HandlerContext context{instance, definition};
  if (definition->kind == kZnScriptDefinitionKindHandler) {
    if (!ZnHandlerCreate(ZnScriptHandlerSignature(module, definition), &kHandlerCallbacks, &context, &value))
      return false;
  } else if (definition->kind == kZnScriptDefinitionKindForeignHandler) {
    auto* foreign = ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition);
    // Binding here raises nothing: what does not bind has no value.
    bool bound = false;
    if (!ZnScriptBindForeignHandler(module, foreign, false, &bound)) {
      ZnErrorRef dropped;
      if (ZnErrorCatch(&dropped)) ZnValueRelease(dropped);
      bound = false;
    }
    if (bound) {
      if (!ZnScriptPrepareForeignLayout(module, foreign)) return false;
      if (!ZnHandlerCreate(ZnScriptHandlerSignature(module, definition), &kHandlerCallbacks, &context, &value))
        return false;
    }
  }
  if (!ZnScriptInstanceCacheHandler(instance, definition, value)) {
    ZnValueRelease(value);
    return false;
  }
  *r_value = value;
  return true;
}
