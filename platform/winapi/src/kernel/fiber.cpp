// Fibers over ucontext: see winapi/fiber.h.
#include "winapi/fiber.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define ZN_FIBER_ASAN 1
#endif

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define ZN_FIBER_VALGRIND 1
#endif

namespace {

struct ZnFiber {
  ucontext_t context;
  // The whole mapping (guard page first) and the usable stack above it; both
  // null for the thread's own fiber, whose usable stack is the thread's.
  void* mapping;
  size_t mapping_size;
  void* stack_low;
  size_t stack_size;
  ZnFiberRoutine routine;
  void* parameter;
  bool is_thread;
  // AddressSanitizer's fake stack of this fiber while it is switched out.
  void* fake_stack;
  unsigned valgrind_id;
};

thread_local ZnFiber* g_current = nullptr;

size_t PageSize() {
  long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<size_t>(size) : 4096;
}

// Tells the sanitizer that the stack is about to change to the fiber's.
void BeginSwitch(ZnFiber* from, ZnFiber* to) {
#if defined(ZN_FIBER_ASAN)
  __sanitizer_start_switch_fiber(&from->fake_stack, to->stack_low, to->stack_size);
#else
  (void)from;
  (void)to;
#endif
}

// Tells the sanitizer that the switch to the fiber has happened.
void EndSwitch(ZnFiber* now) {
#if defined(ZN_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(now->fake_stack, nullptr, nullptr);
#else
  (void)now;
#endif
}

// First code run on a new fiber. ucontext passes int arguments only, so the
// fiber's address comes in two halves.
void FiberStart(unsigned int high, unsigned int low) {
  uintptr_t address = (static_cast<uintptr_t>(high) << 32) | static_cast<uintptr_t>(low);
  ZnFiber* self = reinterpret_cast<ZnFiber*>(address);
  EndSwitch(self);
  self->routine(self->parameter);
  // Returning from a fiber routine has nowhere to go.
  std::fputs("fatal: a fiber routine returned\n", stderr);
  std::abort();
}

// The stack of the calling thread, for the sanitizer's bookkeeping.
void FindThreadStack(ZnFiber* fiber) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
    fiber->stack_low = low;
    fiber->stack_size = size;
  }
  pthread_attr_destroy(&attributes);
}

}  // namespace

void* ConvertThreadToFiber(void* parameter) {
  if (g_current != nullptr) return nullptr;
  ZnFiber* fiber = new (std::nothrow) ZnFiber{};
  if (fiber == nullptr) return nullptr;
  fiber->is_thread = true;
  fiber->parameter = parameter;
  FindThreadStack(fiber);
  g_current = fiber;
  return fiber;
}

bool ConvertFiberToThread() {
  ZnFiber* fiber = g_current;
  if (fiber == nullptr || !fiber->is_thread) return false;
  g_current = nullptr;
  delete fiber;
  return true;
}

void* CreateFiberEx(size_t commit, size_t reserve, uint32_t flags, ZnFiberRoutine routine,
                    void* parameter) {
  if (g_current == nullptr || routine == nullptr || flags != 0 || reserve == 0 || commit > reserve) {
    return nullptr;
  }
  size_t page = PageSize();
  if (reserve > SIZE_MAX - 2 * page) return nullptr;
  size_t stack_size = (reserve + page - 1) / page * page;
  size_t mapping_size = stack_size + page;

  ZnFiber* fiber = new (std::nothrow) ZnFiber{};
  if (fiber == nullptr) return nullptr;
  void* mapping = mmap(nullptr, mapping_size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) {
    delete fiber;
    return nullptr;
  }
  // Stacks grow downwards: the guard page is the lowest one.
  if (mprotect(mapping, page, PROT_NONE) != 0 || getcontext(&fiber->context) != 0) {
    munmap(mapping, mapping_size);
    delete fiber;
    return nullptr;
  }
  fiber->mapping = mapping;
  fiber->mapping_size = mapping_size;
  fiber->stack_low = static_cast<char*>(mapping) + page;
  fiber->stack_size = stack_size;
  fiber->routine = routine;
  fiber->parameter = parameter;
  fiber->context.uc_stack.ss_sp = fiber->stack_low;
  fiber->context.uc_stack.ss_size = stack_size;
  fiber->context.uc_link = nullptr;
  uintptr_t address = reinterpret_cast<uintptr_t>(fiber);
  makecontext(&fiber->context, reinterpret_cast<void (*)()>(FiberStart), 2,
              static_cast<unsigned int>(address >> 32), static_cast<unsigned int>(address & 0xFFFFFFFFu));
#if defined(ZN_FIBER_VALGRIND)
  fiber->valgrind_id = VALGRIND_STACK_REGISTER(fiber->stack_low, static_cast<char*>(fiber->stack_low) + stack_size);
#endif
  return fiber;
}

void SwitchToFiber(void* target) {
  ZnFiber* from = g_current;
  ZnFiber* to = static_cast<ZnFiber*>(target);
  if (from == nullptr || to == nullptr || from == to) return;
  g_current = to;
  BeginSwitch(from, to);
  if (swapcontext(&from->context, &to->context) != 0) {
    // The switch did not happen: this fiber still runs.
    g_current = from;
  }
  EndSwitch(from);
}

void DeleteFiber(void* target) {
  ZnFiber* fiber = static_cast<ZnFiber*>(target);
  if (fiber == nullptr || fiber == g_current || fiber->is_thread) return;
#if defined(ZN_FIBER_VALGRIND)
  VALGRIND_STACK_DEREGISTER(fiber->valgrind_id);
#endif
  munmap(fiber->mapping, fiber->mapping_size);
  delete fiber;
}

void* GetCurrentFiber() { return g_current; }

void* GetFiberData() { return g_current == nullptr ? nullptr : g_current->parameter; }

bool ZnFiberGetStack(void* target, void** r_low, size_t* r_size) {
  ZnFiber* fiber = static_cast<ZnFiber*>(target);
  if (fiber == nullptr || fiber->is_thread) return false;
  *r_low = fiber->stack_low;
  *r_size = fiber->stack_size;
  return true;
}
