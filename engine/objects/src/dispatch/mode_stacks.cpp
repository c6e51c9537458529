// The installer mode's answers to making and saving stacks: this build is
// always an installer, whose own main stack (the home stack, read from the
// project inside the executable) can never be saved.
#include <new>

#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

bool ZnModeCreateStack(ZnStack** r_stack) {
  auto* stack = new (std::nothrow) ZnStack;
  if (stack == nullptr) return ZnErrorThrowOutOfMemory();
  *r_stack = stack;
  return true;
}

bool ZnModeCanSaveStack(ZnStack* stack, ZnStringRef) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch == nullptr || dispatch->GetStacks() != stack) return true;
  ZnResultSetToCString(kZnDispatchMessageInstallerStack);
  return false;
}
