// bench-message-path: a message delivered to a button and handled by its
// stack two cards up the message path, 10^5 times, with no library stacks
// and with ten, beside a loop of 10^5 calls of a Tcl 8.6 proc (the nearest
// peer: a call that finds its procedure by name). The engine's side is
// timed as engine-originated sends (as events arrive) and as calls from a
// handler of the button. Prints the times, the ratio engine/Tcl and the
// count each side reached. Nothing is asserted about the times.
//
// The stacks and cards are real; the button and the dispatcher are the
// message-path fixture's until controls and the dispatcher exist. This
// program has its own main; arguments are ignored.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "message_path_fixture.h"
#include "objects/deletion_pool.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/script_startup.h"
#include "script/variable.h"
#include "object_bench_support.h"
#include "tcl_peer.h"

namespace {

constexpr int kMessages = 100000;
constexpr int kRounds = 7;

const char* const kStackScript =
    "global gCount\n"
    "on ping\n"
    "  add 1 to gCount\n"
    "end ping\n";

const char* const kButtonScript =
    "on run\n"
    "  repeat 100000 times\n"
    "    ping\n"
    "  end repeat\n"
    "end run\n";

// A library with handlers of its own, none of them for the message.
std::string LibraryScript(int n) {
  std::string script;
  for (int i = 0; i < 8; ++i) {
    std::string name = "other" + std::to_string(n) + "_" + std::to_string(i);
    script += "on " + name + "\n  put 1 into x\nend " + name + "\n";
  }
  return script;
}

enum class Delivery { kSent, kCalled };

struct Row {
  const char* title;
  Delivery delivery;
  int libraries;
  // The message is handled by the oldest library instead of the stack.
  bool by_library;
};

const Row kRows[] = {
    {"sent to a button, handled by its stack", Delivery::kSent, 0, false},
    {"sent to a button, handled by its stack, 10 libraries", Delivery::kSent, 10, false},
    {"called in a button's handler, handled by its stack", Delivery::kCalled, 0, false},
    {"called, handled by its stack, 10 libraries", Delivery::kCalled, 10, false},
    {"sent to a button, handled by the oldest of 10 libraries", Delivery::kSent, 10, true},
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];

BenchOutcome RunEngine(const Row& row) {
  BenchOutcome outcome;
  fixture::MessagePath objects;
  ZnStack* handler_stack = objects.stack;
  for (int i = 0; i < row.libraries; ++i) {
    ZnStack* library = objects.AddLibrary(("lib" + std::to_string(i)).c_str(), LibraryScript(i));
    // Libraries are asked newest first: the oldest is the last one asked.
    if (row.by_library && i == 0) handler_stack = library;
  }
  fixture::SetScript(handler_stack, kStackScript);
  fixture::SetScript(objects.button, kButtonScript);
  ZnVariable* count = nullptr;
  if (!ZnGlobalVariableFindOrCreate(ZnNAME("gCount"), &count)) return outcome;
  count->SetValue(kZnEmptyString);
  Zndefaultstack.Set(objects.stack);

  ZnNameRef ping = ZnNAME("ping");
  ZnNameRef run = ZnNAME("run");
  auto start = std::chrono::steady_clock::now();
  bool ok = true;
  if (row.delivery == Delivery::kSent) {
    for (int i = 0; i < kMessages && ok; ++i) ok = objects.button->SendMessage(ping) == kZnExecStatusNormal;
  } else {
    ok = objects.button->SendMessage(run) == kZnExecStatusNormal;
  }
  auto stop = std::chrono::steady_clock::now();
  outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
  outcome.ok = ok;
  outcome.check = ok ? GlobalVariableText("gCount") : "failed";
  Zndefaultstack.Set(nullptr);
  Znexecerrors->Clear();
  Znparseerrors->Clear();
  return outcome;
}

// 10^5 calls of a proc that counts, inside a proc so that Tcl compiles the
// loop; one line "<microseconds> <count>".
BenchOutcome RunTcl() {
  BenchOutcome outcome;
  std::string output;
  const char* script =
      "set gCount 0\n"
      "proc ping {} { incr ::gCount }\n"
      "proc run {} { for {set i 0} {$i < 100000} {incr i} { ping } }\n"
      "set start [clock microseconds]\n"
      "run\n"
      "puts \"[expr {[clock microseconds] - $start}] $gCount\"\n";
  if (RunTclsh(script, &output)) ReadTclTimingLine(output, &outcome);
  return outcome;
}

}  // namespace

int main() {
  PinToOneProcessor();
  Znnoui = true;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-message-path: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  int status = 0;
  if (!ZnScriptInitialize() || !ZnDeletionPoolsInitialize()) {
    std::fprintf(stderr, "bench-message-path: the libraries failed to start\n");
    status = 1;
  } else {
    // The two sides take turns and the fastest round of each counts.
    BenchOutcome engine[kRowCount];
    BenchOutcome tcl;
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < kRowCount; ++i) {
        BenchOutcome outcome = RunEngine(kRows[i]);
        if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
      }
      BenchOutcome tcl_round = RunTcl();
      if (round == 0 || !tcl_round.ok || tcl_round.milliseconds < tcl.milliseconds) tcl = tcl_round;
    }
    std::printf("%-58s %10s %10s %11s  %s\n", "10^5 messages", "engine ms", "tcl ms", "engine/tcl",
                "count (engine / tcl)");
    for (size_t i = 0; i < kRowCount; ++i) {
      char ratio[32] = "-";
      if (engine[i].ok && tcl.ok && tcl.milliseconds > 0)
        std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / tcl.milliseconds);
      std::printf("%-58s %10.1f %10.1f %11s  %s / %s\n", kRows[i].title, engine[i].milliseconds, tcl.milliseconds,
                  ratio, engine[i].check.c_str(), tcl.ok ? tcl.check.c_str() : "tclsh failed");
      if (!engine[i].ok) status = 1;
    }
    if (!tcl.ok) {
      std::fprintf(stderr, "bench-message-path: tclsh (Debian package tcl8.6) did not run\n");
      status = 1;
    }
  }
  ZnDeletionPoolsDrainAll();
  ZnObjectsFinalize();
  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
