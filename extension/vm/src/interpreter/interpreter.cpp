// The interpreter loop: the thirteen operations over a chain of heap
// frames, calls between bytecode handlers without native recursion,
// foreign calls, overload resolution of definition groups, and the
// unwinding of an error with its backtrace.
#include <string>
#include <vector>

#include "interpreter/frame.h"
#include "interpreter/interpreter_private.h"
#include "module/vm_errors.h"
#include "vm/bytecode.h"
#include "vm/interpreter.h"

// Registers are numbered parameters first, then typed locals, then temporaries. With 2 parameters
// and 3 local types, register 1 is a parameter, register 4 is local 2 (4 - 2), and register 5
// gives local 3, which is past the table and so has no type.
ZnTypeInfoRef ZnScriptFrameRegisterType(const ZnScriptFrame& frame, uint32_t reg) {
  if (reg < frame.parameter_count) return ZnHandlerTypeInfoGetParameterType(frame.signature, reg);
  uint32_t local = reg - frame.parameter_count;
  if (frame.handler != nullptr && local < frame.handler->local_type_count)
    return ZnScriptModuleTypeInfoAt(frame.module, frame.handler->local_types[local]);
  return nullptr;
}

bool ZnScriptFrameRead(const ZnScriptFrame& frame, uint32_t reg, ZnValueRef* r_value) {
  ZnValueRef value = ZnScriptFramePeek(frame, reg);
  // A register past the end of the slots peeks as null too, so it raises the same error as one
  // that was never assigned. On failure r_value is left untouched.
  if (value == nullptr) return ZnScriptThrowRegisterNotDefined(frame.module, frame.definition, reg);
  *r_value = value;
  return true;
}

bool ZnScriptValueConforms(ZnValueRef value, ZnTypeInfoRef type, bool* r_conforms) {
  ZnTypeInfoRef value_type = ZnValueGetTypeInfo(value);
  // The same type info on both sides settles the question without resolving anything, which is the
  // cheap path for a value of exactly the declared type.
  if (value_type == type) {
    *r_conforms = true;
    return true;
  }
  ZnResolvedTypeInfo source, target;
  if (!ZnTypeInfoResolve(value_type, &source) || !ZnTypeInfoResolve(type, &target)) return false;
  *r_conforms = ZnResolvedTypeInfoConforms(&source, &target);
  return true;
}

bool ZnScriptFrameWrite(ZnScriptFrame& frame, uint32_t reg, ZnValueRef value) {
  // The range is checked here because ZnScriptFrameStore indexes the slots directly.
  if (reg >= frame.slot_count) return ZnErrorThrowGeneric(ZnSTR("register out of range"));
  ZnTypeInfoRef type = ZnScriptFrameRegisterType(frame, reg);
  // A register without a type is a temporary and takes any value.
  if (type != nullptr) {
    bool conforms = false;
    if (!ZnScriptValueConforms(value, type, &conforms)) return false;
    if (!conforms) return ZnScriptThrowRegisterValueType(frame.module, frame.definition, reg, type, value);
  }
  ZnScriptFrameStore(frame, reg, value);
  return true;
}

void ZnScriptFrameStore(ZnScriptFrame& frame, uint32_t reg, ZnValueRef value) {
  ZnValueRef old = frame.slots[reg];
  // The new value is retained before the old one is released. When a register is assigned to
  // itself both are the same value, and releasing first could free it before it is stored again.
  frame.slots[reg] = ZnValueRetain(value);
  ZnValueRelease(old);
}

namespace {

bool IsAssigned(ZnValueRef value) { return value != nullptr; }

}  // namespace

