// The bytecode of compiled handlers: the thirteen operations with their
// names and operand signatures, the instruction decoder shared by the
// validator and the interpreter, and the module builder, the program's
// only writer of module files.
#pragma once

#include <cstdint>

#include "foundation/api.h"

typedef uint32_t ZnScriptOpcode;
enum : uint32_t {
  kZnScriptOpcodeJump = 0,
  kZnScriptOpcodeJumpIfFalse = 1,
  kZnScriptOpcodeJumpIfTrue = 2,
  kZnScriptOpcodeAssignConstant = 3,
  kZnScriptOpcodeAssign = 4,
  kZnScriptOpcodeReturn = 5,
  kZnScriptOpcodeInvoke = 6,
  kZnScriptOpcodeInvokeIndirect = 7,
  kZnScriptOpcodeFetch = 8,
  kZnScriptOpcodeStore = 9,
  kZnScriptOpcodeAssignList = 10,
  kZnScriptOpcodeAssignArray = 11,
  kZnScriptOpcodeReset = 12,
  kZnScriptOpcodeCount = 13,
};

// At most this many operands an instruction.
constexpr uint32_t kZnScriptMaximumOperands = 256;

struct ZnScriptOperationInfo {
  ZnScriptOpcode code;
  const char* name;
  const char* signature;
};

// The thirteen rows in code order.
ZN_API const ZnScriptOperationInfo* ZnScriptGetOperationTable(uint32_t* r_count);
// "<unknown>" for a code outside the table.
ZN_API const char* ZnScriptDescribeOpcode(ZnScriptOpcode code);
ZN_API bool ZnScriptLookupOpcode(const char* name, ZnScriptOpcode* r_code);
ZN_API bool ZnScriptListOpcodeNames(ZnProperListRef* r_names);

// Decodes the instruction at *x_address, not reading at or past `limit`:
// its code, its operand count (which may exceed the operand array: then
// only the first kZnScriptMaximumOperands are stored) and its operands.
// False when the instruction runs past the limit or a varint is too long.
ZN_API bool ZnScriptDecodeInstruction(const uint8_t* bytecode, uint32_t limit, uint32_t* x_address,
                                      ZnScriptOpcode* r_code, uint32_t* r_count, uint32_t* r_operands);
// The signed distance of a jump operand (zig-zag).
inline int64_t ZnScriptDecodeJumpOperand(uint32_t operand) {
  return (operand & 1) == 0 ? static_cast<int64_t>(operand >> 1) : -static_cast<int64_t>(operand >> 1);
}

// ---- The module builder ---------------------------------------------------------

typedef struct ZnScriptModuleBuilder* ZnScriptModuleBuilderRef;

// Indexes handed out by a builder that failed are this.
constexpr uint32_t kZnScriptBuilderInvalidIndex = UINT32_MAX;

ZN_API bool ZnScriptModuleBuilderCreate(uint32_t module_kind, ZnNameRef name, ZnScriptModuleBuilderRef* r_builder);
// Writes the module (header and record) unless the builder failed or a
// reserved definition was never defined; frees the builder either way.
ZN_API bool ZnScriptModuleBuilderFinish(ZnScriptModuleBuilderRef builder, ZnStreamRef stream);
ZN_API bool ZnScriptModuleBuilderHasFailed(ZnScriptModuleBuilderRef builder);

ZN_API void ZnScriptModuleBuilderAddDependency(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t* r_index);
ZN_API void ZnScriptModuleBuilderAddImport(ZnScriptModuleBuilderRef builder, uint32_t dependency, ZnNameRef name,
                                           uint32_t kind, uint32_t type, uint32_t* r_index);
ZN_API void ZnScriptModuleBuilderAddExport(ZnScriptModuleBuilderRef builder, uint32_t index);
ZN_API void ZnScriptModuleBuilderReserveDefinition(ZnScriptModuleBuilderRef builder, uint32_t kind,
                                                   uint32_t* r_index);

ZN_API void ZnScriptModuleBuilderDefineType(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                            uint32_t index);
ZN_API void ZnScriptModuleBuilderDefineConstant(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t constant,
                                                uint32_t index);
ZN_API void ZnScriptModuleBuilderDefineVariable(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                                uint32_t index);
ZN_API void ZnScriptModuleBuilderDefineForeignHandler(ZnScriptModuleBuilderRef builder, ZnNameRef name,
                                                      uint32_t type, ZnStringRef binding, uint32_t index);
ZN_API void ZnScriptModuleBuilderDefineProperty(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t getter,
                                                uint32_t setter, uint32_t index);
