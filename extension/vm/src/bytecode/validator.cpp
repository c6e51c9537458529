// The check of a module's bytecode before it runs: every handler decodes
// instruction by instruction inside its own range, each instruction has
// the operand count and operand kinds of its operation, and every index
// names something that exists. It also numbers the module variables and
// gives each handler its frame size.
#include <vector>

#include "module/module_record.h"
#include "vm/bytecode.h"

namespace {

// Registers are held to this so that a frame stays a sane size.
constexpr uint32_t kRegisterLimit = 1u << 16;

// The checks below only return false; the error is raised here, once, for whichever of them
// failed.
bool ThrowMalformed(ZnScriptModule* module) {
  return ZnErrorThrowGenericWithMessage(ZnSTR("%{name} is not valid - malformed bytecode"), "name", module->name,
                                        nullptr);
}

// Gathers the highest register one handler names while its operands are checked, so that the frame
// can be sized afterwards. Each handler needs a fresh one.
struct Check {
  ZnScriptModule* module;
  uint32_t highest = 0;
  // Tells a handler that names no register from one that names only register 0, since highest is 0
  // in both cases.
  bool named_register = false;

  bool Register(uint32_t reg) {
    if (reg >= kRegisterLimit) return false;
    if (!named_register || reg > highest) highest = reg;
    named_register = true;
    return true;
  }
  // Checks operands from the given position up to count, which is the total number of operands and
  // not a length. Starting past 0 skips a leading operand that is not a register.
  bool Registers(const uint32_t* operands, uint32_t from, uint32_t count) {
    for (uint32_t i = from; i < count; ++i)
      if (!Register(operands[i])) return false;
    return true;
  }
};

// The index is tested before the type is read. The parameter count is written only on success, and
// ValidateHandler adds it to the frame size.
bool HandlerTypeIsValid(ZnScriptModule* module, uint32_t type_index, uint32_t* r_parameters) {
  if (type_index >= module->type_count) return false;
  ZnScriptType* type = module->types[type_index];
  if (type->kind != kZnScriptTypeKindHandler && type->kind != kZnScriptTypeKindForeignHandler) return false;
  *r_parameters = ZnScriptTypeAs<ZnScriptHandlerType>(type)->parameter_count;
  return true;
}

// Works in two passes: the first decodes and checks every instruction, noting where each starts
// and where jumps go; the second checks the jumps, because a forward target has not been decoded
// when its jump is met. slot_count is set only if everything passes.
bool ValidateHandler(ZnScriptModule* module, ZnScriptHandlerDefinition* handler) {
  uint32_t parameters;
  if (!HandlerTypeIsValid(module, handler->type, &parameters)) return false;
  for (uint32_t i = 0; i < handler->local_type_count; ++i)
    if (handler->local_types[i] >= module->type_count) return false;
  uint32_t start = handler->start_address;
  uint32_t finish = handler->finish_address;
  // The finish address is exclusive, so it may equal bytecode_count. A handler with start equal to
  // finish is empty and passes.
  if (start > finish || finish > module->bytecode_count) return false;
  Check check{module};
  std::vector<uint32_t> starts;
  std::vector<int64_t> targets;
  uint32_t operands[kZnScriptMaximumOperands];
  // The decoder moves address on, so the loop has no step of its own. Passing finish as the limit
  // refuses an instruction that would run over the end of the handler.
  for (uint32_t address = start; address < finish;) {
    uint32_t at = address;
    ZnScriptOpcode code;
    uint32_t count;
    if (!ZnScriptDecodeInstruction(module->bytecode, finish, &address, &code, &count, operands)) return false;
    // This must come before the switch: the decoder stores no more than the maximum, so a larger
    // count would send Registers past the end of the operands array.
    if (count > kZnScriptMaximumOperands) return false;
    starts.push_back(at);
    bool ok;
    switch (code) {
      case kZnScriptOpcodeJump:
        ok = count == 1;
        // Offsets count from the start of the jump instruction itself, not from the one after it:
        // a jump at 20 with a decoded offset of -8 goes to 12.
        if (ok) targets.push_back(at + ZnScriptDecodeJumpOperand(operands[0]));
        break;
      case kZnScriptOpcodeJumpIfFalse:
      case kZnScriptOpcodeJumpIfTrue:
        ok = count == 2 && check.Register(operands[0]);
        if (ok) targets.push_back(at + ZnScriptDecodeJumpOperand(operands[1]));
        break;
      case kZnScriptOpcodeAssignConstant:
        ok = count == 2 && check.Register(operands[0]) && operands[1] < module->value_count;
        break;
      case kZnScriptOpcodeFetch:
      case kZnScriptOpcodeStore:
        ok = count == 2 && check.Register(operands[0]) && operands[1] < module->definition_count;
        break;
      case kZnScriptOpcodeAssign:
        ok = count == 2 && check.Registers(operands, 0, 2);
        break;
      case kZnScriptOpcodeReturn:
        ok = count == 0 || (count == 1 && check.Register(operands[0]));
        break;
      case kZnScriptOpcodeInvoke:
        // Operand 0 is a definition index, so it is held to definition_count and kept out of the
        // register tally; the rest are registers, at least one of them.
        ok = count >= 2 && operands[0] < module->definition_count && check.Registers(operands, 1, count);
        break;
      case kZnScriptOpcodeInvokeIndirect:
        ok = count >= 2 && check.Registers(operands, 0, count);
        break;
      case kZnScriptOpcodeAssignList:
        ok = count >= 1 && check.Registers(operands, 0, count);
        break;
      case kZnScriptOpcodeAssignArray:
        // One register is followed by pairs, so the count must be odd: 5 operands are the first
        // register and two pairs, while 4 are refused.
        ok = count % 2 == 1 && check.Registers(operands, 0, count);
        break;
      case kZnScriptOpcodeReset:
        ok = check.Registers(operands, 0, count);
        break;
      default:
        // Codes 13 to 15 do nothing.
        ok = true;
        break;
    }
    if (!ok) return false;
  }
  // Every jump lands on an instruction of its own handler.
  for (int64_t target : targets) {
    // A target equal to finish is refused too, as no instruction starts there. The search that
    // follows catches targets inside the range that fall in the middle of an instruction.
    if (target < start || target >= finish) return false;
    bool found = false;
    for (uint32_t s : starts) {
      if (s == target) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  // The frame holds parameters, locals and registers up to the highest named. With 2 parameters, 1
  // local and highest register 4 that is 2 + 1 + 5 = 8 slots; gaps in the register numbers still
  // take slots.
  handler->slot_count =
      parameters + handler->local_type_count + (check.named_register ? check.highest + 1 : 0);
  return true;
}

// Stops at the first bad definition, by which time earlier variables and handlers may already have
// their slot_index or slot_count.
bool ValidateDefinitions(ZnScriptModule* module) {
  for (uint32_t i = 0; i < module->definition_count; ++i) {
    ZnScriptDefinition* definition = module->definitions[i];
    switch (definition->kind) {
      case kZnScriptDefinitionKindVariable: {
        auto* variable = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(definition);
        if (variable->type >= module->type_count) return false;
        // Slots are numbered in definition order without gaps: variables at definitions 1 and 4
        // get slots 0 and 1.
        variable->slot_index = module->module_variable_count++;
        break;
      }
      case kZnScriptDefinitionKindHandler:
        if (!ValidateHandler(module, ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(definition))) return false;
        break;
      case kZnScriptDefinitionKindForeignHandler: {
        uint32_t parameters;
        if (!HandlerTypeIsValid(module, ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition)->type,
                                &parameters))
          return false;
        break;
      }
      case kZnScriptDefinitionKindConstant:
        if (ZnScriptDefinitionAs<ZnScriptConstantDefinition>(definition)->value >= module->value_count) return false;
        break;
      case kZnScriptDefinitionKindEvent: {
        uint32_t parameters;
        if (!HandlerTypeIsValid(module, ZnScriptDefinitionAs<ZnScriptEventDefinition>(definition)->type, &parameters))
          return false;
        break;
      }
      case kZnScriptDefinitionKindProperty: {
        auto* property = ZnScriptDefinitionAs<ZnScriptPropertyDefinition>(definition);
        if (property->getter > module->definition_count || property->setter > module->definition_count) return false;
        break;
      }
      case kZnScriptDefinitionKindDefinitionGroup: {
        auto* group = ZnScriptDefinitionAs<ZnScriptDefinitionGroupDefinition>(definition);
        for (uint32_t h = 0; h < group->handler_count; ++h)
          if (group->handlers[h] >= module->definition_count) return false;
        break;
      }
      case kZnScriptDefinitionKindExternal:
        // This index is held to the count of imported definitions, not to the module's own
        // definitions.
        if (ZnScriptDefinitionAs<ZnScriptExternalDefinition>(definition)->index >= module->imported_definition_count)
          return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

// The variable count is cleared first because ValidateDefinitions adds to it; without that, a
// second run would number on from the first. It is cleared again on failure, so a refused module
// reports no variables.
bool ZnScriptModuleValidate(ZnScriptModuleRef module) {
  module->module_variable_count = 0;
  if (!ValidateDefinitions(module)) {
    module->module_variable_count = 0;
    return ThrowMalformed(module);
  }
  return true;
}
