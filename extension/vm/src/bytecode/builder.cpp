// The module builder: definitions, types, constants and handlers are
// collected in order, handlers are assembled with labels and positions,
// and Finish writes the module file.
#include <cstring>
#include <vector>

#include "module/module_record.h"
#include "vm/bytecode.h"

namespace {

// Collects a module's parts in tables addressed by index, then writes them as four header bytes
// and a pickled record. Reserving a definition yields the index that types, groups and
// instructions refer to; Define fills it in later, so parts can refer to one another before they
// are complete. Handlers, syntaxes, lists, arrays, groups and composite types are built between a
// begin and an end call, one of a kind open at a time. Jump operands stay label numbers until
// their handler ends. The first rejected call sets a flag that turns later building calls into
// no-ops and makes Finish return false.
struct BuilderDefinition {
  // The kind it was reserved (or imported) as; the record's kind may be
  // "external" for an import.
  uint32_t reserved_kind = 0;
  // Set by Define, which refuses a second definition of the same index. Finish fails while an
  // entry still lacks it.
  bool defined = false;
  // An owned reference: the empty name from reservation on, replaced by Define, or already by
  // BeginSyntax for a syntax.
  ZnNameRef name = nullptr;
  // Owned, null until Define. The entry has no destructor, so copying it shares the pointers; the
  // builder's destructor releases them once for the copy in the table.
  ZnScriptDefinition* record = nullptr;
};

// One shape for the type kinds, each using its own part of the fields. Like the definition entry
// it holds raw references without a destructor: whoever drops one must call ReleaseType, and
// whoever moves one into the table must reset the source.
struct BuilderType {
  explicit BuilderType(uint32_t type_kind = 0) : kind(type_kind) {}
  uint32_t kind;
  // Defined: definition; optional: base.
  uint32_t index = 0;
  // Set for foreign types; AddForeignType compares it exactly to find an existing entry.
  ZnStringRef binding = nullptr;
  uint32_t return_type = 0;
  // Runs parallel to names: AddHandlerTypeParameter appends to both, so entry i of one belongs to
  // entry i of the other.
  std::vector<ZnScriptHandlerTypeParameter> parameters;
  std::vector<ZnNameRef> names;
  // Each field holds a reference to its name, which ReleaseType gives back.
  std::vector<ZnScriptRecordTypeField> fields;
};

// An instruction kept in symbolic form until its handler ends, because the width of a jump depends
// on the sizes of the instructions between it and its target.
struct Instruction {
  ZnScriptOpcode opcode;
  // A jump operand is held here as its label number, counted from 1; the others are already the
  // values to be encoded.
  std::vector<uint32_t> operands;
  // An index into the builder's source_files, copied together with the line when the instruction
  // is emitted.
  uint32_t file;
  uint32_t line;
  bool has_position;
  // Counted from the start of the whole module's bytecode, not of the handler. Recomputed on each
  // sizing pass, and final once a pass widens no jump.
  uint32_t address = 0;
  // The encoded length with the one or two leading bytes that hold opcode and operand count.
  uint32_t size = 0;
};

// Marks a label that was handed out but not yet resolved; AssembleHandler refuses a handler that
// still has one.
constexpr uint32_t kNoLabelTarget = UINT32_MAX;

// Tells which operand is a label: the first of a plain jump, the second of a conditional one.
// Sizing and writing both ask here, so a new jumping opcode has to be added in this place for both
// to agree.
bool IsJumpOperand(ZnScriptOpcode opcode, uint32_t index) {
  return (opcode == kZnScriptOpcodeJump && index == 0) ||
         ((opcode == kZnScriptOpcodeJumpIfFalse || opcode == kZnScriptOpcodeJumpIfTrue) && index == 1);
}

// Counts seven value bits per byte: 127 takes one byte, 128 takes two and 16384 takes three. It
// must agree with AppendVarint, since addresses are computed from this size before any byte is
// written.
uint32_t VarintSize(uint32_t value) {
  uint32_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

// Writes the low seven bits first and sets the top bit on the bytes that have a successor. For
// example, 300 becomes 0xAC 0x02. The loop tests at its end so that 0 still gives one byte.
void AppendVarint(std::vector<uint8_t>& bytes, uint32_t value) {
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    bytes.push_back(byte);
  } while (value != 0);
}

// Puts the sign in the lowest bit so that short distances either way stay small: 5 becomes 10 and
// -3 becomes 7. The 64-bit parameter lets the caller subtract two unsigned addresses without
// wrapping.
uint32_t ZigZag(int64_t distance) {
  return distance >= 0 ? static_cast<uint32_t>(distance * 2) : static_cast<uint32_t>(-distance * 2 + 1);
}

// Copies the items bitwise into a fresh block, so pointers inside them are shared with the vector
// and no reference is taken. The two results are cleared first, so a failed or empty copy leaves
// null and 0.
template <typename T>
bool CopyToBlock(const std::vector<T>& items, T** r_block, uint32_t* r_count) {
  *r_block = nullptr;
  *r_count = 0;
  // An empty vector succeeds without a block, so callers can't take a null result for a failure.
  if (items.empty()) return true;
  void* block;
  if (!ZnMemoryNew(sizeof(T) * items.size(), &block)) return false;
  std::memcpy(block, items.data(), sizeof(T) * items.size());
  *r_block = static_cast<T*>(block);
  *r_count = static_cast<uint32_t>(items.size());
  return true;
}

// A name array whose elements are retained copies.
bool CopyNames(const std::vector<ZnNameRef>& names, ZnNameRef** r_block, uint32_t* r_count) {
  if (!CopyToBlock(names, r_block, r_count)) return false;
  // References are taken once the block exists, so a failed copy has nothing to undo. A null entry
  // counts as the empty name here, and the next loop stores that name in its place.
  for (uint32_t i = 0; i < *r_count; ++i) ZnValueRetain((*r_block)[i] != nullptr ? (*r_block)[i] : kZnEmptyName);
  for (uint32_t i = 0; i < *r_count; ++i)
    if ((*r_block)[i] == nullptr) (*r_block)[i] = kZnEmptyName;
  return true;
}

// Allocates a record and stores its kind, which relies on the kind being the first uint32_t of
// each record type used. Callers leave other fields unset that the release code later reads, so
// the block has to come zero-filled. A null result is not reported here; Define or WriteModule
// turns it into a failure.
template <typename T>
T* NewRecord(uint32_t kind) {
  void* block;
  if (!ZnMemoryNew(sizeof(T), &block)) return nullptr;
  reinterpret_cast<uint32_t*>(block)[0] = kind;
  return static_cast<T*>(block);
}

}  // namespace

// The state behind the builder handle. It owns one reference to each name and value in its tables
// and the definition records themselves, and the destructor gives them back whether or not the
// module was written.
struct ZnScriptModuleBuilder {
  uint32_t module_kind;
  ZnNameRef name;
  // Once set it stays set, and no reason is kept: the caller learns of it from HasFailed or from
  // the result of Finish.
  bool failed = false;

