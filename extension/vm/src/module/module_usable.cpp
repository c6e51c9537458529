// Making a module usable: its dependencies, its imports, the type
// descriptions of its type table and the check of its bytecode.
#include <string>
#include <vector>

#include "foreign/program_exports.h"
#include "module/module_record.h"
#include "module/vm_errors.h"

namespace {

// Makes a loaded module ready to run by walking its tables in a fixed order: dependencies and
// imports first, then type descriptions, then validation of the bytecode. ZnScriptModuleMakeUsable
// drives this and calls itself through MakeDependenciesUsable, so a dependency is finished before
// its importer reads its exports or types. MakeTypes fills the type table from index 0 upwards,
// and the Make...Type helpers may refer to entries already filled. The results stay in the
// module's run-time fields: resolved imports, dependency instances and typeinfo pointers. A
// failing step raises an error whose result is handed back as the caller's own, which stops the
// rest.
bool ThrowNotUsable(const char* message, ZnScriptModule* module, ZnNameRef dependency = nullptr,
                    ZnNameRef definition = nullptr, const char* expected = nullptr, const char* actual = nullptr,
                    ZnStringRef type = nullptr) {
  ZnStringRef text = ZnSTR(message);
  // Keys without a value are still passed, with null, so each message gets the same set of keys
  // and uses the ones it names.
  return ZnErrorThrowGenericWithMessage(text, "name", module->name, "dependency", dependency, "definition", definition,
                                        "expected", expected != nullptr ? ZnSTR(expected) : nullptr, "actual",
                                        actual != nullptr ? ZnSTR(actual) : nullptr, "type", type, nullptr);
}

// The export of the definition in the module; follows an exported external
// to what it resolved to.
bool ResolveImport(ZnScriptModule* module, ZnScriptModule* dependency, ZnScriptImportedDefinition& import) {
  // The dependency must already be usable, because an export that is itself an external is
  // followed through the dependency's own resolved imports. A missing name and a wrong kind give
  // different messages.
  ZnScriptDefinition* found = nullptr;
  if (!ZnScriptModuleFindExport(dependency, import.name, &found))
    return ThrowNotUsable("%{name} not usable - %{dependency}.%{definition} not found", module, dependency->name,
                          import.name);
  ZnScriptModule* owner = dependency;
  // The variable found serves as both input and output. That works because the resolver takes the
  // definition by value and writes its outputs at the end.
  ZnScriptResolveDefinition(dependency, found, &owner, &found);
  uint32_t actual = found != nullptr ? found->kind : kZnScriptDefinitionKindNone;
  // The kinds must be equal, with one exception: an import declared as a handler (5) may resolve
  // to a foreign handler (6). The reverse, declared 6 and found 5, is refused.
  bool matches = actual == import.kind ||
                 (import.kind == kZnScriptDefinitionKindHandler && actual == kZnScriptDefinitionKindForeignHandler);
  if (!matches)
    return ThrowNotUsable("%{name} not usable - %{dependency}.%{definition} expected to be %{expected}, but is %{actual}",
                          module, dependency->name, import.name, ZnScriptDescribeDefinitionKind(import.kind),
                          ZnScriptDescribeDefinitionKind(actual));
  // The importer holds the module it resolved to: unloading it while in
  // use is refused.
  if (owner != import.resolved_module) {
    ZnScriptModuleRelease(import.resolved_module);
    import.resolved_module = ZnScriptModuleRetain(owner);
  }
  import.resolved_definition = found;
  return true;
}

// Takes each dependency in table order: find it, make it usable, resolve the imports that name it,
// then give it an instance. Resolving earlier would follow externals whose targets are not filled
// in yet.
bool MakeDependenciesUsable(ZnScriptModule* module) {
  for (uint32_t d = 0; d < module->dependency_count; ++d) {
    ZnScriptDependency& dependency = module->dependencies[d];
    ZnScriptModule* other = nullptr;
    if (!ZnScriptModuleFind(dependency.name, &other))
      return ThrowNotUsable("%{name} not usable - dependent module not found %{dependency}", module, dependency.name);
    if (other->module_kind == kZnScriptModuleKindWidget)
      return ThrowNotUsable("%{name} not usable - depends on widget module %{dependency}", module, dependency.name);
    if (!ZnScriptModuleMakeUsable(other)) return false;
    // Imports refer to a dependency by its index, so this scans the whole import table once per
    // dependency. With two dependencies, an import with module 1 is resolved on the second round,
    // and one with module 2 matches no round and is caught by the loop at the end.
    for (uint32_t i = 0; i < module->imported_definition_count; ++i) {
      ZnScriptImportedDefinition& import = module->imported_definitions[i];
      if (import.module == d && !ResolveImport(module, other, import)) return false;
    }
    ZnScriptInstance* instance = nullptr;
    if (!ZnScriptInstanceCreate(other, &instance)) return ZnErrorIsPending() || ZnErrorThrowGeneric(nullptr);
    // The new instance is obtained before the old one is let go, and the field then takes over the
    // reference. An old one is present when an earlier attempt got this far and failed later.
    ZnScriptInstanceRelease(dependency.instance);
    dependency.instance = instance;
  }
  // An import whose dependency index is out of range resolves to nothing.
  for (uint32_t i = 0; i < module->imported_definition_count; ++i)
    if (module->imported_definitions[i].module >= module->dependency_count)
      return ThrowNotUsable("%{name} not usable - %{definition} imported from no module", module, nullptr,
                            module->imported_definitions[i].name);
  return true;
}

bool ThrowBadType(ZnScriptModule* module) {
  return ThrowNotUsable("%{name} not usable - invalid type table", module);
}

// The description of an earlier type (forward references are refused).
bool EarlierType(ZnScriptModule* module, uint32_t index, uint32_t current, ZnTypeInfoRef* r_type) {
  // Since current is itself a valid table index, index < current also proves that index is in
  // range: type 5 may refer to types 0 to 4. A null typeinfo below current belongs to an entry of
  // a kind MakeTypes does not know. The description handed out is not retained, so a caller that
  // keeps it must retain it.
  if (index >= current || module->types[index]->typeinfo == nullptr) return ThrowBadType(module);
  *r_type = module->types[index]->typeinfo;
  return true;
}

// Describes a type that stands for a type definition, in one of three ways: the owner's
// description for an imported type, an alias with an empty name for one that is not exported, and
// a description named after module and export for the rest.
bool MakeDefinedType(ZnScriptModule* module, uint32_t current, ZnScriptDefinedType* type, ZnTypeInfoRef* r_type) {
  ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, type->index);
  if (definition == nullptr) return ThrowBadType(module);
  // The owner's type table is already complete because dependencies come first, so the
  // earlier-index rule does not apply here. The description is shared with the owner, and the
  // extra reference is the one this module's table will release.
  if (definition->kind == kZnScriptDefinitionKindExternal) {
    ZnScriptModule* owner = nullptr;
    ZnScriptDefinition* resolved = nullptr;
    ZnScriptResolveDefinition(module, definition, &owner, &resolved);
    if (resolved == nullptr || resolved->kind != kZnScriptDefinitionKindType) return ThrowBadType(module);
    ZnTypeInfoRef target =
        ZnScriptModuleTypeInfoAt(owner, ZnScriptDefinitionAs<ZnScriptTypeDefinition>(resolved)->type);
    if (target == nullptr) return ThrowBadType(module);
    *r_type = ZnValueRetain(target);
    return true;
  }
  if (definition->kind != kZnScriptDefinitionKindType) return ThrowBadType(module);
  ZnTypeInfoRef target = nullptr;
  if (!EarlierType(module, ZnScriptDefinitionAs<ZnScriptTypeDefinition>(definition)->type, current, &target))
    return false;
  ZnNameRef export_name = nullptr;
  // The first export record of this definition supplies the name; later records for the same index
  // are ignored.
  for (uint32_t i = 0; i < module->exported_definition_count; ++i) {
    if (module->exported_definitions[i].index == type->index) {
      export_name = module->exported_definitions[i].name;
      break;
    }
  }
  if (export_name == nullptr || ZnNameIsEmpty(export_name)) return ZnAliasTypeInfoCreate(kZnEmptyName, target, r_type);
  ZnStringRef text = nullptr;
  ZnNameRef name = nullptr;
  // The name is qualified by the module: export T of module a.b becomes a.b.T.
  if (!ZnStringFormat(&text, "%@.%@", module->name, export_name) || !ZnNameCreateAndRelease(text, &name)) {
    ZnValueRelease(text);
    return false;
  }
  bool made;
  // A target that is already an alias, a named type or an optional gets an alias. Any other
  // target, such as a record or handler type, gets a named type that is bound to it.
  if (ZnTypeInfoIsAlias(target) || ZnTypeInfoIsNamed(target) || ZnTypeInfoIsOptional(target)) {
    made = ZnAliasTypeInfoCreate(name, target, r_type);
  } else {
    made = ZnNamedTypeInfoCreate(name, r_type);
    if (made) {
      // A module loaded again binds its names anew.
      if (ZnNamedTypeInfoIsBound(*r_type) && ZnNamedTypeInfoGetBoundTypeInfo(*r_type) != target)
        ZnNamedTypeInfoUnbind(*r_type);
      // A name still bound at this point is bound to this very target, so binding is skipped.
      if (!ZnNamedTypeInfoIsBound(*r_type) && !ZnNamedTypeInfoBind(*r_type, target)) {
        // The pointer left in r_type must not be used after this. MakeTypes drops it, since it
        // stores a result only on success.
        ZnValueRelease(*r_type);
        made = false;
      }
    }
  }
  ZnValueRelease(name);
  return made;
}

