// The questions that engine start-up and shutdown ask of the running mode.
// The mode library installs its answers (ZnEngineSetModeQuestions) before
// the engine starts; without them the engine answers as a plain program:
// it keeps the arguments and the environment for scripts, opens no stacks
// named on the command line and does nothing of its own around start-up and
// shutdown.
#pragma once

struct ZnEngineModeQuestions {
  // The process entry, first of all: reach the parent's console.
  void (*attach_console)();
  // The process entry, once the system error mode is set.
  void (*pre_initialize)();
  // Engine initialisation: read the command-line switches and make "$0" and
  // the other argument globals.
  bool (*should_parse_switches)();
  // Engine initialisation: keep the command name and arguments for scripts.
  bool (*should_keep_arguments)();
  // Engine initialisation: turn the environment into script globals.
  bool (*should_expose_environment)();
  // Engine initialisation: open the stacks named on the command line.
  bool (*should_open_command_line_stacks)();
  // Engine shutdown, before the dispatcher goes.
  void (*finalize)();
};

// Installs the answers (the table is the caller's and must outlive its use;
// every entry set); null goes back to the plain program's answers.
void ZnEngineSetModeQuestions(const ZnEngineModeQuestions* questions);
// The installed answers, or the plain program's.
const ZnEngineModeQuestions& ZnEngineGetModeQuestions();