  std::vector<ZnScriptDependency> dependencies;
  // The constant pool. Constant definitions, list and array elements and the 'c' operands of
  // instructions refer to entries by index, so entries are appended and not reordered.
  std::vector<ZnValueRef> values;
  std::vector<BuilderType> types;
  std::vector<ZnScriptExportedDefinition> exports;
  // An external definition's record holds an index into this table, so the order must not change
  // once an import is added.
  std::vector<ZnScriptImportedDefinition> imports;
  std::vector<BuilderDefinition> definitions;
  // The code of the handlers finished so far, one after another; handler addresses and recorded
  // positions are offsets into it.
  std::vector<uint8_t> bytecode;
  std::vector<ZnNameRef> source_files;
  // Grows in address order, since handlers are assembled one at a time and appended to the
  // bytecode.
  std::vector<ZnScriptPosition> positions;

  // The handler being assembled.
  bool in_handler = false;
  // The definition whose record EndHandler completes; meaningful while in_handler is set.
  uint32_t handler_index = 0;
  // Parameters take the first registers, so this is also the register number of the first local.
  uint32_t parameter_count = 0;
  // Parallel to local_names. A non-empty list also tells AddParameter that the time for parameters
  // has passed.
  std::vector<uint32_t> local_types;
  std::vector<ZnNameRef> local_names;
  std::vector<Instruction> instructions;
  // The instruction index each label stands for.
  std::vector<uint32_t> labels;
  // The current position outlives a handler: instructions of the next one carry it until
  // SetPosition is called again.
  uint32_t current_file = 0;
  uint32_t current_line = 0;
  bool has_position = false;

  // Composites under construction.
  bool in_group = false;
  // Member indices in the order they were added, without duplicates.
  std::vector<uint32_t> group;
  bool in_handler_type = false;
  // Kept outside the type table while open, so its parameter types can be added to the table in
  // the meantime.
  BuilderType handler_type{0};
  bool in_record_type = false;
  BuilderType record_type{0};
  bool in_list = false;
  std::vector<uint32_t> list_elements;
  bool in_array = false;
  // Pairs of constant indices, key first; the array itself is made when the array value ends.
  std::vector<std::pair<uint32_t, uint32_t>> array_elements;
  bool in_syntax = false;
  uint32_t syntax_index = 0;
  // Methods of the open syntax. Their argument blocks belong to this list until EndSyntax hands
  // them to the syntax record.
  std::vector<ZnScriptSyntaxMethod> syntax_methods;

  // Also cleans up after a builder abandoned halfway, which is why the open composite types, the
  // pending locals and the syntax methods are released beside the finished tables.
  ~ZnScriptModuleBuilder() {
    ZnValueRelease(name);
    for (ZnScriptDependency& dependency : dependencies) ZnValueRelease(dependency.name);
    for (ZnValueRef value : values) ZnValueRelease(value);
    for (BuilderType& type : types) ReleaseType(type);
    ReleaseType(handler_type);
    ReleaseType(record_type);
    for (ZnScriptExportedDefinition& entry : exports) ZnValueRelease(entry.name);
    for (ZnScriptImportedDefinition& import : imports) ZnValueRelease(import.name);
    for (ZnNameRef local : local_names) ZnValueRelease(local);
    for (ZnNameRef file : source_files) ZnValueRelease(file);
    for (ZnScriptSyntaxMethod& method : syntax_methods) ZnMemoryDelete(method.arguments);
    for (BuilderDefinition& definition : definitions) {
      ZnValueRelease(definition.name);
      ReleaseDefinitionRecord(definition.record);
    }
  }

  // Drops the references and empties the lists that held them, so a second call on the same type
  // releases nothing twice. The parameters hold plain numbers and are left alone.
  static void ReleaseType(BuilderType& type) {
    ZnValueRelease(type.binding);
    type.binding = nullptr;
    for (ZnNameRef name : type.names) ZnValueRelease(name);
    type.names.clear();
    for (ZnScriptRecordTypeField& field : type.fields) ZnValueRelease(field.name);
    type.fields.clear();
  }

  static void ReleaseDefinitionRecord(ZnScriptDefinition* record);

  // Records the failure and returns false, so that a bool method can end with it in one statement.
  // It raises no error of its own.
  bool Fail() {
    failed = true;
    return false;
  }

  // The definition at the index when it is reserved and not yet defined.
  BuilderDefinition* Undefined(uint32_t index) {
    if (index >= definitions.size() || definitions[index].defined) return nullptr;
    return &definitions[index];
  }

  // Takes over the type's references. The index is the entry's place in the table, and callers
  // look for an equal entry first so that equal types share one index.
  uint32_t AddType(BuilderType&& type) {
    types.push_back(std::move(type));
    return static_cast<uint32_t>(types.size() - 1);
  }

  // Takes ownership of the record in both outcomes: it is stored, or released when the index is
  // unknown or already defined. A null record, left by a failed allocation, also ends in failure,
  // so callers can pass on the result of NewRecord unchecked.
  bool Define(uint32_t index, ZnNameRef definition_name, ZnScriptDefinition* record) {
    BuilderDefinition* definition = Undefined(index);
    if (definition == nullptr || record == nullptr) {
      ReleaseDefinitionRecord(record);
      return Fail();
    }
    definition->defined = true;
    definition->record = record;
    // The old name is released before the new one is retained, so a caller passing the entry's own
    // name must hold a reference of its own, as EndSyntax does.
    ZnValueRelease(definition->name);
    definition->name = ZnValueRetain(definition_name != nullptr ? definition_name : kZnEmptyName);
    return true;
  }

  // Answers from the reserved kind, so a definition can be used before it is defined, and an
  // import counts as the kind it was imported as although its record is external.
  uint32_t DefinitionKind(uint32_t index) const {
    return index < definitions.size() ? definitions[index].reserved_kind : kZnScriptDefinitionKindNone;
  }

  bool CheckOperands(ZnScriptOpcode opcode, const uint32_t* operands, uint32_t count);
  bool AssembleHandler();
  bool WriteModule(ZnStreamRef stream);
};

// Frees a record with what its own kind owns, going by the record's kind and not the reserved one.
// It works on half-built records too, such as a handler whose locals were not yet copied, as long
// as the untouched pointers are null and the counts 0.
void ZnScriptModuleBuilder::ReleaseDefinitionRecord(ZnScriptDefinition* record) {
  if (record == nullptr) return;
  switch (record->kind) {
    case kZnScriptDefinitionKindHandler: {
      auto* handler = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(record);
      ZnMemoryDelete(handler->local_types);
      for (uint32_t i = 0; i < handler->local_name_count; ++i) ZnValueRelease(handler->local_names[i]);
      ZnMemoryDelete(handler->local_names);
      break;
    }
    case kZnScriptDefinitionKindForeignHandler:
      ZnValueRelease(ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(record)->binding);
      break;
    case kZnScriptDefinitionKindSyntax: {
      auto* syntax = ZnScriptDefinitionAs<ZnScriptSyntaxDefinition>(record);
      for (uint32_t i = 0; i < syntax->method_count; ++i) ZnMemoryDelete(syntax->methods[i].arguments);
      ZnMemoryDelete(syntax->methods);
      break;
    }
    case kZnScriptDefinitionKindDefinitionGroup:
      ZnMemoryDelete(ZnScriptDefinitionAs<ZnScriptDefinitionGroupDefinition>(record)->handlers);
      break;
    default:
      break;
  }
  ZnMemoryDelete(record);
}

