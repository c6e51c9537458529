// The interface text of a module: its name, what it uses and its public
// definitions, one UTF-8 line each, indented by level.
#include <string>

#include "module/module_record.h"

namespace {

// What one interface is being written to.
struct Writer {
  // Borrowed for the length of one interface: nothing here retains or releases it.
  ZnStreamRef stream;
  int32_t depth = 0;
  // Latches on the first failure and is not set back, so callers write line after line and test it
  // once at the end.
  bool ok = true;

  // Writes the indent, the text and a newline as separate stream writes, and stops at the first
  // that fails.
  void Line(ZnStringRef text) {
    if (!ok) return;
    // Two spaces a level, held between 0 and 10: depth 1 gives 2, depth 7 would give 14 and is cut
    // to 10.
    int32_t spaces = depth * 2 > 10 ? 10 : depth * 2;
    std::string prefix(static_cast<size_t>(spaces < 0 ? 0 : spaces), ' ');
    char* bytes = nullptr;
    uint32_t length = 0;
    // An empty prefix or empty text skips its write, so an empty line comes out as its indent and
    // the newline.
    ok = ZnStringConvertToUTF8(text, &bytes, &length) &&
         (prefix.empty() || ZnStreamWrite(stream, prefix.data(), static_cast<uint32_t>(prefix.size()))) &&
         (length == 0 || ZnStreamWrite(stream, bytes, length)) && ZnStreamWrite(stream, "\n", 1);
    // Reached after a failed write too, because the chain above records its result instead of
    // returning.
    ZnMemoryDeallocate(bytes);
  }
};

// Finds the name a defined type goes by. An external definition is only an index into the import
// table, so its name is taken from the import; other definitions use the module's own name table.
ZnNameRef DefinitionNameForType(ZnScriptModule* module, uint32_t definition_index) {
  ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, definition_index);
  if (definition == nullptr) return kZnEmptyName;
  if (definition->kind == kZnScriptDefinitionKindExternal) {
    uint32_t import = ZnScriptDefinitionAs<ZnScriptExternalDefinition>(definition)->index;
    if (import < module->imported_definition_count) return module->imported_definitions[import].name;
  }
  return ZnScriptModuleGetDefinitionName(module, definition);
}

// Copies the converted bytes into a std::string so that the buffer can be freed here. A failed
// conversion gives empty text.
std::string Utf8(ZnStringRef string) {
  char* bytes = nullptr;
  uint32_t length = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &length)) return std::string();
  std::string text(bytes, length);
  ZnMemoryDeallocate(bytes);
  return text;
}

// Turns a type index into source-like text, calling itself for the type inside an optional: an
// optional over a defined type named "string" gives "optional string". Handler and record types
// have no inline form and come out as "unknown".
std::string TypeText(ZnScriptModule* module, uint32_t index) {
  if (index >= module->type_count) return "unknown";
  ZnScriptType* type = module->types[index];
  switch (type->kind) {
    case kZnScriptTypeKindDefined: {
      std::string name =
          Utf8(ZnNameGetString(DefinitionNameForType(module, ZnScriptTypeAs<ZnScriptDefinedType>(type)->index)));
      // The type named "undefined" is spelled "nothing" in interface text.
      return name == "undefined" ? "nothing" : name;
    }
    case kZnScriptTypeKindOptional:
      return "optional " + TypeText(module, ZnScriptTypeAs<ZnScriptOptionalType>(type)->type);
    case kZnScriptTypeKindForeign:
      return "foreign";
    default:
      return "unknown";
  }
}

// Builds the parameter list and return type. One out parameter x of type integer with an undefined
// result gives "(out x as integer) returns nothing". A bare "()" with no "returns" means the index
// did not lead to a handler type.
std::string SignatureText(ZnScriptModule* module, uint32_t type_index) {
  if (type_index >= module->type_count) return "()";
  ZnScriptType* type = module->types[type_index];
  if (type->kind != kZnScriptTypeKindHandler && type->kind != kZnScriptTypeKindForeignHandler) return "()";
  // Both handler kinds are read through the same record, as kTypeCases maps both to one layout.
  auto* handler = ZnScriptTypeAs<ZnScriptHandlerType>(type);
  std::string text = "(";
  static const char* const kModes[] = {"in", "out", "inout"};
  for (uint32_t i = 0; i < handler->parameter_count; ++i) {
    if (i != 0) text += ", ";
    uint32_t mode = handler->parameters[i].mode;
    text += mode <= 2 ? kModes[mode] : "in";
    text += " ";
    // Names are a separate array with its own count, which may be shorter than the parameter list.
    if (i < handler->parameter_name_count) text += Utf8(ZnNameGetString(handler->parameter_names[i]));
    text += " as " + TypeText(module, handler->parameters[i].type);
  }
  std::string returned = TypeText(module, handler->return_type);
  text += returned == "nothing" ? ") returns nothing" : ") returns " + returned;
  return text;
}

