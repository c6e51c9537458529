// How syntax nodes reach the runtime library's operations. Every command,
// function, operator and property ends in one plain function of the runtime
// library, named by a method record ("Math.Abs", "Strings.Length"). The
// runtime library sits above the script library, so it cannot be called by
// name at link time: its start-up binds its modules here, and a node finds
// an operation by the record's name and by its calling shape, the C++ type
// of the implementation the node calls. A node whose operation is not bound
// (its module is not in this engine) raises one clear error that names it.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"

struct ZnExecEnumTypeInfo;
struct ZnExecSetTypeInfo;
struct ZnExecCustomTypeInfo;

// The record that names one operation.
struct ZnMethodInfo {
  // The module, a full stop and the operation: "Math.Abs".
  const char* name;
  // The implementation's arguments besides the execution context: inputs
  // and results together.
  uint32_t parameter_count;
};

// The calling shape: one distinct address per function type.
using ZnMethodShape = const void*;
template <typename Function>
inline constexpr char kZnMethodShapeTag = 0;
template <typename Function>
constexpr ZnMethodShape ZnMethodShapeOf() {
  return &kZnMethodShapeTag<Function>;
}

// The implementation held as a constant object, so that method rows stay
// constant data (function pointers of different types cannot share a field
// in a constant expression).
template <auto Code>
inline constexpr decltype(Code) kZnMethodCode = Code;

// One row of a module's method table.
struct ZnMethod {
  ZnMethodInfo info;
  ZnMethodShape shape;
  // Points at the kZnMethodCode of the implementation.
  const void* code;

  // The implementation when it has the shape Function, else null.
  template <typename Function>
  Function CodeAs() const {
    if (shape != ZnMethodShapeOf<Function>()) return nullptr;
    return *static_cast<const Function*>(code);
  }
};

namespace zn_method_detail {
template <typename Function>
struct Arguments;
template <typename... Inputs>
struct Arguments<void (*)(ZnExecContext&, Inputs...)> {
  static constexpr uint32_t kCount = sizeof...(Inputs);
};
}  // namespace zn_method_detail

// A row for the implementation Code (a function taking the context first):
// ZnMethodRow<ZnMathEvalAbs>("Math.Abs"). Its parameter count and shape
// follow from the function's type, so a row cannot misstate them.
template <auto Code>
constexpr ZnMethod ZnMethodRow(const char* name) {
  using Function = decltype(Code);
  return {{name, zn_method_detail::Arguments<Function>::kCount}, ZnMethodShapeOf<Function>(), &kZnMethodCode<Code>};
}

// A module of the runtime library: its method rows (sorted by name, exact
// byte order; one name may have several rows of different shapes) and the
// type descriptors of the properties it serves (see property_descriptors.h).
// A large module may be bound as several tables under the one name; the
// rows are looked for in each.
struct ZnRuntimeModule {
  // "Math", "Logic", ...: the part of the method names before the full stop.
  const char* name;
  const ZnMethod* methods;
  uint32_t method_count;
  const ZnExecEnumTypeInfo* const* enumerations;
  uint32_t enumeration_count;
  const ZnExecSetTypeInfo* const* sets;
  uint32_t set_count;
  const ZnExecCustomTypeInfo* const* custom_types;
  uint32_t custom_type_count;
};

// Binds the modules (the runtime library's start-up; the array must outlive
// the binding); null or a count of 0 unbinds them all.
void ZnRuntimeModulesBind(const ZnRuntimeModule* const* modules, uint32_t count);
// Binds the modules of a library above the runtime (the extension
// language's Engine operations), looked for after the runtime's own; null
// or a count of 0 unbinds them.
void ZnRuntimeExtraModulesBind(const ZnRuntimeModule* const* modules, uint32_t count);
// The bound module of that name (exact), or null.
const ZnRuntimeModule* ZnRuntimeModuleFind(const char* name);

// The row with that name and shape, or null when its module is not bound or
// has no such row.
const ZnMethod* ZnRuntimeMethodFind(const char* name, ZnMethodShape shape);
// The implementation itself, or null.
template <typename Function>
Function ZnRuntimeMethodCode(const char* name) {
  const ZnMethod* method = ZnRuntimeMethodFind(name, ZnMethodShapeOf<Function>());
  return method != nullptr ? method->CodeAs<Function>() : nullptr;
}

// Changes whenever modules are bound or unbound; 0 until the first binding.
extern uint32_t Znruntimebindinggeneration;

// One holder's lookup of a method row (a node, a call site), redone only
// when the binding has changed since the last lookup.
struct ZnMethodLookup {
  uint32_t generation = 0;
  const ZnMethod* method = nullptr;

  const ZnMethod* Get(const char* name, ZnMethodShape shape) {
    if (generation != Znruntimebindinggeneration) {
      method = ZnRuntimeMethodFind(name, shape);
      generation = Znruntimebindinggeneration;
    }
    return method;
  }
  template <typename Function>
  Function Code(const char* name) {
    const ZnMethod* found = Get(name, ZnMethodShapeOf<Function>());
    return found != nullptr ? found->CodeAs<Function>() : nullptr;
  }
};

// The type descriptors of the bound modules, by their dotted names; null
// when none is bound under the name.
const ZnExecEnumTypeInfo* ZnRuntimeEnumTypeFind(const char* name);
const ZnExecSetTypeInfo* ZnRuntimeSetTypeFind(const char* name);
const ZnExecCustomTypeInfo* ZnRuntimeCustomTypeFind(const char* name);

// The error of a node whose operation is not bound: error 1 at the
// context's position, with the hint "<word>: <method> is not available in
// this engine" (the method part left out when the node names none), and
// status 0.
constexpr uint16_t kZnExecErrorNotAvailable = 1;
void ZnExecContextThrowNotAvailable(ZnExecContext& context, const char* word, const char* method);

// A statement's operation through its call site's lookup; null after
// raising the error that names the statement's word and the method.
template <typename Function>
Function ZnRuntimeOperation(ZnExecContext& context, ZnMethodLookup& x_lookup, const char* word, const char* method) {
  Function code = x_lookup.Code<Function>(method);
  if (code == nullptr) ZnExecContextThrowNotAvailable(context, word, method);
  return code;
}
