// run-handler: parses a script file as an object's script and runs one of
// its command handlers headless ("main" unless another name is given).
// A put without a destination shows its text on standard output; the
// installer's "_internal" verbs are there for the scripts of installers
// (a payload is opened by path: run-handler carries none). Parse and
// execution failures are reported on standard error with their position.
//
// The script is the script of button 1003 on card 1002 of a stack whose
// file is the script file (the button and the dispatcher played by the
// message-path fixture until controls and the dispatcher exist); the
// handler runs as the message of that name reaching the button, and calls
// between handlers travel the message path from there.
//
// When the handler has run, the engine's main loop takes over as it would in
// the program: messages sent in a time are delivered at their time, and when
// nothing is left to do "shutDown" goes to the card and the run ends (a
// handler that quits ends it at once).
//
// The exit status is the status a "quit" gave; else 1 when the script did
// not parse, a handler failed or a script problem was reported while the
// main loop ran (as the program ends by itself), else 0. An unknown option, an option
// without its value or a missing script file is refused with the usage
// and status 2.
//
// Options, before the script file: --error-list also prints every
// line (code,line,column,hint) of the failing error list; --sections takes
// the file as a table of scripts, each beginning at a line "-- section
// TITLE", and runs each one by itself (its failures name the section, and
// its line numbers are those of the file), so that one file can hold a
// table of parse errors; --folder PATH makes PATH the current folder once
// the script is read (script tests run each in a fresh folder of its own);
// --secure-mode starts with every secure-mode category refused, as setting
// "securemode" does; --objects (or --buttons) builds more objects from the
// lines "-- button ID NAME" and "-- field ID NAME" (a real button or
// field), "-- group ID NAME" and "-- background ID NAME" (the controls
// after it go into it until "-- end group"; a background already made is
// shared by the card), "-- card ID NAME" (a new card of the stack; the
// controls after it go on it), "-- substack NAME" and "-- stack NAME" (a
// substack of the main stack, or another main stack; the cards after it go
// into it), each taking the lines after it as its script; "-- scrollbar ID
// NAME" adds a scrollbar. The fixture's current card is open, so that its
// fields lay their text out. --fixed-font measures text in the test font
// (7 pixels a code unit) instead of the platform's, for stable numbers;
// --stack-file PATH loads the stack file at PATH and makes it the default
// stack (its current card open), so that the script works on its objects;
// --save PATH saves the default stack to PATH through the dispatcher once
// the handler has run (at the version --save-version N gives, else the
// least the stack needs). Arguments after the handler's name become its
// parameters. --open opens the fixture stack in its own mode before the
// handler runs. --offscreen runs the script with the Windows screen over
// the offscreen desktop (one monitor of 1280 by 1024 pixels at 96 dots per
// inch), so that stacks open real windows without a display; the run ends
// once no message is pending, whatever windows are open. --input FILE (with
// --offscreen) plays the file's lines as the desktop's user once the
// handler has run: mouse moves and clicks, keys, dragging the window's
// frame, and reports of the window (offscreen_user.h); the run then ends
// once the last line was played and nothing is left to handle.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/constant_names.h"
#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/screen_hooks.h"
#include "engine/system_services.h"
#include "engine/system_services_hooks.h"
#include "engine/process_entry.h"
#include "engine/random_math.h"
#include "fixed_test_font.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "message_path_fixture.h"
#include "objects/deletion_pool.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/scrollbar.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "offscreen_user.h"
#include "script_file.h"
#include "windows/win32_screen.h"

// fontconfig loses a little of what it allocates while it reads its
// configuration (scripts in windows load it); its frames have no frame
// pointers, so the leak is known by the library alone, and it is not
// reported, so that the scripts' standard error stays their own.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so.1\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

namespace {

bool MakeString(const std::string& bytes, ZnStringRef* r_string) {
  if (bytes.size() > UINT32_MAX / 2) return false;
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                 kZnStringEncodingUTF8, false, r_string);
}

