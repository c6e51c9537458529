// The end of the message path for extension modules: the index of the
// handlers that loaded libraries export, rebuilt when the list changed,
// and the call of one of them with the script's parameters.
#include <vector>

#include "extension/loaded_extensions.h"
#include "extension/value_conversion.h"
#include "foundation/foundation.h"
#include "loading/loaded_extensions_private.h"
#include "script/context_stack.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "vm/interpreter.h"

namespace {

ZnArrayRef s_index = nullptr;

bool RebuildIndex() {
  ZnExtensionReleaseHandlerIndex();
  if (!ZnArrayCreateMutable(&s_index)) return false;
  for (ZnLoadedExtension* node = Znloadedextensions; node != nullptr; node = node->next) {
    if (!ZnScriptModuleIsLibrary(node->module)) continue;
    ZnProperListRef names = nullptr;
    if (!ZnScriptModuleListHandlerNames(node->module, &names)) continue;
    for (uint32_t i = 0; i < ZnProperListGetLength(names); ++i) {
      ZnNameRef name = ZnProperListFetchElementAtIndex(names, i);
      ZnValueRef existing;
      if (ZnArrayFetchValue(s_index, false, name, &existing)) continue;
      ZnForeignValueRef pointer = nullptr;
      void* address = node;
      bool stored = ZnForeignValueCreate(kZnPointerTypeInfo, &address, &pointer) &&
                    ZnArrayStoreValue(s_index, false, name, pointer);
      ZnValueRelease(pointer);
      if (!stored) {
        ZnValueRelease(names);
        return false;
      }
    }
    ZnValueRelease(names);
  }
  return true;
}

// Stores a value into the container a parameter is bound to.
bool SetContainer(ZnExecContext& context, ZnContainer* container, ZnValueRef value) {
  if (container->key_count == 0) return container->variable->Set(context, value, kZnVariableSetInto);
  const ZnNameRef* keys = container->keys != nullptr ? container->keys : &container->single_key;
  return container->variable->SetOnPath(context, value, keys, container->key_count, kZnVariableSetInto);
}

int32_t Fail(ZnExecContext& context) {
  if (!context.IsFailedStatus()) ZnEngineCatchExtensionError(context);
  ZnExecDropPendingError();
  return kZnExecStatusError;
}

int32_t CallHandler(ZnExecContext& context, ZnLoadedExtension* node, ZnNameRef name, ZnParameter* parameters) {
  ZnTypeInfoRef signature = nullptr;
  if (!ZnScriptModuleQueryHandler(node->module, name, &signature)) return kZnExecStatusNotHandled;
  uint32_t count = ZnHandlerTypeInfoGetParameterCount(signature);
  std::vector<ZnValueRef> arguments(count, nullptr);
  std::vector<ZnParameter*> script_parameters(count, nullptr);
  ZnParameter* parameter = parameters;
  bool bound = true;
  for (uint32_t i = 0; i < count; ++i) {
    if (parameter == nullptr) {
      ZnExecContextThrow(context, kZnExecErrorExtensionTooFewParameters, nullptr);
      bound = false;
      break;
    }
    script_parameters[i] = parameter;
    if (ZnHandlerTypeInfoGetParameterMode(signature, i) != kZnHandlerTypeParameterModeOut) {
      ZnValueRef value = nullptr;
      if (!parameter->EvalValueRef(context, &value) ||
          !ZnExtensionConvertFromScriptValue(context, ZnHandlerTypeInfoGetParameterType(signature, i), &value)) {
        ZnValueRelease(value);
        bound = false;
        parameter = parameter->next;
        break;
      }
      arguments[i] = value;
    }
    parameter = parameter->next;
  }
  if (parameter != nullptr) {
    ZnExecContextThrow(context, kZnExecErrorExtensionTooManyParameters, nullptr);
    bound = false;
  }
  ZnValueRef result = nullptr;
  bool ok = bound && ZnScriptInstanceCallHandler(node->instance, name, arguments.data(), count, &result);
  for (uint32_t i = 0; ok && i < count; ++i) {
    if (ZnHandlerTypeInfoGetParameterMode(signature, i) == kZnHandlerTypeParameterModeIn) continue;
    ZnParameter* target = script_parameters[i];
    ZnValueRef value = ZnValueRetain(arguments[i] != nullptr ? arguments[i] : kZnNull);
    if (target->GetContainer() != nullptr) {
      ok = ZnExtensionConvertToScriptValue(context, &value) && SetContainer(context, target->GetContainer(), value);
    } else {
      // A parameter that names no container only changes its own value.
      ok = target->SetValueAndUnbind(value);
    }
    ZnValueRelease(value);
  }
  if (ok) {
    ok = ZnExtensionConvertToScriptValue(context, &result);
    if (ok) ZnResultSetToValue(result);
  }
  ZnValueRelease(result);
  for (ZnValueRef argument : arguments) ZnValueRelease(argument);
  if (!ok) return Fail(context);
  return kZnExecStatusNormal;
}

}  // namespace

void ZnExtensionReleaseHandlerIndex() {
  ZnValueRelease(s_index);
  s_index = nullptr;
}

ZnExecContext* ZnEngineCurrentExecContext() {
  uint32_t count = ZnExecContextStackCount();
  return count != 0 ? ZnExecContextStackAt(count - 1) : nullptr;
}

int32_t ZnEngineHandleExtensionMessage(ZnNameRef name, ZnParameter* parameters) {
  if (Znextensionindexstale) {
    Znextensionindexstale = false;
    if (!RebuildIndex()) {
      ZnExecDropPendingError();
      ZnExtensionReleaseHandlerIndex();
    }
  }
  ZnValueRef entry = nullptr;
  if (s_index == nullptr || !ZnArrayFetchValue(s_index, false, name, &entry)) return kZnExecStatusNotHandled;
  auto* node = *static_cast<ZnLoadedExtension**>(ZnForeignValueGetContentsPtr(entry));
  ZnExecContext* current = ZnEngineCurrentExecContext();
  ZnExecContext fresh;
  ZnExecContext& context = current != nullptr ? *current : fresh;
  return CallHandler(context, node, name, parameters);
}

bool ZnEngineCatchExtensionError(ZnExecContext& context) {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return false;
  ZnExecContextThrow(context, kZnExecErrorExtensionDomain, ZnErrorGetDomain(error));
  ZnExecContextThrow(context, kZnExecErrorExtensionMessage, ZnErrorGetMessage(error));
  if (ZnErrorGetDepth(error) > 0) {
    ZnExecContextThrow(context, kZnExecErrorExtensionTarget, ZnErrorGetTargetAtLevel(error, 0));
    ZnExecContextThrowWithNumber(context, kZnExecErrorExtensionRow, ZnErrorGetRowAtLevel(error, 0));
  }
  ZnValueRelease(error);
  return false;
}
