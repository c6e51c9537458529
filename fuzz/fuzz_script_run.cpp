// Script text parsed and then run, so that execution is fuzzed as well as
// parsing: the input, decoded as UTF-8, runs as the body of a command
// handler, and, when it parses as a whole script, its first command handler
// runs too. A budget keeps each run short and small: every handler call,
// repeat iteration and "do" takes a step, and when the steps or the memory
// allowance are used up the run stops as if interrupted. No value a run
// builds may take more than one mebibyte: this target's build wraps the C
// library's allocation functions, and while a script runs a larger block
// is refused, so that the value fails as out of memory and the run stops
// with an execution error at once (a string doubled a few times over in one
// statement would otherwise spend the time-out copying), and time-outs are
// left to real faults. Nothing may crash, leak or touch memory it does not
// own, whatever the script does.
#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/runtime_startup.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/statement_list.h"
#include "script/variable.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_WITH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_WITH_ASAN 1
#endif
#ifdef FUZZ_WITH_ASAN
// From the sanitizer runtime (its allocator does not report to mallinfo).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
int __real_posix_memalign(void** r_block, size_t alignment, size_t size);
}

namespace {

constexpr size_t kLargestBlock = size_t{1} << 20;

// Set while a script runs.
bool g_blocks_capped = false;

bool Refused(size_t size) { return g_blocks_capped && size > kLargestBlock; }

}  // namespace

extern "C" void* __wrap_malloc(size_t size) { return Refused(size) ? nullptr : __real_malloc(size); }

extern "C" void* __wrap_calloc(size_t count, size_t size) {
  const bool too_large = count != 0 && (size > SIZE_MAX / count || Refused(count * size));
  return too_large ? nullptr : __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
  return Refused(size) ? nullptr : __real_realloc(block, size);
}

extern "C" int __wrap_posix_memalign(void** r_block, size_t alignment, size_t size) {
  return Refused(size) ? ENOMEM : __real_posix_memalign(r_block, alignment, size);
}

namespace {

constexpr size_t kMaximumInput = 16 * 1024;
constexpr uint32_t kStepBudget = 2000;
constexpr size_t kMemoryAllowance = size_t{256} << 20;

uint32_t g_steps_left = 0;
size_t g_memory_at_start = 0;

size_t MemoryInUse() {
#ifdef FUZZ_WITH_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

bool BudgetSpent() {
  if (g_steps_left == 0) return true;
  g_steps_left -= 1;
  return MemoryInUse() > g_memory_at_start + kMemoryAllowance;
}

// Parses the text as a script and runs the named command handler, or the
// first command handler when no name is given, on the budget.
void ParseAndRun(const std::string& bytes, const char* handler_name) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                               kZnStringEncodingUTF8, false, &text)) {
    FuzzDropPendingError();
    return;
  }
  {
    ZnHandlerList list;
    if (list.Parse(nullptr, text)) {
      ZnHandler* handler = nullptr;
      if (handler_name != nullptr) {
        list.FindHandler(kZnHandlerKindMessage, ZnNAME(handler_name), &handler);
      } else {
        handler = list.HandlerAt(kZnHandlerKindMessage, 0);
      }
      if (handler != nullptr) {
        g_steps_left = kStepBudget;
        g_memory_at_start = MemoryInUse();
        ZnExecContext context(nullptr, &list, handler);
        g_blocks_capped = true;
        handler->Execute(context, nullptr);
        g_blocks_capped = false;
        ZnExecContextStackReset();
      }
    }
  }
  ZnValueRelease(text);
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  FuzzDropPendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  FuzzStartScript();
  // What a put without a destination shows goes nowhere; handler calls
  // measure their native stack from here.
  Znnoui = false;
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  ZnExecSetInterruptCheck(BudgetSpent);

  std::string body(reinterpret_cast<const char*>(data), size);
  ParseAndRun("on fuzzRun\n" + body + "\nend fuzzRun\n", "fuzzRun");
  ParseAndRun(body, nullptr);

  // Nothing a run left behind reaches the next input.
  ZnExecSetInterruptCheck(nullptr);
  ZnResultClear();
  ZnGlobalVariablesFinalize();
  Znquit = 0;
  Znexitcode = 0;
  Znexittotop = false;
  Znexplicitvariables = false;
  Znstackbottom = 0;
  return 0;
}
