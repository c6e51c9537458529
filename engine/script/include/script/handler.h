// One handler of a script: a command or message handler, a function, a
// property getter or setter, or a "before" or "after" handler. It parses its
// header and body, keeps the declarations of its parameters, locals,
// globals and constants, and runs its statements when a message or call
// reaches it. While it runs it holds the live variables of that invocation;
// nested and recursive invocations save and restore them.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "foundation/api.h"
#include "script/numeric_form.h"
#include "script/script_cursor.h"
#include "script/script_declarations.h"

class ZnCallArguments;
class ZnExecContext;
class ZnExpression;
class ZnHandlerList;
class ZnParameter;
class ZnStatement;
class ZnVariable;
class ZnVariableRef;
struct ZnContainer;

// Handler kinds, in the order of the handler tables.
enum : uint8_t {
  kZnHandlerKindMessage = 1,
  kZnHandlerKindFunction = 2,
  kZnHandlerKindGetProp = 3,
  kZnHandlerKindSetProp = 4,
  kZnHandlerKindBefore = 5,
  kZnHandlerKindAfter = 6,
};

// Parse errors of a handler.
enum : uint16_t {
  kZnParseErrorHandlerStatement = 166,
  kZnParseErrorHandlerEndName = 167,
  kZnParseErrorHandlerEndsOnBlankLine = 168,
  kZnParseErrorHandlerName = 169,
  kZnParseErrorHandlerParameter = 170,
  kZnParseErrorHandlerEndsAfterHeader = 171,
  kZnParseErrorHandlerToken = 173,
  kZnParseErrorHandlerEndWithoutName = 174,
  kZnParseErrorHandlerNoName = 175,
  kZnParseErrorHandlerControlWord = 176,
  kZnParseErrorHandlerDuplicateParameter = 493,
};

// Execution errors of a handler.
enum : uint16_t {
  kZnExecErrorHandlerStatement = 241,
  kZnExecErrorHandlerParameter = 242,
};

// Parameter declaration flag: passed by reference ("@name").
constexpr uint8_t kZnHandlerParameterByReference = 0x01;

class ZnHandler {
 public:
  ZnHandler(uint8_t kind, bool is_private);
  ZnHandler(const ZnHandler&) = delete;
  ZnHandler& operator=(const ZnHandler&) = delete;
  // Destroys the statements, the declarations, the constants, "it" and the
  // name.
  ~ZnHandler();

