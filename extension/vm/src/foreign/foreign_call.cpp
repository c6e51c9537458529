// Binding foreign handlers by their binding strings and calling them
// through libffi with the registers of the calling frame.
#include <ffi.h>

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "foreign/program_exports.h"
#include "interpreter/frame.h"
#include "module/vm_errors.h"
#include "vm/foreign.h"
#include "winapi/libraries.h"

ZnScriptModule* g_current_foreign_module = nullptr;

namespace {

ZnScriptLibraryResolver s_resolver = nullptr;

// A call's limits: parameters, argument bytes and the native result.
constexpr uint32_t kMaximumParameters = 16;
constexpr uint32_t kArgumentStorage = 128;
constexpr uint32_t kResultStorage = 64;

const char* const kConventions[] = {"default", "sysv", "stdcall", "thiscall", "fastcall", "cdecl", "pascal", "register"};

bool ThrowReason(const char* reason) { return ZnErrorThrowGeneric(ZnSTR(reason)); }

// One split of the binding string at the first separator.
void Split(std::string& rest, char separator, std::string* r_field) {
  size_t at = rest.find(separator);
  if (at == std::string::npos) {
    r_field->clear();
    return;
  }
  if (at + 1 == rest.size()) {
    r_field->clear();
    rest.erase(at);
    return;
  }
  *r_field = rest.substr(0, at);
  rest.erase(0, at + 1);
}

std::string ToNative(ZnStringRef string) {
  char* chars = nullptr;
  if (string == nullptr || !ZnStringConvertToCString(string, &chars)) return std::string();
  std::string text(chars);
  ZnMemoryDeallocate(chars);
  return text;
}

std::string ToPath(ZnStringRef string) {
  char* chars = nullptr;
  if (string == nullptr || !ZnStringConvertToUTF8String(string, &chars)) return std::string();
  std::string text(chars);
  ZnMemoryDeallocate(chars);
  return text;
}

void* LoadLibraryAt(const std::string& path) { return LoadLibraryA(path.c_str()); }

// The library of a binding: the resolver's path for a bare name, else a
// bare soname (the system's search) or an absolute path; never a relative
// path, which would depend on the current folder.
void* FindLibrary(ZnScriptModule* module, const std::string& library) {
  if (library.find('/') == std::string::npos) {
    ZnStringRef name = nullptr;
    ZnStringRef path = nullptr;
    if (ZnStringCreateWithNativeChars(library.data(), static_cast<uint32_t>(library.size()), &name) &&
        ZnScriptResolveLibrary(module, name, &path)) {
      void* handle = LoadLibraryAt(ToPath(path));
      ZnValueRelease(path);
      ZnValueRelease(name);
      if (handle != nullptr) return handle;
    } else {
      ZnValueRelease(name);
      if (ZnErrorIsPending()) {
        ZnErrorRef dropped;
        if (ZnErrorCatch(&dropped)) ZnValueRelease(dropped);
      }
    }
    return LoadLibraryAt(library);
  }
  if (library[0] != '/') return nullptr;
  return LoadLibraryAt(library);
}

bool ConventionNumber(const std::string& word, uint32_t* r_abi) {
  if (word.empty()) {
    *r_abi = 5;
    return true;
  }
  for (uint32_t i = 0; i < sizeof kConventions / sizeof kConventions[0]; ++i) {
    if (strcasecmp(word.c_str(), kConventions[i]) == 0) {
      *r_abi = i == 0 ? 5 : i;
      return true;
    }
  }
  return false;
}

}  // namespace

void ZnScriptSetLibraryResolver(ZnScriptLibraryResolver resolver) { s_resolver = resolver; }

bool ZnScriptResolveLibrary(ZnScriptModuleRef module, ZnStringRef name, ZnStringRef* r_path) {
  return s_resolver != nullptr && s_resolver(module, name, r_path);
}

ZnScriptModuleRef ZnScriptGetCurrentModule() { return g_current_foreign_module; }

bool ZnScriptLookupCallingConvention(ZnStringRef word, uint32_t* r_abi) { return ConventionNumber(ToNative(word), r_abi); }

