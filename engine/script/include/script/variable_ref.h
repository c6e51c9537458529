// The variable reference node: a name in a script that stands for a handler
// local or parameter, a script local or a given variable, with optional
// bracketed keys naming an element of the array it holds.
#pragma once

#include <cstdint>

#include "script/expression.h"
#include "script/handler.h"
#include "script/variable.h"

// Where a reference finds its variable.
enum : uint8_t {
  // The variable is held directly.
  kZnVariableRefKindDirect = 0,
  kZnVariableRefKindHandlerLocal = 4,
  kZnVariableRefKindHandlerParameter = 5,
  kZnVariableRefKindScriptLocal = 6,
};

// Flag bits of a reference.
enum : uint8_t {
  kZnVariableRefFlagParameter = 0x01,
  // A script local that lives per object when its script runs as a behavior.
  kZnVariableRefFlagPerObject = 0x02,
};

// Parse errors of the key path.
constexpr uint16_t kZnParseErrorBadArrayKey = 442;
constexpr uint16_t kZnParseErrorMissingCloseBracket = 443;
// Execution error of a key that cannot be used.
constexpr uint16_t kZnExecErrorBadArrayKey = 620;

// The most keys one reference holds.
constexpr uint32_t kZnVariableRefMaxKeys = 255;

class ZnOpConcatNode;

class ZnVariableRef final : public ZnExpression {
 public:
  // Bound to the variable (no handler, no keys, index 0, no flags).
  explicit ZnVariableRef(ZnVariable* variable);
  // Found through the resolver by (handler, kind, index).
  ZnVariableRef(void* handler, uint8_t kind, uint16_t index);
  // Deletes the key expressions.
  ~ZnVariableRef() override;

  // Records the position and reads the key path (ParsePath).
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;
  bool EvalContainer(ZnExecContext& context, ZnContainer*& r_container) override;
  ZnVariable* EvalVariable(ZnExecContext& context) override {
    return HasPlainTarget() ? ResolveVariable(context) : nullptr;
  }
  // The real held by the whole variable (not an element, nor a parameter
  // bound to one).
  bool EvalAsReadyNumber(ZnExecContext& context, double* r_number) override;
  ZnVariableRef* GetRootVariableRef() override { return this; }
  // Whether EvalVariable answers the variable itself (no keys, no
  // parameter).
  bool NamesWholeVariable() const { return HasPlainTarget(); }

  // Reads "[" expression "]" groups after the name until another token
  // (stepped back over). 442 for a bad key or a 256th one, 443 for a
  // missing "]".
  ZnParseStatus ParsePath(ZnScriptCursor& cursor);
  // Takes over the key expression (false, and the key deleted, when the
  // reference holds 255 keys already or memory runs out).
  bool AppendKey(ZnExpression* key);

  // A handler local is the common case, resolved inline.
  [[gnu::always_inline]] ZnVariable* ResolveVariable(ZnExecContext& context) {
    if (variable != nullptr) return variable;
    if (kind == kZnVariableRefKindHandlerLocal && handler != nullptr)
      return static_cast<ZnHandler*>(handler)->GetRunningLocal(index);
    return ResolveOther(context);
  }
  // EvalAsReadyNumber inline (the operators' ready forms read their
  // variable operands here).
  [[gnu::always_inline]] bool ReadyNumberNow(ZnExecContext& context, double* r_number) {
    ZnVariable* whole = WholeVariable(context);
    return whole != nullptr && whole->ReadyNumber(r_number);
  }

  // Where a reference without keys finds its whole variable, fixed once its
  // name is read: a parameter's binding, a handler local, a variable held
  // directly, or any other way (keys, script locals), which the general
  // reads take.
  enum class Road : uint8_t { kOther, kParameter, kLocal, kDirect };
  Road GetRoad() const { return road_; }
  // The whole variable on the road given, found with loads only: null when
  // it is not there yet or the road is kOther (the general reads then
  // resolve it, making a local or reporting the failure).
  template <Road kRoad>
  [[gnu::always_inline]] ZnVariable* PeekWholeVariable() const {
    if constexpr (kRoad == Road::kParameter) {
      const ZnHandler* running = static_cast<ZnHandler*>(handler);
      if (ZnVariable* own = running->PeekRunningOwnParameter(index)) [[likely]]
        return own;
      const ZnContainer* binding = running->GetRunningParameter(index);
      return binding != nullptr && binding->key_count == 0 ? binding->variable : nullptr;
    } else if constexpr (kRoad == Road::kLocal) {
      return static_cast<ZnHandler*>(handler)->PeekRunningLocal(index);
    } else if constexpr (kRoad == Road::kDirect) {
      return variable;
    } else {
      return nullptr;
    }
  }
  // The plain real (type 11) the whole variable holds on the road given;
  // false for anything else, which ReadyNumberNow then reads.
  template <Road kRoad>
  [[gnu::always_inline]] bool PlainNumberOn(double* r_number) const {
    ZnVariable* whole = PeekWholeVariable<kRoad>();
    if (whole == nullptr || whole->value.type != kZnExecTypeDouble) return false;
    *r_number = whole->value.double_value;
    return true;
  }
  // The container for a reference with keys or a parameter: the target
  // variable and the evaluated keys as names. False (status 0) on failure.
  bool EvalPath(ZnExecContext& context, ZnContainer*& r_container);

