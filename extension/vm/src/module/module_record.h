// The in-memory form of a module: the pickled record laid out field by
// field (each array pointer followed by its count), the variants of the
// type and definition tables with their run-time fields after the pickled
// ones, and the instance. Internal to the virtual machine.
#pragma once

#include <ffi.h>

#include <cstdint>

#include "foundation/foundation.h"
#include "vm/module.h"
#include "vm/pickle.h"

struct ZnScriptObject {
  uint32_t references;
  uint32_t kind;
};

struct ZnScriptDependency {
  ZnNameRef name;
  uint32_t version;
  // Run time: the instance of the module it names.
  ZnScriptInstance* instance;
};

// ---- Types --------------------------------------------------------------------

enum : uint32_t {
  kZnScriptTypeKindDefined = 0,
  kZnScriptTypeKindForeign = 1,
  kZnScriptTypeKindOptional = 2,
  kZnScriptTypeKindHandler = 3,
  kZnScriptTypeKindRecord = 4,
  kZnScriptTypeKindForeignHandler = 5,
};

struct ZnScriptType {
  uint32_t kind;
  // Run time: the type description made when the module is made usable.
  ZnTypeInfoRef typeinfo;
};

struct ZnScriptDefinedType {
  ZnScriptType base;
  uint32_t index;
};

struct ZnScriptForeignType {
  ZnScriptType base;
  ZnStringRef binding;
};

struct ZnScriptOptionalType {
  ZnScriptType base;
  uint32_t type;
};

struct ZnScriptHandlerTypeParameter {
  uint32_t mode;
  uint32_t type;
};

// Kinds 3 and 5.
struct ZnScriptHandlerType {
  ZnScriptType base;
  ZnScriptHandlerTypeParameter* parameters;
  uint32_t parameter_count;
  uint32_t return_type;
  ZnNameRef* parameter_names;
  uint32_t parameter_name_count;
};

struct ZnScriptRecordTypeField {
  ZnNameRef name;
  uint32_t type;
};

struct ZnScriptRecordType {
  ZnScriptType base;
  uint32_t base_type;
  ZnScriptRecordTypeField* fields;
  uint32_t field_count;
};

// ---- Definitions ----------------------------------------------------------------

enum : uint32_t {
  kZnScriptDefinitionKindNone = 0,
  kZnScriptDefinitionKindExternal = 1,
  kZnScriptDefinitionKindType = 2,
  kZnScriptDefinitionKindConstant = 3,
  kZnScriptDefinitionKindVariable = 4,
  kZnScriptDefinitionKindHandler = 5,
  kZnScriptDefinitionKindForeignHandler = 6,
  kZnScriptDefinitionKindProperty = 7,
  kZnScriptDefinitionKindEvent = 8,
  kZnScriptDefinitionKindSyntax = 9,
  kZnScriptDefinitionKindDefinitionGroup = 10,
};

// Handler attribute bits.
enum : uint32_t { kZnScriptHandlerAttributeUnsafe = 1u << 0 };

struct ZnScriptDefinition {
  uint32_t kind;
};

struct ZnScriptExternalDefinition {
  ZnScriptDefinition base;
  uint32_t index;
};

struct ZnScriptTypeDefinition {
  ZnScriptDefinition base;
  uint32_t type;
};

struct ZnScriptConstantDefinition {
  ZnScriptDefinition base;
  uint32_t value;
};

struct ZnScriptVariableDefinition {
  ZnScriptDefinition base;
  uint32_t type;
  // Run time: the instance slot.
  uint32_t slot_index;
};

struct ZnScriptHandlerDefinition {
  ZnScriptDefinition base;
  uint32_t type;
  uint32_t* local_types;
  uint32_t local_type_count;
  ZnNameRef* local_names;
  uint32_t local_name_count;
  uint32_t start_address;
  uint32_t finish_address;
  uint32_t attributes;
  // Run time: registers of a frame.
  uint32_t slot_count;
};

struct ZnScriptForeignHandlerDefinition {
  ZnScriptDefinition base;
  uint32_t type;
  ZnStringRef binding;
  // Run time: the bound function, its convention and its prepared call.
  void* function;
  uint32_t abi;
  ffi_cif* layout;
};

struct ZnScriptPropertyDefinition {
  ZnScriptDefinition base;
  // Definition index plus one; 0 is none.
  uint32_t getter;
  uint32_t setter;
};

struct ZnScriptEventDefinition {
  ZnScriptDefinition base;
  uint32_t type;
};

struct ZnScriptSyntaxMethod {
  uint32_t handler;
  uint32_t* arguments;
  uint32_t argument_count;
};

struct ZnScriptSyntaxDefinition {
  ZnScriptDefinition base;
  uint32_t variable_count;
  ZnScriptSyntaxMethod* methods;
  uint32_t method_count;
};