// A new frame for the handler in the instance (retained), slots empty.
ZnScriptFrame* ZnScriptMakeFrame(ZnScriptInstance* instance, ZnScriptDefinition* definition) {
  auto* handler = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(definition);
  auto* frame = new (std::nothrow) ZnScriptFrame();
  if (frame == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  // The frame holds its own reference, so the instance stays alive for the whole call even if the
  // register or handler value it was reached through is overwritten meanwhile.
  frame->instance = ZnScriptInstanceRetain(instance);
  frame->module = instance->module;
  frame->definition = definition;
  frame->handler = handler;
  frame->signature = ZnScriptModuleTypeInfoAt(instance->module, handler->type);
  frame->parameter_count = ZnHandlerTypeInfoGetParameterCount(frame->signature);
  frame->address = handler->start_address;
  // There is at least one slot for each parameter, because calls and returns index the slots by
  // parameter number without a further check. A handler that declares 1 slot but takes 3
  // parameters gets 3.
  frame->slot_count = handler->slot_count < frame->parameter_count ? frame->parameter_count : handler->slot_count;
  if (frame->slot_count != 0) {
    void* block;
    if (!ZnMemoryNew(sizeof(ZnValueRef) * frame->slot_count, &block)) {
      // Cleanup is done by hand here: slot_count is already set while slots is still null, so
      // ZnScriptDestroyFrame would walk slots that do not exist.
      ZnScriptInstanceRelease(frame->instance);
      delete frame;
      return nullptr;
    }
    frame->slots = static_cast<ZnValueRef*>(block);
  }
  return frame;
}

// Releases what the frame owns: the values in its slots, the slot block and the instance. The
// caller link is not followed, so whoever still needs the caller must read it from the frame
// first.
void ZnScriptDestroyFrame(ZnScriptFrame* frame) {
  for (uint32_t i = 0; i < frame->slot_count; ++i) ZnValueRelease(frame->slots[i]);
  ZnMemoryDelete(frame->slots);
  ZnScriptInstanceRelease(frame->instance);
  delete frame;
}

namespace {

void DestroyFrame(ZnScriptFrame* frame) { ZnScriptDestroyFrame(frame); }

// The position entry that covers the address: the last whose address is
// not greater, the first when none is.
const ZnScriptPosition* PositionOf(ZnScriptModule* module, uint32_t address) {
  if (module->position_count == 0) return nullptr;
  const ZnScriptPosition* found = &module->positions[0];
  // The scan does not stop at the first match, so the last fitting entry wins, which relies on
  // entries in ascending address order. With entries at 0, 8 and 20, address 12 selects the one at
  // 8.
  for (uint32_t i = 0; i < module->position_count; ++i) {
    if (module->positions[i].address <= address) found = &module->positions[i];
  }
  return found;
}

// Destroys the frames from the given one up to, but not including, stop, and adds one backtrace
// entry to the pending error for each frame that has a position. The error is taken out of the
// pending state for the walk and thrown again at the end.
void UnwindFrames(ZnScriptFrame* frame, ZnScriptFrame* stop) {
  ZnErrorRef error = nullptr;
  // When no error could be caught, held is false and the walk only destroys the frames.
  bool held = ZnErrorCatch(&error);
  while (frame != stop) {
    ZnScriptFrame* caller = frame->caller;
    const ZnScriptPosition* position = PositionOf(frame->module, frame->address);
    if (held && position != nullptr) {
      ZnValueRef file = position->file < frame->module->source_file_count
                            ? frame->module->source_files[position->file]
                            : static_cast<ZnValueRef>(kZnEmptyName);
      // If the entry cannot be added, the caught error is dropped and not thrown again. The loop
      // still goes on, because the remaining frames have to be destroyed either way.
      if (!ZnErrorUnwind(error, file, position->line, 1)) {
        ZnValueRelease(error);
        error = nullptr;
        held = false;
      }
    }
    DestroyFrame(frame);
    frame = caller;
  }
  if (held) {
    // Throwing makes the error pending again; the reference obtained by the catch is then given
    // up.
    ZnErrorThrow(error);
    ZnValueRelease(error);
  }
}

// The handler a group call picks, with its owner and instance.
struct Target {
  // The three pointers are borrowed. A frame made from the target retains the instance for itself.
  ZnScriptModule* module;
  ZnScriptInstance* instance;
  ZnScriptDefinition* definition;
};

// Picks the instance a definition of the owner module runs in. Code of the frame's own module
// stays in the frame's instance, so it sees the same module variables; any other module is reached
// through its shared instance, and it is an error if that does not exist.
bool OwnerInstance(ZnScriptFrame& frame, ZnScriptModule* owner, ZnScriptInstance** r_instance) {
  if (owner == frame.module) {
    *r_instance = frame.instance;
    return true;
  }
  if (owner->shared_instance == nullptr) return ZnErrorThrowGeneric(ZnSTR("module has no instance"));
  *r_instance = owner->shared_instance;
  return true;
}

// Starts from the frame's module and lets the resolution replace both the owner and the
// definition, so a definition that lives in another module ends up paired with that module and its
// instance. On failure the target may be partly filled and must not be used.
bool ResolveTarget(ZnScriptFrame& frame, ZnScriptDefinition* definition, Target* r_target) {
  ZnScriptModule* owner = frame.module;
  ZnScriptResolveDefinition(frame.module, definition, &owner, &definition);
  if (definition == nullptr) return ZnErrorThrowGeneric(ZnSTR("unresolved definition"));
  r_target->module = owner;
  r_target->definition = definition;
  return OwnerInstance(frame, owner, &r_target->instance);
}

// Picks the member of the group that fits the arguments with the fewest inexact types. An argument
// of exactly the parameter's type costs 0, one that merely conforms costs 1, and one that does not
// conform rules the member out. For two arguments, a member with one exact and one conforming type
// scores 1 and beats a member that scores 2.
bool SelectOverload(ZnScriptFrame& frame, ZnScriptModule* group_module, ZnScriptDefinitionGroupDefinition* group,
                    const uint32_t* argument_registers, uint32_t argument_count, Target* r_target) {
  bool found = false;
  uint32_t best_score = 0;
  for (uint32_t h = 0; h < group->handler_count; ++h) {
    ZnScriptDefinition* member = ZnScriptModuleDefinitionAt(group_module, group->handlers[h]);
    if (member == nullptr) continue;
    ZnScriptModule* owner = group_module;
    ZnScriptResolveDefinition(group_module, member, &owner, &member);
    if (member == nullptr) continue;
    ZnTypeInfoRef signature = ZnScriptHandlerSignature(owner, member);
    // Members with a different number of parameters are passed over silently; they are no error
    // unless nothing else fits.
    if (signature == nullptr || ZnHandlerTypeInfoGetParameterCount(signature) != argument_count) continue;
    uint32_t score = 0;
    bool fits = true;
    for (uint32_t p = 0; fits && p < argument_count; ++p) {
      // An out parameter takes nothing in, so its register may still be unassigned and has no say
      // in the choice.
      if (ZnHandlerTypeInfoGetParameterMode(signature, p) == kZnHandlerTypeParameterModeOut) continue;
      ZnValueRef value = nullptr;
      // An unassigned argument ends the whole selection with its error, since no other member
      // could accept it in that position as an in parameter.
      if (!ZnScriptFrameRead(frame, argument_registers[p], &value)) return false;
      ZnTypeInfoRef parameter_type = ZnHandlerTypeInfoGetParameterType(signature, p);
      ZnTypeInfoRef value_type = ZnValueGetTypeInfo(value);
      if (value_type == parameter_type) continue;
      ZnResolvedTypeInfo source, target;
      if (!ZnTypeInfoResolve(value_type, &source) || !ZnTypeInfoResolve(parameter_type, &target)) return false;
      // The null value fits only an optional parameter, and then at no cost, so it does not count
      // against the member.
      if (source.named_type == kZnNullTypeInfo || source.type == kZnNullTypeInfo) {
        fits = target.is_optional;
        continue;
      }
      if (ZnResolvedTypeInfoConforms(&source, &target))
        score += 1;
      else
        fits = false;
    }
    if (!fits) continue;
    // The comparison is strict, so among members with equal scores the one listed first in the
    // group is kept.
    if (!found || score < best_score) {
      found = true;
      best_score = score;
      r_target->module = owner;
      r_target->definition = member;
    }
  }
  if (found) {
    if (group_module != r_target->module || true) {
      if (!OwnerInstance(frame, r_target->module, &r_target->instance)) return false;
    }
    return true;
  }
  // The message lists the members and the argument types.
  ZnStringRef handlers = nullptr, types = nullptr;
  // If only the second string fails, the first has already been created and must be released; if
  // the first fails, the pointer is still null.
  if (!ZnStringCreateMutable(0, &handlers) || !ZnStringCreateMutable(0, &types)) {
    ZnValueRelease(handlers);
    return false;
  }
  for (uint32_t h = 0; h < group->handler_count; ++h) {
    ZnScriptDefinition* member = ZnScriptModuleDefinitionAt(group_module, group->handlers[h]);
    if (h != 0) ZnStringAppendNativeChar(handlers, ',');
    ZnStringAppend(handlers, ZnNameGetString(ZnScriptModuleGetDefinitionName(group_module, member)));
  }
  for (uint32_t a = 0; a < argument_count; ++a) {
    if (a != 0) ZnStringAppendNativeChar(types, ',');
    // This reads without the check, because an out argument may be unassigned here. It is listed
    // with the null type instead of raising a second error that would hide the real one.
    ZnValueRef value = ZnScriptFramePeek(frame, argument_registers[a]);
    ZnTypeInfoRef type = value != nullptr ? ZnValueGetTypeInfo(value) : kZnNullTypeInfo;
    ZnStringAppend(types, ZnNameGetString(ZnScriptTypeNameForMessage(type)));
  }
  ZnScriptThrowNoMatchingHandler(handlers, types);
  ZnValueRelease(handlers);
  ZnValueRelease(types);
  return false;
}

// A new frame for a call of a bytecode handler from the frame (invoke).
bool PushCall(ZnScriptFrame*& frame, const Target& target, const uint32_t* operands, uint32_t count,
              uint32_t resume) {
  auto* handler = ZnScriptDefinitionAs<ZnScriptHandlerDefinition>(target.definition);
  ZnTypeInfoRef signature = ZnScriptModuleTypeInfoAt(target.module, handler->type);
  uint32_t parameters = ZnHandlerTypeInfoGetParameterCount(signature);
  // Operand 0 names what is called and operand 1 is the result register, so 5 operands mean 3
  // arguments.
  uint32_t arguments = count - 2;
  if (arguments != parameters) return ZnScriptThrowWrongNumberOfArguments(target.module, target.definition);
  const uint32_t* registers = operands + 2;
  bool keeps_map = false;
  // All arguments are checked before the callee's frame exists, so a failure here has no frame to
  // undo and is reported from the caller.
  for (uint32_t p = 0; p < parameters; ++p) {
    uint32_t mode = ZnHandlerTypeInfoGetParameterMode(signature, p);
    if (mode != kZnHandlerTypeParameterModeIn) keeps_map = true;
    // An out parameter is not read from the caller; its slot in the callee starts unassigned, and
    // Return insists that the callee has filled it.
    if (mode == kZnHandlerTypeParameterModeOut) continue;
    ZnValueRef value = nullptr;
    if (!ZnScriptFrameRead(*frame, registers[p], &value)) return false;
    bool conforms = false;
    ZnTypeInfoRef type = ZnHandlerTypeInfoGetParameterType(signature, p);
    if (!ZnScriptValueConforms(value, type, &conforms)) return false;
    if (!conforms) return ZnScriptThrowArgumentValueType(target.module, target.definition, p, type, value);
  }
  ZnScriptFrame* callee = ZnScriptMakeFrame(target.instance, target.definition);
  if (callee == nullptr) return false;
  for (uint32_t p = 0; p < parameters; ++p) {
    if (ZnHandlerTypeInfoGetParameterMode(signature, p) == kZnHandlerTypeParameterModeOut) continue;
    // The value can go straight into the slot: its type was checked in the first loop, and a new
    // frame has no old value there to release.
    callee->slots[p] = ZnValueRetain(frame->slots[registers[p]]);
  }
  // All argument registers are copied, not just those of out parameters, so that the parameter
  // number indexes the map. For registers 7 and 4 with only the second parameter out, the map is
  // {7, 4} and slot 1 goes back to register 4. The copy is needed because the operand buffer is
  // overwritten by the next instruction.
  if (keeps_map) callee->argument_map.assign(registers, registers + arguments);
  callee->result_register = operands[1];
  callee->caller = frame;
  // The caller will continue after the invoke once the callee has returned.
  frame->address = resume;
  // The loop's current frame changes only when nothing can fail any more; on each failure above it
  // is still the caller.
  frame = callee;
  return true;
}

// invoke_indirect of a handler value that is not the machine's own.
bool InvokeForeignHandlerValue(ZnScriptFrame& frame, ZnHandlerRef handler, const uint32_t* operands, uint32_t count) {
  uint32_t arguments = count - 2;
  // Each entry holds its own reference, because the called handler may replace entries for its out
  // parameters. Whatever is in the array at the end is released once.
  std::vector<ZnValueRef> values(arguments, nullptr);
  for (uint32_t a = 0; a < arguments; ++a) {
    ZnValueRef value = nullptr;
    if (!ZnScriptFrameRead(frame, operands[2 + a], &value)) {
      for (ZnValueRef held : values) ZnValueRelease(held);
      return false;
    }
    values[a] = ZnValueRetain(value);
  }
  ZnValueRef result = nullptr;
  bool ok = ZnHandlerInvoke(handler, values.data(), arguments, &result);
  ZnTypeInfoRef type = ZnValueGetTypeInfo(handler);
  ZnResolvedTypeInfo resolved;
  if (ok && ZnTypeInfoResolve(type, &resolved) && ZnTypeInfoIsHandler(resolved.type)) {
    uint32_t parameters = ZnHandlerTypeInfoGetParameterCount(resolved.type);
    for (uint32_t p = 0; ok && p < parameters && p < arguments; ++p) {
      // Only out and in-out values travel back to the argument registers, where they are checked
      // against the register's type like any other write.
      if (ZnHandlerTypeInfoGetParameterMode(resolved.type, p) == kZnHandlerTypeParameterModeIn) continue;
      ok = ZnScriptFrameWrite(frame, operands[2 + p], values[p] != nullptr ? values[p] : kZnNull);
    }
  }
  // The result is written last, so it wins if the result register is also an out argument.
  if (ok) ok = ZnScriptFrameWrite(frame, operands[1], result != nullptr ? result : kZnNull);
  ZnValueRelease(result);
  for (ZnValueRef held : values) ZnValueRelease(held);
  return ok;
}

bool Reset(ZnScriptFrame& frame, uint32_t reg) {
  if (reg >= frame.slot_count) return ZnErrorThrowGeneric(ZnSTR("register out of range"));
  ZnTypeInfoRef type = ZnScriptFrameRegisterType(frame, reg);
  // A register whose type has no default, or that has no type, becomes unassigned, and reading it
  // before the next assignment is an error.
  ZnValueRef initial = type != nullptr ? ZnTypeInfoGetDefault(type) : nullptr;
  ZnValueRef old = frame.slots[reg];
  frame.slots[reg] = initial != nullptr ? ZnValueRetain(initial) : nullptr;
  ZnValueRelease(old);
  return true;
}

// Resolves the definition first, then reads by kind: a constant from the owner module's value
// table, a variable from the slots of the owner's instance, a handler as a handler value. The
// result passes through ZnScriptFrameWrite, so the destination's type is checked in each case.
bool Fetch(ZnScriptFrame& frame, uint32_t destination, ZnScriptDefinition* definition) {
  Target target = {};
  if (!ResolveTarget(frame, definition, &target)) return false;
  switch (target.definition->kind) {
    case kZnScriptDefinitionKindConstant: {
      uint32_t index = ZnScriptDefinitionAs<ZnScriptConstantDefinition>(target.definition)->value;
      if (index >= target.module->value_count) return ZnErrorThrowGeneric(ZnSTR("constant out of range"));
      ZnValueRef value = target.module->values[index];
      return ZnScriptFrameWrite(frame, destination, value != nullptr ? value : kZnNull);
    }
    case kZnScriptDefinitionKindVariable: {
      uint32_t slot = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(target.definition)->slot_index;
      // A slot index out of range is treated like a variable that was never assigned.
      ZnValueRef value = slot < target.module->module_variable_count ? target.instance->slots[slot] : nullptr;
      if (!IsAssigned(value)) return ZnScriptThrowModuleVariableNotDefined(target.module, target.definition);
      return ZnScriptFrameWrite(frame, destination, value);
    }
    case kZnScriptDefinitionKindHandler:
    case kZnScriptDefinitionKindForeignHandler: {
      ZnHandlerRef value = nullptr;
      if (!ZnScriptInstanceGetHandlerValue(target.instance, target.definition, &value)) return false;
      return ZnScriptFrameWrite(frame, destination, value != nullptr ? value : kZnNull);
    }
    default:
      return ZnErrorThrowGeneric(ZnSTR("definition cannot be fetched"));
  }
}

bool Store(ZnScriptFrame& frame, uint32_t source, ZnScriptDefinition* definition) {
  ZnValueRef value = nullptr;
  if (!ZnScriptFrameRead(frame, source, &value)) return false;
  Target target = {};
  if (!ResolveTarget(frame, definition, &target)) return false;
  if (target.definition->kind != kZnScriptDefinitionKindVariable) return true;
  auto* variable = ZnScriptDefinitionAs<ZnScriptVariableDefinition>(target.definition);
  ZnTypeInfoRef type = ZnScriptModuleTypeInfoAt(target.module, variable->type);
  // Stays true for a variable without a type, which accepts any value.
  bool conforms = true;
  if (type != nullptr && !ZnScriptValueConforms(value, type, &conforms)) return false;
  if (!conforms) return ZnScriptThrowModuleVariableValueType(target.module, target.definition, type, value);
  if (variable->slot_index >= target.module->module_variable_count) return true;
  ZnValueRef& slot = target.instance->slots[variable->slot_index];
  ZnValueRef old = slot;
  // Retained before the old value is released, as in ZnScriptFrameStore, since the variable may
  // already hold this same value.
  slot = ZnValueRetain(value);
  ZnValueRelease(old);
  return true;
}

// Operand 0 is the destination and the rest are the elements, so a single operand makes an empty
// list. The list is complete before the destination is written, which lets the destination also be
// one of the elements.
bool AssignList(ZnScriptFrame& frame, const uint32_t* operands, uint32_t count) {
  std::vector<ZnValueRef> elements;
  elements.reserve(count - 1);
  for (uint32_t i = 1; i < count; ++i) {
    ZnValueRef value = nullptr;
    if (!ZnScriptFrameRead(frame, operands[i], &value)) return false;
    elements.push_back(value);
  }
  ZnProperListRef list;
  if (!ZnProperListCreate(elements.data(), static_cast<uint32_t>(elements.size()), &list)) return false;
  bool ok = ZnScriptFrameWrite(frame, operands[0], list);
  // The register has its own reference by now, so the one from the creation is given up whether or
  // not the write succeeded.
  ZnValueRelease(list);
  return ok;
}

bool AssignArray(ZnScriptFrame& frame, const uint32_t* operands, uint32_t count) {
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  bool ok = true;
  // Keys and values alternate after the destination: 5 operands give the pairs (1, 2) and (3, 4).
  for (uint32_t i = 1; ok && i + 1 < count; i += 2) {
    ZnValueRef key = nullptr, value = nullptr;
    ok = ZnScriptFrameRead(frame, operands[i], &key) && ZnScriptFrameRead(frame, operands[i + 1], &value);
    if (!ok) break;
    // Keys are not converted; a number used as a key is an error.
    if (ZnValueGetTypeCode(key) != kZnValueTypeCodeString) {
      ok = ZnScriptThrowNotAString(key);
      break;
    }
    ZnNameRef name = nullptr;
    ok = ZnNameCreate(key, &name) && ZnArrayStoreValue(array, false, name, value);
    ZnValueRelease(name);
  }
  ZnArrayRef immutable = nullptr;
  ok = ok && ZnArrayCopyAndRelease(array, &immutable);
  if (!ok) {
    // The mutable array is handed over only by a successful copy. If a pair failed, or the copy
    // itself did, immutable is still null and the array has to be released here.
    if (immutable == nullptr) ZnValueRelease(array);
    return false;
  }
  ok = ZnScriptFrameWrite(frame, operands[0], immutable);
  ZnValueRelease(immutable);
  return ok;
}

// Accepts a boolean in three forms: the two constants, compared by pointer as the quick case,
// another boolean value, compared by equality, and a foreign bool, read from its contents. Numbers
// and strings are not converted but raise an error.
bool Condition(ZnScriptFrame& frame, uint32_t reg, bool* r_true) {
  ZnValueRef value = nullptr;
  if (!ZnScriptFrameRead(frame, reg, &value)) return false;
  if (value == kZnTrue || value == kZnFalse) {
    *r_true = value == kZnTrue;
    return true;
  }
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeBoolean) {
    *r_true = ZnValueIsEqualTo(value, kZnTrue);
    return true;
  }
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeForeignValue && ZnValueGetTypeInfo(value) == kZnBoolTypeInfo) {
    *r_true = *static_cast<uint8_t*>(ZnForeignValueGetContentsPtr(value)) != 0;
    return true;
  }
  return ZnScriptThrowNotABoolean(value);
}