// Checks an instruction against its signature in the operation table, where each letter stands for
// one operand and a last character may be a repetition mark. Count comes first, then the value of
// each operand whose letter has a check, so a bad index is refused at emission instead of being
// written.
bool ZnScriptModuleBuilder::CheckOperands(ZnScriptOpcode opcode, const uint32_t* operands, uint32_t count) {
  if (opcode >= kZnScriptOpcodeCount) return false;
  uint32_t table_count;
  const char* signature = ZnScriptGetOperationTable(&table_count)[opcode].signature;
  auto length = static_cast<uint32_t>(std::strlen(signature));
  char suffix = signature[length - 1];
  bool fits;
  if (suffix == '*') {
    // The letter before the star may occur any number of times, including none: a signature of
    // four characters such as "abc*" has two fixed operands and takes two or more.
    fits = count >= length - 2 + 0 && count + 2 >= length;
  } else if (suffix == '?') {
    // The letter before the mark is optional: "ab?" takes one or two operands.
    fits = count == length - 2 || count == length - 1;
  } else if (suffix == '%') {
    fits = count + 2 >= length && count % 2 == length % 2;
  } else {
    fits = count == length;
  }
  if (!fits || count > kZnScriptMaximumOperands) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // The letter of the operand: past the fixed part the repeated letters.
    char letter;
    if (suffix == '*' && i >= length - 2) {
      letter = signature[length - 2];
    } else if (suffix == '%' && i >= length - 3) {
      letter = signature[length - 3 + (i - (length - 3)) % 2];
    } else {
      letter = signature[i];
    }
    uint32_t operand = operands[i];
    switch (letter) {
      case 'l':
        // A label must have been handed out but need not be resolved yet, which is what permits
        // forward jumps; AssembleHandler checks the resolution.
        if (operand < 1 || operand > labels.size()) return false;
        break;
      case 'c':
        if (operand >= values.size()) return false;
        break;
      case 'd': {
        uint32_t kind = DefinitionKind(operand);
        // A range test over the kind constants, so it depends on their numeric order: kinds placed
        // between constant and foreign handler are accepted.
        if (operand >= definitions.size() || kind < kZnScriptDefinitionKindConstant ||
            kind > kZnScriptDefinitionKindForeignHandler)
          return false;
        break;
      }
      case 'v':
        if (operand >= definitions.size() || DefinitionKind(operand) != kZnScriptDefinitionKindVariable) return false;
        break;
      case 'h': {
        uint32_t kind = DefinitionKind(operand);
        // Something callable: a handler, a foreign handler or a group of them, whether local or
        // imported.
        if (operand >= definitions.size() ||
            (kind != kZnScriptDefinitionKindHandler && kind != kZnScriptDefinitionKindForeignHandler &&
             kind != kZnScriptDefinitionKindDefinitionGroup))
          return false;
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// Turns the collected instructions into bytes at the end of the module's bytecode. It first
// settles the width of the jumps and with it the addresses, then writes positions and code in one
// pass. It returns false, before writing anything, when a label is unresolved.
bool ZnScriptModuleBuilder::AssembleHandler() {
  for (uint32_t target : labels)
    if (target == kNoLabelTarget) return false;
  uint32_t start = static_cast<uint32_t>(bytecode.size());
  // Jump operands take two bytes unless their distance needs more; a wider
  // jump moves what follows, so widths are settled first.
  std::vector<std::vector<uint32_t>> jump_sizes(instructions.size());
  // Entries of operands that are not jumps are filled in as well but not read; their size comes
  // from VarintSize.
  for (size_t i = 0; i < instructions.size(); ++i) jump_sizes[i].assign(instructions[i].operands.size(), 2);
  // Repeats until no jump grows. Widths are raised and not lowered, and a uint32_t needs at most
  // five bytes, so the loop ends. The last pass changes nothing, which means the addresses it
  // computed match the final widths.
  for (bool changed = true; changed;) {
    changed = false;
    uint32_t address = start;
    for (size_t i = 0; i < instructions.size(); ++i) {
      Instruction& instruction = instructions[i];
      uint32_t count = static_cast<uint32_t>(instruction.operands.size());
      // Up to 14 operands the count fits beside the opcode in one byte; from 15 on a second byte
      // is needed.
      uint32_t size = count >= 15 ? 2 : 1;
      for (uint32_t o = 0; o < count; ++o)
        size += IsJumpOperand(instruction.opcode, o) ? jump_sizes[i][o] : VarintSize(instruction.operands[o]);
      instruction.address = address;
      instruction.size = size;
      address += size;
    }
    for (size_t i = 0; i < instructions.size(); ++i) {
      Instruction& instruction = instructions[i];
      for (uint32_t o = 0; o < instruction.operands.size(); ++o) {
        if (!IsJumpOperand(instruction.opcode, o)) continue;
        uint32_t label = instruction.operands[o];
        uint32_t target_index = labels[label - 1];
        // A label resolved after the last instruction has no instruction to point at, so it stands
        // for the address just past the handler's code.
        uint32_t target = target_index < instructions.size() ? instructions[target_index].address : address;
        uint32_t encoded = ZigZag(static_cast<int64_t>(target) - static_cast<int64_t>(instruction.address));
        // Two bytes carry 14 bits, enough for distances up to 8191 either way. A jump from address
        // 100 to 9000 covers 8900, encoded as 17800, and needs three bytes.
        uint32_t needed = VarintSize(encoded) < 2 ? 2 : VarintSize(encoded);
        if (needed > jump_sizes[i][o]) {
          jump_sizes[i][o] = needed;
          changed = true;
        }
      }
    }
  }
  uint32_t end = instructions.empty() ? start : instructions.back().address + instructions.back().size;
  // Comparison starts from the last entry of the earlier handlers, so a handler that begins on the
  // same file and line adds none.
  bool last_position = !positions.empty();
  ZnScriptPosition last = last_position ? positions.back() : ZnScriptPosition{0, 0, 0};
  for (size_t i = 0; i < instructions.size(); ++i) {
    Instruction& instruction = instructions[i];
    if (instruction.has_position &&
        (!last_position || last.file != instruction.file || last.line != instruction.line)) {
      last = {instruction.address, instruction.file, instruction.line};
      last_position = true;
      positions.push_back(last);
    }
    uint32_t count = static_cast<uint32_t>(instruction.operands.size());
    // The low four bits hold the opcode and the high four the operand count, with 15 meaning that
    // a further byte holds the count less 15. Opcode 2 with 3 operands gives 0x32; with 17
    // operands it gives 0xF2 0x02.
    bytecode.push_back(static_cast<uint8_t>(instruction.opcode | ((count < 15 ? count : 15) << 4)));
    if (count >= 15) bytecode.push_back(static_cast<uint8_t>(count - 15));
    for (uint32_t o = 0; o < count; ++o) {
      if (!IsJumpOperand(instruction.opcode, o)) {
        AppendVarint(bytecode, instruction.operands[o]);
        continue;
      }
      // Labels are counted from 1, hence the subtraction.
      uint32_t target_index = labels[instruction.operands[o] - 1];
      uint32_t target = target_index < instructions.size() ? instructions[target_index].address : end;
      // The distance runs from the start of the jump instruction itself, not from the byte after
      // it. This must be the same computation as in the sizing loop, or the bytes would not fit
      // the reserved width.
      uint32_t encoded = ZigZag(static_cast<int64_t>(target) - static_cast<int64_t>(instruction.address));
      if (jump_sizes[i][o] == 2) {
        // Two bytes are written even where one would do, by setting the continuation bit on the
        // first: a distance of 5, encoded as 10, becomes 0x8A 0x00. A plain varint would be one
        // byte shorter and shift the addresses after it.
        bytecode.push_back(static_cast<uint8_t>(encoded | 0x80));
        bytecode.push_back(static_cast<uint8_t>((encoded >> 7) & 0x7F));
      } else {
        AppendVarint(bytecode, encoded);
      }
    }
  }
  return true;
}

// Builds a temporary module record that borrows the builder's names, values and definition
// records, writes it and frees just the blocks made here. It must not go through the ordinary
// record release, which would drop references the builder still owns.
bool ZnScriptModuleBuilder::WriteModule(ZnStreamRef stream) {
  // Zero-filled, so when a copy fails and the chain stops, the blocks not reached are null at the
  // cleanup below.
  ZnScriptModule record{};
  record.module_kind = module_kind;
  record.name = name;
  bool ok = CopyToBlock(dependencies, &record.dependencies, &record.dependency_count) &&
            CopyToBlock(values, &record.values, &record.value_count) &&
            CopyToBlock(exports, &record.exported_definitions, &record.exported_definition_count) &&
            CopyToBlock(imports, &record.imported_definitions, &record.imported_definition_count) &&
            CopyToBlock(bytecode, &record.bytecode, &record.bytecode_count) &&
            CopyToBlock(source_files, &record.source_files, &record.source_file_count) &&
            CopyToBlock(positions, &record.positions, &record.position_count);
  // The types as pickle variants.
  std::vector<ZnScriptType*> type_records;
  for (BuilderType& type : types) {
    // An earlier failure stops the conversion; the types already made are still in type_records
    // and get freed at the end.
    if (!ok) break;
    ZnScriptType* made = nullptr;
    switch (type.kind) {
      case kZnScriptTypeKindDefined:
      case kZnScriptTypeKindOptional: {
        auto* simple = NewRecord<ZnScriptDefinedType>(type.kind);
        if (simple != nullptr) simple->index = type.index;
        made = reinterpret_cast<ZnScriptType*>(simple);
        break;
      }
      case kZnScriptTypeKindForeign: {
        auto* foreign = NewRecord<ZnScriptForeignType>(type.kind);
        if (foreign != nullptr) foreign->binding = type.binding;
        made = reinterpret_cast<ZnScriptType*>(foreign);
        break;
      }
      case kZnScriptTypeKindHandler:
      case kZnScriptTypeKindForeignHandler: {
        auto* handler = NewRecord<ZnScriptHandlerType>(type.kind);
        if (handler != nullptr) {
          handler->return_type = type.return_type;
          ok = CopyToBlock(type.parameters, &handler->parameters, &handler->parameter_count) &&
               CopyToBlock(type.names, &handler->parameter_names, &handler->parameter_name_count);
        }
        made = reinterpret_cast<ZnScriptType*>(handler);
        break;
      }
      case kZnScriptTypeKindRecord: {
        auto* record_type_made = NewRecord<ZnScriptRecordType>(type.kind);
        if (record_type_made != nullptr) {
          // For a record type the index field carries the base type.
          record_type_made->base_type = type.index;
          ok = CopyToBlock(type.fields, &record_type_made->fields, &record_type_made->field_count);
        }
        made = reinterpret_cast<ZnScriptType*>(record_type_made);
        break;
      }
      default:
        break;
    }
    // Null here means a failed allocation or a kind without a case above; either one keeps the
    // module from being written.
    if (made == nullptr) ok = false;
    type_records.push_back(made);
  }
  std::vector<ZnScriptDefinition*> definition_records;
  std::vector<ZnNameRef> names;
  for (BuilderDefinition& definition : definitions) {
    definition_records.push_back(definition.record);
    // One name per definition in the same order, with the empty name filling the gaps, so both
    // tables share their index.
    names.push_back(definition.name != nullptr ? definition.name : kZnEmptyName);
  }
  ok = ok && CopyToBlock(type_records, &record.types, &record.type_count) &&
       CopyToBlock(definition_records, &record.definitions, &record.definition_count) &&
       CopyToBlock(names, &record.definition_names, &record.definition_name_count);
  static const uint8_t kHeader[4] = {'K', 'T', 1, 0};
  // The header comes before the record, and nothing is written to the stream unless the copies
  // above succeeded.
  ok = ok && ZnStreamWrite(stream, kHeader, 4) && ZnScriptModuleWriteRecord(stream, &record);
  // Everything pointed at still belongs to the builder: only the blocks go.
  for (ZnScriptType* type : type_records) {
    if (type == nullptr) continue;
    // A type record owns only the blocks copied for its lists, so these go before the record
    // itself.
    if (type->kind == kZnScriptTypeKindHandler || type->kind == kZnScriptTypeKindForeignHandler) {
      ZnMemoryDelete(ZnScriptTypeAs<ZnScriptHandlerType>(type)->parameters);
      ZnMemoryDelete(ZnScriptTypeAs<ZnScriptHandlerType>(type)->parameter_names);
    } else if (type->kind == kZnScriptTypeKindRecord) {
      ZnMemoryDelete(ZnScriptTypeAs<ZnScriptRecordType>(type)->fields);
    }
    ZnMemoryDelete(type);
  }
  ZnMemoryDelete(record.dependencies);
  ZnMemoryDelete(record.values);
  ZnMemoryDelete(record.types);
  ZnMemoryDelete(record.exported_definitions);
  ZnMemoryDelete(record.imported_definitions);
  ZnMemoryDelete(record.definitions);
  ZnMemoryDelete(record.bytecode);
  ZnMemoryDelete(record.definition_names);
  ZnMemoryDelete(record.source_files);
  ZnMemoryDelete(record.positions);
  return ok;
}

// Ends a call on a builder that has failed. It expands to a bare return and so fits functions
// returning void. Functions with an out index store the invalid index before it, so the caller has
// a defined value in that case too.
#define ZN_BUILDER_GUARD(builder) \
  if ((builder)->failed) return
// The do/while wrapper makes the macro a single statement, so it can follow an if without braces,
// as at the end of EndDefinitionGroup.
#define ZN_RESULT(out, value) \
  do {                        \
    if ((out) != nullptr) *(out) = (value); \
  } while (0)

// The builder keeps its own reference to the name. The handle is stored on success only, and the
// caller gives it up again through Finish.
bool ZnScriptModuleBuilderCreate(uint32_t module_kind, ZnNameRef name, ZnScriptModuleBuilderRef* r_builder) {
  auto* builder = new (std::nothrow) ZnScriptModuleBuilder();
  if (builder == nullptr) return ZnErrorThrowOutOfMemory();
  builder->module_kind = module_kind;
  builder->name = ZnValueRetain(name);
  *r_builder = builder;
  return true;
}

bool ZnScriptModuleBuilderHasFailed(ZnScriptModuleBuilderRef builder) { return builder->failed; }

// Consumes the builder in both outcomes, so the handle must not be used afterwards. An open
// handler or a definition reserved but not defined makes it fail. A null stream gives false but
// still frees the builder, which lets a caller abandon one.
bool ZnScriptModuleBuilderFinish(ZnScriptModuleBuilderRef builder, ZnStreamRef stream) {
  bool ok = !builder->failed && !builder->in_handler;
  for (const BuilderDefinition& definition : builder->definitions)
    if (!definition.defined) ok = false;
  ok = ok && stream != nullptr && builder->WriteModule(stream);
  delete builder;
  return ok;
}

// Returns the existing index when the name is already there in any letter case, so imports from
// one module share a dependency entry.
void ZnScriptModuleBuilderAddDependency(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  for (uint32_t i = 0; i < builder->dependencies.size(); ++i) {
    if (ZnNameIsEqualToCaseless(builder->dependencies[i].name, name)) {
      ZN_RESULT(r_index, i);
      return;
    }
  }
  builder->dependencies.push_back({ZnValueRetain(name), 0, nullptr});
  ZN_RESULT(r_index, static_cast<uint32_t>(builder->dependencies.size() - 1));
}

// Appends an undefined entry and returns its index, so code can refer to a definition before its
// details are known. The kind given here is what operand checks see until the end.
void ZnScriptModuleBuilderReserveDefinition(ZnScriptModuleBuilderRef builder, uint32_t kind, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  BuilderDefinition definition;
  definition.reserved_kind = kind;
  definition.name = ZnValueRetain(kZnEmptyName);
  builder->definitions.push_back(definition);
  ZN_RESULT(r_index, static_cast<uint32_t>(builder->definitions.size() - 1));
}

// Makes an entry in the import table and an external definition pointing at it, and returns the
// definition's index, not the import's. Asking again for the same dependency, kind and name,
// whatever the letter case, returns the first definition.
void ZnScriptModuleBuilderAddImport(ZnScriptModuleBuilderRef builder, uint32_t dependency, ZnNameRef name,
                                    uint32_t kind, uint32_t, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (dependency >= builder->dependencies.size()) {
    builder->Fail();
    return;
  }
  for (uint32_t i = 0; i < builder->definitions.size(); ++i) {
    ZnScriptDefinition* record = builder->definitions[i].record;
    if (record == nullptr || record->kind != kZnScriptDefinitionKindExternal) continue;
    const ZnScriptImportedDefinition& import =
        builder->imports[ZnScriptDefinitionAs<ZnScriptExternalDefinition>(record)->index];
    if (import.module == dependency && import.kind == kind && ZnNameIsEqualToCaseless(import.name, name)) {
      ZN_RESULT(r_index, i);
      return;
    }
  }
  uint32_t index;
  ZnScriptModuleBuilderReserveDefinition(builder, kind, &index);
  auto* external = NewRecord<ZnScriptExternalDefinition>(kZnScriptDefinitionKindExternal);
  // The import's future index: its entry is appended below, after Define has succeeded, with
  // nothing added in between.
  if (external != nullptr) external->index = static_cast<uint32_t>(builder->imports.size());
  if (!builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(external))) return;
  builder->imports.push_back({dependency, kind, ZnValueRetain(name), nullptr, nullptr});
  ZN_RESULT(r_index, index);
}

// Copies the name the definition has at this moment, which is still the empty one if it is merely
// reserved, so exporting has to follow the naming. Exporting a type also puts a defined type for
// it into the type table.
void ZnScriptModuleBuilderAddExport(ZnScriptModuleBuilderRef builder, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (index >= builder->definitions.size()) {
    builder->Fail();
    return;
  }
  builder->exports.push_back({ZnValueRetain(builder->definitions[index].name), index});
  if (builder->definitions[index].reserved_kind == kZnScriptDefinitionKindType) {
    uint32_t type;
    ZnScriptModuleBuilderAddDefinedType(builder, index, &type);
  }
}

// Binds a name to a type that is already in the table. As in the other Define functions, the index
// must come from ReserveDefinition and not be defined yet.
void ZnScriptModuleBuilderDefineType(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                     uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptTypeDefinition>(kZnScriptDefinitionKindType);
  if (record != nullptr) record->type = type;
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

void ZnScriptModuleBuilderDefineConstant(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t constant,
                                         uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (constant >= builder->values.size()) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptConstantDefinition>(kZnScriptDefinitionKindConstant);
  if (record != nullptr) record->value = constant;
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

void ZnScriptModuleBuilderDefineVariable(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                         uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptVariableDefinition>(kZnScriptDefinitionKindVariable);
  if (record != nullptr) record->type = type;
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

void ZnScriptModuleBuilderDefineForeignHandler(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                               ZnStringRef binding, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  // The binding string is required; the record keeps a reference to it, which goes with the record
  // if Define refuses it.
  if (type >= builder->types.size() || binding == nullptr) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptForeignHandlerDefinition>(kZnScriptDefinitionKindForeignHandler);
  if (record != nullptr) {
    record->type = type;
    record->binding = ZnValueRetain(binding);
  }
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

void ZnScriptModuleBuilderDefineProperty(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t getter,
                                         uint32_t setter, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  // Accessors are stored one higher than their index so that 0 can mean none: definition 4 is
  // stored as 5, and the invalid index as 0. An index beyond the table marks the builder as
  // failed, which is checked before the record is passed on.
  auto stored = [&](uint32_t accessor) -> uint32_t {
    if (accessor == kZnScriptBuilderInvalidIndex) return 0;
    if (accessor >= builder->definitions.size()) builder->Fail();
    return accessor + 1;
  };
  auto* record = NewRecord<ZnScriptPropertyDefinition>(kZnScriptDefinitionKindProperty);
  if (record != nullptr) {
    record->getter = stored(getter);
    record->setter = stored(setter);
  }
  if (builder->failed) {
    ZnMemoryDelete(record);
    return;
  }
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

void ZnScriptModuleBuilderDefineEvent(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                      uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptEventDefinition>(kZnScriptDefinitionKindEvent);
  if (record != nullptr) record->type = type;
  builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record));
}

// Opens a syntax on a reserved definition. The name is put into the entry at once, because
// EndSyntax, which calls Define, isn't given one.
void ZnScriptModuleBuilderBeginSyntax(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_syntax || builder->Undefined(index) == nullptr) {
    builder->Fail();
    return;
  }
  builder->in_syntax = true;
  builder->syntax_index = index;
  ZnValueRelease(builder->definitions[index].name);
  builder->definitions[index].name = ZnValueRetain(name != nullptr ? name : kZnEmptyName);
}

void ZnScriptModuleBuilderAddSyntaxMethod(ZnScriptModuleBuilderRef builder, uint32_t handler) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_syntax || handler >= builder->definitions.size()) {
    builder->Fail();
    return;
  }
  builder->syntax_methods.push_back({handler, nullptr, 0});
}

// Appends to the method added last, so a method's arguments must follow it directly.
void ZnScriptModuleBuilderAddSyntaxArgument(ZnScriptModuleBuilderRef builder, uint32_t argument) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_syntax || builder->syntax_methods.empty()) {
    builder->Fail();
    return;
  }
  ZnScriptSyntaxMethod& method = builder->syntax_methods.back();
  // Works on copies of pointer and count, and the method takes the new block only after the resize
  // has succeeded.
  void* block = method.arguments;
  size_t count = method.argument_count;
  if (!ZnMemoryResizeArray(count + 1, sizeof(uint32_t), &block, &count)) {
    builder->Fail();
    return;
  }
  method.arguments = static_cast<uint32_t*>(block);
  method.arguments[method.argument_count++] = argument;
}

