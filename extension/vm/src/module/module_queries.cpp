// What the engine asks of a module: lookups among its exports, the types
// of its properties, events and handlers, lists of its names, and the
// names of definitions, parameters and registers for messages.
#include "module/module_record.h"

namespace {

// Scans the exports in order and returns the first that matches in name, ignoring case, and in
// kind. Passing None as kind accepts whatever has the name. r_definition is written only on
// success.
bool FindExportOfKinds(ZnScriptModule* module, ZnNameRef name, uint32_t kind, uint32_t other_kind,
                       ZnScriptDefinition** r_definition) {
  for (uint32_t i = 0; i < module->exported_definition_count; ++i) {
    const ZnScriptExportedDefinition& entry = module->exported_definitions[i];
    if (!ZnNameIsEqualToCaseless(entry.name, name)) continue;
    ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, entry.index);
    if (definition == nullptr) continue;
    // A wrong kind moves on to the next entry instead of failing, so a handler is still found
    // behind a property of the same name.
    if (kind != kZnScriptDefinitionKindNone && definition->kind != kind && definition->kind != other_kind) continue;
    *r_definition = definition;
    return true;
  }
  return false;
}

// A getter or setter index of a property (stored plus one).
ZnScriptDefinition* Accessor(ZnScriptModule* module, uint32_t stored) {
  // Zero means the property has no such accessor; a stored 5 means definition 4.
  return stored == 0 ? nullptr : ZnScriptModuleDefinitionAt(module, stored - 1);
}

// Collects the names in export order. A module with no exports of the kind gives an empty list and
// true, while an unusable module gives false.
bool ListExportNames(ZnScriptModule* module, uint32_t kind, ZnProperListRef* r_names) {
  if (!ZnScriptModuleIsUsable(module)) return false;
  ZnProperListRef list;
  if (!ZnProperListCreateMutable(&list)) return false;
  for (uint32_t i = 0; i < module->exported_definition_count; ++i) {
    ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, module->exported_definitions[i].index);
    if (definition == nullptr || definition->kind != kind) continue;
    if (!ZnProperListPushElementOntoBack(list, module->exported_definitions[i].name)) {
      // Only the failure path releases the list; on the normal path ZnProperListCopyAndRelease
      // uses it up.
      ZnValueRelease(list);
      return false;
    }
  }
  return ZnProperListCopyAndRelease(list, r_names);
}

}  // namespace

bool ZnScriptModuleFindProperty(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition) {
  // The same kind is passed twice because the search takes a pair and only one kind will do here.
  return FindExportOfKinds(module, name, kZnScriptDefinitionKindProperty, kZnScriptDefinitionKindProperty,
                           r_definition);
}

bool ZnScriptModuleFindEvent(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition) {
  return FindExportOfKinds(module, name, kZnScriptDefinitionKindEvent, kZnScriptDefinitionKindEvent, r_definition);
}

bool ZnScriptModuleFindHandler(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition) {
  // Handlers written in the module and foreign handlers both count as a match.
  return FindExportOfKinds(module, name, kZnScriptDefinitionKindHandler, kZnScriptDefinitionKindForeignHandler,
                           r_definition);
}

bool ZnScriptModuleFindExport(ZnScriptModuleRef module, ZnNameRef name, ZnScriptDefinition** r_definition) {
  // None switches the kind test off, so the first export with the name wins.
  return FindExportOfKinds(module, name, kZnScriptDefinitionKindNone, kZnScriptDefinitionKindNone, r_definition);
}

// Compares addresses, not names, so the definition must be one of this module's own records. The
// scan is linear.
bool ZnScriptModuleFindDefinitionIndex(ZnScriptModuleRef module, ZnScriptDefinition* definition, uint32_t* r_index) {
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    if (module->definitions[i] == definition) {
      *r_index = i;
      return true;
    }
  }
  return false;
}

