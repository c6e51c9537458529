// Fibers in the manner of the Windows kernel: a thread turns itself into a
// fiber, makes more fibers with stacks of their own and switches between them
// cooperatively. Backed by ucontext on mmap'd stacks whose lowest page is a
// guard page, so a runaway recursion faults instead of overwriting memory.
//
// The switches are annotated for AddressSanitizer (so it knows which stack is
// in use) and the stacks are registered with valgrind.
//
// Fibers belong to the thread that made them; nothing here is shared between
// threads.
#pragma once

#include <cstddef>
#include <cstdint>

// The routine a fiber runs. It must not return: it ends by switching to
// another fiber, which then deletes it (a routine that returns aborts the
// process, as there is nowhere to go).
using ZnFiberRoutine = void (*)(void* parameter);

// Turns the calling thread into a fiber and gives its handle; the parameter is
// what GetFiberData returns on it. Null when the thread already is a fiber or
// memory runs out.
void* ConvertThreadToFiber(void* parameter);

// Releases the fiber made by ConvertThreadToFiber; it must be the current one.
// False when the thread is not a fiber or another fiber is running.
bool ConvertFiberToThread();

// Makes a fiber with a stack of `reserve` bytes (rounded up to whole pages,
// plus one guard page below it) that runs routine(parameter) when first
// switched to. The stack is committed lazily by the system, so `commit` only
// has to be at most `reserve`; `flags` must be 0. Null when the calling thread
// is not a fiber, the arguments are bad or the stack cannot be mapped.
void* CreateFiberEx(size_t commit, size_t reserve, uint32_t flags, ZnFiberRoutine routine,
                    void* parameter);

// Saves the running fiber and continues the given one where it left off (or
// at its routine's start). Switching to the running fiber does nothing.
void SwitchToFiber(void* fiber);

// Frees a fiber that is not running and its stack. Deleting the running fiber
// or the thread's own fiber is refused (nothing happens).
void DeleteFiber(void* fiber);

// The running fiber, or null when the thread is not a fiber.
void* GetCurrentFiber();

// The parameter given when the running fiber was made (null when none runs).
void* GetFiberData();

// The usable stack of a fiber made by CreateFiberEx: its lowest address above
// the guard page and its size in bytes. False for the thread's own fiber.
bool ZnFiberGetStack(void* fiber, void** r_low, size_t* r_size);
