// The operator factory: one constructor per operator id, registered by the
// front end's start-up so that no table is filled by a static initialiser.
#include <new>

#include "script/operators.h"

namespace {

using ZnOperatorConstructor = ZnExpression* (*)();

// Gives the operator classes one common function signature, so that a single table can hold them.
// The allocation is nothrow: when memory runs out the result is null instead of an exception.
template <typename T>
ZnExpression* Construct() {
  return new (std::nothrow) T();
}

// Indexed directly by operator id. Entries are null before ZnOperatorFactoryInitialize and again
// after ZnOperatorFactoryFinalize.
ZnOperatorConstructor s_constructors[kZnOperatorCount] = {};

}  // namespace

// Has to run before the parser asks for operators, because until then ZnNewOperator hands out
// plain base nodes without reporting anything. A new operator needs an entry here as well as an id
// below kZnOperatorCount. Running this twice is harmless, as it stores the same pointers again.
void ZnOperatorFactoryInitialize() {
  s_constructors[kZnOperatorGroup] = Construct<ZnOpGroupNode>;
  s_constructors[kZnOperatorNot] = Construct<ZnOpNot>;
  s_constructors[kZnOperatorBitwiseNot] = Construct<ZnOpBitwiseNot>;
  s_constructors[kZnOperatorPower] = Construct<ZnOpPower>;
  // The grammar and evaluation of "there is" belong to its own class.
  s_constructors[kZnOperatorThere] = Construct<ZnOpThereIsNode>;
  s_constructors[kZnOperatorMultiply] = Construct<ZnOpMultiply>;
  s_constructors[kZnOperatorOver] = Construct<ZnOpOver>;
  s_constructors[kZnOperatorDiv] = Construct<ZnOpDiv>;
  s_constructors[kZnOperatorMod] = Construct<ZnOpMod>;
  s_constructors[kZnOperatorAdd] = Construct<ZnOpAdd>;
  s_constructors[kZnOperatorSubtract] = Construct<ZnOpSubtract>;
  s_constructors[kZnOperatorConcat] = Construct<ZnOpConcatNode>;
  s_constructors[kZnOperatorConcatWithSpace] = Construct<ZnOpConcatWithSpace>;
  s_constructors[kZnOperatorLessThan] = Construct<ZnOpLessThan>;
  s_constructors[kZnOperatorLessThanOrEqual] = Construct<ZnOpLessThanOrEqual>;
  s_constructors[kZnOperatorGreaterThanOrEqual] = Construct<ZnOpGreaterThanOrEqual>;
  s_constructors[kZnOperatorGreaterThan] = Construct<ZnOpGreaterThan>;
  s_constructors[kZnOperatorContains] = Construct<ZnOpContains>;
  s_constructors[kZnOperatorNotEqual] = Construct<ZnOpNotEqual>;
  s_constructors[kZnOperatorEqual] = Construct<ZnOpEqual>;
  s_constructors[kZnOperatorIs] = Construct<ZnOpIsNode>;
  s_constructors[kZnOperatorBitwiseAnd] = Construct<ZnOpBitwiseAnd>;
  s_constructors[kZnOperatorBitwiseXor] = Construct<ZnOpBitwiseXor>;
  s_constructors[kZnOperatorBitwiseOr] = Construct<ZnOpBitwiseOr>;
  s_constructors[kZnOperatorAnd] = Construct<ZnOpAndNode>;
  s_constructors[kZnOperatorOr] = Construct<ZnOpOrNode>;
  s_constructors[kZnOperatorWrap] = Construct<ZnOpWrap>;
  s_constructors[kZnOperatorBeginsWith] = Construct<ZnOpBeginsWith>;
  s_constructors[kZnOperatorEndsWith] = Construct<ZnOpEndsWith>;
}

void ZnOperatorFactoryFinalize() {
  for (ZnOperatorConstructor& constructor : s_constructors) constructor = nullptr;
}

// The id is signed, so zero and negative ids are turned away before the table is indexed. Those,
// ids from kZnOperatorCount up, and ids with no constructor get a plain ZnExpression; a null
// result therefore means that the allocation failed. The caller owns the new node.
ZnExpression* ZnNewOperator(int16_t id) {
  if (id > 0 && id < kZnOperatorCount && s_constructors[id] != nullptr) return s_constructors[id]();
  return new (std::nothrow) ZnExpression();
}