struct Options {
  bool error_list = false;
  bool sections = false;
  const char* folder = nullptr;
  bool secure_mode = false;
  bool buttons = false;
  bool fixed_font = false;
  const char* stack_file = nullptr;
  const char* save_path = nullptr;
  int32_t save_version = -1;
  // --open: the fixture stack is opened before the handler runs.
  bool open = false;
  // --offscreen: the Windows screen over the offscreen desktop.
  bool offscreen = false;
  // --input FILE: the offscreen desktop's user, and the lines it plays.
  const char* input_path = nullptr;
  OffscreenUser* user = nullptr;
  // The handler's parameters.
  std::vector<std::string> arguments;
};

// An object that --objects (or --buttons) adds to the fixture: a "-- KIND
// ID NAME" line, with the lines after it as its script.
struct ExtraObject {
  std::string kind;
  uint32_t id = 0;
  std::string name;
  std::string script;
};

struct Section {
  std::string title;
  // The section's lines, after as many empty lines as come before it.
  std::string text;
};

// The sections of a table file; what comes before the first one is left
// out.
std::vector<Section> SplitSections(const std::string& bytes) {
  static const std::string kMarker = "-- section ";
  std::vector<Section> sections;
  size_t line_count = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (line.compare(0, kMarker.size(), kMarker) == 0) {
      sections.push_back({line.substr(kMarker.size()), std::string(line_count + 1, '\n')});
    } else if (!sections.empty()) {
      sections.back().text += line + "\n";
    }
    ++line_count;
    at = end + 1;
  }
  return sections;
}

// Cuts the object lines ("-- button ID NAME", "-- field", "-- scrollbar",
// "-- group", "-- background", "-- end group", "-- card", "-- substack
// NAME", "-- stack NAME") and the scripts after them out of the text (their
// lines become empty, so that the line numbers stay).
std::vector<ExtraObject> SplitObjects(std::string* x_bytes) {
  static const char* const kKinds[] = {"button",   "field",    "group", "background", "end",
                                       "card",     "substack", "stack", "scrollbar"};
  std::vector<ExtraObject> objects;
  std::string kept;
  size_t line_count = 0;
  for (size_t at = 0; at < x_bytes->size();) {
    size_t end = x_bytes->find('\n', at);
    if (end == std::string::npos) end = x_bytes->size();
    std::string line = x_bytes->substr(at, end - at);
    const char* kind = nullptr;
    for (const char* candidate : kKinds) {
      std::string marker = std::string("-- ") + candidate + " ";
      if (line.compare(0, marker.size(), marker) == 0) kind = candidate;
    }
    if (kind != nullptr) {
      ExtraObject object;
      object.kind = kind;
      std::string rest = line.substr(std::strlen(kind) + 4);
      if (object.kind == "substack" || object.kind == "stack" || object.kind == "end") {
        object.name = rest;
      } else {
        size_t space = rest.find(' ');
        object.id = static_cast<uint32_t>(std::strtoul(rest.substr(0, space).c_str(), nullptr, 10));
        if (space != std::string::npos) object.name = rest.substr(space + 1);
      }
      object.script = std::string(line_count + 1, '\n');
      objects.push_back(object);
      kept += "\n";
    } else if (!objects.empty()) {
      objects.back().script += line + "\n";
      kept += "\n";
    } else {
      kept += line + "\n";
    }
    ++line_count;
    at = end + 1;
  }
  *x_bytes = kept;
  return objects;
}