void ZnScriptModuleBuilderEndSyntax(ZnScriptModuleBuilderRef builder) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_syntax) {
    builder->Fail();
    return;
  }
  builder->in_syntax = false;
  auto* record = NewRecord<ZnScriptSyntaxDefinition>(kZnScriptDefinitionKindSyntax);
  // The bitwise copy carries the argument pointers along, so from here on they belong to the
  // record and the pending list must be cleared without freeing them.
  if (record != nullptr && !CopyToBlock(builder->syntax_methods, &record->methods, &record->method_count)) {
    ZnMemoryDelete(record);
    record = nullptr;
  }
  if (record == nullptr) {
    // Without a record nobody took over the argument blocks, so they are freed here; the null
    // record then makes Define fail the builder.
    for (ZnScriptSyntaxMethod& method : builder->syntax_methods) ZnMemoryDelete(method.arguments);
  }
  builder->syntax_methods.clear();
  // Held across the call because Define releases the entry's old name before it retains the new
  // one, and here both are the same.
  ZnNameRef name = ZnValueRetain(builder->definitions[builder->syntax_index].name);
  builder->Define(builder->syntax_index, name, reinterpret_cast<ZnScriptDefinition*>(record));
  ZnValueRelease(name);
}

// Defines the handler right away, with its start at the current end of the bytecode. That start
// stays right because code is appended only by EndHandler and a second handler cannot open before
// then.
void ZnScriptModuleBuilderBeginHandler(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                       uint32_t attributes, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_handler || type >= builder->types.size() || builder->Undefined(index) == nullptr) {
    builder->Fail();
    return;
  }
  auto* record = NewRecord<ZnScriptHandlerDefinition>(kZnScriptDefinitionKindHandler);
  if (record == nullptr) {
    builder->Fail();
    return;
  }
  record->type = type;
  record->attributes = attributes;
  record->start_address = static_cast<uint32_t>(builder->bytecode.size());
  if (!builder->Define(index, name, reinterpret_cast<ZnScriptDefinition*>(record))) return;
  builder->in_handler = true;
  builder->handler_index = index;
  builder->parameter_count = 0;
}

