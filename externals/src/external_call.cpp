/*
 * Keeps nested handler calls as a linked stack: construction pushes, destruction pops, so calls
 * must end in reverse order of creation.
 */
#include "external_call.h"

#include <cstdlib>
#include <new>

#include "script/context_stack.h"

namespace {

ZnExternalCall* innermost = nullptr;

}  // namespace

ZnExternalCall::ZnExternalCall() : outer_(innermost), context_(ListedContext()) { innermost = this; }

ZnExecContext* ZnExternalCall::ListedContext() {
  const uint32_t count = ZnExecContextStackCount();
  // With 3 contexts listed this takes index 2; at 0 the unsigned subtraction would wrap.
  return count == 0 ? nullptr : ZnExecContextStackAt(count - 1);
}

ZnExternalCall::~ZnExternalCall() {
  for (void* block : temporaries_) std::free(block);
  innermost = outer_;
}

ZnExternalCall* ZnExternalCall::Current() { return innermost; }

ZnExecContext* ZnExternalCall::CallingContext() { return innermost == nullptr ? nullptr : innermost->context_; }

bool ZnExternalCall::KeepTemporary(void* block) {
  try {
    temporaries_.push_back(block);
  } catch (const std::bad_alloc&) {
    // A failed push_back leaves the list unchanged, so the destructor would miss this block.
    std::free(block);
    return false;
  }
  return true;
}
