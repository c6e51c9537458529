// The running mode's hooks and the plain program's answers without them.
#include "engine/mode_hooks.h"

namespace {

const ZnEngineModeHooks* g_hooks = nullptr;

template <typename Entry>
Entry Hook(Entry ZnEngineModeHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

// A question the mode does not answer gets the plain program's answer.
bool Ask(bool (*ZnEngineModeHooks::*entry)(), bool plain_answer) {
  auto question = Hook(entry);
  return question == nullptr ? plain_answer : question();
}

void Tell(void (*ZnEngineModeHooks::*entry)()) {
  if (auto notice = Hook(entry)) notice();
}

}  // namespace

void ZnEngineSetModeHooks(const ZnEngineModeHooks* hooks) { g_hooks = hooks; }

void ZnEngineModeAttachConsole() { Tell(&ZnEngineModeHooks::attach_console); }

void ZnEngineModePreInitialize() { Tell(&ZnEngineModeHooks::pre_initialize); }

bool ZnEngineModeShouldParseSwitches() { return Ask(&ZnEngineModeHooks::should_parse_switches, true); }

bool ZnEngineModeShouldKeepArguments() { return Ask(&ZnEngineModeHooks::should_keep_arguments, true); }

bool ZnEngineModeShouldExposeEnvironment() { return Ask(&ZnEngineModeHooks::should_expose_environment, true); }

bool ZnEngineModeShouldOpenCommandLineStacks() {
  return Ask(&ZnEngineModeHooks::should_open_command_line_stacks, false);
}

int32_t ZnEngineModeStartProject() {
  auto start = Hook(&ZnEngineModeHooks::start_project);
  return start == nullptr ? 0 : start();
}

void ZnEngineModeStopProject() { Tell(&ZnEngineModeHooks::stop_project); }

void ZnEngineModeFinalize() { Tell(&ZnEngineModeHooks::finalize); }

bool ZnEngineModeGetStartupError(ZnStringRef* r_title, ZnStringRef* r_message) {
  auto report = Hook(&ZnEngineModeHooks::get_startup_error);
  return report != nullptr && report(r_title, r_message);
}

void ZnEngineModeStoreUrl(ZnExecContext& context, ZnDataRef data, ZnStringRef url) {
  if (auto store = Hook(&ZnEngineModeHooks::store_url)) store(context, data, url);
}

void ZnEngineModeUpdateTextComposition(ZnObjectBase* stack, bool flag, int32_t x, int32_t y) {
  if (auto update = Hook(&ZnEngineModeHooks::update_text_composition)) update(stack, flag, x, y);
}