// Assembles the code, then completes the record made by BeginHandler with the end address and
// copies of the locals.
void ZnScriptModuleBuilderEndHandler(ZnScriptModuleBuilderRef builder) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler || !builder->AssembleHandler()) {
    builder->Fail();
    return;
  }
  auto* record = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(builder->definitions[builder->handler_index].record);
  // The address just past the handler's last byte; a handler without instructions has equal start
  // and finish.
  record->finish_address = static_cast<uint32_t>(builder->bytecode.size());
  if (!CopyToBlock(builder->local_types, &record->local_types, &record->local_type_count) ||
      !CopyNames(builder->local_names, &record->local_names, &record->local_name_count))
    builder->Fail();
  // The record holds references of its own from CopyNames, so the pending ones are given back
  // whether or not the copy succeeded. Labels and instructions are cleared as well, since their
  // numbers mean nothing in the next handler.
  for (ZnNameRef local : builder->local_names) ZnValueRelease(local);
  builder->local_names.clear();
  builder->local_types.clear();
  builder->instructions.clear();
  builder->labels.clear();
  builder->in_handler = false;
}

void ZnScriptModuleBuilderBeginDefinitionGroup(ZnScriptModuleBuilderRef builder) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_group) {
    builder->Fail();
    return;
  }
  builder->in_group = true;
  builder->group.clear();
}

