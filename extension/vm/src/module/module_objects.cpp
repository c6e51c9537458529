// VM objects: creation and reference counts, the loaded-module list,
// reading modules, destroying modules and instances, instances and their
// handler-value caches.
#include <algorithm>
#include <cstring>
#include <functional>

#include "module/module_record.h"
#include "module/vm_errors.h"

// Head of a singly linked list threaded through next_module. The list holds no reference: a module
// stays on it until its destruction unlinks it.
ZnScriptModule* Znscriptloadedmodules = nullptr;
// Entries can be null, since forgetting a module clears its place and leaves the count as it is.
ZnScriptModule** Znscriptembeddedmodules = nullptr;
uint32_t Znscriptembeddedmodulecount = 0;

// Clears every matching entry without closing the gap, so the other modules keep their positions.
void ZnScriptForgetEmbeddedModule(ZnScriptModule* module) {
  for (uint32_t i = 0; i < Znscriptembeddedmodulecount; ++i)
    if (Znscriptembeddedmodules[i] == module) Znscriptembeddedmodules[i] = nullptr;
}

namespace {

// Walks the links rather than the modules, so the head needs no special case: with A, B, C and B
// removed, the link inside A is rewritten to C. A module that isn't on the list leaves it
// unchanged.
void Unlink(ZnScriptModule* module) {
  for (ZnScriptModule** link = &Znscriptloadedmodules; *link != nullptr; link = &(*link)->next_module) {
    if (*link == module) {
      *link = module->next_module;
      module->next_module = nullptr;
      return;
    }
  }
}

bool ThrowText(const char* text) { return ZnErrorThrowGeneric(ZnSTR(text)); }

}  // namespace

// Makes the block with its header filled in and one reference, which belongs to the caller. The
// rest of the block must come back zeroed: ZnScriptInstanceCreate, for one, never sets handlers or
// handler_count.
ZnScriptObjectRef ZnScriptObjectCreate(uint32_t kind, size_t size) {
  void* block;
  // A size too small for the header gives null without an error being thrown here.
  if (size < sizeof(ZnScriptObject) || !ZnMemoryNew(size, &block)) return nullptr;
  auto* object = static_cast<ZnScriptObject*>(block);
  object->references = 1;
  object->kind = kind;
  return object;
}

// The object must not be null; only release accepts null.
ZnScriptObjectRef ZnScriptObjectRetain(ZnScriptObjectRef object) {
  object->references += 1;
  return object;
}

// Drops one reference and destroys at zero: a count of 2 becomes 1 and returns, a count of 1 goes
// on to the destroyer for its kind.
void ZnScriptObjectRelease(ZnScriptObjectRef object) {
  if (object == nullptr || --object->references != 0) return;
  // The casts below rely on the object header being the first member of both the module and the
  // instance.
  switch (object->kind) {
    case kZnScriptObjectKindModule:
      ZnScriptModuleDestroy(reinterpret_cast<ZnScriptModule*>(object));
      break;
    case kZnScriptObjectKindInstance:
      ZnScriptInstanceDestroy(reinterpret_cast<ZnScriptInstance*>(object));
      break;
    default:
      // Nothing in the program makes containers.
      ZnMemoryDelete(object);
      break;
  }
}

uint32_t ZnScriptObjectGetRetainCount(ZnScriptObjectRef object) { return object != nullptr ? object->references : 0; }

// Releases the references only; the array itself stays with the caller.
void ZnScriptObjectReleaseArray(ZnScriptObjectRef* objects, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) ZnScriptObjectRelease(objects[i]);
}

ZnScriptModuleRef ZnScriptModuleRetain(ZnScriptModuleRef module) {
  ZnScriptObjectRetain(&module->object);
  return module;
}

void ZnScriptModuleRelease(ZnScriptModuleRef module) {
  if (module != nullptr) ZnScriptObjectRelease(&module->object);
}

uint32_t ZnScriptModuleGetRetainCount(ZnScriptModuleRef module) {
  return module != nullptr ? module->object.references : 0;
}

ZnScriptInstanceRef ZnScriptInstanceRetain(ZnScriptInstanceRef instance) {
  ZnScriptObjectRetain(&instance->object);
  return instance;
}

void ZnScriptInstanceRelease(ZnScriptInstanceRef instance) {
  if (instance != nullptr) ZnScriptObjectRelease(&instance->object);
}

// The module is returned without a new reference; the instance's own reference keeps it alive.
ZnScriptModuleRef ZnScriptInstanceGetModule(ZnScriptInstanceRef instance) { return instance->module; }

