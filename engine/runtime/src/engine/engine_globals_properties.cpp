// The engine module's engine-wide properties: the error texts, the flags of
// interrupts and variables, the stack and recursion limits and the secure
// mode with its categories.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "runtime/engine_ops.h"
#include "script/expression_parser.h"
#include "script/handler_list.h"
#include "script/secure_mode.h"

namespace {

void DeliverEmpty(ZnStringRef* r_value) { *r_value = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

// The categories in their bit order.
constexpr ZnExecSetEntry kSecurityCategories[] = {
    {"disk", 0},          {"network", 1}, {"process", 2},     {"registryRead", 3}, {"registryWrite", 4},
    {"printing", 5},      {"privacy", 6}, {"applescript", 7}, {"doalternate", 8},  {"external", 9},
};

// The smallest recursion limit a script can set.
constexpr uint32_t kLowestRecursionLimit = 65536;

// Native stack in use below the base of the engine's stack.
uint32_t StackInUse() {
  if (Znstackbottom == 0) return 0;
  char marker = 0;
  uintptr_t here = reinterpret_cast<uintptr_t>(&marker);
  uintptr_t used = Znstackbottom > here ? Znstackbottom - here : here - Znstackbottom;
  return used > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(used);
}

}  // namespace

const ZnExecSetTypeInfo kZnEngineSecurityCategoriesType = {
    "Engine.SecurityCategories", sizeof kSecurityCategories / sizeof kSecurityCategories[0], kSecurityCategories,
};

void ZnEngineGetScriptExecutionErrors(ZnExecContext&, ZnStringRef* r_value) { DeliverEmpty(r_value); }
void ZnEngineGetScriptParsingErrors(ZnExecContext&, ZnStringRef* r_value) { DeliverEmpty(r_value); }

void ZnEngineGetAllowInterrupts(ZnExecContext&, bool* r_value) { *r_value = Znallowinterrupts; }
void ZnEngineSetAllowInterrupts(ZnExecContext&, bool value) { Znallowinterrupts = value; }
void ZnEngineGetExplicitVariables(ZnExecContext&, bool* r_value) { *r_value = Znexplicitvariables; }
void ZnEngineSetExplicitVariables(ZnExecContext&, bool value) { Znexplicitvariables = value; }
void ZnEngineGetPreserveVariables(ZnExecContext&, bool* r_value) { *r_value = Znpreservevariables; }
void ZnEngineSetPreserveVariables(ZnExecContext&, bool value) { Znpreservevariables = value; }

void ZnEngineGetStackLimit(ZnExecContext&, uint32_t* r_value) { *r_value = Znpendingstacksize; }
void ZnEngineSetStackLimit(ZnExecContext&, uint32_t value) { Znpendingstacksize = value; }
void ZnEngineGetEffectiveStackLimit(ZnExecContext&, uint32_t* r_value) { *r_value = Znstacksize; }

void ZnEngineGetRecursionLimit(ZnExecContext&, uint32_t* r_value) { *r_value = Znrecursionlimit; }

uint32_t ZnEngineRecursionLimitMargin(uint32_t stack_size) {
  // Half the stack, never less than 64 KiB. Recursion is checked at each
  // handler call only; between two checks a handler may evaluate an
  // expression a thousand operators deep, which takes a few hundred KiB
  // in itself.
  const uint32_t half = stack_size / 2;
  return half > kZnMinimumStackSize ? half : kZnMinimumStackSize;
}

void ZnEngineSetRecursionLimit(ZnExecContext&, uint32_t value) {
  uint64_t limit = value;
  if (limit < kLowestRecursionLimit) limit = kLowestRecursionLimit;
  const uint64_t in_use = uint64_t{StackInUse()} * 3;
  if (limit < in_use) limit = in_use;
  const uint32_t margin = ZnEngineRecursionLimitMargin(Znstacksize);
  const uint64_t highest = Znstacksize > margin ? Znstacksize - margin : 0;
  if (limit > highest) limit = highest;
  if (limit < kZnMinimumRecursionLimit) limit = kZnMinimumRecursionLimit;
  Znrecursionlimit = static_cast<uint32_t>(limit);
}

void ZnEngineGetSecureMode(ZnExecContext&, bool* r_value) {
  *r_value = (Znsecurityflags & kZnSecureAllCategories) == kZnSecureAllCategories;
}
void ZnEngineSetSecureMode(ZnExecContext&, bool) {
  // Any value turns it on; it cannot be turned off.
  Znsecuremode = true;
  Znsecurityflags |= kZnSecureAllCategories;
}
void ZnEngineGetSecurityCategories(ZnExecContext&, uint32_t* r_mask) { *r_mask = kZnSecureAllCategories; }
void ZnEngineGetSecurityPermissions(ZnExecContext&, uint32_t* r_mask) {
  *r_mask = ~Znsecurityflags & kZnSecureAllCategories;
}
void ZnEngineSetSecurityPermissions(ZnExecContext&, uint32_t mask) {
  Znsecurityflags |= ~mask & kZnSecureAllCategories;
}
