// Loading a stack file: the input after its first byte is handed to the
// dispatcher as a file, which takes it for a binary stack file, a
// script-only stack (in any of its encodings) or, when the first byte is
// odd, plain script text as the first file of all (the dispatcher then has
// no stack yet). The loader must stay inside the data, allocate no more
// than the data can justify and leave no error pending; a load that fails
// leaves the loaded stacks as they were, and one that succeeds adds a whole
// stack that can be written again.
#include <cstdint>
#include <cstring>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "objects/deletion_pool.h"
#include "objects/dispatch.h"
#include "engine/stream_handle.h"
#include "objects/io_status.h"
#include "objects/object_streams.h"
#include "objects/objects_startup.h"
#include "objects/stack.h"
#include "objects/stack_file.h"
#include "objects/stack_list.h"
#include "runtime/runtime_startup.h"
#include "script/script_startup.h"

// The sanitizers' allocation hook, when the build has one.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace {

constexpr size_t kMaximumInput = 1 << 16;

size_t g_largest_allocation = 0;

void NoteAllocation(const volatile void*, size_t size) {
  if (size > g_largest_allocation) g_largest_allocation = size;
}
void NoteFree(const volatile void*) {}

void Start() {
  static const bool started = [] {
    FuzzStartFoundation();
    ZnEngineClearGlobals();
    ZnRuntimeInitialize();
    if (!ZnScriptInitialize()) return false;
    ZnObjectsInitialize();
    // Plain script text reports what it lacks on the standard error stream.
    Znnoui = true;
    return ZnDeletionPoolsInitialize() && ZnStackListsCreate();
  }();
  FuzzCheck(started, "the libraries start");
}

void DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

uint32_t LoadedCount(ZnDispatch& dispatch) {
  uint32_t count = 0;
  ZnStack* stack = dispatch.GetStacks();
  if (stack == nullptr) return 0;
  do {
    count += 1;
    stack = static_cast<ZnStack*>(stack->Next());
  } while (stack != dispatch.GetStacks());
  return count;
}

bool IsNamed(ZnStack* stack, const char* name) {
  char* text = nullptr;
  if (!stack->GetNameAsCString(&text)) return false;
  bool same = std::strcmp(text, name) == 0;
  ZnMemoryDeallocate(text);
  return same;
}

// The stack written at the version, with nothing left pending.
bool Writes(ZnStack* stack, uint32_t version) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  Znsaveoffset = {0, 0};
  bool written = stack->Save(out, false, false, version) == kZnIOStatusOk;
  void* bytes = nullptr;
  uint32_t length = 0;
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, &bytes, &length) == kZnIOStatusOk, "the bytes written");
  ZnMemoryDeallocate(bytes);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Start();
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                             __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  if (size < 1 || size > kMaximumInput) return 0;
  const bool first_file = (data[0] & 1) != 0;
  const auto count = static_cast<uint32_t>(size - 1);
  {
    ZnDispatch dispatch;
    if (!first_file) {
      auto* home = new ZnStack;
      home->SetNameFromCString("home");
      home->SetParent(&dispatch);
      dispatch.AddStack(home);
    }
    const uint32_t before = LoadedCount(dispatch);
    ZnIOHandle* handle = nullptr;
    FuzzCheck(ZnSHandleCreateForData(data + 1, count, &handle), "a read handle");
    g_largest_allocation = 0;
    ZnStack* stack = nullptr;
    int32_t status = dispatch.ReadStackFromStream(nullptr, nullptr, handle, &stack);
    FuzzCheck(ZnSHandleTell(handle) <= count, "the loader stays inside the data");
    ZnSHandleClose(handle);
    // Blocks in proportion to the input (text widened to UTF-16, the tables
    // of keys and fonts, the children's lists, the parsed script): never a
    // length that the data only claims.
    if (hooked) {
      FuzzCheck(g_largest_allocation <= kZnObjectStreamBufferSize + 16 * size_t{count} + 65536,
                "allocations stay in proportion to the data");
    }
    FuzzCheckNoPendingError("a load leaves nothing pending");
    if (stack != nullptr) {
      FuzzCheck(status == kZnDispatchOk, "a stack comes with success");
      FuzzCheck(dispatch.IsStack(stack) && LoadedCount(dispatch) == before + 1, "the stack is loaded");
      FuzzCheck(!stack->IsScriptOnly() || !stack->IsVisible(false), "a script-only stack loads hidden");
      uint32_t version = stack->GetSaveVersionNeeded();
      FuzzCheck(stack->IsScriptOnly() || Writes(stack, version), "a stack read can be written");
    } else {
      // Nothing is built but, for plain script text, the home stack that
      // runs it (kept whether its script was usable or not).
      uint32_t loaded = LoadedCount(dispatch);
      bool plain_home = first_file && loaded == 1 && IsNamed(dispatch.GetStacks(), "quoScript");
      FuzzCheck(loaded == before || plain_home, "a failed load adds no stack");
      FuzzCheck(status == kZnDispatchFailed || plain_home, "a load without a stack fails");
    }
    DropPendingError();
  }
  ZnDeletionPoolsDrainAll();
  Zndefaultstack.Set(nullptr);
  Znstaticdefaultstack.Set(nullptr);
  FuzzCheckNoPendingError("the loaded stacks go without leaving anything pending");
  return 0;
}
