// The operation table and the instruction decoder.
#include <cstring>

#include "foundation/foundation.h"
#include "vm/bytecode.h"

namespace {

// ZnScriptDescribeOpcode indexes this table by opcode value, so the rows must stay in enumerator
// order. The validator spells out the same operand shapes by hand, so a changed operand string
// needs a matching change there.
const ZnScriptOperationInfo kOperations[kZnScriptOpcodeCount] = {
    {kZnScriptOpcodeJump, "jump", "l"},
    {kZnScriptOpcodeJumpIfFalse, "jump_if_false", "rl"},
    {kZnScriptOpcodeJumpIfTrue, "jump_if_true", "rl"},
    {kZnScriptOpcodeAssignConstant, "assign_constant", "rc"},
    {kZnScriptOpcodeAssign, "assign", "rr"},
    {kZnScriptOpcodeReturn, "return", "r?"},
    {kZnScriptOpcodeInvoke, "invoke", "hrr*"},
    {kZnScriptOpcodeInvokeIndirect, "invoke_indirect", "rrr*"},
    {kZnScriptOpcodeFetch, "fetch", "rd"},
    {kZnScriptOpcodeStore, "store", "rv"},
    {kZnScriptOpcodeAssignList, "assign_list", "rr*"},
    {kZnScriptOpcodeAssignArray, "assign_array", "rr%"},
    {kZnScriptOpcodeReset, "reset", "rr*"},
};

}  // namespace

const ZnScriptOperationInfo* ZnScriptGetOperationTable(uint32_t* r_count) {
  *r_count = kZnScriptOpcodeCount;
  return kOperations;
}

const char* ZnScriptDescribeOpcode(ZnScriptOpcode code) {
  // A four-bit code can be 13 to 15, past the last row, hence the bound before indexing.
  return code < kZnScriptOpcodeCount ? kOperations[code].name : "<unknown>";
}

bool ZnScriptLookupOpcode(const char* name, ZnScriptOpcode* r_code) {
  for (const ZnScriptOperationInfo& operation : kOperations) {
    if (std::strcmp(operation.name, name) == 0) {
      *r_code = operation.code;
      return true;
    }
  }
  return false;
}

bool ZnScriptListOpcodeNames(ZnProperListRef* r_names) {
  ZnValueRef names[kZnScriptOpcodeCount];
  for (uint32_t i = 0; i < kZnScriptOpcodeCount; ++i) names[i] = ZnSTR(kOperations[i].name);
  return ZnProperListCreate(names, kZnScriptOpcodeCount, r_names);
}

// Reads stop at limit, which is exclusive. On failure x_address, r_code and r_count are untouched,
// though r_operands may already hold some values.
bool ZnScriptDecodeInstruction(const uint8_t* bytecode, uint32_t limit, uint32_t* x_address, ZnScriptOpcode* r_code,
                               uint32_t* r_count, uint32_t* r_operands) {
  uint32_t address = *x_address;
  if (address >= limit) return false;
  // The low four bits are the operation and the high four the operand count: 0x25 is code 5 with
  // two operands.
  uint8_t header = bytecode[address++];
  uint32_t count = header >> 4;
  // A count of 15 means one more byte is added to it, so a following 3 gives 18 operands.
  if (count == 15) {
    if (address >= limit) return false;
    count = 15u + bytecode[address++];
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    bool ended = false;
    // Operands are stored seven bits at a time, lowest first, with the top bit meaning more
    // follow: 0xAC 0x02 is 44 + 256 = 300. A fifth byte that still asks for more is refused.
    for (uint32_t shift = 0; shift <= 28; shift += 7) {
      if (address >= limit) return false;
      uint8_t byte = bytecode[address++];
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        ended = true;
        break;
      }
    }
    if (!ended) return false;
    // Surplus operands are decoded to keep the address right but not stored; r_count still reports
    // them, so callers must compare it with the maximum.
    if (i < kZnScriptMaximumOperands) r_operands[i] = value;
  }
  *r_code = header & 0x0F;
  *r_count = count;
  *x_address = address;
  return true;
}
