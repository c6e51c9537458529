// A frame of the interpreter: one running bytecode handler, kept on the
// heap so that calls between handlers never grow the native stack.
#pragma once

#include <vector>

#include "module/module_record.h"

struct ZnScriptFrame {
  ZnScriptFrame* caller = nullptr;
  // Retained.
  ZnScriptInstance* instance = nullptr;
  ZnScriptModule* module = nullptr;
  ZnScriptDefinition* definition = nullptr;
  ZnScriptHandlerDefinition* handler = nullptr;
  ZnTypeInfoRef signature = nullptr;
  uint32_t parameter_count = 0;
  // The current instruction while running; where to resume while waiting.
  uint32_t address = 0;
  ZnValueRef* slots = nullptr;
  uint32_t slot_count = 0;
  // The caller's register that takes the result, -1 for none.
  int64_t result_register = -1;
  // The caller's argument registers, kept when a parameter is out or in-out.
  std::vector<uint32_t> argument_map;
};

// The type of a register: a parameter's or a local's, none for a temporary.
ZnTypeInfoRef ZnScriptFrameRegisterType(const ZnScriptFrame& frame, uint32_t reg);
// The assigned value of a register (not retained), else the
// variable-used-before-defined error.
bool ZnScriptFrameRead(const ZnScriptFrame& frame, uint32_t reg, ZnValueRef* r_value);
// The register's value or null without a check (not retained).
inline ZnValueRef ZnScriptFramePeek(const ZnScriptFrame& frame, uint32_t reg) {
  return reg < frame.slot_count ? frame.slots[reg] : nullptr;
}
// Stores the value (retained) after checking it against the register's
// type.
bool ZnScriptFrameWrite(ZnScriptFrame& frame, uint32_t reg, ZnValueRef value);
// Stores a value that was checked against the register's type already
// (the register in range).
void ZnScriptFrameStore(ZnScriptFrame& frame, uint32_t reg, ZnValueRef value);

// Whether a value conforms to a type (false with an error pending when a
// type cannot be resolved, false with nothing pending when it does not
// conform).
bool ZnScriptValueConforms(ZnValueRef value, ZnTypeInfoRef type, bool* r_conforms);

// Foreign handlers (foreign_call.cpp).
bool ZnScriptBindForeignHandler(ZnScriptModule* module, ZnScriptForeignHandlerDefinition* definition,
                                bool must_bind, bool* r_bound);
bool ZnScriptPrepareForeignLayout(ZnScriptModule* module, ZnScriptForeignHandlerDefinition* definition);
// Calls the foreign handler of `owner` from the frame with the operands of
// an invoke (result register, argument registers).
bool ZnScriptInvokeForeign(ZnScriptFrame& frame, ZnScriptModule* owner, ZnScriptDefinition* definition,
                           const uint32_t* operands, uint32_t count);
// The module whose foreign handler is running, for natives that ask for it.
extern ZnScriptModule* g_current_foreign_module;