// Finds a getter function in the program by the binding string and calls it for the description. A
// null binding, a failed conversion, an unknown getter and a getter that returns null all end in
// the same error.
bool MakeForeignType(ZnScriptModule* module, ZnScriptForeignType* type, ZnTypeInfoRef* r_type) {
  char* binding = nullptr;
  void* function = nullptr;
  if (type->binding != nullptr && ZnStringConvertToCString(type->binding, &binding))
    ZnScriptFindProgramTypeGetter(binding, &function);
  ZnMemoryDeallocate(binding);
  ZnTypeInfoRef result = function != nullptr ? reinterpret_cast<ZnTypeInfoRef (*)()>(function)() : nullptr;
  if (result == nullptr)
    return ThrowNotUsable("%{name} not usable - unable to resolve foreign type '%{type}'", module, nullptr, nullptr,
                          nullptr, nullptr, type->binding);
  *r_type = ZnValueRetain(result);
  return true;
}

// Serves both handler kinds, which share one record layout; foreign picks the constructor.
// Parameter and return types must be earlier entries of the table. The vector holds unretained
// descriptions and lives until the constructor returns.
bool MakeHandlerType(ZnScriptModule* module, uint32_t current, ZnScriptHandlerType* type, bool foreign,
                     ZnTypeInfoRef* r_type) {
  std::vector<ZnHandlerTypeInfoParameter> parameters(type->parameter_count);
  for (uint32_t i = 0; i < type->parameter_count; ++i) {
    // The mode comes straight from the record, so it is checked before it is passed on.
    if (type->parameters[i].mode > kZnHandlerTypeParameterModeInOut) return ThrowBadType(module);
    parameters[i].mode = type->parameters[i].mode;
    if (!EarlierType(module, type->parameters[i].type, current, &parameters[i].type)) return false;
  }
  ZnTypeInfoRef return_type = nullptr;
  if (!EarlierType(module, type->return_type, current, &return_type)) return false;
  auto count = static_cast<int32_t>(type->parameter_count);
  return foreign ? ZnForeignHandlerTypeInfoCreate(parameters.data(), count, return_type, r_type)
                 : ZnHandlerTypeInfoCreate(parameters.data(), count, return_type, r_type);
}

