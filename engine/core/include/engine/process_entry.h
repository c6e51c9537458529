// The process entry: starts the libraries, turns the arguments and the
// environment into string values and runs the engine on fibers: one fiber
// for initialisation, then main-loop fibers of the requested stack size until
// the quit flag is set; then shuts everything down in reverse.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// What main() runs: argv and envp as the system gives them (UTF-8). Returns
// the process exit status (the engine's exit code in 8 bits; -1 is 255).
int ZnEngineMain(int argc, const char* const* argv, const char* const* envp);

// The libraries above the engine core, in the order of the process entry,
// through the hooks they installed (those not installed start as nothing):
// the extension language's machine and modules, its compiled-in modules,
// the script library and the object model, each only when the one before
// started. The foundation and its system layer must run. False when one
// fails; those started before it are stopped again. Tools and tests that
// run scripts without the process entry start them the same way.
bool ZnEngineInitializeLibraries();
// Stops them in the reverse order.
void ZnEngineFinalizeLibraries();

// The record handed to the initialisation fiber.
struct ZnEngineStartRecord {
  int32_t argc;
  const ZnStringRef* argv;
  const ZnStringRef* envp;
  bool success;
};

// Fiber routines: initialisation (takes a ZnEngineStartRecord) and the main
// loop (takes nothing).
void ZnEngineStartupFiberProc(void* record);
void ZnEngineMainLoopFiberProc(void* unused);

// Writes the start-up failure ("ERROR: title: message") to standard error;
// the caller then ends the process with -1.
void ZnEngineReportStartupFailure();

// Runs the main-loop fibers until the quit flag is set (the thread must be a
// fiber, Znmainfiber). False when no fiber can be made, even after lowering
// the request. r_fibers counts the fibers made.
bool ZnEngineRunMainLoopFibers(uint32_t* r_fibers);

// Runs the whole engine on fibers: initialisation, the main loop and
// shutdown. False when start-up failed or a fiber could not be made (the
// failure has been reported when start-up failed); otherwise the exit code.
bool ZnEngineRunOnFibers(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp, int32_t* r_exit_code);

// The text after the program name, and whether it asks for the elevated
// slave ("-elevated-slave" and eight more characters, 23 in all).
bool ZnEngineIsElevatedSlaveCommandLine(const char* text);

// Process exit status of an exit code: its low 8 bits.
inline int ZnEngineExitStatus(int32_t code) { return static_cast<int>(static_cast<uint8_t>(code)); }