// Reports the type a property reads as and the type it accepts. True means only that the property
// exists in a usable module; either type can be null.
bool ZnScriptModuleQueryProperty(ZnScriptModuleRef module, ZnNameRef property, ZnTypeInfoRef* r_getter,
                                 ZnTypeInfoRef* r_setter) {
  ZnScriptDefinition* definition;
  if (!ZnScriptModuleIsUsable(module) || !ZnScriptModuleFindProperty(module, property, &definition)) return false;
  auto* entry = ZnScriptDefinitionAs<ZnScriptPropertyDefinition>(definition);
  ZnTypeInfoRef getter = nullptr;
  ZnTypeInfoRef setter = nullptr;
  // An accessor is either a variable, whose own type is used, or a handler, whose return type is
  // what reading the property yields.
  if (ZnScriptDefinition* get = Accessor(module, entry->getter)) {
    if (get->kind == kZnScriptDefinitionKindVariable)
      getter = ZnScriptModuleTypeInfoAt(module, ZnScriptDefinitionAs<ZnScriptVariableDefinition>(get)->type);
    else if (ZnTypeInfoRef signature = ZnScriptHandlerSignature(module, get))
      getter = ZnHandlerTypeInfoGetReturnType(signature);
  }
  if (ZnScriptDefinition* set = Accessor(module, entry->setter)) {
    if (set->kind == kZnScriptDefinitionKindVariable) {
      setter = ZnScriptModuleTypeInfoAt(module, ZnScriptDefinitionAs<ZnScriptVariableDefinition>(set)->type);
    } else if (ZnTypeInfoRef signature = ZnScriptHandlerSignature(module, set)) {
      // The value being set is the handler's first parameter. A handler without parameters leaves
      // the setter type null.
      if (ZnHandlerTypeInfoGetParameterCount(signature) > 0) setter = ZnHandlerTypeInfoGetParameterType(signature, 0);
    }
  }
  *r_getter = getter;
  *r_setter = setter;
  return true;
}

// Fails if the module is unusable, the event isn't exported or no signature can be had. In the
// last case r_signature has already been set to null.
bool ZnScriptModuleQueryEvent(ZnScriptModuleRef module, ZnNameRef event, ZnTypeInfoRef* r_signature) {
  ZnScriptDefinition* definition;
  if (!ZnScriptModuleIsUsable(module) || !ZnScriptModuleFindEvent(module, event, &definition)) return false;
  *r_signature = ZnScriptHandlerSignature(module, definition);
  return *r_signature != nullptr;
}

// Works for foreign handlers too, as ZnScriptModuleFindHandler accepts both kinds.
bool ZnScriptModuleQueryHandler(ZnScriptModuleRef module, ZnNameRef handler, ZnTypeInfoRef* r_signature) {
  ZnScriptDefinition* definition;
  if (!ZnScriptModuleIsUsable(module) || !ZnScriptModuleFindHandler(module, handler, &definition)) return false;
  *r_signature = ZnScriptHandlerSignature(module, definition);
  return *r_signature != nullptr;
}

// Lists every dependency in stored order, including the built-in module that the interface text
// skips.
bool ZnScriptModuleListDependencyNames(ZnScriptModuleRef module, ZnProperListRef* r_names) {
  if (!ZnScriptModuleIsUsable(module)) return false;
  ZnProperListRef list;
  if (!ZnProperListCreateMutable(&list)) return false;
  for (uint32_t i = 0; i < module->dependency_count; ++i) {
    if (!ZnProperListPushElementOntoBack(list, module->dependencies[i].name)) {
      ZnValueRelease(list);
      return false;
    }
  }
  return ZnProperListCopyAndRelease(list, r_names);
}

bool ZnScriptModuleListPropertyNames(ZnScriptModuleRef module, ZnProperListRef* r_names) {
  return ListExportNames(module, kZnScriptDefinitionKindProperty, r_names);
}

bool ZnScriptModuleListEventNames(ZnScriptModuleRef module, ZnProperListRef* r_names) {
  return ListExportNames(module, kZnScriptDefinitionKindEvent, r_names);
}

