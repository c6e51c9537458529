// Compiled modules of the extension language as the virtual machine keeps
// them: reference-counted objects, the list of loaded modules, making a
// module usable, instances, the queries and name lists the engine uses,
// the interface text, and the machine's start and stop.
#pragma once

#include <cstdint>

#include "foundation/api.h"

typedef struct ZnScriptObject* ZnScriptObjectRef;
typedef struct ZnScriptModule* ZnScriptModuleRef;
typedef struct ZnScriptInstance* ZnScriptInstanceRef;
struct ZnScriptDefinition;

// Kinds of VM objects.
enum : uint32_t {
  kZnScriptObjectKindContainer = 1,
  kZnScriptObjectKindModule = 2,
  kZnScriptObjectKindInstance = 3,
};

// Module kinds.
enum : uint32_t {
  kZnScriptModuleKindNone = 0,
  kZnScriptModuleKindApplication = 1,
  kZnScriptModuleKindLibrary = 2,
  kZnScriptModuleKindWidget = 3,
};

// One module compiled into the program: its name and its bytes.
struct ZnScriptEmbeddedModule {
  const char* name;
  const uint8_t* data;
  uint32_t length;
};

ZN_API ZnScriptObjectRef ZnScriptObjectCreate(uint32_t kind, size_t size);
ZN_API ZnScriptObjectRef ZnScriptObjectRetain(ZnScriptObjectRef object);
ZN_API void ZnScriptObjectRelease(ZnScriptObjectRef object);
ZN_API uint32_t ZnScriptObjectGetRetainCount(ZnScriptObjectRef object);
ZN_API void ZnScriptObjectReleaseArray(ZnScriptObjectRef* objects, uint32_t count);

ZN_API ZnScriptModuleRef ZnScriptModuleRetain(ZnScriptModuleRef module);
ZN_API void ZnScriptModuleRelease(ZnScriptModuleRef module);
ZN_API uint32_t ZnScriptModuleGetRetainCount(ZnScriptModuleRef module);
ZN_API ZnScriptInstanceRef ZnScriptInstanceRetain(ZnScriptInstanceRef instance);
ZN_API void ZnScriptInstanceRelease(ZnScriptInstanceRef instance);
ZN_API ZnScriptModuleRef ZnScriptInstanceGetModule(ZnScriptInstanceRef instance);

// Reading: "not a module", "module format not supported", "error reading
// module", "module already loaded". The module (one reference, the
// caller's) joins the head of the loaded list.
ZN_API bool ZnScriptModuleReadFromStream(ZnStreamRef stream, ZnScriptModuleRef* r_module);
ZN_API bool ZnScriptCreateModuleFromData(ZnDataRef data, ZnScriptModuleRef* r_module);
// The loaded module of that name (caseless; not retained), or false.
ZN_API bool ZnScriptModuleFind(ZnNameRef name, ZnScriptModuleRef* r_module);
ZN_API ZnNameRef ZnScriptModuleGetName(ZnScriptModuleRef module);
ZN_API bool ZnScriptModuleIsLibrary(ZnScriptModuleRef module);
ZN_API bool ZnScriptModuleIsWidget(ZnScriptModuleRef module);
ZN_API bool ZnScriptModuleIsUsable(ZnScriptModuleRef module);

ZN_API bool ZnScriptModuleMakeUsable(ZnScriptModuleRef module);
// The module must be usable, else false with nothing pending.
ZN_API bool ZnScriptInstanceCreate(ZnScriptModuleRef module, ZnScriptInstanceRef* r_instance);

// Queries of usable modules (false otherwise, nothing pending). Types are
// not retained.
ZN_API bool ZnScriptModuleQueryProperty(ZnScriptModuleRef module, ZnNameRef property, ZnTypeInfoRef* r_getter,
                                        ZnTypeInfoRef* r_setter);
ZN_API bool ZnScriptModuleQueryEvent(ZnScriptModuleRef module, ZnNameRef event, ZnTypeInfoRef* r_signature);
ZN_API bool ZnScriptModuleQueryHandler(ZnScriptModuleRef module, ZnNameRef handler, ZnTypeInfoRef* r_signature);
// Proper lists of names in table order (new references).
ZN_API bool ZnScriptModuleListDependencyNames(ZnScriptModuleRef module, ZnProperListRef* r_names);
ZN_API bool ZnScriptModuleListPropertyNames(ZnScriptModuleRef module, ZnProperListRef* r_names);
ZN_API bool ZnScriptModuleListEventNames(ZnScriptModuleRef module, ZnProperListRef* r_names);
ZN_API bool ZnScriptModuleListHandlerNames(ZnScriptModuleRef module, ZnProperListRef* r_names);

// Lookups among the exports, first match wins (no error).
ZN_API bool ZnScriptModuleFindProperty(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition);
ZN_API bool ZnScriptModuleFindEvent(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition);
ZN_API bool ZnScriptModuleFindHandler(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition);
ZN_API bool ZnScriptModuleFindExport(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition);
ZN_API bool ZnScriptModuleFindDefinitionIndex(ZnScriptModuleRef module, ZnScriptDefinition* definition,
                                              uint32_t* r_index);
// Names for messages (not retained; the empty name when there is none).
ZN_API ZnNameRef ZnScriptModuleGetDefinitionName(ZnScriptModuleRef module, ZnScriptDefinition* definition);
ZN_API ZnNameRef ZnScriptModuleGetParameterName(ZnScriptModuleRef module, ZnScriptDefinition* handler,
                                                uint32_t index);
ZN_API ZnNameRef ZnScriptModuleGetRegisterName(ZnScriptModuleRef module, ZnScriptDefinition* handler,
                                               uint32_t index);
// The kind as a word for the expected-kind message.
ZN_API const char* ZnScriptDescribeDefinitionKind(uint32_t kind);

// The public interface as UTF-8 lines.
ZN_API bool ZnScriptModuleWriteInterface(ZnScriptModuleRef module, ZnStreamRef stream);

// The module record through the pickle.
ZN_API bool ZnScriptModuleWriteRecord(ZnStreamRef stream, ZnScriptModuleRef module);
ZN_API bool ZnScriptModuleReadRecord(ZnStreamRef stream, ZnScriptModuleRef module);
ZN_API void ZnScriptModuleReleaseRecord(ZnScriptModuleRef module);

// The bytecode check of make-usable; numbers the module variables.
ZN_API bool ZnScriptModuleValidate(ZnScriptModuleRef module);