ZN_API void ZnScriptModuleBuilderDefineEvent(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                             uint32_t index);
ZN_API void ZnScriptModuleBuilderBeginSyntax(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t index);
ZN_API void ZnScriptModuleBuilderAddSyntaxMethod(ZnScriptModuleBuilderRef builder, uint32_t handler);
ZN_API void ZnScriptModuleBuilderAddSyntaxArgument(ZnScriptModuleBuilderRef builder, uint32_t argument);
ZN_API void ZnScriptModuleBuilderEndSyntax(ZnScriptModuleBuilderRef builder);
ZN_API void ZnScriptModuleBuilderBeginHandler(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                              uint32_t attributes, uint32_t index);
ZN_API void ZnScriptModuleBuilderEndHandler(ZnScriptModuleBuilderRef builder);

ZN_API void ZnScriptModuleBuilderBeginDefinitionGroup(ZnScriptModuleBuilderRef builder);
ZN_API void ZnScriptModuleBuilderAddToDefinitionGroup(ZnScriptModuleBuilderRef builder, uint32_t index);
ZN_API void ZnScriptModuleBuilderEndDefinitionGroup(ZnScriptModuleBuilderRef builder, uint32_t* r_index);

// Types: each gives a type index (an equal type already made is reused).
ZN_API void ZnScriptModuleBuilderAddDefinedType(ZnScriptModuleBuilderRef builder, uint32_t index, uint32_t* r_type);
ZN_API void ZnScriptModuleBuilderAddForeignType(ZnScriptModuleBuilderRef builder, ZnStringRef binding,
                                                uint32_t* r_type);
ZN_API void ZnScriptModuleBuilderAddOptionalType(ZnScriptModuleBuilderRef builder, uint32_t base, uint32_t* r_type);
ZN_API void ZnScriptModuleBuilderBeginHandlerType(ZnScriptModuleBuilderRef builder, uint32_t return_type);
ZN_API void ZnScriptModuleBuilderBeginForeignHandlerType(ZnScriptModuleBuilderRef builder, uint32_t return_type);
ZN_API void ZnScriptModuleBuilderAddHandlerTypeParameter(ZnScriptModuleBuilderRef builder, uint32_t mode,
                                                         ZnNameRef name, uint32_t type);
ZN_API void ZnScriptModuleBuilderEndHandlerType(ZnScriptModuleBuilderRef builder, uint32_t* r_type);
ZN_API void ZnScriptModuleBuilderBeginRecordType(ZnScriptModuleBuilderRef builder, uint32_t base);
ZN_API void ZnScriptModuleBuilderAddRecordTypeField(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type);
ZN_API void ZnScriptModuleBuilderEndRecordType(ZnScriptModuleBuilderRef builder, uint32_t* r_type);

ZN_API void ZnScriptModuleBuilderAddValue(ZnScriptModuleBuilderRef builder, ZnValueRef value, uint32_t* r_index);
ZN_API void ZnScriptModuleBuilderBeginListValue(ZnScriptModuleBuilderRef builder);
ZN_API void ZnScriptModuleBuilderAddListValueElement(ZnScriptModuleBuilderRef builder, uint32_t constant);
ZN_API void ZnScriptModuleBuilderEndListValue(ZnScriptModuleBuilderRef builder, uint32_t* r_index);
ZN_API void ZnScriptModuleBuilderBeginArrayValue(ZnScriptModuleBuilderRef builder);
ZN_API void ZnScriptModuleBuilderAddArrayValueElement(ZnScriptModuleBuilderRef builder, uint32_t key,
                                                      uint32_t value);
ZN_API void ZnScriptModuleBuilderEndArrayValue(ZnScriptModuleBuilderRef builder, uint32_t* r_index);

ZN_API void ZnScriptModuleBuilderAddParameter(ZnScriptModuleBuilderRef builder, uint32_t* r_register);
ZN_API void ZnScriptModuleBuilderAddLocal(ZnScriptModuleBuilderRef builder, ZnNameRef name, uint32_t type,
                                          uint32_t* r_register);
ZN_API void ZnScriptModuleBuilderDeferLabel(ZnScriptModuleBuilderRef builder, uint32_t* r_label);
ZN_API void ZnScriptModuleBuilderResolveLabel(ZnScriptModuleBuilderRef builder, uint32_t label);
ZN_API void ZnScriptModuleBuilderSetPosition(ZnScriptModuleBuilderRef builder, ZnNameRef file, uint32_t line);
ZN_API void ZnScriptModuleBuilderEmitInstruction(ZnScriptModuleBuilderRef builder, ZnScriptOpcode opcode,
                                                 const uint32_t* operands, uint32_t count);