// Lists the module's own handlers only; a foreign handler can be looked up by name but does not
// appear here.
bool ZnScriptModuleListHandlerNames(ZnScriptModuleRef module, ZnProperListRef* r_names) {
  return ListExportNames(module, kZnScriptDefinitionKindHandler, r_names);
}

// Names sit in an array parallel to the definitions, so the definition's index is found first. The
// name array may be shorter: definition 7 of a module with five names gives the empty name, as
// does a null definition. The name returned is borrowed.
ZnNameRef ZnScriptModuleGetDefinitionName(ZnScriptModuleRef module, ZnScriptDefinition* definition) {
  uint32_t index;
  if (definition == nullptr || !ZnScriptModuleFindDefinitionIndex(module, definition, &index) ||
      index >= module->definition_name_count || module->definition_names[index] == nullptr)
    return kZnEmptyName;
  return module->definition_names[index];
}

// Goes from the handler to its type index, then to the signature that holds the names. Each step
// that leads nowhere, including a definition that isn't a handler, gives the empty name.
ZnNameRef ZnScriptModuleGetParameterName(ZnScriptModuleRef module, ZnScriptDefinition* handler, uint32_t index) {
  uint32_t type_index;
  if (handler->kind == kZnScriptDefinitionKindHandler)
    type_index = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(handler)->type;
  else if (handler->kind == kZnScriptDefinitionKindForeignHandler)
    type_index = ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(handler)->type;
  else
    return kZnEmptyName;
  if (type_index >= module->type_count) return kZnEmptyName;
  ZnScriptType* type = module->types[type_index];
  // Checked before the cast below, since only these two kinds have the handler layout.
  if (type->kind != kZnScriptTypeKindHandler && type->kind != kZnScriptTypeKindForeignHandler) return kZnEmptyName;
  auto* signature = ZnScriptTypeAs<ZnScriptHandlerType>(type);
  // The number of names is stored apart from the number of parameters, so the index is tested
  // against the names.
  if (index >= signature->parameter_name_count || signature->parameter_names[index] == nullptr) return kZnEmptyName;
  return signature->parameter_names[index];
}

// Registers count the parameters first and the locals after them. In a handler with two
// parameters, register 1 is the second parameter and register 3 is local 1.
ZnNameRef ZnScriptModuleGetRegisterName(ZnScriptModuleRef module, ZnScriptDefinition* handler, uint32_t index) {
  ZnTypeInfoRef signature = ZnScriptHandlerSignature(module, handler);
  uint32_t parameters = signature != nullptr ? ZnHandlerTypeInfoGetParameterCount(signature) : 0;
  if (index < parameters) return ZnScriptModuleGetParameterName(module, handler, index);
  // Past the parameters only a handler with code has locals; a foreign handler has no local table
  // to read.
  if (handler->kind != kZnScriptDefinitionKindHandler) return kZnEmptyName;
  auto* code = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(handler);
  uint32_t local = index - parameters;
  // A local may lack a name, either because the name array is shorter or because its entry is
  // null.
  if (local < code->local_name_count && code->local_names[local] != nullptr) return code->local_names[local];
  return kZnEmptyName;
}

// Returns string literals, which the caller must not free. Both handler kinds share one word, so a
// message doesn't tell them apart.
const char* ZnScriptDescribeDefinitionKind(uint32_t kind) {
  switch (kind) {
    case kZnScriptDefinitionKindExternal: return "external";
    case kZnScriptDefinitionKindType: return "type";
    case kZnScriptDefinitionKindConstant: return "constant";
    case kZnScriptDefinitionKindVariable: return "variable";
    case kZnScriptDefinitionKindHandler:
    case kZnScriptDefinitionKindForeignHandler: return "handler";
    case kZnScriptDefinitionKindProperty: return "property";
    case kZnScriptDefinitionKindEvent: return "event";
    case kZnScriptDefinitionKindSyntax: return "syntax";
    case kZnScriptDefinitionKindDefinitionGroup: return "group";
    default: return "unknown";
  }
}