// Builds the objects on the fixture: controls go on the card last made (the
// fixture's card at first) or into the group last opened; a background
// whose id is already there is placed on the card once more (shared).
void AddObjects(fixture::MessagePath& objects, const std::vector<ExtraObject>& extra_objects) {
  ZnStack* stack = objects.stack;
  ZnCard* card = objects.card;
  std::vector<ZnObject*> groups;
  auto owner = [&]() -> ZnObject* { return groups.empty() ? static_cast<ZnObject*>(card) : groups.back(); };
  const char* none = nullptr;
  for (const ExtraObject& extra : extra_objects) {
    const char* name = extra.name.empty() ? none : extra.name.c_str();
    ZnObject* made = nullptr;
    if (extra.kind == "button") {
      made = objects.AddButton(owner(), extra.id, name, extra.script);
    } else if (extra.kind == "field") {
      made = objects.AddField(owner(), extra.id, name, extra.script);
    } else if (extra.kind == "scrollbar") {
      made = objects.AddScrollbar(owner(), extra.id, name, extra.script);
    } else if (extra.kind == "group" || extra.kind == "background") {
      ZnObject* found = extra.kind == "background" ? stack->FindControlById(kZnObjectTypeGroup, extra.id, false)
                                                   : nullptr;
      ZnControl* shared = ZnControl::From(found);
      if (shared != nullptr) {
        if (card != nullptr && !card->HasControl(shared)) card->AppendControl(shared);
        groups.push_back(shared);
        continue;
      }
      made = extra.kind == "group" ? objects.AddGroup(owner(), extra.id, extra.script)
                                   : objects.AddBackground(card, extra.id, extra.script);
      groups.push_back(made);
    } else if (extra.kind == "end") {
      if (!groups.empty()) groups.pop_back();
      continue;
    } else if (extra.kind == "card") {
      card = objects.AddCard(stack, extra.id, extra.script);
      groups.clear();
      made = card;
    } else if (extra.kind == "substack" || extra.kind == "stack") {
      stack = objects.AddStack(extra.name.c_str(), extra.script, extra.kind == "substack" ? objects.stack : nullptr);
      card = nullptr;
      groups.clear();
      continue;
    }
    if (made != nullptr && name != nullptr && extra.kind != "button" && extra.kind != "field" &&
        extra.kind != "scrollbar")
      made->SetNameFromCString(name);
  }
}

void PrintErrorList(const Options& options, const ZnErrorList* list) {
  if (!options.error_list) return;
  ZnStringRef text = nullptr;
  char* bytes = nullptr;
  if (list->CopyText(&text) && ZnStringConvertToUTF8String(text, &bytes)) {
    std::fputs(bytes, stderr);
    if (bytes[0] != '\0' && bytes[std::strlen(bytes) - 1] != '\n') std::fputc('\n', stderr);
    ZnMemoryDeallocate(bytes);
  }
  if (text != nullptr) ZnValueRelease(text);
}

// The arguments as a chain of parameters holding their texts.
bool MakeParameters(const std::vector<std::string>& arguments, ZnParameter** r_first) {
  *r_first = nullptr;
  ZnParameter** tail = r_first;
  for (const std::string& argument : arguments) {
    ZnStringRef text = nullptr;
    auto* parameter = new (std::nothrow) ZnParameter();
    bool ok = parameter != nullptr && MakeString(argument, &text) && parameter->SetValue(text);
    if (text != nullptr) ZnValueRelease(text);
    if (!ok) {
      delete parameter;
      ZnParameterChainDelete(*r_first);
      *r_first = nullptr;
      return false;
    }
    *tail = parameter;
    tail = &parameter->next;
  }
  return true;
}

// Deletes the chain when it goes.
class ParameterChain {
 public:
  explicit ParameterChain(ZnParameter* first) : first_(first) {}
  ParameterChain(const ParameterChain&) = delete;
  ParameterChain& operator=(const ParameterChain&) = delete;
  ~ParameterChain() { ZnParameterChainDelete(first_); }

 private:
  ZnParameter* first_;
};

// While a script runs, failures reported from the main loop name its file
// where the program's path would stand.
class EnginePathScope {
 public:
  EnginePathScope() = default;
  ~EnginePathScope() {
    ZnValueRelease(Znenginepath);
    Znenginepath = nullptr;
  }
  EnginePathScope(const EnginePathScope&) = delete;
  EnginePathScope& operator=(const EnginePathScope&) = delete;
  void Set(ZnStringRef path) { Znenginepath = static_cast<ZnStringRef>(ZnValueRetain(path)); }
};