// Runs when the last reference goes. The pickle description doesn't cover resolved modules,
// dependency instances or typeinfos, so these are released by hand while the arrays that hold them
// still exist.
void ZnScriptModuleDestroy(ZnScriptModule* module) {
  for (uint32_t i = 0; i < module->imported_definition_count; ++i) {
    ZnScriptModule* resolved = module->imported_definitions[i].resolved_module;
    // Cleared before the release, which may destroy the other module and run more teardown.
    module->imported_definitions[i].resolved_module = nullptr;
    // An import resolved to this same module is not released: the count is already zero here, and
    // lowering it again would wrap it.
    if (resolved != module) ZnScriptModuleRelease(resolved);
  }
  for (uint32_t i = 0; i < module->dependency_count; ++i) {
    ZnScriptInstanceRelease(module->dependencies[i].instance);
    module->dependencies[i].instance = nullptr;
  }
  for (uint32_t i = 0; i < module->type_count; ++i) {
    if (module->types[i] == nullptr) continue;
    ZnValueRelease(module->types[i]->typeinfo);
    module->types[i]->typeinfo = nullptr;
  }
  // Both registries hold plain pointers, so the module must leave them before its memory goes.
  ZnScriptForgetEmbeddedModule(module);
  Unlink(module);
  // Frees what the record owns, including the arrays walked above, so it comes after those loops.
  ZnScriptModuleReleaseRecord(module);
  ZnMemoryDelete(module);
}

// Releases the variable slots and cached handler values, then the reference to the module.
void ZnScriptInstanceDestroy(ZnScriptInstance* instance) {
  // Kept in a local because the instance is deleted before the module is released.
  ZnScriptModule* module = instance->module;
  for (uint32_t i = 0; i < module->module_variable_count; ++i) ZnValueRelease(instance->slots[i]);
  ZnMemoryDelete(instance->slots);
  for (uint32_t i = 0; i < instance->handler_count; ++i) ZnValueRelease(instance->handlers[i].value);
  ZnMemoryDelete(instance->handlers);
  // The module's pointer to its shared instance is not counted. Clearing it makes the next
  // ZnScriptInstanceCreate build a new one.
  if (module->shared_instance == instance) module->shared_instance = nullptr;
  ZnMemoryDelete(instance);
  // Last, because this can destroy the module, whose variable count and shared_instance are used
  // above.
  ZnScriptModuleRelease(module);
}

// Checks the four header bytes ('K', 'T', 1, 0), reads the record, and links the module only if
// its name is new. On success the caller owns the single reference.
bool ZnScriptModuleReadFromStream(ZnStreamRef stream, ZnScriptModuleRef* r_module) {
  uint8_t header[4];
  if (!ZnStreamRead(stream, header, 4) || header[0] != 'K' || header[1] != 'T') return ThrowText("not a module");
  if (header[2] != 1 || header[3] != 0) return ThrowText("module format not supported");
  auto* module = reinterpret_cast<ZnScriptModule*>(
      ZnScriptObjectCreate(kZnScriptObjectKindModule, sizeof(ZnScriptModule)));
  if (module == nullptr) return ZnErrorIsPending() || ZnErrorThrowOutOfMemory();
  if (!ZnScriptModuleReadRecord(stream, module) || module->name == nullptr) {
    // The module isn't on the loaded list yet, so the record and then the block are freed
    // directly. A partly read record takes this path too.
    ZnScriptModuleReleaseRecord(module);
    ZnMemoryDelete(module);
    // An error already raised by the reader is kept, as it says more than the general text.
    if (!ZnErrorIsPending()) ThrowText("error reading module");
    return false;
  }
  ZnScriptModule* existing = nullptr;
  // Must run before the linking below, or the module would find itself. Names ignore case, so
  // "Foo" is refused while "foo" is loaded.
  if (ZnScriptModuleFind(module->name, &existing)) {
    ZnScriptModuleReleaseRecord(module);
    ZnMemoryDelete(module);
    return ThrowText("module already loaded");
  }
  module->next_module = Znscriptloadedmodules;
  Znscriptloadedmodules = module;
  *r_module = module;
  return true;
}

bool ZnScriptCreateModuleFromData(ZnDataRef data, ZnScriptModuleRef* r_module) {
  ZnStreamRef stream;
  if (!ZnMemoryInputStreamCreate(ZnDataGetBytePtr(data), ZnDataGetLength(data), &stream)) return false;
  bool read = ZnScriptModuleReadFromStream(stream, r_module);
  // Released on success and failure alike; the result was saved first.
  ZnValueRelease(stream);
  return read;
}

// The module found is borrowed, with no reference added. On a miss r_module is left untouched.
bool ZnScriptModuleFind(ZnNameRef name, ZnScriptModuleRef* r_module) {
  for (ZnScriptModule* module = Znscriptloadedmodules; module != nullptr; module = module->next_module) {
    if (ZnNameIsEqualToCaseless(module->name, name)) {
      *r_module = module;
      return true;
    }
  }
  return false;
}