struct ZnScriptDefinitionGroupDefinition {
  ZnScriptDefinition base;
  uint32_t* handlers;
  uint32_t handler_count;
};

struct ZnScriptExportedDefinition {
  ZnNameRef name;
  uint32_t index;
};

struct ZnScriptImportedDefinition {
  uint32_t module;
  uint32_t kind;
  ZnNameRef name;
  // Run time: what the import resolved to.
  ZnScriptModule* resolved_module;
  ZnScriptDefinition* resolved_definition;
};

struct ZnScriptPosition {
  uint32_t address;
  uint32_t file;
  uint32_t line;
};

// Module flags (never pickled).
enum : uint32_t {
  kZnScriptModuleFlagUsable = 1u << 0,
  kZnScriptModuleFlagMakingUsable = 1u << 1,
};

struct ZnScriptModule {
  ZnScriptObject object;
  uint32_t module_kind;
  ZnNameRef name;
  ZnScriptDependency* dependencies;
  uint32_t dependency_count;
  ZnValueRef* values;
  uint32_t value_count;
  ZnScriptType** types;
  uint32_t type_count;
  ZnScriptExportedDefinition* exported_definitions;
  uint32_t exported_definition_count;
  ZnScriptImportedDefinition* imported_definitions;
  uint32_t imported_definition_count;
  ZnScriptDefinition** definitions;
  uint32_t definition_count;
  uint8_t* bytecode;
  uint32_t bytecode_count;
  ZnNameRef* definition_names;
  uint32_t definition_name_count;
  ZnNameRef* source_files;
  uint32_t source_file_count;
  ZnScriptPosition* positions;
  uint32_t position_count;
  // Never pickled.
  uint32_t flags;
  uint32_t module_variable_count;
  // Not owned: the instance clears it when it goes.
  ZnScriptInstance* shared_instance;
  ZnScriptModule* next_module;
};

// A handler value made for a definition of the instance.
struct ZnScriptHandlerCacheEntry {
  ZnScriptDefinition* definition;
  ZnHandlerRef value;
};

struct ZnScriptInstance {
  ZnScriptObject object;
  ZnScriptModule* module;
  ZnValueRef* slots;
  ZnScriptHandlerCacheEntry* handlers;
  uint32_t handler_count;
};

// The pickle description of the module record (from the kind field on).
extern const ZnPickleRecordInfo kZnScriptModuleRecordInfo;
// The module record starts after the object header.
inline void* ZnScriptModuleRecordOf(ZnScriptModule* module) { return &module->module_kind; }

// ---- VM globals and helpers shared inside the machine --------------------------------

// The newest loaded module; each links to the next older one.
extern ZnScriptModule* Znscriptloadedmodules;

// A definition's typed view.
template <typename T>
inline T* ZnScriptDefinitionAs(ZnScriptDefinition* definition) {
  return reinterpret_cast<T*>(definition);
}
template <typename T>
inline T* ZnScriptTypeAs(ZnScriptType* type) {
  return reinterpret_cast<T*>(type);
}

// The definition at an index, or null out of range.
inline ZnScriptDefinition* ZnScriptModuleDefinitionAt(ZnScriptModule* module, uint32_t index) {
  return index < module->definition_count ? module->definitions[index] : nullptr;
}
// The resolved type description of a type index, or null.
inline ZnTypeInfoRef ZnScriptModuleTypeInfoAt(ZnScriptModule* module, uint32_t index) {
  return index < module->type_count ? module->types[index]->typeinfo : nullptr;
}
// Follows an external to the definition (and module) it resolved to.
void ZnScriptResolveDefinition(ZnScriptModule* module, ZnScriptDefinition* definition, ZnScriptModule** r_module,
                               ZnScriptDefinition** r_definition);
// The handler type description of a handler or foreign handler definition.
ZnTypeInfoRef ZnScriptHandlerSignature(ZnScriptModule* module, ZnScriptDefinition* definition);
// Destroys a module or instance whose count reached zero.
void ZnScriptModuleDestroy(ZnScriptModule* module);
void ZnScriptInstanceDestroy(ZnScriptInstance* instance);
// The instance's cached handler value of the definition (not retained), or
// false; inserts a new entry (value may be null) at its sorted place.
bool ZnScriptInstanceFindCachedHandler(ZnScriptInstance* instance, ZnScriptDefinition* definition,
                                       ZnHandlerRef* r_value);
bool ZnScriptInstanceCacheHandler(ZnScriptInstance* instance, ZnScriptDefinition* definition, ZnHandlerRef value);
// The modules read from the program's embedded table, in table order.
extern ZnScriptModule** Znscriptembeddedmodules;
extern uint32_t Znscriptembeddedmodulecount;
// Clears the embedded table's entry of a module being destroyed.
void ZnScriptForgetEmbeddedModule(ZnScriptModule* module);