// Nothing is pending but the timers of a field's caret (its blink and the
// autoscroll of a drag), which go on for as long as the field has the focus.
bool OnlyCaretTimersPending() {
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    ZnPendingMessageInfo info{};
    if (!pending.GetInfo(i, &info)) continue;
    const bool caret = info.id == 0 && ZnField::From(info.target) != nullptr &&
                       (ZnNameIsEqualToCaseless(info.name, ZnNAME("internal")) ||
                        ZnNameIsEqualToCaseless(info.name, ZnNAME("internal2")));
    if (!caret) return false;
  }
  return true;
}

// The main loop until the run ends, with the fixture's stack (or the stack
// file's) as the default stack (messages still pending go with their
// objects).
void RunMainLoop(const Options& options, ZnStack* default_stack) {
  Zndefaultstack.Set(default_stack);
  Znstaticdefaultstack.Set(default_stack);
  if (!Znnoui) {
    // The offscreen desktop has no user to wait for but the one of --input:
    // the windows' updates, the pending messages and the user's input run,
    // and then the run ends.
    OffscreenUser* user = options.user;
    if (user != nullptr) user->Start();
    auto input_waits = [] {
      MSG message;
      return PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_SYSDEADCHAR, PM_NOREMOVE) ||
             PeekMessageW(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEHWHEEL, PM_NOREMOVE);
    };
    for (;;) {
      ZnEngineResetLocks(true);
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      if (Znquit != 0) break;
      if (OnlyCaretTimersPending() && (user == nullptr || user->Done()) && !input_waits()) break;
      Znscreen->Wait(0.05, true, true);
    }
    if (user != nullptr) user->Stop();
    Znscreen->ProcessPaintEvents();
    Znquit = 0;
    Znexittotop = false;
    return;
  }
  while (Znquit == 0) {
    ZnEngineMainLoopStep();
    // The main-loop steps here do not sleep (no wait deadline), so they
    // never reach the sockets' wait: open sockets are served between
    // steps, waiting a millisecond for them.
    uint32_t ready = 0;
    if (Znquit == 0 && ZnSSocketsCount() != 0) ZnSSocketsWait(0.001, nullptr, 0, &ready);
  }
  Znquit = 0;
  Znexittotop = false;
}

// The card a stack shows (its first when none is current), opened at object
// level: its controls open with it, and fields lay out their text.
void OpenCurrentCard(ZnStack* stack) {
  if (stack == nullptr) return;
  ZnCard* card = ZnCard::From(stack->GetCurrentCard());
  if (card == nullptr) {
    card = ZnCard::From(stack->GetCards());
    stack->SetCurrentCard(card);
  }
  if (card != nullptr && !card->IsOpen()) card->Open();
}

// The stack file loaded as a main stack, or null with the problem printed.
ZnStack* LoadStackFile(fixture::MessagePath& objects, const char* path) {
  ZnStringRef file = nullptr;
  ZnStack* loaded = nullptr;
  if (!MakeString(path, &file) || objects.dispatcher->LoadStackFromPath(file, &loaded) != kZnDispatchOk ||
      loaded == nullptr) {
    std::fprintf(stderr, "run-handler: can't load the stack file %s\n", path);
    loaded = nullptr;
  }
  if (file != nullptr) ZnValueRelease(file);
  return loaded;
}

// The stack saved through the dispatcher (a "~" backup while it writes);
// false with the problem printed.
bool SaveStackFile(fixture::MessagePath& objects, ZnStack* stack, const Options& options) {
  ZnStringRef file = nullptr;
  // The fixture's stack stands where an installer's own stack stands, which
  // is never saved; run-handler is no installer, so the stack leaves the
  // head of the loaded stacks while it is saved.
  ZnDispatch* dispatcher = objects.dispatcher;
  const bool home = dispatcher->GetStacks() == stack;
  if (home) dispatcher->RemoveStack(stack);
  const bool saved = MakeString(options.save_path, &file) &&
                     dispatcher->SaveStack(stack, file, options.save_version) == kZnDispatchOk;
  if (home) dispatcher->SetHomeStack(stack);
  if (file != nullptr) ZnValueRelease(file);
  if (!saved) {
    // The dispatcher leaves the reason in the result.
    char* reason = nullptr;
    ZnStringRef result = static_cast<ZnStringRef>(ZnResultGetValue());
    if (result == nullptr || ZnValueGetTypeCode(result) != kZnValueTypeCodeString ||
        !ZnStringConvertToUTF8String(result, &reason))
      reason = nullptr;
    std::fprintf(stderr, "run-handler: can't save the stack to %s: %s\n", options.save_path,
                 reason != nullptr ? reason : "");
    if (reason != nullptr) ZnMemoryDeallocate(reason);
  }
  return saved;
}