void ZnScriptModuleBuilderAddToDefinitionGroup(ZnScriptModuleBuilderRef builder, uint32_t index) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_group || index >= builder->definitions.size()) {
    builder->Fail();
    return;
  }
  // A definition added twice is dropped silently and keeps its first place.
  for (uint32_t member : builder->group)
    if (member == index) return;
  builder->group.push_back(index);
}

// Returns an existing group with the same members in the same order, otherwise makes a new
// definition with the empty name. Order counts: 3, 5 and 5, 3 give two groups.
void ZnScriptModuleBuilderEndDefinitionGroup(ZnScriptModuleBuilderRef builder, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_group) {
    builder->Fail();
    return;
  }
  builder->in_group = false;
  for (uint32_t i = 0; i < builder->definitions.size(); ++i) {
    ZnScriptDefinition* record = builder->definitions[i].record;
    if (record == nullptr || record->kind != kZnScriptDefinitionKindDefinitionGroup) continue;
    auto* group = ZnScriptDefinitionAs<ZnScriptDefinitionGroupDefinition>(record);
    if (group->handler_count == builder->group.size() &&
        std::memcmp(group->handlers, builder->group.data(), group->handler_count * sizeof(uint32_t)) == 0) {
      ZN_RESULT(r_index, i);
      return;
    }
  }
  uint32_t index;
  ZnScriptModuleBuilderReserveDefinition(builder, kZnScriptDefinitionKindDefinitionGroup, &index);
  auto* record = NewRecord<ZnScriptDefinitionGroupDefinition>(kZnScriptDefinitionKindDefinitionGroup);
  if (record != nullptr && !CopyToBlock(builder->group, &record->handlers, &record->handler_count)) {
    ZnMemoryDelete(record);
    record = nullptr;
  }
  if (builder->Define(index, kZnEmptyName, reinterpret_cast<ZnScriptDefinition*>(record))) ZN_RESULT(r_index, index);
}

