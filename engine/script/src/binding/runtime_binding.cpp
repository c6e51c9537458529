// The bound modules of the runtime library and the lookups of method rows
// and type descriptors by name.
#include "script/runtime_binding.h"

#include <cstring>

#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

uint32_t Znruntimebindinggeneration = 0;

namespace {

const ZnRuntimeModule* const* s_modules = nullptr;
uint32_t s_module_count = 0;
const ZnRuntimeModule* const* s_extra_modules = nullptr;
uint32_t s_extra_module_count = 0;

// The runtime's modules, then those of the libraries above it.
template <typename Visit>
const ZnRuntimeModule* FirstModule(Visit visit) {
  for (uint32_t i = 0; i < s_module_count; ++i)
    if (visit(s_modules[i])) return s_modules[i];
  for (uint32_t i = 0; i < s_extra_module_count; ++i)
    if (visit(s_extra_modules[i])) return s_extra_modules[i];
  return nullptr;
}

// Whether the dotted name belongs to the module: the module's name is the
// part before the first full stop.
bool BelongsTo(const ZnRuntimeModule* module, const char* dotted_name, size_t length) {
  return std::strncmp(module->name, dotted_name, length) == 0 && module->name[length] == '\0';
}

// The length of the module part of a dotted name, 0 when it has none.
size_t ModuleLength(const char* dotted_name) {
  if (dotted_name == nullptr) return 0;
  const char* stop = std::strchr(dotted_name, '.');
  return stop == nullptr ? 0 : static_cast<size_t>(stop - dotted_name);
}

// The first module that the dotted name belongs to.
const ZnRuntimeModule* ModuleOf(const char* dotted_name) {
  size_t length = ModuleLength(dotted_name);
  if (length == 0) return nullptr;
  return FirstModule([&](const ZnRuntimeModule* module) { return BelongsTo(module, dotted_name, length); });
}

// The row of the name and shape in one module's sorted table, or null.
const ZnMethod* FindInModule(const ZnRuntimeModule* module, const char* name, ZnMethodShape shape) {
  // The rows are sorted by name: find the first row of the name, then the
  // one of the shape among the rows that share it.
  uint32_t low = 0;
  uint32_t high = module->method_count;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (std::strcmp(module->methods[middle].info.name, name) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  for (uint32_t i = low; i < module->method_count && std::strcmp(module->methods[i].info.name, name) == 0; ++i)
    if (module->methods[i].shape == shape) return &module->methods[i];
  return nullptr;
}

template <typename Descriptor>
const Descriptor* FindDescriptor(const char* name, const Descriptor* const* ZnRuntimeModule::*table,
                                 uint32_t ZnRuntimeModule::*count) {
  const ZnRuntimeModule* module = ModuleOf(name);
  if (module == nullptr) return nullptr;
  for (uint32_t i = 0; i < module->*count; ++i) {
    const Descriptor* descriptor = (module->*table)[i];
    if (std::strcmp(descriptor->name, name) == 0) return descriptor;
  }
  return nullptr;
}

}  // namespace

void ZnRuntimeModulesBind(const ZnRuntimeModule* const* modules, uint32_t count) {
  s_modules = count != 0 ? modules : nullptr;
  s_module_count = modules != nullptr ? count : 0;
  if (++Znruntimebindinggeneration == 0) Znruntimebindinggeneration = 1;
}

void ZnRuntimeExtraModulesBind(const ZnRuntimeModule* const* modules, uint32_t count) {
  s_extra_modules = count != 0 ? modules : nullptr;
  s_extra_module_count = modules != nullptr ? count : 0;
  if (++Znruntimebindinggeneration == 0) Znruntimebindinggeneration = 1;
}

const ZnRuntimeModule* ZnRuntimeModuleFind(const char* name) {
  if (name == nullptr) return nullptr;
  return FirstModule([&](const ZnRuntimeModule* module) { return std::strcmp(module->name, name) == 0; });
}

const ZnMethod* ZnRuntimeMethodFind(const char* name, ZnMethodShape shape) {
  // A module may be bound as several tables of one name (each sorted).
  size_t length = ModuleLength(name);
  if (length == 0) return nullptr;
  const ZnMethod* method = nullptr;
  FirstModule([&](const ZnRuntimeModule* module) {
    if (BelongsTo(module, name, length)) method = FindInModule(module, name, shape);
    return method != nullptr;
  });
  return method;
}

const ZnExecEnumTypeInfo* ZnRuntimeEnumTypeFind(const char* name) {
  return FindDescriptor<ZnExecEnumTypeInfo>(name, &ZnRuntimeModule::enumerations,
                                            &ZnRuntimeModule::enumeration_count);
}

const ZnExecSetTypeInfo* ZnRuntimeSetTypeFind(const char* name) {
  return FindDescriptor<ZnExecSetTypeInfo>(name, &ZnRuntimeModule::sets, &ZnRuntimeModule::set_count);
}

const ZnExecCustomTypeInfo* ZnRuntimeCustomTypeFind(const char* name) {
  return FindDescriptor<ZnExecCustomTypeInfo>(name, &ZnRuntimeModule::custom_types,
                                              &ZnRuntimeModule::custom_type_count);
}

void ZnExecContextThrowNotAvailable(ZnExecContext& context, const char* word, const char* method) {
  if (word == nullptr) word = "";
  ZnStringRef text = nullptr;
  bool made = method != nullptr ? ZnStringFormat(&text, "%s: %s is not available in this engine", word, method)
                                : ZnStringFormat(&text, "%s is not available in this engine", word);
  if (!made) {
    ZnExecDropPendingError();
    text = nullptr;
  }
  ZnExecContextThrow(context, kZnExecErrorNotAvailable, text);
  ZnValueReleaseInline(text);
}