// Field types and the base type must be earlier entries, so a record cannot contain itself
// directly. No value of base_type means "no base": an index that EarlierType refuses fails the
// whole type.
bool MakeRecordType(ZnScriptModule* module, uint32_t current, ZnScriptRecordType* type, ZnTypeInfoRef* r_type) {
  std::vector<ZnRecordTypeInfoField> fields(type->field_count);
  for (uint32_t i = 0; i < type->field_count; ++i) {
    fields[i].name = type->fields[i].name;
    if (!EarlierType(module, type->fields[i].type, current, &fields[i].type)) return false;
  }
  ZnTypeInfoRef base = nullptr;
  if (!EarlierType(module, type->base_type, current, &base)) return false;
  return ZnRecordTypeInfoCreate(fields.data(), static_cast<int32_t>(type->field_count), base, r_type);
}

// One pass in index order, each entry relying on those before it. If type 0 is foreign and type 1
// is an optional of type 0, round 0 stores the foreign description and round 1 wraps it. A failure
// leaves the entries made so far in place.
bool MakeTypes(ZnScriptModule* module) {
  for (uint32_t i = 0; i < module->type_count; ++i) {
    ZnScriptType* type = module->types[i];
    // Drops what an earlier, failed attempt left here. Clearing the field as well keeps a released
    // pointer out of the table if this entry now fails.
    ZnValueRelease(type->typeinfo);
    type->typeinfo = nullptr;
    ZnTypeInfoRef made = nullptr;
    bool ok;
    switch (type->kind) {
      case kZnScriptTypeKindDefined:
        ok = MakeDefinedType(module, i, ZnScriptTypeAs<ZnScriptDefinedType>(type), &made);
        break;
      case kZnScriptTypeKindForeign:
        ok = MakeForeignType(module, ZnScriptTypeAs<ZnScriptForeignType>(type), &made);
        break;
      case kZnScriptTypeKindOptional: {
        ZnTypeInfoRef base = nullptr;
        ok = EarlierType(module, ZnScriptTypeAs<ZnScriptOptionalType>(type)->type, i, &base) &&
             ZnOptionalTypeInfoCreate(base, &made);
        break;
      }
      case kZnScriptTypeKindHandler:
      case kZnScriptTypeKindForeignHandler:
        ok = MakeHandlerType(module, i, ZnScriptTypeAs<ZnScriptHandlerType>(type),
                             type->kind == kZnScriptTypeKindForeignHandler, &made);
        break;
      case kZnScriptTypeKindRecord:
        ok = MakeRecordType(module, i, ZnScriptTypeAs<ZnScriptRecordType>(type), &made);
        break;
      default:
        // An unknown kind is not an error by itself: its typeinfo stays null, and a later type
        // that refers to it is refused by EarlierType.
        ok = true;
        break;
    }
    if (!ok) return false;
    type->typeinfo = made;
  }
  return true;
}

}  // namespace

