// What the engine core asks of the running mode: its answers to the
// questions of the process entry, start-up and shutdown, its start-up
// (which opens the mode's project once the engine's objects exist) and its
// part in shutting it down, the report of a failed start-up, the built-in
// store for URLs that no script took, and placing the text-input
// composition window.
//
// The mode library installs its table before the engine starts
// (ZnEngineSetModeHooks). Without one, or for an entry left null, the engine
// is a plain program: it reads the switches, keeps the arguments and the
// environment for scripts and opens no stacks named on the command line; it
// does nothing of its own around start-up and shutdown, opens no project,
// does not know why a start-up failed, stores no URL and has no composition
// window to place.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;
class ZnObjectBase;

struct ZnEngineModeHooks {
  // The process entry, first of all: reach the parent's console.
  void (*attach_console)() = nullptr;
  // The process entry, once the system error mode is set.
  void (*pre_initialize)() = nullptr;
  // Engine initialisation: read the command-line switches and make "$0" and
  // the other argument globals.
  bool (*should_parse_switches)() = nullptr;
  // Engine initialisation: keep the command name and arguments for scripts.
  bool (*should_keep_arguments)() = nullptr;
  // Engine initialisation: turn the environment into script globals.
  bool (*should_expose_environment)() = nullptr;
  // Engine initialisation: open the stacks named on the command line.
  bool (*should_open_command_line_stacks)() = nullptr;
  // The end of engine start-up: opens the project. 0 on success; any other
  // status fails start-up (with the failure text in the result).
  int32_t (*start_project)() = nullptr;
  // Engine shutdown, before the dispatcher goes: the mode lets go of what
  // its project used.
  void (*stop_project)() = nullptr;
  // Engine shutdown, once the stack lists are gone.
  void (*finalize)() = nullptr;
  // The title and message of a failed start-up (both new references).
  bool (*get_startup_error)(ZnStringRef* r_title, ZnStringRef* r_message) = nullptr;
  // The put into a URL that no script handled.
  void (*store_url)(ZnExecContext& context, ZnDataRef data, ZnStringRef url) = nullptr;
  // With the flag, moves the composition window to the point of the
  // stack's window; without it, cancels the composition.
  void (*update_text_composition)(ZnObjectBase* stack, bool flag, int32_t x, int32_t y) = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetModeHooks(const ZnEngineModeHooks* hooks);

// What the engine calls, each answering as a plain program when its entry
// is missing.
void ZnEngineModeAttachConsole();
void ZnEngineModePreInitialize();
bool ZnEngineModeShouldParseSwitches();
bool ZnEngineModeShouldKeepArguments();
bool ZnEngineModeShouldExposeEnvironment();
bool ZnEngineModeShouldOpenCommandLineStacks();
int32_t ZnEngineModeStartProject();
void ZnEngineModeStopProject();
void ZnEngineModeFinalize();
bool ZnEngineModeGetStartupError(ZnStringRef* r_title, ZnStringRef* r_message);
void ZnEngineModeStoreUrl(ZnExecContext& context, ZnDataRef data, ZnStringRef url);
void ZnEngineModeUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y);