// Accepts a definition that is merely reserved, so a type can be referred to before it is defined.
// One definition gets one entry, however often it is asked for.
void ZnScriptModuleBuilderAddDefinedType(ZnScriptModuleBuilderRef builder, uint32_t index, uint32_t* r_type) {
  ZN_RESULT(r_type, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (index >= builder->definitions.size()) {
    builder->Fail();
    return;
  }
  for (uint32_t i = 0; i < builder->types.size(); ++i) {
    if (builder->types[i].kind == kZnScriptTypeKindDefined && builder->types[i].index == index) {
      ZN_RESULT(r_type, i);
      return;
    }
  }
  BuilderType type{kZnScriptTypeKindDefined};
  type.index = index;
  ZN_RESULT(r_type, builder->AddType(std::move(type)));
}

void ZnScriptModuleBuilderAddForeignType(ZnScriptModuleBuilderRef builder, ZnStringRef binding, uint32_t* r_type) {
  ZN_RESULT(r_type, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  for (uint32_t i = 0; i < builder->types.size(); ++i) {
    if (builder->types[i].kind == kZnScriptTypeKindForeign &&
        ZnStringIsEqualTo(builder->types[i].binding, binding, kZnStringOptionExact)) {
      ZN_RESULT(r_type, i);
      return;
    }
  }
  BuilderType type{kZnScriptTypeKindForeign};
  type.binding = ZnValueRetain(binding);
  ZN_RESULT(r_type, builder->AddType(std::move(type)));
}

void ZnScriptModuleBuilderAddOptionalType(ZnScriptModuleBuilderRef builder, uint32_t base, uint32_t* r_type) {
  ZN_RESULT(r_type, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (base >= builder->types.size()) {
    builder->Fail();
    return;
  }
  // An optional of an optional is the same type, so the base itself is returned and no entry is
  // added.
  if (builder->types[base].kind == kZnScriptTypeKindOptional) {
    ZN_RESULT(r_type, base);
    return;
  }
  for (uint32_t i = 0; i < builder->types.size(); ++i) {
    if (builder->types[i].kind == kZnScriptTypeKindOptional && builder->types[i].index == base) {
      ZN_RESULT(r_type, i);
      return;
    }
  }
  BuilderType type{kZnScriptTypeKindOptional};
  type.index = base;
  ZN_RESULT(r_type, builder->AddType(std::move(type)));
}

namespace {
// Shared opening of the two handler type kinds. What the slot still holds is released before it is
// overwritten, or its references would be lost.
void BeginHandlerTypeOfKind(ZnScriptModuleBuilderRef builder, uint32_t kind, uint32_t return_type) {
  if (builder->in_handler_type || return_type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  builder->in_handler_type = true;
  ZnScriptModuleBuilder::ReleaseType(builder->handler_type);
  builder->handler_type = BuilderType(kind);
  builder->handler_type.return_type = return_type;
}
}  // namespace

void ZnScriptModuleBuilderBeginHandlerType(ZnScriptModuleBuilderRef builder, uint32_t return_type) {
  ZN_BUILDER_GUARD(builder);
  BeginHandlerTypeOfKind(builder, kZnScriptTypeKindHandler, return_type);
}

void ZnScriptModuleBuilderBeginForeignHandlerType(ZnScriptModuleBuilderRef builder, uint32_t return_type) {
  ZN_BUILDER_GUARD(builder);
  BeginHandlerTypeOfKind(builder, kZnScriptTypeKindForeignHandler, return_type);
}

void ZnScriptModuleBuilderAddHandlerTypeParameter(ZnScriptModuleBuilderRef builder, uint32_t mode, ZnNameRef name,
                                                  uint32_t type) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler_type || mode > kZnHandlerTypeParameterModeInOut || type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  builder->handler_type.parameters.push_back({mode, type});
  builder->handler_type.names.push_back(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
}

// Closes the handler type and returns an equal one if the table has it. Kind, return type and the
// parameters' modes and types are compared, but not their names, so the names given the first time
// are the ones written.
void ZnScriptModuleBuilderEndHandlerType(ZnScriptModuleBuilderRef builder, uint32_t* r_type) {
  ZN_RESULT(r_type, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler_type) {
    builder->Fail();
    return;
  }
  builder->in_handler_type = false;
  BuilderType& made = builder->handler_type;
  for (uint32_t i = 0; i < builder->types.size(); ++i) {
    const BuilderType& type = builder->types[i];
    if (type.kind != made.kind || type.return_type != made.return_type ||
        type.parameters.size() != made.parameters.size())
      continue;
    bool same = true;
    for (size_t p = 0; same && p < made.parameters.size(); ++p)
      same = type.parameters[p].mode == made.parameters[p].mode && type.parameters[p].type == made.parameters[p].type;
    if (same) {
      // The existing entry is used, so the references collected for this one are given back.
      ZnScriptModuleBuilder::ReleaseType(made);
      ZN_RESULT(r_type, i);
      return;
    }
  }
  ZN_RESULT(r_type, builder->AddType(std::move(made)));
  // The names now belong to the table's entry, so the slot is reset and holds none of them when
  // the builder is destroyed.
  builder->handler_type = BuilderType(0);
}

void ZnScriptModuleBuilderBeginRecordType(ZnScriptModuleBuilderRef builder, uint32_t base) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_record_type || base >= builder->types.size()) {
    builder->Fail();
    return;
  }
  builder->in_record_type = true;
  ZnScriptModuleBuilder::ReleaseType(builder->record_type);
  builder->record_type = BuilderType(kZnScriptTypeKindRecord);
  builder->record_type.index = base;
}

void ZnScriptModuleBuilderAddRecordTypeField(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_record_type || type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  builder->record_type.fields.push_back({ZnValueRetain(name), type});
}

// Works like the end of a handler type, except that field names take part in the comparison,
// without regard to case: the same field types under other names make another type.
void ZnScriptModuleBuilderEndRecordType(ZnScriptModuleBuilderRef builder, uint32_t* r_type) {
  ZN_RESULT(r_type, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_record_type) {
    builder->Fail();
    return;
  }
  builder->in_record_type = false;
  BuilderType& made = builder->record_type;
  for (uint32_t i = 0; i < builder->types.size(); ++i) {
    const BuilderType& type = builder->types[i];
    if (type.kind != kZnScriptTypeKindRecord || type.index != made.index || type.fields.size() != made.fields.size())
      continue;
    bool same = true;
    for (size_t f = 0; same && f < made.fields.size(); ++f)
      same = type.fields[f].type == made.fields[f].type &&
             ZnNameIsEqualToCaseless(type.fields[f].name, made.fields[f].name);
    if (same) {
      ZnScriptModuleBuilder::ReleaseType(made);
      ZN_RESULT(r_type, i);
      return;
    }
  }
  ZN_RESULT(r_type, builder->AddType(std::move(made)));
  builder->record_type = BuilderType(0);
}

// Adds a constant unless an equal one exists. The type code has to match too, so a string and a
// name with the same characters keep separate entries.
void ZnScriptModuleBuilderAddValue(ZnScriptModuleBuilderRef builder, ZnValueRef value, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  for (uint32_t i = 0; i < builder->values.size(); ++i) {
    if (ZnValueGetTypeCode(builder->values[i]) == ZnValueGetTypeCode(value) &&
        ZnValueIsEqualTo(builder->values[i], value)) {
      ZN_RESULT(r_index, i);
      return;
    }
  }
  builder->values.push_back(ZnValueRetain(value));
  ZN_RESULT(r_index, static_cast<uint32_t>(builder->values.size() - 1));
}

void ZnScriptModuleBuilderBeginListValue(ZnScriptModuleBuilderRef builder) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_list) {
    builder->Fail();
    return;
  }
  builder->in_list = true;
  builder->list_elements.clear();
}