// Checks the return of a frame and hands its results on: to the caller's
// registers, or (for the outermost frame) to the outside caller.
bool Return(ZnScriptFrame& frame, const uint32_t* operands, uint32_t count, ZnValueRef* x_arguments,
            ZnValueRef* r_result) {
  // A return without an operand yields the null value, which must still conform to the declared
  // return type.
  ZnValueRef result = kZnNull;
  if (count == 1 && !ZnScriptFrameRead(frame, operands[0], &result)) return false;
  ZnTypeInfoRef return_type = ZnHandlerTypeInfoGetReturnType(frame.signature);
  bool conforms = false;
  if (!ZnScriptValueConforms(result, return_type, &conforms)) return false;
  if (!conforms) return ZnScriptThrowReturnValueType(frame.module, frame.definition, return_type, result);
  // Each out and in-out parameter must be assigned before anything is handed on, so a missing one
  // leaves the caller's registers unchanged.
  for (uint32_t p = 0; p < frame.parameter_count; ++p) {
    if (ZnHandlerTypeInfoGetParameterMode(frame.signature, p) == kZnHandlerTypeParameterModeIn) continue;
    if (!IsAssigned(frame.slots[p])) return ZnScriptThrowOutParameterNotDefined(frame.module, frame.definition, p);
  }
  ZnScriptFrame* caller = frame.caller;
  if (caller != nullptr) {
    for (uint32_t p = 0; p < frame.parameter_count && p < frame.argument_map.size(); ++p) {
      if (ZnHandlerTypeInfoGetParameterMode(frame.signature, p) == kZnHandlerTypeParameterModeIn) continue;
      // The caller's register can have a narrower type than the parameter, so the write may still
      // fail. The returning frame has not been destroyed at that point, and the error is reported
      // from it.
      if (!ZnScriptFrameWrite(*caller, frame.argument_map[p], frame.slots[p])) return false;
    }
    // Written after the out parameters, so the result prevails where both name the same register.
    if (frame.result_register >= 0 &&
        !ZnScriptFrameWrite(*caller, static_cast<uint32_t>(frame.result_register), result))
      return false;
    return true;
  }
  if (x_arguments != nullptr) {
    for (uint32_t p = 0; p < frame.parameter_count; ++p) {
      if (ZnHandlerTypeInfoGetParameterMode(frame.signature, p) == kZnHandlerTypeParameterModeIn) continue;
      // The argument array owns its entries: the old value is released in exchange for a retained
      // new one, which outlives the frame.
      ZnValueRef old = x_arguments[p];
      x_arguments[p] = ZnValueRetain(frame.slots[p]);
      ZnValueRelease(old);
    }
  }
  *r_result = ZnValueRetain(result);
  return true;
}

}  // namespace