// Parses the script and runs the handler; the exit status of the program.
int RunScript(const Options& options, const char* path, const char* handler_name, ZnStringRef text, ZnNameRef name,
              const std::vector<ExtraObject>& extra_objects) {
  fixture::MessagePath objects;
  ZnStringRef file = nullptr;
  EnginePathScope engine_path;
  if (MakeString(path, &file)) {
    objects.stack->SetFileName(file);
    engine_path.Set(file);
    ZnValueRelease(file);
  }
  AddObjects(objects, extra_objects);
  // A stack saved with --save holds the script's button, which must come
  // back when the file is read again (--stack-file).
  objects.button->saves_as_record = true;
  ZnStack* default_stack = objects.stack;
  if (options.stack_file != nullptr) {
    default_stack = LoadStackFile(objects, options.stack_file);
    if (default_stack == nullptr) return 1;
  }
  OpenCurrentCard(objects.stack);
  if (default_stack != objects.stack) OpenCurrentCard(default_stack);
  ZnObject* button = objects.button;
  button->SetScriptText(text);
  if (!button->ParseScript(false, false)) {
    uint16_t line = 0, column = 0;
    Znparseerrors->GetLineAndColumn(&line, &column);
    std::fprintf(stderr, "%s: Script parsing error at line %u, column %u\n", path, line, column);
    PrintErrorList(options, Znparseerrors);
    return 1;
  }
  ZnHandler* handler = button->FindHandler(kZnHandlerKindMessage, name);
  if (handler == nullptr || handler->IsPrivate()) {
    std::fprintf(stderr, "%s: no command handler \"%s\"\n", path, handler_name);
    return 1;
  }
  ZnParameter* parameters = nullptr;
  if (!MakeParameters(options.arguments, &parameters)) {
    std::fprintf(stderr, "run-handler: can't take the arguments as UTF-8 text\n");
    return 1;
  }
  ParameterChain chain(parameters);
  Zndefaultstack.Set(default_stack);
  // The fixture stack opened in its own mode, with its opening messages,
  // so that going from card to card sends the card messages.
  if (options.open) objects.stack->Open();
  Zntarget.Set(button, 0);
  int32_t status = button->HandleMessage(kZnHandlerKindMessage, name, parameters, button);
  Zntarget.Clear();
  if (status == kZnExecStatusError) {
    uint16_t line = 0, column = 0;
    Znexecerrors->GetLineAndColumn(&line, &column);
    std::fprintf(stderr, "%s: Script execution error at line %u, column %u in %s\n", path, line, column,
                 handler_name);
    PrintErrorList(options, Znexecerrors);
    Znexecerrors->Clear();
  }
  RunMainLoop(options, default_stack);
  const bool saved = options.save_path == nullptr || SaveStackFile(objects, default_stack, options);
  Zndefaultstack.Set(nullptr);
  Znstaticdefaultstack.Set(nullptr);
  // A quit with a status ends the run with it; otherwise a failure (of the
  // handler or of the save) gives 1.
  int32_t quit_status = Znexitcode;
  Znexitcode = 0;
  if (quit_status != 0) return quit_status;
  return status == kZnExecStatusError || !saved ? 1 : 0;
}

}  // namespace

// A command line that cannot be run: what is wrong (when there is more to
// say than the usage), then the usage, and status 2.
int Usage(const char* problem, const char* what) {
  if (problem != nullptr) std::fprintf(stderr, "run-handler: %s %s\n", problem, what);
  std::fprintf(stderr,
               "usage: run-handler [--error-list] [--sections] [--objects] [--folder PATH] [--secure-mode] [--open] [--offscreen] [--input FILE] "
               "[--fixed-font] [--stack-file PATH] [--save PATH [--save-version N]] "
               "SCRIPT-FILE [HANDLER [ARGUMENT...]]  (UTF-8 text; the handler is \"main\" by default)\n");
  return 2;
}

