// The pickle description of the module record: every field in stream
// order, with its place in the in-memory record.
#include "module/module_record.h"

#include <cstddef>

namespace {

// Describes one plain member: ZN_FIELD(UInt32, ZnScriptPosition, line) gives the UInt32 kind, the
// text "line" and the member's offset. The last two slots, for a count and an extra pointer, stay
// empty.
#define ZN_FIELD(kind, type, member) \
  { kZnPickleFieldKind##kind, #member, offsetof(type, member), 0, nullptr }
// Also records where the count member lies, so the array and its count must be members of the same
// struct. The element slot describes one entry, or is null when the kind alone says enough.
#define ZN_ARRAY(kind, type, member, count, element) \
  { kZnPickleFieldKind##kind, #member, offsetof(type, member), offsetof(type, count), element }
// The tables carry no length, so this entry is what marks their end; each field table has to
// finish with it.
#define ZN_END \
  { kZnPickleFieldKindNone, nullptr, 0, 0, nullptr }

// The record starts at the module kind, after the object header.
constexpr size_t kRecordStart = offsetof(ZnScriptModule, module_kind);
// Like ZN_FIELD, but measured from module_kind. If the header took 8 bytes, a member at offset 24
// would be entered as 16.
#define ZN_MODULE_FIELD(kind, member) \
  { kZnPickleFieldKind##kind, #member, offsetof(ZnScriptModule, member) - kRecordStart, 0, nullptr }
// Both offsets are shifted. Using ZN_ARRAY in the module table instead would miss the member and
// its count by kRecordStart bytes.
#define ZN_MODULE_ARRAY(kind, member, count, element)                                            \
  {                                                                                              \
    kZnPickleFieldKind##kind, #member, offsetof(ZnScriptModule, member) - kRecordStart,          \
        offsetof(ZnScriptModule, count) - kRecordStart, element                                  \
  }

// ---- Dependencies ---------------------------------------------------------------

const ZnPickleFieldInfo kDependencyFields[] = {
    ZN_FIELD(NameRef, ZnScriptDependency, name),
    ZN_FIELD(UInt32, ZnScriptDependency, version),
    ZN_END,
};
// The size is that of the whole struct, including members that have no entry, such as the
// dependency's instance, which is set and released outside the pickle code.
const ZnPickleRecordInfo kDependencyInfo = {sizeof(ZnScriptDependency), kDependencyFields};

// ---- Types ------------------------------------------------------------------------

const ZnPickleFieldInfo kDefinedTypeFields[] = {ZN_FIELD(UInt32, ZnScriptDefinedType, index), ZN_END};
// The index refers to the module's definitions. A type's typeinfo is not described here or in the
// tables below, so ZnScriptModuleDestroy has to release it.
const ZnPickleRecordInfo kDefinedTypeInfo = {sizeof(ZnScriptDefinedType), kDefinedTypeFields};

const ZnPickleFieldInfo kForeignTypeFields[] = {ZN_FIELD(StringRef, ZnScriptForeignType, binding), ZN_END};
const ZnPickleRecordInfo kForeignTypeInfo = {sizeof(ZnScriptForeignType), kForeignTypeFields};

const ZnPickleFieldInfo kOptionalTypeFields[] = {ZN_FIELD(UInt32, ZnScriptOptionalType, type), ZN_END};
// The type is an index into the module's own types, which is how TypeText follows it.
const ZnPickleRecordInfo kOptionalTypeInfo = {sizeof(ZnScriptOptionalType), kOptionalTypeFields};

// The mode entry is spelled out because ZN_FIELD leaves the last slot null. Here that slot carries
// the plain number 3 cast to a pointer; it must not be read through as an address.
const ZnPickleFieldInfo kHandlerTypeParameterFields[] = {
    {kZnPickleFieldKindEnum, "mode", offsetof(ZnScriptHandlerTypeParameter, mode), 0,
     reinterpret_cast<const void*>(3)},
    ZN_FIELD(UInt32, ZnScriptHandlerTypeParameter, type),
    ZN_END,
};
// Describes one element, and has to come before the handler table that takes its address.
const ZnPickleRecordInfo kHandlerTypeParameterInfo = {sizeof(ZnScriptHandlerTypeParameter),
                                                      kHandlerTypeParameterFields};

// The parameters and their names are two arrays with separate counts. Code that pairs them must
// check the name count by itself, as ZnScriptModuleGetParameterName does.
const ZnPickleFieldInfo kHandlerTypeFields[] = {
    ZN_ARRAY(RecordArray, ZnScriptHandlerType, parameters, parameter_count, &kHandlerTypeParameterInfo),
    ZN_FIELD(UInt32, ZnScriptHandlerType, return_type),
    ZN_ARRAY(NameRefArray, ZnScriptHandlerType, parameter_names, parameter_name_count, nullptr),
    ZN_END,
};
const ZnPickleRecordInfo kHandlerTypeInfo = {sizeof(ZnScriptHandlerType), kHandlerTypeFields};

const ZnPickleFieldInfo kRecordTypeFieldFields[] = {
    ZN_FIELD(NameRef, ZnScriptRecordTypeField, name),
    ZN_FIELD(UInt32, ZnScriptRecordTypeField, type),
    ZN_END,
};
const ZnPickleRecordInfo kRecordTypeFieldInfo = {sizeof(ZnScriptRecordTypeField), kRecordTypeFieldFields};

// The fields are nested records, each laid out by kRecordTypeFieldInfo.
const ZnPickleFieldInfo kRecordTypeFields[] = {
    ZN_FIELD(UInt32, ZnScriptRecordType, base_type),
    ZN_ARRAY(RecordArray, ZnScriptRecordType, fields, field_count, &kRecordTypeFieldInfo),
    ZN_END,
};
const ZnPickleRecordInfo kRecordTypeInfo = {sizeof(ZnScriptRecordType), kRecordTypeFields};

// Maps a type's kind to the layout that follows it. Handler and foreign handler share one layout,
// which is why other code may cast either to ZnScriptHandlerType. The entry with -1 and null ends
// the list.
const ZnPickleVariantCase kTypeCases[] = {
    {kZnScriptTypeKindDefined, &kDefinedTypeInfo},
    {kZnScriptTypeKindForeign, &kForeignTypeInfo},
    {kZnScriptTypeKindOptional, &kOptionalTypeInfo},
    {kZnScriptTypeKindHandler, &kHandlerTypeInfo},
    {kZnScriptTypeKindRecord, &kRecordTypeInfo},
    {kZnScriptTypeKindForeignHandler, &kHandlerTypeInfo},
    {-1, nullptr},
};
// The offset says where in the record the kind is kept, so the matching case can be picked.
const ZnPickleVariantInfo kTypeVariants = {offsetof(ZnScriptType, kind), kTypeCases};

// ---- Exports and imports -----------------------------------------------------------

const ZnPickleFieldInfo kExportFields[] = {
    ZN_FIELD(NameRef, ZnScriptExportedDefinition, name),
    ZN_FIELD(UInt32, ZnScriptExportedDefinition, index),
    ZN_END,
};
// An export is a name and an index into the module's definitions; the definition itself is stored
// once, in that table.
const ZnPickleRecordInfo kExportInfo = {sizeof(ZnScriptExportedDefinition), kExportFields};

// The kind entry is written by hand to put the number 11 in the last slot. The import's
// resolved_module has no entry, so it is not part of the stream.
const ZnPickleFieldInfo kImportFields[] = {
    ZN_FIELD(UInt32, ZnScriptImportedDefinition, module),
    {kZnPickleFieldKindEnum, "kind", offsetof(ZnScriptImportedDefinition, kind), 0,
     reinterpret_cast<const void*>(11)},
    ZN_FIELD(NameRef, ZnScriptImportedDefinition, name),
    ZN_END,
};
const ZnPickleRecordInfo kImportInfo = {sizeof(ZnScriptImportedDefinition), kImportFields};

// ---- Definitions ---------------------------------------------------------------------

const ZnPickleFieldInfo kExternalFields[] = {ZN_FIELD(UInt32, ZnScriptExternalDefinition, index), ZN_END};
// The index leads into the imported definitions, where the name of the external definition is
// found.
const ZnPickleRecordInfo kExternalInfo = {sizeof(ZnScriptExternalDefinition), kExternalFields};

const ZnPickleFieldInfo kTypeDefinitionFields[] = {ZN_FIELD(UInt32, ZnScriptTypeDefinition, type), ZN_END};
const ZnPickleRecordInfo kTypeDefinitionInfo = {sizeof(ZnScriptTypeDefinition), kTypeDefinitionFields};

const ZnPickleFieldInfo kConstantFields[] = {ZN_FIELD(UInt32, ZnScriptConstantDefinition, value), ZN_END};
const ZnPickleRecordInfo kConstantInfo = {sizeof(ZnScriptConstantDefinition), kConstantFields};

const ZnPickleFieldInfo kVariableFields[] = {ZN_FIELD(UInt32, ZnScriptVariableDefinition, type), ZN_END};
// Only the type is in the stream. The variable's slot_index exists in memory alone and must be set
// before ZnScriptInstanceCreate uses it.
const ZnPickleRecordInfo kVariableInfo = {sizeof(ZnScriptVariableDefinition), kVariableFields};

// The attributes are an Enum field with a null last slot, unlike mode and kind, which put a number
// there. They are used as bits, as in the unsafe test in WriteExport.
const ZnPickleFieldInfo kHandlerFields[] = {
    ZN_FIELD(UInt32, ZnScriptHandlerDefinition, type),
    ZN_ARRAY(UInt32Array, ZnScriptHandlerDefinition, local_types, local_type_count, nullptr),
    ZN_ARRAY(NameRefArray, ZnScriptHandlerDefinition, local_names, local_name_count, nullptr),
    ZN_FIELD(UInt32, ZnScriptHandlerDefinition, start_address),
    ZN_FIELD(UInt32, ZnScriptHandlerDefinition, finish_address),
    ZN_FIELD(Enum, ZnScriptHandlerDefinition, attributes),
    ZN_END,
};
// Local types and local names have separate counts, so a handler can have locals without names;
// ZnScriptModuleGetRegisterName checks for that.
const ZnPickleRecordInfo kHandlerInfo = {sizeof(ZnScriptHandlerDefinition), kHandlerFields};

const ZnPickleFieldInfo kForeignHandlerFields[] = {
    ZN_FIELD(UInt32, ZnScriptForeignHandlerDefinition, type),
    ZN_FIELD(StringRef, ZnScriptForeignHandlerDefinition, binding),
    ZN_END,
};
// A foreign handler has a binding string where a handler has locals and code addresses.
const ZnPickleRecordInfo kForeignHandlerInfo = {sizeof(ZnScriptForeignHandlerDefinition), kForeignHandlerFields};

// Both numbers are stored plus one, with 0 for none. Read them through Accessor in the query code,
// not as direct definition indexes.
const ZnPickleFieldInfo kPropertyFields[] = {
    ZN_FIELD(UInt32, ZnScriptPropertyDefinition, getter),
    ZN_FIELD(UInt32, ZnScriptPropertyDefinition, setter),
    ZN_END,
};
const ZnPickleRecordInfo kPropertyInfo = {sizeof(ZnScriptPropertyDefinition), kPropertyFields};

const ZnPickleFieldInfo kEventFields[] = {ZN_FIELD(UInt32, ZnScriptEventDefinition, type), ZN_END};
const ZnPickleRecordInfo kEventInfo = {sizeof(ZnScriptEventDefinition), kEventFields};

// Each method has its own counted argument array, so a syntax definition nests arrays two deep.
const ZnPickleFieldInfo kSyntaxMethodFields[] = {
    ZN_FIELD(UInt32, ZnScriptSyntaxMethod, handler),
    ZN_ARRAY(UInt32Array, ZnScriptSyntaxMethod, arguments, argument_count, nullptr),
    ZN_END,
};
const ZnPickleRecordInfo kSyntaxMethodInfo = {sizeof(ZnScriptSyntaxMethod), kSyntaxMethodFields};

const ZnPickleFieldInfo kSyntaxFields[] = {
    ZN_FIELD(UInt32, ZnScriptSyntaxDefinition, variable_count),
    ZN_ARRAY(RecordArray, ZnScriptSyntaxDefinition, methods, method_count, &kSyntaxMethodInfo),
    ZN_END,
};
const ZnPickleRecordInfo kSyntaxInfo = {sizeof(ZnScriptSyntaxDefinition), kSyntaxFields};

const ZnPickleFieldInfo kGroupFields[] = {
    ZN_ARRAY(UInt32Array, ZnScriptDefinitionGroupDefinition, handlers, handler_count, nullptr),
    ZN_END,
};
const ZnPickleRecordInfo kGroupInfo = {sizeof(ZnScriptDefinitionGroupDefinition), kGroupFields};

// Pairs each definition kind with its layout. A new kind needs a field table, a record info and a
// line here, placed before the -1 entry that ends the list.
const ZnPickleVariantCase kDefinitionCases[] = {
    {kZnScriptDefinitionKindExternal, &kExternalInfo},
    {kZnScriptDefinitionKindType, &kTypeDefinitionInfo},
    {kZnScriptDefinitionKindConstant, &kConstantInfo},
    {kZnScriptDefinitionKindVariable, &kVariableInfo},
    {kZnScriptDefinitionKindHandler, &kHandlerInfo},
    {kZnScriptDefinitionKindForeignHandler, &kForeignHandlerInfo},
    {kZnScriptDefinitionKindProperty, &kPropertyInfo},
    {kZnScriptDefinitionKindEvent, &kEventInfo},
    {kZnScriptDefinitionKindSyntax, &kSyntaxInfo},
    {kZnScriptDefinitionKindDefinitionGroup, &kGroupInfo},
    {-1, nullptr},
};
// Definitions and types work the same way but keep separate case lists, as their kinds are
// numbered separately.
const ZnPickleVariantInfo kDefinitionVariants = {offsetof(ZnScriptDefinition, kind), kDefinitionCases};

const ZnPickleFieldInfo kPositionFields[] = {
    ZN_FIELD(UInt32, ZnScriptPosition, address),
    ZN_FIELD(UInt32, ZnScriptPosition, file),
    ZN_FIELD(UInt32, ZnScriptPosition, line),
    ZN_END,
};
const ZnPickleRecordInfo kPositionInfo = {sizeof(ZnScriptPosition), kPositionFields};

// The order of the entries is the order in the stream, so moving, adding or removing one changes
// the format and stored modules no longer match. module_kind is written by hand: its offset is 0
// because the record starts there, and the last slot holds the number 4. Members such as
// next_module and shared_instance have no entry and exist only in memory.
const ZnPickleFieldInfo kModuleFields[] = {
    {kZnPickleFieldKindEnum, "module_kind", 0, 0, reinterpret_cast<const void*>(4)},
    ZN_MODULE_FIELD(NameRef, name),
    ZN_MODULE_ARRAY(RecordArray, dependencies, dependency_count, &kDependencyInfo),
    ZN_MODULE_ARRAY(ValueRefArray, values, value_count, nullptr),
    ZN_MODULE_ARRAY(VariantArray, types, type_count, &kTypeVariants),
    ZN_MODULE_ARRAY(RecordArray, exported_definitions, exported_definition_count, &kExportInfo),
    ZN_MODULE_ARRAY(RecordArray, imported_definitions, imported_definition_count, &kImportInfo),
    ZN_MODULE_ARRAY(VariantArray, definitions, definition_count, &kDefinitionVariants),
    ZN_MODULE_ARRAY(ByteBlock, bytecode, bytecode_count, nullptr),
    ZN_MODULE_ARRAY(NameRefArray, definition_names, definition_name_count, nullptr),
    ZN_MODULE_ARRAY(NameRefArray, source_files, source_file_count, nullptr),
    ZN_MODULE_ARRAY(RecordArray, positions, position_count, &kPositionInfo),
    ZN_END,
};

}  // namespace

// The size leaves out the object header, in step with the shifted offsets, so the base pointer
// given to the pickle calls has to be the one from ZnScriptModuleRecordOf and not the module
// itself.
const ZnPickleRecordInfo kZnScriptModuleRecordInfo = {sizeof(ZnScriptModule) - kRecordStart, kModuleFields};

// Writes the record alone. The four header bytes that ZnScriptModuleReadFromStream checks for are
// not written here.
bool ZnScriptModuleWriteRecord(ZnStreamRef stream, ZnScriptModuleRef module) {
  return ZnPickleWrite(stream, &kZnScriptModuleRecordInfo, ZnScriptModuleRecordOf(module));
}

// Expects the stream to stand just after the header bytes. After a failure the caller still has to
// release the record, as ZnScriptModuleReadFromStream does.
bool ZnScriptModuleReadRecord(ZnStreamRef stream, ZnScriptModuleRef module) {
  return ZnPickleRead(stream, &kZnScriptModuleRecordInfo, ZnScriptModuleRecordOf(module));
}

// Releases only what the tables describe and leaves the module's block to the caller. References
// held in other members must be dropped beforehand, while the arrays holding them still exist;
// ZnScriptModuleDestroy keeps to that order.
void ZnScriptModuleReleaseRecord(ZnScriptModuleRef module) {
  ZnPickleRelease(&kZnScriptModuleRecordInfo, ZnScriptModuleRecordOf(module));
}