// Goes through a string value because Writer::Line takes one. If that value can't be made, the
// writer is marked failed, which silences the lines that follow.
void WriteLine(Writer& writer, const std::string& text) {
  ZnStringRef line = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                               kZnStringEncodingUTF8, false, &line)) {
    writer.ok = false;
    return;
  }
  writer.Line(line);
  ZnValueRelease(line);
}

// Writes at most one line for an export. An index with no definition, a record type, and kinds
// without a case, such as properties and events, write nothing.
void WriteExport(Writer& writer, ZnScriptModule* module, const ZnScriptExportedDefinition& entry) {
  ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, entry.index);
  if (definition == nullptr) return;
  std::string name = Utf8(ZnNameGetString(entry.name));
  switch (definition->kind) {
    case kZnScriptDefinitionKindType: {
      uint32_t type_index = ZnScriptDefinitionAs<ZnScriptTypeDefinition>(definition)->type;
      if (type_index >= module->type_count) return;
      // The type's own kind picks the wording. Whatever is not foreign, handler or record is
      // written as an alias, such as "type Name is optional string".
      switch (module->types[type_index]->kind) {
        case kZnScriptTypeKindForeign: WriteLine(writer, "foreign type " + name); return;
        case kZnScriptTypeKindHandler: WriteLine(writer, "handler type " + name + SignatureText(module, type_index)); return;
        case kZnScriptTypeKindForeignHandler:
          WriteLine(writer, "foreign handler type " + name + SignatureText(module, type_index));
          return;
        case kZnScriptTypeKindRecord: return;
        default: WriteLine(writer, "type " + name + " is " + TypeText(module, type_index)); return;
      }
    }
    case kZnScriptDefinitionKindConstant: WriteLine(writer, "constant " + name); return;
    case kZnScriptDefinitionKindVariable:
      WriteLine(writer, "variable " + name + " as " +
                            TypeText(module, ZnScriptDefinitionAs<ZnScriptVariableDefinition>(definition)->type));
      return;
    case kZnScriptDefinitionKindHandler: {
      auto* handler = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(definition);
      // The attributes are a bit set, so the unsafe bit is masked out and other bits don't affect
      // the word.
      const char* word = (handler->attributes & kZnScriptHandlerAttributeUnsafe) != 0 ? "unsafe handler " : "handler ";
      WriteLine(writer, word + name + SignatureText(module, handler->type));
      return;
    }
    case kZnScriptDefinitionKindForeignHandler:
      WriteLine(writer, "foreign handler " + name +
                            SignatureText(module, ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition)->type));
      return;
    default:
      return;
  }
}

}  // namespace

// A false result can leave part of the text in the stream, since lines are written as they are
// made.
bool ZnScriptModuleWriteInterface(ZnScriptModuleRef module, ZnStreamRef stream) {
  Writer writer{stream};
  WriteLine(writer, "import module " + Utf8(ZnNameGetString(module->name)));
  writer.depth += 1;
  for (uint32_t i = 0; i < module->dependency_count; ++i) {
    // The built-in module is left out of the "use" lines; the comparison ignores case.
    if (ZnNameIsEqualToCaseless(module->dependencies[i].name, ZnNAME("__builtin__"))) continue;
    WriteLine(writer, "use " + Utf8(ZnNameGetString(module->dependencies[i].name)));
  }
  for (uint32_t i = 0; i < module->exported_definition_count; ++i)
    WriteExport(writer, module, module->exported_definitions[i]);
  // Back to level 0, so "end module" lines up with the opening line.
  writer.depth -= 1;
  WriteLine(writer, "end module");
  return writer.ok;
}
