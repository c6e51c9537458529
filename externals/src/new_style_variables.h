// The variables of the described interface that stand for script
// variables, and "it" of the calling handler during a handler call.
#pragma once

#include "externals/external_variable.h"

class ZnExecContext;
class ZnVariable;

// A handler's variable that was never given a value reads as its own name;
// before a plug-in stores into it, it stops doing so, as it does when a
// script stores into it.
void ZnExternalClearLiteral(ZnVariable* variable);

// A script variable as a plug-in sees it: reads and writes go to it.
class ZnExternalVariableRef final : public ZnExternalVariable {
 public:
  explicit ZnExternalVariableRef(ZnVariable* variable) : variable_(variable) {}
  bool IsLibraryOwned() const override { return false; }
  bool HoldsValue() const override { return false; }
  ZnValueRef GetValue() const override;
  void SetValue(ZnValueRef value) override;

 private:
  ZnVariable* variable_;
};

// Makes "it" of the calling handler the variable that context query 4
// gives, for as long as the scope lasts; the previous one comes back after.
class ZnNewExternalItScope {
 public:
  explicit ZnNewExternalItScope(ZnExecContext* caller);
  ~ZnNewExternalItScope();
  ZnNewExternalItScope(const ZnNewExternalItScope&) = delete;
  ZnNewExternalItScope& operator=(const ZnNewExternalItScope&) = delete;

  // The current "it" reference; null outside a call or without a handler.
  static ZnExternalVariable* Current();

 private:
  ZnExternalVariable* previous_;
};