bool ZnScriptBindForeignHandler(ZnScriptModule* module, ZnScriptForeignHandlerDefinition* definition, bool must_bind,
                                bool* r_bound) {
  *r_bound = false;
  if (definition->function != nullptr) {
    *r_bound = true;
    return true;
  }
  std::string rest = ToNative(definition->binding);
  std::string language, library, class_name, convention;
  Split(rest, ':', &language);
  Split(rest, '>', &library);
  Split(rest, '.', &class_name);
  // '!' parts the function (before) from the convention (after).
  {
    size_t at = rest.find('!');
    if (at != std::string::npos && at + 1 < rest.size()) {
      convention = rest.substr(at + 1);
      rest.erase(at);
    } else if (at != std::string::npos) {
      rest.erase(at);
    }
  }
  const std::string& function = rest;
  uint32_t abi = 5;
  if (!ConventionNumber(convention, &abi)) return ThrowReason("unknown calling convention");
  if (function.empty()) return ThrowReason("no function specified in binding string");
  if (language.empty() || language == "c") {
    if (!class_name.empty()) return ThrowReason("class not allowed in c binding string");
    void* address = nullptr;
    if (library.empty()) {
      ZnScriptFindProgramExport(function.c_str(), &address);
    } else {
      void* handle = FindLibrary(module, library);
      if (handle == nullptr) return must_bind ? ThrowReason("unable to load foreign library") : true;
      address = GetProcAddress(handle, function.c_str());
    }
    if (address == nullptr) return true;
    definition->function = address;
    definition->abi = abi;
    *r_bound = true;
    return true;
  }
  // No C++, Objective-C or Java runtime is bound on this platform: a
  // binding that must succeed fails with the system's own refusal texts.
  if (language == "cpp") return must_bind ? ThrowReason("c++ binding not implemented yet") : true;
  if (language == "objc") return must_bind ? ThrowReason("objc binding not supported on this platform") : true;
  if (language == "java") return must_bind ? ThrowReason("java binding not supported on this platform") : true;
  // Other languages look nothing up.
  return true;
}

bool ZnScriptPrepareForeignLayout(ZnScriptModule* module, ZnScriptForeignHandlerDefinition* definition) {
  if (definition->layout != nullptr) return true;
  ZnTypeInfoRef signature = ZnScriptModuleTypeInfoAt(module, definition->type);
  if (signature == nullptr) return ThrowReason("Failed to fetch handler layout type");
  // The argument area is fixed: refuse what does not fit in it.
  uint32_t count = ZnHandlerTypeInfoGetParameterCount(signature);
  if (count > kMaximumParameters) return ThrowReason("Failed to fetch handler layout type");
  uint32_t storage = 0;
  for (uint32_t i = 0; i < count; ++i) {
    ZnResolvedTypeInfo resolved;
    if (!ZnTypeInfoResolve(ZnHandlerTypeInfoGetParameterType(signature, i), &resolved)) return false;
    uint32_t size = sizeof(void*);
    if (ZnTypeInfoIsForeign(resolved.type)) {
      const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
      if (descriptor->size > size) size = descriptor->size;
    }
    storage += (size + 7) & ~7u;
  }
  ffi_cif* cif = nullptr;
  if (storage > kArgumentStorage || !ZnHandlerTypeInfoGetLayoutType(signature, definition->abi, &cif)) {
    if (!ZnErrorIsPending()) ThrowReason("Failed to fetch handler layout type");
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return ThrowReason("Failed to fetch handler layout type");
  }
  if (cif->rtype->size > kResultStorage) return ThrowReason("Failed to fetch handler layout type");
  definition->layout = cif;
  return true;
}