  // How EvalElement names the element of a reference with keys.
  enum class ElementForm : uint8_t { kFailed, kKey, kPath };
  // Evaluates the keys of a reference with keys or a parameter path. One
  // key of a reference that is no parameter, which is a whole number or
  // text (a number, a string or a name), gives kKey with the variable and
  // the key in the form that reaches the element directly (an index text
  // as its index, see ZnArrayIndexOfText; a string as its text, so that no
  // name is made). Otherwise kPath with the path in the caller's (empty)
  // container, as EvalPath makes it, or kFailed (status 0).
  ElementForm EvalElement(ZnExecContext& context, ZnVariable** r_variable, ZnElementKey& r_key,
                          ZnContainer& r_container);

  // Stores a copy into the variable or the element (put into).
  bool SetValue(ZnExecContext& context, ZnValueRef value);
  // Empties the variable or removes the element.
  bool Clear(ZnExecContext& context);
  // Into, after or before the variable or element (kZnVariableSet...); the
  // variable's after-change step runs. False when the variable cannot be
  // resolved or the path fails (the variable is then untouched).
  bool SetValue(ZnExecContext& context, ZnValueRef value, uint8_t mode);
  bool Set(ZnExecContext& context, const ZnExecValue& value, uint8_t mode);
  // Zero-based ranges of the variable's or element's text or bytes.
  bool DeleteRange(ZnExecContext& context, uint32_t start, uint32_t count);
  bool ReplaceRange(ZnExecContext& context, ZnValueRef value, uint32_t start, uint32_t count);

  // Before a put stores into the variable: an unquoted literal still holding
  // its own name is emptied, and the literal flag is cleared.
  void ClearLiteral(ZnExecContext& context);

  bool IsSameVariable(const ZnVariableRef& other) const;

  uint32_t KeyCount() const { return key_count_; }
  ZnExpression* KeyAt(uint32_t i) const { return key_count_ == 1 ? key_ : keys_[i]; }

  ZnVariable* variable = nullptr;
  // The handler (locals, parameters) or the handler list (script locals)
  // whose frame holds the variable.
  void* handler = nullptr;
  uint16_t index = 0;
  uint8_t kind = kZnVariableRefKindDirect;
  uint8_t flags = 0;

 private:
  bool HasPlainTarget() const { return key_count_ == 0 && (flags & kZnVariableRefFlagParameter) == 0; }
  // ResolveVariable for parameters, script locals and a local outside a run.
  ZnVariable* ResolveOther(ZnExecContext& context);
  // The variable when the reference names it whole: no keys, and for a
  // parameter no key path of the caller's; else null (also when it cannot
  // be resolved, which the general path then reports).
  [[gnu::always_inline]] ZnVariable* WholeVariable(ZnExecContext& context) {
    if (key_count_ != 0) return nullptr;
    if ((flags & kZnVariableRefFlagParameter) == 0) return ResolveVariable(context);
    // A parameter bound to a value or to a whole variable of the caller.
    if (handler == nullptr) return nullptr;
    const ZnHandler* running = static_cast<ZnHandler*>(handler);
    if (ZnVariable* own = running->PeekRunningOwnParameter(index)) [[likely]]
      return own;
    const ZnContainer* binding = running->GetRunningParameter(index);
    return binding != nullptr && binding->key_count == 0 ? binding->variable : nullptr;
  }
  // EvalPath on the resolved target, the first key already evaluated (type
  // 1, consumed) when given.
  bool EvalPathFrom(ZnExecContext& context, ZnVariable* target, ZnExecValue* first_key, ZnContainer& r_container);
  // SetValue and Set: into the whole variable, at an element's key or on a
  // key path, through the stores given (see variable_ref_edit.cpp).
  template <typename Stores>
  bool StoreThrough(ZnExecContext& context, uint8_t mode, const Stores& stores);

  // One key is held directly, more in an owned array.
  union {
    ZnExpression* key_ = nullptr;
    ZnExpression** keys_;
  };
  uint8_t key_count_ = 0;
  // The one key when it is a join ("&"), or null.
  ZnOpConcatNode* joined_key_ = nullptr;
  // Set by the constructors and the first key.
  Road road_ = Road::kOther;
  // Eval beyond the quick copy of a plain value on a settled road.
  [[gnu::noinline]] void EvalResolved(ZnExecContext& context, ZnExecValue& r_value);
  // A copy of the whole variable's value (status 0 when memory runs out).
  [[gnu::noinline]] static void CopyWholeValue(ZnExecContext& context, const ZnVariable& whole,
                                               ZnExecValue& r_value);
};