// Takes over the outermost frame and destroys it on success and on failure alike, so the caller
// must not touch it afterwards. Calls and returns between bytecode handlers only change which
// frame is current; the same loop carries on.
bool ZnScriptRun(ZnScriptFrame* outermost, ZnValueRef* x_arguments, ZnValueRef* r_result) {
  ZnScriptFrame* frame = outermost;
  uint32_t operands[kZnScriptMaximumOperands];
  for (;;) {
    ZnScriptModule* module = frame->module;
    // The start of the instruction is kept apart from the moving address, because jumps count from
    // it and errors are located by it.
    uint32_t start = frame->address;
    uint32_t address = start;
    ZnScriptOpcode code;
    uint32_t count;
    // Decoding moves address past the instruction, so it already points to the next one unless a
    // jump changes it. The handler's finish address is passed as the limit.
    bool ok = ZnScriptDecodeInstruction(module->bytecode, frame->handler->finish_address, &address, &code, &count,
                                        operands);
    if (!ok) {
      // Running off the end of a handler, or into a broken instruction.
      ok = ZnErrorThrowGeneric(ZnSTR("handler ended without return"));
    } else {
      switch (code) {
        case kZnScriptOpcodeJump:
          // The offset counts from the jump itself, not from the instruction after it: an offset
          // of 12 in a jump at 40 leads to 52.
          address = static_cast<uint32_t>(start + ZnScriptDecodeJumpOperand(operands[0]));
          break;
        case kZnScriptOpcodeJumpIfFalse:
        case kZnScriptOpcodeJumpIfTrue: {
          bool truth = false;
          ok = Condition(*frame, operands[0], &truth);
          // One test serves both operations: the right side is true for jump-if-true and false for
          // jump-if-false, so the jump is taken when the condition equals it.
          if (ok && truth == (code == kZnScriptOpcodeJumpIfTrue))
            address = static_cast<uint32_t>(start + ZnScriptDecodeJumpOperand(operands[1]));
          break;
        }
        case kZnScriptOpcodeAssignConstant: {
          ZnValueRef value = operands[1] < module->value_count ? module->values[operands[1]] : nullptr;
          ok = ZnScriptFrameWrite(*frame, operands[0], value != nullptr ? value : kZnNull);
          break;
        }
        case kZnScriptOpcodeAssign: {
          ZnValueRef value = nullptr;
          ok = ZnScriptFrameRead(*frame, operands[1], &value) && ZnScriptFrameWrite(*frame, operands[0], value);
          break;
        }
        case kZnScriptOpcodeReturn: {
          ok = Return(*frame, operands, count, frame == outermost ? x_arguments : nullptr, r_result);
          if (!ok) break;
          // The caller must be read before the frame is destroyed. Results were handed on by
          // Return beforehand, since they may be held only by this frame's slots.
          ZnScriptFrame* caller = frame->caller;
          DestroyFrame(frame);
          if (frame == outermost) return true;
          frame = caller;
          // The caller resumes at the address PushCall saved in it; going through the end of the
          // loop would overwrite that address with one from the finished handler.
          continue;
        }
        case kZnScriptOpcodeInvoke: {
          ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, operands[0]);
          Target target;
          ok = definition != nullptr && ResolveTarget(*frame, definition, &target);
          if (ok && target.definition->kind == kZnScriptDefinitionKindDefinitionGroup) {
            // The target is both the source of the group and the place for the chosen member. The
            // group and its module are passed as pointers by value, so overwriting the target does
            // not disturb the search.
            ok = SelectOverload(*frame, target.module,
                                ZnScriptDefinitionAs<ZnScriptDefinitionGroupDefinition>(target.definition),
                                operands + 2, count - 2, &target);
          }
          if (!ok) break;
          if (target.definition->kind == kZnScriptDefinitionKindHandler) {
            frame->address = start;
            ok = PushCall(frame, target, operands, count, address);
            // The frame is now the callee, which has its own start address, so the address update
            // at the end of the loop must be skipped.
            if (ok) continue;
          } else if (target.definition->kind == kZnScriptDefinitionKindForeignHandler) {
            // The definition operand is dropped, leaving the result register first and the
            // arguments after it.
            ok = ZnScriptInvokeForeign(*frame, target.module, target.definition, operands + 1, count - 1);
          } else {
            ok = ZnErrorThrowGeneric(ZnSTR("definition cannot be invoked"));
          }
          break;
        }
        case kZnScriptOpcodeInvokeIndirect: {
          ZnValueRef value = nullptr;
          ok = ZnScriptFrameRead(*frame, operands[0], &value);
          if (!ok) break;
          if (ZnValueGetTypeCode(value) != kZnValueTypeCodeHandler) {
            ok = ZnScriptThrowNotAHandler(value);
            break;
          }
          ZnScriptInstance* instance;
          ZnScriptDefinition* definition;
          // A handler value of this machine carries its own instance, which is used in place of
          // the module's shared one. Its bytecode runs as a pushed frame in this loop, so calls
          // through handler values do not deepen the native stack either.
          if (ZnScriptHandlerValueIsOurs(value, &instance, &definition)) {
            Target target{instance->module, instance, definition};
            if (definition->kind == kZnScriptDefinitionKindHandler) {
              frame->address = start;
              // The operands of invoke: definition, result, arguments.
              ok = PushCall(frame, target, operands, count, address);
              if (ok) continue;
            } else {
              ok = ZnScriptInvokeForeign(*frame, target.module, definition, operands + 1, count - 1);
            }
          } else {
            ok = InvokeForeignHandlerValue(*frame, value, operands, count);
          }
          break;
        }
        case kZnScriptOpcodeFetch: {
          ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, operands[1]);
          ok = definition != nullptr && Fetch(*frame, operands[0], definition);
          break;
        }
        case kZnScriptOpcodeStore: {
          ZnScriptDefinition* definition = ZnScriptModuleDefinitionAt(module, operands[1]);
          ok = definition != nullptr && Store(*frame, operands[0], definition);
          break;
        }
        case kZnScriptOpcodeAssignList:
          ok = AssignList(*frame, operands, count);
          break;
        case kZnScriptOpcodeAssignArray:
          ok = AssignArray(*frame, operands, count);
          break;
        case kZnScriptOpcodeReset:
          // Resets the listed registers in order and stops at the first that fails.
          for (uint32_t i = 0; ok && i < count; ++i) ok = Reset(*frame, operands[i]);
          break;
        default:
          break;
      }
    }
    if (!ok) {
      // Points the frame back at the failing instruction, so the backtrace looks up its position.
      frame->address = start;
      // Some failures set no error of their own, such as a definition index that yields null, so a
      // general one is raised to keep the rule that false comes with an error pending.
      if (!ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("invalid instruction"));
      // Stopping at the outermost frame's caller destroys each frame of this run, the outermost
      // included, and none beyond it.
      UnwindFrames(frame, outermost->caller);
      return false;
    }
    frame->address = address;
  }
}