namespace {

// One placed argument of a call.
struct Placed {
  uint32_t mode = 0;
  bool foreign = false;
  ZnTypeInfoRef type = nullptr;
  const ZnForeignTypeDescriptor* descriptor = nullptr;
  // Native storage of a foreign slot, or the value slot.
  alignas(16) uint8_t native[kArgumentStorage];
  bool native_used = false;
  ZnValueRef value = nullptr;
  bool value_owned = false;
  // What the argument pointer of libffi points at.
  void* pointer = nullptr;
  void* function = nullptr;
  // An in-out value taken over from the caller's register (which is empty
  // meanwhile), so that a native can change a value nothing else holds in
  // place; the register gets it back when the call fails.
  int64_t moved_from = -1;
};
static_assert(std::is_trivially_destructible_v<Placed>, "placed arguments are given up without destructors");

// A value taken from a register goes back to it (the call failed).
void GiveBack(ZnScriptFrame& frame, Placed& placed) {
  if (placed.moved_from < 0) return;
  ZnValueRef& slot = frame.slots[placed.moved_from];
  if (slot == nullptr) {
    slot = placed.value;
    placed.value = nullptr;
    placed.value_owned = false;
  }
  placed.moved_from = -1;
}

void Finalize(Placed& placed) {
  if (placed.native_used && placed.descriptor != nullptr && placed.descriptor->finalize != nullptr)
    placed.descriptor->finalize(placed.native);
  placed.native_used = false;
  if (placed.value_owned) ZnValueRelease(placed.value);
  placed.value = nullptr;
  placed.value_owned = false;
}

// A native result or out slot as a value: null when not present, the
// bridge's value when the type has one, else a new foreign value.
bool NativeToValue(ZnTypeInfoRef type, const ZnForeignTypeDescriptor* descriptor, void* native, bool release,
                   ZnValueRef* r_value) {
  if (descriptor->defined != nullptr) {
    bool defined = true;
    if (!descriptor->defined(native, &defined)) return false;
    if (!defined) {
      *r_value = ZnValueRetain(kZnNull);
      if (release && descriptor->finalize != nullptr) descriptor->finalize(native);
      return true;
    }
  }
  bool bridged = descriptor->bridgetype != nullptr && descriptor->bridgetype != kZnNullTypeInfo &&
                 descriptor->import_value != nullptr;
  if (bridged) return descriptor->import_value(native, release, r_value);
  bool made = release ? ZnForeignValueCreateAndRelease(type, native, r_value) : ZnForeignValueCreate(type, native, r_value);
  return made;
}

// A value of a foreign type that can be read as a plain value.
bool ForeignValueAsValue(ZnValueRef value, ZnValueRef* r_value) {
  ZnTypeInfoRef type = ZnValueGetTypeInfo(value);
  ZnResolvedTypeInfo resolved;
  if (!ZnTypeInfoResolve(type, &resolved) || !ZnTypeInfoIsForeign(resolved.type)) {
    *r_value = ZnValueRetain(value);
    return true;
  }
  const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
  if (descriptor->import_value == nullptr) {
    *r_value = ZnValueRetain(value);
    return true;
  }
  return descriptor->import_value(ZnForeignValueGetContentsPtr(value), false, r_value);
}

bool PlaceArgument(ZnScriptFrame& frame, ZnScriptModule* owner, ZnScriptDefinition* definition,
                   ZnTypeInfoRef signature, uint32_t index, uint32_t reg, bool register_shared, Placed& placed) {
  placed.mode = ZnHandlerTypeInfoGetParameterMode(signature, index);
  placed.type = ZnHandlerTypeInfoGetParameterType(signature, index);
  ZnResolvedTypeInfo resolved;
  if (!ZnTypeInfoResolve(placed.type, &resolved)) return false;
  placed.foreign = ZnTypeInfoIsForeign(resolved.type);
  if (placed.foreign) placed.descriptor = ZnForeignTypeInfoGetDescriptor(resolved.type);
  if (placed.mode == kZnHandlerTypeParameterModeOut) {
    if (placed.foreign) {
      if (placed.descriptor->initialize != nullptr && !placed.descriptor->initialize(placed.native)) return false;
      placed.native_used = true;
      placed.function = placed.native;
    } else {
      placed.value = nullptr;
      placed.function = &placed.value;
    }
    placed.pointer = &placed.function;
    return true;
  }
  ZnValueRef value;
  if (!ZnScriptFrameRead(frame, reg, &value)) return false;
  bool conforms = false;
  if (!ZnScriptValueConforms(value, placed.type, &conforms)) return false;
  if (!conforms) return ZnScriptThrowArgumentValueType(owner, definition, index, placed.type, value);
  bool inout = placed.mode == kZnHandlerTypeParameterModeInOut;
  if (placed.foreign) {
    ZnResolvedTypeInfo value_type;
    bool foreign_value = ZnValueGetTypeCode(value) == kZnValueTypeCodeForeignValue &&
                         ZnTypeInfoResolve(ZnValueGetTypeInfo(value), &value_type) &&
                         ZnTypeInfoIsForeign(value_type.type);
    if (foreign_value && !inout) {
      // Read in place from the value's own contents.
      placed.pointer = ZnForeignValueGetContentsPtr(value);
      return true;
    }
    if (foreign_value) {
      void* contents = ZnForeignValueGetContentsPtr(value);
      if (placed.descriptor->copy != nullptr) {
        if (!placed.descriptor->copy(contents, placed.native)) return false;
      } else {
        std::memcpy(placed.native, contents, placed.descriptor->size);
      }
    } else if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNull || placed.descriptor->export_value == nullptr) {
      if (placed.descriptor->initialize != nullptr && !placed.descriptor->initialize(placed.native)) return false;
    } else if (!placed.descriptor->export_value(value, false, placed.native)) {
      return false;
    }
    placed.native_used = true;
    if (inout) {
      placed.function = placed.native;
      placed.pointer = &placed.function;
    } else {
      placed.pointer = placed.native;
    }
    return true;
  }
  if (ZnTypeInfoIsHandler(resolved.type) && ZnHandlerTypeInfoIsForeign(resolved.type)) {
    if (ZnValueGetTypeCode(value) != kZnValueTypeCodeHandler) return ZnScriptThrowNotAHandler(value);
    if (!ZnHandlerGetFunctionPtr(value, &placed.function)) return false;
    placed.pointer = &placed.function;
    return true;
  }
  if (inout && !register_shared && ZnValueGetTypeCode(value) != kZnValueTypeCodeForeignValue) {
    placed.value = value;
    placed.value_owned = true;
    placed.moved_from = reg;
    frame.slots[reg] = nullptr;
    placed.function = &placed.value;
    placed.pointer = &placed.function;
    return true;
  }
  ZnValueRef plain = nullptr;
  if (!ForeignValueAsValue(value, &plain)) return false;
  placed.value = plain;
  placed.value_owned = true;
  if (inout) {
    placed.function = &placed.value;
    placed.pointer = &placed.function;
  } else {
    placed.function = ZnValueGetTypeCode(plain) == kZnValueTypeCodeNull ? nullptr : plain;
    placed.pointer = &placed.function;
  }
  return true;
}