void ZnScriptResolveDefinition(ZnScriptModule* module, ZnScriptDefinition* definition, ZnScriptModule** r_module,
                               ZnScriptDefinition** r_definition) {
  // An external chain ends at the first definition that is not one; each
  // step was resolved when its module was made usable.
  for (uint32_t steps = 0; definition != nullptr && definition->kind == kZnScriptDefinitionKindExternal; ++steps) {
    auto* external = ZnScriptDefinitionAs<ZnScriptExternalDefinition>(definition);
    // Ends chains that loop back on themselves. Steps 0 to 64 are followed, so a chain of 65
    // externals still resolves and a 66th gives null. The module reported may then be non-null, so
    // callers must test the definition.
    if (steps > 64 || external->index >= module->imported_definition_count) {
      definition = nullptr;
      break;
    }
    ZnScriptImportedDefinition& import = module->imported_definitions[external->index];
    module = import.resolved_module;
    definition = import.resolved_definition;
    // An import that was never resolved has no module; clearing the definition too ends the loop
    // before the null module is read.
    if (module == nullptr) definition = nullptr;
  }
  *r_module = module;
  *r_definition = definition;
}

// Accepts events as well as both handler kinds. Externals are not followed: they give null, so
// resolve first and pass the owning module, whose type table the index refers to. Null also comes
// back while the type has no description yet.
ZnTypeInfoRef ZnScriptHandlerSignature(ZnScriptModule* module, ZnScriptDefinition* definition) {
  if (definition->kind == kZnScriptDefinitionKindHandler)
    return ZnScriptModuleTypeInfoAt(module, ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(definition)->type);
  if (definition->kind == kZnScriptDefinitionKindForeignHandler)
    return ZnScriptModuleTypeInfoAt(module, ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition)->type);
  if (definition->kind == kZnScriptDefinitionKindEvent)
    return ZnScriptModuleTypeInfoAt(module, ZnScriptDefinitionAs<ZnScriptEventDefinition>(definition)->type);
  return nullptr;
}

bool ZnScriptModuleMakeUsable(ZnScriptModuleRef module) {
  if ((module->flags & kZnScriptModuleFlagUsable) != 0) return true;
  // If A depends on B and B on A, A is still marked when B asks for it, so the recursion ends here
  // with an error instead of running on.
  if ((module->flags & kZnScriptModuleFlagMakingUsable) != 0)
    return ZnErrorThrowGeneric(ZnSTR("cyclic module dependency"));
  module->flags |= kZnScriptModuleFlagMakingUsable;
  // The order matters: imported types are read from dependencies that are already usable, and
  // validation comes last, once the type table is filled. The first failure skips what follows.
  bool made = MakeDependenciesUsable(module) && MakeTypes(module) && ZnScriptModuleValidate(module);
  // Cleared on failure too, so a later call starts over instead of reporting a cycle.
  module->flags &= ~kZnScriptModuleFlagMakingUsable;
  if (made) module->flags |= kZnScriptModuleFlagUsable;
  return made;
}
