// Building "__builtin__" and the native side of its handlers.
#include "start/builtin_module.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/foundation.h"
#include "module/module_record.h"
#include "vm/bytecode.h"

namespace {

// The position of a row in kTypes is also its position in the definitions array that
// ZnScriptBuildBuiltinModule fills, so the two are read with the same index.
struct BuiltinType {
  const char* name;
  const char* binding;
};

const BuiltinType kTypes[] = {
    {"any", "ZnAnyTypeInfo"},          {"undefined", "ZnNullTypeInfo"},          {"boolean", "ZnBooleanTypeInfo"},
    {"number", "ZnNumberTypeInfo"},    {"string", "ZnStringTypeInfo"},           {"data", "ZnDataTypeInfo"},
    {"array", "ZnArrayTypeInfo"},      {"list", "ZnProperListTypeInfo"},         {"bool", "ZnForeignBoolTypeInfo"},
    {"int", "ZnForeignIntTypeInfo"},   {"uint", "ZnForeignUIntTypeInfo"},        {"float", "ZnForeignFloatTypeInfo"},
    {"double", "ZnForeignDoubleTypeInfo"}, {"pointer", "ZnForeignPointerTypeInfo"},
};

// The type is a name from the first column of kTypes, such as "uint", and not a binding string.
// TypeDefinition turns it into a definition index.
struct BuiltinParameter {
  uint32_t mode;
  const char* name;
  const char* type;
};

// Only the first parameter_count entries of parameters are read; the rest stay zeroed with null
// names. A handler with three parameters would need a larger array here and a larger
// parameter_types in the build loop.
struct BuiltinHandler {
  const char* name;
  const char* binding;
  BuiltinParameter parameters[2];
  uint32_t parameter_count;
  const char* returns;
};

// Modes and types here have to agree with the native functions at the end of the file: an inout
// "uint" arrives as uint32_t*, an in "double" as a plain double, and "undefined" stands for a void
// return.
const BuiltinHandler kHandlers[] = {
    {"RepeatCounted", "ZnScriptBuiltinRepeatCounted", {{kZnHandlerTypeParameterModeInOut, "count", "uint"}}, 1, "bool"},
    {"RepeatUpToCondition",
     "ZnScriptBuiltinRepeatUpToCondition",
     {{kZnHandlerTypeParameterModeIn, "counter", "double"}, {kZnHandlerTypeParameterModeIn, "limit", "double"}},
     2,
     "bool"},
    {"RepeatUpToIterate",
     "ZnScriptBuiltinRepeatUpToIterate",
     {{kZnHandlerTypeParameterModeIn, "counter", "double"}, {kZnHandlerTypeParameterModeIn, "step", "double"}},
     2,
     "double"},
    {"RepeatDownToCondition",
     "ZnScriptBuiltinRepeatDownToCondition",
     {{kZnHandlerTypeParameterModeIn, "counter", "double"}, {kZnHandlerTypeParameterModeIn, "limit", "double"}},
     2,
     "bool"},
    {"RepeatDownToIterate",
     "ZnScriptBuiltinRepeatDownToIterate",
     {{kZnHandlerTypeParameterModeIn, "counter", "double"}, {kZnHandlerTypeParameterModeIn, "step", "double"}},
     2,
     "double"},
    {"Throw", "ZnScriptBuiltinThrow", {{kZnHandlerTypeParameterModeIn, "reason", "string"}}, 1, "undefined"},
};

constexpr uint32_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

// Expects definitions to be filled already, in the order of kTypes. A name without a row gives
// kZnScriptBuilderInvalidIndex, so a type named in kHandlers needs its row in kTypes.
uint32_t TypeDefinition(const uint32_t* definitions, const char* name) {
  for (uint32_t i = 0; i < kTypeCount; ++i)
    if (std::strcmp(kTypes[i].name, name) == 0) return definitions[i];
  return kZnScriptBuilderInvalidIndex;
}

}  // namespace