int main(int argc, char** argv) {
  // An elevated start of a script's process runs this program as its
  // helper, as it runs the engine.
  if (argc == 2 && ZnEngineIsElevatedSlaveCommandLine(argv[1])) {
    ZnProgramInstallLibraries();
    return ZnElevatedSlaveMain(argv[1]);
  }
  Options options;
  int next = 1;
  for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next) {
    if (std::strcmp(argv[next], "--error-list") == 0) {
      options.error_list = true;
    } else if (std::strcmp(argv[next], "--sections") == 0) {
      options.sections = true;
    } else if (std::strcmp(argv[next], "--folder") == 0) {
      if (next + 1 == argc) return Usage("a path must follow", argv[next]);
      options.folder = argv[++next];
    } else if (std::strcmp(argv[next], "--open") == 0) {
      options.open = true;
    } else if (std::strcmp(argv[next], "--offscreen") == 0) {
      options.offscreen = true;
    } else if (std::strcmp(argv[next], "--input") == 0) {
      if (next + 1 == argc) return Usage("a path must follow", argv[next]);
      options.input_path = argv[++next];
    } else if (std::strcmp(argv[next], "--secure-mode") == 0) {
      options.secure_mode = true;
    } else if (std::strcmp(argv[next], "--buttons") == 0 || std::strcmp(argv[next], "--objects") == 0) {
      options.buttons = true;
    } else if (std::strcmp(argv[next], "--fixed-font") == 0) {
      options.fixed_font = true;
    } else if (std::strcmp(argv[next], "--stack-file") == 0) {
      if (next + 1 == argc) return Usage("a path must follow", argv[next]);
      options.stack_file = argv[++next];
    } else if (std::strcmp(argv[next], "--save") == 0) {
      if (next + 1 == argc) return Usage("a path must follow", argv[next]);
      options.save_path = argv[++next];
    } else if (std::strcmp(argv[next], "--save-version") == 0) {
      if (next + 1 == argc) return Usage("a number must follow", argv[next]);
      options.save_version = static_cast<int32_t>(std::strtol(argv[++next], nullptr, 10));
    } else {
      return Usage("unknown option", argv[next]);
    }
  }
  if (argc - next < 1) return Usage(nullptr, nullptr);
  const char* path = argv[next];
  const char* handler_name = argc - next >= 2 ? argv[next + 1] : "main";
  for (int i = next + 2; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  std::string bytes;
  std::string problem;
  OffscreenUser user;
  if (options.input_path != nullptr) {
    if (!options.offscreen) return Usage("--offscreen must come with", "--input");
    std::string reason;
    if (!user.Load(options.input_path, &reason)) {
      std::fprintf(stderr, "run-handler: %s\n", reason.c_str());
      return 1;
    }
    options.user = &user;
  }
  if (!ReadScriptFile(path, &bytes, &problem)) {
    std::fprintf(stderr, "run-handler: can't read %s: %s\n", path, problem.c_str());
    return 1;
  }

  if (options.folder != nullptr && chdir(options.folder) != 0) {
    std::fprintf(stderr, "run-handler: can't make %s the current folder\n", options.folder);
    return 1;
  }
  // Handler calls measure their native stack depth from here, so that a
  // runaway recursion stops with an error instead of overflowing the stack.
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "run-handler: the foundation failed to start\n");
    return 1;
  }
  // The libraries of the program, as an installer has them (the installer's
  // "_internal" verbs among them); the system services of this platform:
  // files, processes, the shell.
  ZnProgramInstallLibraries();
  // The engine's start-up values, as the program sets them before its
  // system services start (the rates, delays and speeds scripts read).
  ZnEngineClearGlobals();
  Znnoui = !options.offscreen;
  if (!ZnSSystemEnsureInitialized()) {
    std::fprintf(stderr, "run-handler: the system services failed to start\n");
    ZnProgramRemoveLibraries();
    ZnFinalize();
    return 1;
  }
  if (options.secure_mode) Znsecurityflags = kZnSecurityFlagsAll;
  // The test font stays installed until the objects are gone.
  std::unique_ptr<fixture::FixedTestFontScope> fixed_font;
  if (options.fixed_font) fixed_font = std::make_unique<fixture::FixedTestFontScope>();
  int status = 1;
  // The base screen: its wait delivers the pending messages; offscreen, the
  // Windows screen on a desktop of its own.
  ZnScreen* screen = nullptr;
  if (options.offscreen) {
    ZnWin32Screen::UseOffscreenDesktop(true);
    screen = ZnEngineScreenCreate();
    if (screen == nullptr || !screen->Open()) {
      std::fprintf(stderr, "run-handler: the offscreen desktop failed to open\n");
      delete screen;
      ZnProgramRemoveLibraries();
      ZnSSystemFinalize();
      ZnFinalize();
      return 1;
    }
  } else {
    screen = new ZnScreen();
  }
  Znscreen = screen;
  // The screen's printer, as the engine's start makes it.
  Znprinter = screen->CreatePrinter();
  if (Znprinter != nullptr) Znprinter->ResetToDefaults();
  Znsystemprinter = Znprinter;
  // The event queue: callbacks that libraries post (the extension
  // language's log) run in the main loop.
  ZnEventQueueInitialize();
  // The quarter-circle table that ovals and rounded corners are made from,
  // as the engine's globals fill it.
  ZnEngineInitializeMath();
  // The date names, for the scripts that read dates.
  if (!ZnDateInitialize()) {
    std::fprintf(stderr, "run-handler: the date names failed to load\n");
  } else if (!ZnEngineInitializeConstantNames() || !ZnEngineInitializeLibraries()) {
    std::fprintf(stderr, "run-handler: the script library failed to start\n");
  } else {
    std::vector<ExtraObject> extra_objects;
    if (options.buttons) extra_objects = SplitObjects(&bytes);
    std::vector<Section> sections;
    if (options.sections)
      sections = SplitSections(bytes);
    else
      sections.push_back({std::string(), bytes});
    ZnStringRef name_string = nullptr;
    ZnNameRef name = nullptr;
    if (!MakeString(handler_name, &name_string) || !ZnNameCreate(name_string, &name)) {
      std::fprintf(stderr, "run-handler: can't take %s as a handler name\n", handler_name);
    } else {
      status = 0;
      for (const Section& section : sections) {
        std::string shown = options.sections ? std::string(path) + ": " + section.title : std::string(path);
        ZnStringRef text = nullptr;
        if (!MakeString(section.text, &text)) {
          std::fprintf(stderr, "run-handler: can't take %s as UTF-8 text\n", shown.c_str());
          if (status == 0) status = 1;
          continue;
        }
        // The first section that fails gives the status.
        int ran = RunScript(options, shown.c_str(), handler_name, text, name, extra_objects);
        if (status == 0) status = ran;
        ZnValueRelease(text);
        Znparseerrors->Clear();
        Znexecerrors->Clear();
      }
    }
    if (name != nullptr) ZnValueRelease(name);
    if (name_string != nullptr) ZnValueRelease(name_string);
  }
  // The objects and their contexts are gone by now; the libraries stop in
  // the reverse order of their start.
  ZnEngineFinalizeLibraries();
  ZnEventQueueFinalize();
  if (Znprinter != Znsystemprinter) delete Znsystemprinter;
  delete Znprinter;
  Znprinter = Znsystemprinter = nullptr;
  if (options.offscreen) screen->Close(true);
  Znscreen = nullptr;
  delete screen;
  fixed_font.reset();
  // The installer's verbs close a payload that a script left open.
  ZnProgramRemoveLibraries();
  ZnEngineFinalizeConstantNames();
  ZnDateFinalize();
  ZnSSystemFinalize();
  ZnFinalize();
  return status;
}
