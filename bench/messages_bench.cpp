// bench-messages: the message statements side by side with Tcl 8.6.
//
// - 10^4 messages sent "in 0 milliseconds" by a handler and then drained by
//   the screen's wait (one delivery per turn, as the main loop does), beside
//   10^4 Tcl "after 0" events drained by "update";
// - a loop of 10^5 "send" statements to the running object, beside a loop of
//   10^5 Tcl "after 0" and "update" (Tcl has no synchronous send; the nearest
//   job delivers each event before queueing the next, as a send does), and
//   as nanoseconds per send.
//
// Prints the times, the ratio engine/Tcl and the count each side reached.
// Nothing is asserted about the times. The objects are the message-path
// fixture's until stacks exist. This program has its own main.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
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

constexpr int kRounds = 7;

struct Row {
  const char* title;
  // The button's handler "run" queues or sends; "ping" counts.
  const char* run;
  int count;
  // Drained by the screen's wait after the handler.
  bool drain;
  const char* tcl;
};

const Row kRows[] = {
    {"10^4 sent in 0 milliseconds, then drained",
     "on run\n  repeat 10000 times\n    send \"ping\" to me in 0 milliseconds\n  end repeat\nend run\n", 10000, true,
     "proc run {} { for {set i 0} {$i < 10000} {incr i} { after 0 tick } ; update }\n"},
    {"10^5 sends to the running object",
     "on run\n  repeat 100000 times\n    send \"ping\" to me\n  end repeat\nend run\n", 100000, false,
     "proc run {} { for {set i 0} {$i < 100000} {incr i} { after 0 tick ; update } }\n"},
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];

const char* const kTickHandler =
    "global gCount\n"
    "on ping\n"
    "  add 1 to gCount\n"
    "end ping\n";

BenchOutcome RunEngine(const Row& row) {
  BenchOutcome outcome;
  fixture::MessagePath objects;
  fixture::SetScript(objects.button, std::string(kTickHandler) + row.run);
  ZnVariable* count = nullptr;
  if (!ZnGlobalVariableFindOrCreate(ZnNAME("gCount"), &count)) return outcome;
  count->SetValue(kZnEmptyString);
  Zndefaultstack.Set(objects.stack);

  auto start = std::chrono::steady_clock::now();
  bool ok = objects.button->SendMessage(ZnNAME("run")) == kZnExecStatusNormal;
  if (row.drain) {
    while (ok && Znscreen->PendingMessages().Count() > 0) Znscreen->Wait(0, true, false);
  }
  auto stop = std::chrono::steady_clock::now();
  outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
  outcome.ok = ok && GlobalVariableText("gCount") == std::to_string(row.count);
  outcome.check = ok ? GlobalVariableText("gCount") : "failed";
  Zndefaultstack.Set(nullptr);
  Znexecerrors->Clear();
  Znparseerrors->Clear();
  return outcome;
}

// One line "<microseconds> <count>".
BenchOutcome RunTcl(const Row& row) {
  BenchOutcome outcome;
  std::string output;
  std::string script = "set gCount 0\nproc tick {} { incr ::gCount }\n" + std::string(row.tcl) +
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
    std::fprintf(stderr, "bench-messages: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  int status = 0;
  ZnScreen* screen = new ZnScreen();
  Znscreen = screen;
  if (!ZnScriptInitialize() || !ZnDeletionPoolsInitialize()) {
    std::fprintf(stderr, "bench-messages: the libraries failed to start\n");
    status = 1;
  } else {
    // The two sides take turns and the fastest round of each counts.
    BenchOutcome engine[kRowCount];
    BenchOutcome tcl[kRowCount];
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < kRowCount; ++i) {
        BenchOutcome outcome = RunEngine(kRows[i]);
        if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
        BenchOutcome peer = RunTcl(kRows[i]);
        if (round == 0 || !peer.ok || peer.milliseconds < tcl[i].milliseconds) tcl[i] = peer;
      }
    }
    std::printf("%-46s %10s %10s %11s %10s  %s\n", "messages", "engine ms", "tcl ms", "engine/tcl", "ns each",
                "count (engine / tcl)");
    for (size_t i = 0; i < kRowCount; ++i) {
      char ratio[32] = "-";
      if (engine[i].ok && tcl[i].ok && tcl[i].milliseconds > 0)
        std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / tcl[i].milliseconds);
      std::printf("%-46s %10.1f %10.1f %11s %10.0f  %s / %s\n", kRows[i].title, engine[i].milliseconds,
                  tcl[i].milliseconds, ratio, engine[i].milliseconds * 1e6 / kRows[i].count,
                  engine[i].check.c_str(), tcl[i].ok ? tcl[i].check.c_str() : "tclsh failed");
      if (!engine[i].ok || !tcl[i].ok) status = 1;
    }
    if (!tcl[0].ok) std::fprintf(stderr, "bench-messages: tclsh (Debian package tcl8.6) did not run\n");
  }
  ZnDeletionPoolsDrainAll();
  Znscreen = nullptr;
  delete screen;
  ZnObjectsFinalize();
  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