ZnNameRef ZnScriptModuleGetName(ZnScriptModuleRef module) { return module->name; }
bool ZnScriptModuleIsLibrary(ZnScriptModuleRef module) { return module->module_kind == kZnScriptModuleKindLibrary; }
bool ZnScriptModuleIsWidget(ZnScriptModuleRef module) { return module->module_kind == kZnScriptModuleKindWidget; }
bool ZnScriptModuleIsUsable(ZnScriptModuleRef module) { return (module->flags & kZnScriptModuleFlagUsable) != 0; }

// A widget module gets a new instance on each call; other kinds share one, so a second call
// returns the first instance with one more reference.
bool ZnScriptInstanceCreate(ZnScriptModuleRef module, ZnScriptInstanceRef* r_instance) {
  if (!ZnScriptModuleIsUsable(module)) return false;
  bool shared = module->module_kind != kZnScriptModuleKindWidget;
  if (shared && module->shared_instance != nullptr) {
    *r_instance = ZnScriptInstanceRetain(module->shared_instance);
    return true;
  }
  auto* instance = reinterpret_cast<ZnScriptInstance*>(
      ZnScriptObjectCreate(kZnScriptObjectKindInstance, sizeof(ZnScriptInstance)));
  if (instance == nullptr) return ZnErrorIsPending() || ZnErrorThrowOutOfMemory();
  void* slots = nullptr;
  if (module->module_variable_count != 0 &&
      !ZnMemoryNew(sizeof(ZnValueRef) * module->module_variable_count, &slots)) {
    // Nothing but the block exists yet: the module is retained only after this point, so a plain
    // delete keeps its count right.
    ZnMemoryDelete(instance);
    return false;
  }
  instance->slots = static_cast<ZnValueRef*>(slots);
  instance->module = ZnScriptModuleRetain(module);
  // Gives each variable its type's default value. A type without a default leaves the slot as it
  // was allocated.
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    ZnScriptDefinition* definition = module->definitions[i];
    if (definition->kind != kZnScriptDefinitionKindVariable) continue;
    auto* variable = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(definition);
    ZnValueRef initial = ZnTypeInfoGetDefault(ZnScriptModuleTypeInfoAt(module, variable->type));
    if (initial != nullptr && variable->slot_index < module->module_variable_count)
      instance->slots[variable->slot_index] = ZnValueRetain(initial);
  }
  // Stored without a reference. The instance already retains the module, and counting both ways
  // would keep the pair alive forever.
  if (shared) module->shared_instance = instance;
  *r_instance = instance;
  return true;
}

// Binary search over entries sorted by definition address. The value handed back is borrowed from
// the cache.
bool ZnScriptInstanceFindCachedHandler(ZnScriptInstance* instance, ZnScriptDefinition* definition,
                                       ZnHandlerRef* r_value) {
  ZnScriptHandlerCacheEntry* begin = instance->handlers;
  ZnScriptHandlerCacheEntry* end = begin + instance->handler_count;
  ZnScriptHandlerCacheEntry* found = std::lower_bound(
      begin, end, definition, [](const ZnScriptHandlerCacheEntry& entry, ZnScriptDefinition* key) {
        // std::less gives a total order even for pointers into unrelated blocks, which the
        // built-in < does not promise.
        return std::less<ZnScriptDefinition*>()(entry.definition, key);
      });
  // lower_bound stops at the first entry not below the key, which may be another definition, hence
  // the second test.
  if (found == end || found->definition != definition) return false;
  *r_value = found->value;
  return true;
}

// Inserts in address order so that the binary search keeps working. The value isn't retained, yet
// the instance releases it when destroyed, so success takes over the caller's reference; on
// failure the caller still has it.
bool ZnScriptInstanceCacheHandler(ZnScriptInstance* instance, ZnScriptDefinition* definition, ZnHandlerRef value) {
  void* block = instance->handlers;
  // A local copy, as the resize call takes the count by address; handler_count must keep the old
  // number for the search and the move below.
  size_t count = instance->handler_count;
  if (!ZnMemoryResizeArray(count + 1, sizeof(ZnScriptHandlerCacheEntry), &block, &count)) return false;
  auto* entries = static_cast<ZnScriptHandlerCacheEntry*>(block);
  uint32_t place = 0;
  while (place < instance->handler_count && std::less<ZnScriptDefinition*>()(entries[place].definition, definition))
    ++place;
  // Opens a gap: with 3 entries and place 1, the last 2 move up by one. At the end of the array it
  // moves nothing.
  std::memmove(&entries[place + 1], &entries[place], (instance->handler_count - place) * sizeof(entries[0]));
  entries[place] = {definition, value};
  // The resize may have moved the block, so the pointer is stored again.
  instance->handlers = entries;
  instance->handler_count += 1;
  return true;
}