void ZnScriptModuleBuilderAddListValueElement(ZnScriptModuleBuilderRef builder, uint32_t constant) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_list || constant >= builder->values.size()) {
    builder->Fail();
    return;
  }
  builder->list_elements.push_back(constant);
}

// Builds the list from the collected constants and adds it as a constant, so equal lists share an
// entry. The elements must be in the pool already, and a nested list is therefore ended before it
// is added to the outer one.
void ZnScriptModuleBuilderEndListValue(ZnScriptModuleBuilderRef builder, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_list) {
    builder->Fail();
    return;
  }
  builder->in_list = false;
  std::vector<ZnValueRef> elements;
  for (uint32_t constant : builder->list_elements) elements.push_back(builder->values[constant]);
  ZnProperListRef list;
  if (!ZnProperListCreate(elements.data(), static_cast<uint32_t>(elements.size()), &list)) {
    builder->Fail();
    return;
  }
  ZnScriptModuleBuilderAddValue(builder, list, r_index);
  // Gives back the creation's reference; the pool took its own if the list was new.
  ZnValueRelease(list);
}

void ZnScriptModuleBuilderBeginArrayValue(ZnScriptModuleBuilderRef builder) {
  ZN_BUILDER_GUARD(builder);
  if (builder->in_array) {
    builder->Fail();
    return;
  }
  builder->in_array = true;
  builder->array_elements.clear();
}

void ZnScriptModuleBuilderAddArrayValueElement(ZnScriptModuleBuilderRef builder, uint32_t key, uint32_t value) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_array || key >= builder->values.size() || value >= builder->values.size()) {
    builder->Fail();
    return;
  }
  // Keys must be strings or names, checked here so that the conversion when the array ends has a
  // suitable value.
  uint32_t code = ZnValueGetTypeCode(builder->values[key]);
  if (code != kZnValueTypeCodeString && code != kZnValueTypeCodeName) {
    builder->Fail();
    return;
  }
  builder->array_elements.emplace_back(key, value);
}

void ZnScriptModuleBuilderEndArrayValue(ZnScriptModuleBuilderRef builder, uint32_t* r_index) {
  ZN_RESULT(r_index, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_array) {
    builder->Fail();
    return;
  }
  builder->in_array = false;
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) {
    builder->Fail();
    return;
  }
  for (auto [key, value] : builder->array_elements) {
    ZnValueRef key_value = builder->values[key];
    ZnNameRef name = nullptr;
    // Either branch leaves one reference in name, retained or newly created, so the single release
    // below fits both.
    bool ok = ZnValueGetTypeCode(key_value) == kZnValueTypeCodeName ? (name = ZnValueRetain(key_value), true)
                                                                       : ZnNameCreate(key_value, &name);
    ok = ok && ZnArrayStoreValue(array, true, name, builder->values[value]);
    ZnValueRelease(name);
    if (!ok) {
      ZnValueRelease(array);
      builder->Fail();
      return;
    }
  }
  ZnArrayRef immutable;
  // On success the mutable array is consumed by the call; it is released here only when the call
  // fails.
  if (!ZnArrayCopyAndRelease(array, &immutable)) {
    ZnValueRelease(array);
    builder->Fail();
    return;
  }
  ZnScriptModuleBuilderAddValue(builder, immutable, r_index);
  ZnValueRelease(immutable);
}

void ZnScriptModuleBuilderAddParameter(ZnScriptModuleBuilderRef builder, uint32_t* r_register) {
  ZN_RESULT(r_register, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  // Parameters must come before locals: a later one would take the register number already given
  // to the first local.
  if (!builder->in_handler || !builder->local_types.empty()) {
    builder->Fail();
    return;
  }
  ZN_RESULT(r_register, builder->parameter_count++);
}

void ZnScriptModuleBuilderAddLocal(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                   uint32_t* r_register) {
  ZN_RESULT(r_register, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler || type >= builder->types.size()) {
    builder->Fail();
    return;
  }
  builder->local_types.push_back(type);
  builder->local_names.push_back(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
  // Locals are numbered after the parameters: with two parameters the first local is register 2
  // and the next is 3.
  ZN_RESULT(r_register, builder->parameter_count + static_cast<uint32_t>(builder->local_types.size() - 1));
}

// Hands out a label before its place is known. Numbers start at 1 because the size is read after
// the append, so 0 is not a valid label.
void ZnScriptModuleBuilderDeferLabel(ZnScriptModuleBuilderRef builder, uint32_t* r_label) {
  ZN_RESULT(r_label, kZnScriptBuilderInvalidIndex);
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler) {
    builder->Fail();
    return;
  }
  builder->labels.push_back(kNoLabelTarget);
  ZN_RESULT(r_label, static_cast<uint32_t>(builder->labels.size()));
}

void ZnScriptModuleBuilderResolveLabel(ZnScriptModuleBuilderRef builder, uint32_t label) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler || label < 1 || label > builder->labels.size()) {
    builder->Fail();
    return;
  }
  // The label stands for the instruction emitted next, or for the end of the handler if none
  // follows. Resolving it again moves it.
  builder->labels[label - 1] = static_cast<uint32_t>(builder->instructions.size());
}

void ZnScriptModuleBuilderSetPosition(ZnScriptModuleBuilderRef builder, ZnNameRef file, uint32_t line) {
  ZN_BUILDER_GUARD(builder);
  uint32_t index = 0;
  for (; index < builder->source_files.size(); ++index)
    if (builder->source_files[index] == file) break;
  if (index == builder->source_files.size()) builder->source_files.push_back(ZnValueRetain(file));
  builder->current_file = index;
  builder->current_line = line;
  builder->has_position = true;
}

// Checks the operands and stores the instruction with the current position; no bytecode is made
// until the handler ends. Operands are copied, so the caller's array can be reused at once.
void ZnScriptModuleBuilderEmitInstruction(ZnScriptModuleBuilderRef builder, ZnScriptOpcode opcode,
                                          const uint32_t* operands, uint32_t count) {
  ZN_BUILDER_GUARD(builder);
  if (!builder->in_handler || !builder->CheckOperands(opcode, operands, count)) {
    builder->Fail();
    return;
  }
  Instruction instruction;
  instruction.opcode = opcode;
  instruction.operands.assign(operands, operands + count);
  instruction.file = builder->current_file;
  instruction.line = builder->current_line;
  instruction.has_position = builder->has_position;
  builder->instructions.push_back(std::move(instruction));
}