bool ZnScriptBuildBuiltinModule(void** r_bytes, uint32_t* r_length) {
  ZnScriptModuleBuilderRef builder;
  if (!ZnScriptModuleBuilderCreate(kZnScriptModuleKindNone, ZnNAME("__builtin__"), &builder)) return false;
  uint32_t definitions[kTypeCount];
  // Types come before handlers because the handler loop looks their definition indexes up in this
  // array.
  for (uint32_t i = 0; i < kTypeCount; ++i) {
    uint32_t type;
    ZnScriptModuleBuilderAddForeignType(builder, ZnSTR(kTypes[i].binding), &type);
    ZnScriptModuleBuilderReserveDefinition(builder, kZnScriptDefinitionKindType, &definitions[i]);
    ZnScriptModuleBuilderDefineType(builder, ZnNAME(kTypes[i].name), type, definitions[i]);
    ZnScriptModuleBuilderAddExport(builder, definitions[i]);
  }
  for (const BuiltinHandler& handler : kHandlers) {
    uint32_t return_type;
    ZnScriptModuleBuilderAddDefinedType(builder, TypeDefinition(definitions, handler.returns), &return_type);
    uint32_t parameter_types[2];
    // The types are made before the handler type is opened, so that only parameters are added
    // between its begin and its end.
    for (uint32_t p = 0; p < handler.parameter_count; ++p)
      ZnScriptModuleBuilderAddDefinedType(builder, TypeDefinition(definitions, handler.parameters[p].type),
                                          &parameter_types[p]);
    ZnScriptModuleBuilderBeginForeignHandlerType(builder, return_type);
    for (uint32_t p = 0; p < handler.parameter_count; ++p)
      ZnScriptModuleBuilderAddHandlerTypeParameter(builder, handler.parameters[p].mode,
                                                   ZnNAME(handler.parameters[p].name), parameter_types[p]);
    uint32_t signature;
    ZnScriptModuleBuilderEndHandlerType(builder, &signature);
    uint32_t index;
    ZnScriptModuleBuilderReserveDefinition(builder, kZnScriptDefinitionKindForeignHandler, &index);
    ZnScriptModuleBuilderDefineForeignHandler(builder, ZnNAME(handler.name), signature, ZnSTR(handler.binding),
                                              index);
    ZnScriptModuleBuilderAddExport(builder, index);
  }
  ZnStreamRef stream;
  if (!ZnMemoryOutputStreamCreate(&stream)) {
    // With no stream to write to, finishing on null gives the builder up without output.
    ZnScriptModuleBuilderFinish(builder, nullptr);
    return false;
  }
  // The results of the builder calls above are not looked at: a builder that has failed makes this
  // finish return false. The bytes are then not taken from the stream, because && stops at the
  // first failure.
  bool ok = ZnScriptModuleBuilderFinish(builder, stream) && ZnMemoryOutputStreamFinish(stream, r_bytes, r_length);
  ZnValueRelease(stream);
  // An error that is already pending says more about the cause, so the general message is thrown
  // only when there is none.
  if (!ok && !ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("cannot build the __builtin__ module"));
  return ok;
}

// Called before each pass. A count of 2 gives true (leaving 1), true (leaving 0), then false, so
// the body runs twice. Testing for zero first keeps the unsigned count from wrapping round.
bool ZnScriptBuiltinRepeatCounted(uint32_t* x_count) {
  if (*x_count == 0) return false;
  *x_count -= 1;
  return true;
}

// The limit is included: counting from 1 up to 3 by 1 passes for 1, 2 and 3 and stops at 4.
bool ZnScriptBuiltinRepeatUpToCondition(double counter, double limit) { return counter <= limit; }
double ZnScriptBuiltinRepeatUpToIterate(double counter, double step) { return counter + step; }
bool ZnScriptBuiltinRepeatDownToCondition(double counter, double limit) { return counter >= limit; }
// The step is added here as well, so a negative step is what moves the counter down: 5 with a step
// of -2 gives 3.
double ZnScriptBuiltinRepeatDownToIterate(double counter, double step) { return counter + step; }
// Returns normally and leaves the error pending for its caller to notice.
void ZnScriptBuiltinThrow(ZnStringRef reason) { ZnErrorThrowGeneric(reason); }