  // Parses the header and the body, the cursor standing after the kind word.
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool property_handler);
  // Binds the actual parameters (a chain made by the caller), runs the
  // statements and returns the final execution status.
  int32_t Execute(ZnExecContext& context, ZnParameter* first_parameter);
  // The same with the actual parameters evaluated by the caller onto its
  // native stack (TakesCallArguments).
  int32_t Execute(ZnExecContext& context, const ZnCallArguments& arguments);
  // A message or function handler that takes no parameter by reference:
  // a call may bind it from ZnCallArguments.
  bool TakesCallArguments() const { return !property_handler_ && !has_reference_parameter_; }
  // The same for a handler that is not private either (one flag, set when
  // the header is parsed: every call of its own script asks it).
  bool TakesDirectCalls() const { return takes_direct_calls_; }
  // A getProp or setProp handler that takes no parameter by reference: a
  // property message may bind it from ZnCallArguments, given its key first
  // only when it declares one (HasIndexParameter), as the chain binds it.
  bool TakesPropertyArguments() const { return property_handler_ && !has_reference_parameter_; }
  bool HasIndexParameter() const { return has_index_parameter_; }

  // Variable lookup for the parsers: locals, parameters, declared globals,
  // "$" names, then the handler list. 1 with a new reference node, 4 when
  // there is none.
  ZnParseStatus FindVariable(ZnNameRef name, ZnExpression** r_expression);
  // Appends a local declaration (the initial value retained; null makes the
  // local hold its own name). While the handler runs a live variable is
  // made too. 1 with a new reference to the local.
  ZnParseStatus AddVariable(ZnNameRef name, ZnValueRef initial_value, ZnVariableRef** r_reference);
  // 1 with a new literal node of the constant's value, else the handler
  // list's answer (4 when none).
  ZnParseStatus FindConstant(ZnNameRef name, ZnExpression** r_expression);
  // The constant's value (a new reference) from the handler or its list.
  bool LookupConstantValue(ZnNameRef name, ZnValueRef* r_value);
  bool AddConstant(ZnNameRef name, ZnValueRef value);
  // Declares the global once; the variable is found or created.
  bool AddGlobal(ZnNameRef name);
  // A local, a parameter or a constant of that name is declared here.
  bool IsDeclared(ZnNameRef name) const;

  // The names of the parameters, the locals and the declared globals, in
  // that order, as a new proper list.
  bool CopyVariableNames(ZnProperListRef* r_list) const;
  // The names of the globals the handler sees, as a new proper list: those
  // it declares, then those its script declares that it does not.
  bool CopyGlobalNames(ZnProperListRef* r_list) const;

  // The running variables of the current invocation (null outside one, or
  // when memory runs out as the local, or the invocation's array of them,
  // is made on first use).
  // (Always inline: every read of a local asks it.)
  [[gnu::always_inline]] ZnVariable* GetRunningLocal(uint16_t index) {
    ZnVariable** locals = running_->locals;
    if (locals == nullptr || index >= locals_count_) [[unlikely]]
      return MakeRunningLocal(index);
    ZnVariable* local = locals[index];
    return local != nullptr ? local : MakeRunningLocal(index);
  }
  // The running local when it exists already (null otherwise): loads only,
  // for the quick reads of the operators.
  [[gnu::always_inline]] ZnVariable* PeekRunningLocal(uint16_t index) const {
    ZnVariable** locals = running_->locals;
    return locals != nullptr && index < locals_count_ ? locals[index] : nullptr;
  }
  // A parameter's binding: the variable and, for a by-reference parameter,
  // the caller's key path.
  const ZnContainer* GetRunningParameter(uint16_t index) const {
    return index < running_->parameter_count ? running_->parameters[index] : nullptr;
  }
  // The variable of a slot bound by value (the invocation's own); null for
  // a caller's container or beyond the slots.
  ZnVariable* PeekRunningOwnParameter(uint16_t index) const {
    return index < running_->parameter_count ? running_->own_variables[index] : nullptr;
  }
  uint16_t GetActualParameterCount() const { return running_->actual_count; }
  uint16_t GetRunningParameterCount() const { return running_->parameter_count; }
  // n = 0 the handler's name; beyond the bindings the empty string; else
  // the value of binding n. Not retained.
  ZnValueRef GetParameter(uint16_t n) const;
  ZnVariableRef* GetItRef() const { return it_; }

  // The declared names, for the engine's name lists: the parameters, the
  // locals (with those that "do" declared while the handler runs) and the
  // globals.
  uint16_t ParameterCount() const { return parameter_count_; }
  ZnNameRef ParameterName(uint16_t index) const;
  uint16_t LocalCount() const { return locals_count_; }
  ZnNameRef LocalName(uint16_t index) const;
  const ZnGlobalDeclarations& Globals() const { return globals_; }

  ZnNameRef Name() const { return name_; }
  uint8_t Kind() const { return kind_; }
  bool IsPrivate() const { return is_private_; }
  bool IsPropertyHandler() const { return property_handler_; }
  ZnHandlerList* List() const { return handler_list_; }
  uint16_t FirstLine() const { return first_line_; }
  uint16_t LastLine() const { return last_line_; }
  uint16_t Depth() const { return depth_; }
  ZnStatement* Statements() const { return statements_; }
  // The handler's numeric form (numeric_form.h).
  ZnNumericFormSlot& NumericForm() { return numeric_; }

 private:
  struct LocalDeclaration;
  struct ParameterDeclaration;
  class Frame;
  // What the accessors above read of the running invocation: its part of
  // the invocation's frame (Frame, in handler.cpp), which lies on the native
  // stack of Execute. Outside an invocation the handler points to an empty
  // one, so that the accessors need no test for none.
  struct Invocation {
    // One container per slot: a variable of this invocation, or the
    // caller's container of a by-reference parameter.
    ZnContainer** parameters;
    // Per slot, the variable of this invocation that its container names,
    // or null for a caller's container (so that a read of a parameter
    // bound by value takes one load).
    ZnVariable** own_variables;
    ZnVariable** locals;
    uint16_t parameter_count;
    uint16_t actual_count;
  };
  inline static Invocation idle_invocation_{};

  bool AddParameter(ZnNameRef name, uint8_t flags);
  // Makes the running local on its first use, with the invocation's array
  // of locals when it has none yet (null outside an invocation, beyond the
  // locals, or when memory runs out).
  [[gnu::noinline]] ZnVariable* MakeRunningLocal(uint16_t index);
  // Whether a parameter of that name is declared already (*r_found);
  // false when memory runs out. The set is the header's, filled on demand.
  bool FindParameterName(ZnNameRef name, std::unordered_set<uintptr_t>& x_declared, bool* r_found);
  ZnParseStatus ParseBody(ZnScriptCursor& cursor);
  int32_t RunStatements(ZnExecContext& context);
  // Binds the actual parameters into the frame; false (nothing left bound)
  // when one cannot be.
  bool BindParameters(Frame& frame, ZnParameter* actual, uint16_t slots);
  bool BindArguments(Frame& frame, const ZnCallArguments& arguments, uint16_t slots);
  // Drops the locals and constants declared beyond those counts (by "do"
  // while an invocation ran).
  [[gnu::noinline]] void DropDeclarationsFrom(uint16_t locals_count, uint16_t constants_count);
  // One invocation: the frame bound by `bind`, the statements run, the
  // running state restored.
  // kOwnSlots: every slot is the frame's own (no parameter by reference).
  template <bool kOwnSlots, typename Bind>
  int32_t Run(ZnExecContext& context, uint32_t actual_count, const Bind& bind);

  ZnHandlerList* handler_list_ = nullptr;
  ZnStatement* statements_ = nullptr;
  // The running invocation: the only state saved and restored around a run.
  Invocation* running_ = &idle_invocation_;
  LocalDeclaration* locals_ = nullptr;
  ParameterDeclaration* parameters_ = nullptr;
  ZnConstantTable constants_;
  ZnGlobalDeclarations globals_;
  uint16_t locals_count_ = 0;
  uint16_t parameter_count_ = 0;
  uint16_t depth_ = 0;
  uint16_t first_line_ = 0;
  uint16_t last_line_ = 0;
  ZnNameRef name_ = nullptr;
  bool property_handler_ = false;
  bool has_index_parameter_ = false;
  bool has_reference_parameter_ = false;
  bool is_private_ = false;
  bool takes_direct_calls_ = false;
  uint8_t kind_ = kZnHandlerKindMessage;
  ZnVariableRef* it_ = nullptr;
  ZnNumericFormSlot numeric_;
};