// The value an out or in-out parameter leaves.
bool TakeOutValue(Placed& placed, ZnValueRef* r_value) {
  if (placed.foreign) {
    ZnResolvedTypeInfo resolved;
    if (!ZnTypeInfoResolve(placed.type, &resolved)) return false;
    bool made = NativeToValue(resolved.type, placed.descriptor, placed.native, true, r_value);
    placed.native_used = false;
    if (!made && placed.descriptor->finalize != nullptr) placed.descriptor->finalize(placed.native);
    return made;
  }
  *r_value = placed.value != nullptr ? placed.value : ZnValueRetain(kZnNull);
  placed.value = nullptr;
  placed.value_owned = false;
  return true;
}

}  // namespace

bool ZnScriptInvokeForeign(ZnScriptFrame& frame, ZnScriptModule* owner, ZnScriptDefinition* definition,
                           const uint32_t* operands, uint32_t count) {
  auto* foreign = ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition);
  if (foreign->function == nullptr) {
    bool bound = false;
    if (!ZnScriptBindForeignHandler(owner, foreign, true, &bound)) return false;
    if (!bound) return ZnScriptThrowForeignHandlerBinding(owner, definition);
    if (!ZnScriptPrepareForeignLayout(owner, foreign)) {
      foreign->function = nullptr;
      return false;
    }
  }
  if (foreign->layout == nullptr && !ZnScriptPrepareForeignLayout(owner, foreign)) return false;
  ZnTypeInfoRef signature = ZnScriptModuleTypeInfoAt(owner, foreign->type);
  uint32_t parameters = ZnHandlerTypeInfoGetParameterCount(signature);
  uint32_t arguments = count - 1;
  if (arguments != parameters) return ZnScriptThrowWrongNumberOfArguments(owner, definition);
  int64_t result_register = operands[0];
  const uint32_t* argument_registers = operands + 1;

  // Only the slots of this call's parameters are set up: a call's cost
  // should not depend on the most parameters one can take.
  alignas(Placed) unsigned char placed_storage[sizeof(Placed) * kMaximumParameters];
  Placed* placed = reinterpret_cast<Placed*>(placed_storage);
  for (uint32_t i = 0; i < parameters; ++i) new (&placed[i]) Placed();
  void* pointers[kMaximumParameters];
  bool ok = true;
  uint32_t placed_count = 0;
  for (; ok && placed_count < parameters; ++placed_count) {
    bool shared = false;
    for (uint32_t other = 0; other < parameters; ++other)
      shared = shared || (other != placed_count && argument_registers[other] == argument_registers[placed_count]);
    ok = PlaceArgument(frame, owner, definition, signature, placed_count, argument_registers[placed_count], shared,
                       placed[placed_count]);
    if (ok) pointers[placed_count] = placed[placed_count].pointer;
  }
  if (!ok) {
    for (uint32_t i = 0; i <= placed_count && i < parameters; ++i) {
      GiveBack(frame, placed[i]);
      Finalize(placed[i]);
    }
    return false;
  }

  alignas(16) uint8_t result[kResultStorage] = {};
  ZnScriptModule* saved = g_current_foreign_module;
  g_current_foreign_module = frame.module;
  ffi_call(foreign->layout, reinterpret_cast<void (*)()>(foreign->function), result, pointers);
  g_current_foreign_module = saved;

  // The result: nothing for a void return, the native result as a value
  // for a foreign return type, else the value handed back (owned).
  ZnValueRef result_value = nullptr;
  ffi_type* return_layout = foreign->layout->rtype;
  ZnResolvedTypeInfo resolved_return;
  bool native_result = return_layout->type != FFI_TYPE_VOID &&
                       ZnTypeInfoResolve(ZnHandlerTypeInfoGetReturnType(signature), &resolved_return) &&
                       ZnTypeInfoIsForeign(resolved_return.type);
  ok = !ZnErrorIsPending();
  if (return_layout->type == FFI_TYPE_VOID) {
    result_value = ok ? ZnValueRetain(kZnNull) : nullptr;
  } else if (native_result) {
    const ZnForeignTypeDescriptor* descriptor = ZnForeignTypeInfoGetDescriptor(resolved_return.type);
    if (ok) {
      ok = NativeToValue(resolved_return.type, descriptor, result, true, &result_value);
    } else if (descriptor->finalize != nullptr) {
      descriptor->finalize(result);
    }
  } else {
    ZnValueRef returned = *reinterpret_cast<ZnValueRef*>(result);
    if (ok) {
      result_value = returned != nullptr ? returned : ZnValueRetain(kZnNull);
    } else {
      ZnValueRelease(returned);
    }
  }

  // The out and in-out values.
  ZnValueRef outs[kMaximumParameters] = {};
  for (uint32_t i = 0; i < parameters; ++i) {
    if (ok && placed[i].mode != kZnHandlerTypeParameterModeIn) {
      placed[i].moved_from = -1;
      ok = TakeOutValue(placed[i], &outs[i]);
    }
  }
  for (uint32_t i = 0; i < parameters; ++i) {
    GiveBack(frame, placed[i]);
    Finalize(placed[i]);
  }
  for (uint32_t i = 0; ok && i < parameters; ++i) {
    if (outs[i] == nullptr) continue;
    uint32_t reg = argument_registers[i];
    if (reg >= frame.slot_count) {
      ok = ZnErrorThrowGeneric(ZnSTR("register out of range"));
      break;
    }
    ZnTypeInfoRef type = ZnScriptFrameRegisterType(frame, reg);
    bool conforms = true;
    if (type != nullptr && !ZnScriptValueConforms(outs[i], type, &conforms)) ok = false;
    if (ok && !conforms) ok = ZnScriptThrowRegisterValueType(frame.module, frame.definition, reg, type, outs[i]);
  }
  if (ok && result_register >= frame.slot_count) ok = ZnErrorThrowGeneric(ZnSTR("register out of range"));
  if (ok && result_register >= 0) {
    ZnTypeInfoRef type = ZnScriptFrameRegisterType(frame, static_cast<uint32_t>(result_register));
    bool conforms = true;
    if (type != nullptr && !ZnScriptValueConforms(result_value, type, &conforms)) ok = false;
    if (ok && !conforms) ok = ZnScriptThrowReturnValueType(frame.module, frame.definition, type, result_value);
  }
  // Every value was checked against its register above, so that nothing is
  // written when one of them does not fit.
  for (uint32_t i = 0; ok && i < parameters; ++i)
    if (outs[i] != nullptr) ZnScriptFrameStore(frame, argument_registers[i], outs[i]);
  if (ok && result_register >= 0) ZnScriptFrameStore(frame, static_cast<uint32_t>(result_register), result_value);
  for (uint32_t i = 0; i < parameters; ++i) ZnValueRelease(outs[i]);
  ZnValueRelease(result_value);
  return ok;
}
