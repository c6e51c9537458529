// bench-property-road: reading and setting object properties through the
// property road, 10^5 times each from a script loop: the name of a control,
// and a custom property without and with a getProp (setProp) handler,
// beside a Tcl 8.6 loop of 10^5 reads or writes of an array element (the
// nearest peer: a value found by name in a keyed table). Prints the time
// per access in nanoseconds (the loop included on both sides), the ratio
// engine/Tcl and a check value from each side. Nothing is asserted about
// the times.
//
// The objects are the message-path fixture's until stacks exist: the loops
// run in a button and reach another button on the same card by its id. This
// program has its own main; --help lists its options (a row filter and the
// number of rounds, for profiling one row).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

constexpr int kAccesses = 100000;
constexpr int kDefaultRounds = 7;

// The script of the button that runs the loops; each handler leaves what it
// read last in gCheck.
const char* const kRunnerScript =
    "global gCheck\n"
    "on getName\n"
    "  repeat 100000 times\n"
    "    get the short name of button id 1004\n"
    "  end repeat\n"
    "  put it into gCheck\n"
    "end getName\n"
    "on setName\n"
    "  repeat with i = 1 to 100000\n"
    "    set the name of button id 1004 to i\n"
    "  end repeat\n"
    "  put the short name of button id 1004 into gCheck\n"
    "end setName\n"
    "on getCustom\n"
    "  repeat 100000 times\n"
    "    get the plain of button id 1004\n"
    "  end repeat\n"
    "  put it into gCheck\n"
    "end getCustom\n"
    "on setCustom\n"
    "  repeat with i = 1 to 100000\n"
    "    set the plain of button id 1004 to i\n"
    "  end repeat\n"
    "  put the plain of button id 1004 into gCheck\n"
    "end setCustom\n"
    "on getHandled\n"
    "  repeat 100000 times\n"
    "    get the handled of button id 1004\n"
    "  end repeat\n"
    "  put it into gCheck\n"
    "end getHandled\n"
    "on setHandled\n"
    "  repeat with i = 1 to 100000\n"
    "    set the handled of button id 1004 to i\n"
    "  end repeat\n"
    "  put the customProperties of button id 1004 into tValues\n"
    "  put tValues[\"handled\"] into gCheck\n"
    "end setHandled\n";

// The button whose properties the loops use: "handled" goes through a
// getProp and a setProp handler (the setProp handler passes, so the value
// is stored).
const char* const kTargetScript =
    "getProp handled\n"
    "  return \"from the handler\"\n"
    "end handled\n"
    "setProp handled pValue\n"
    "  pass handled\n"
    "end handled\n";

struct Row {
  const char* title;
  const char* handler;
  // The Tcl loop body that this row stands beside.
  bool tcl_writes;
};

const Row kRows[] = {
    {"get the name of a control", "getName", false},
    {"set the name of a control", "setName", true},
    {"get a custom property", "getCustom", false},
    {"set a custom property", "setCustom", true},
    {"get a custom property through a getProp handler", "getHandled", false},
    {"set a custom property through a setProp handler", "setHandled", true},
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];

BenchOutcome RunEngine(const Row& row) {
  BenchOutcome outcome;
  fixture::MessagePath objects;
  fixture::Control* target = objects.AddControl(objects.card, 1004, kTargetScript);
  target->SetNameFromCString("target");
  fixture::SetScript(objects.button, kRunnerScript);
  // The custom property without handlers, set once before it is read.
  ZnExecContext context(target, nullptr, nullptr);
  ZnExecValue value = ZnExecValueMakeNone();
  value.stringref = ZnSTR("stored");
  value.type = kZnExecTypeStringRef;
  target->SetPropertyOrCustom(context, kZnEmptyName, ZnNAME("plain"), nullptr, value);
  Zndefaultstack.Set(objects.stack);

  ZnNameRef handler = ZnNAME(row.handler);
  auto start = std::chrono::steady_clock::now();
  outcome.ok = objects.button->SendMessage(handler) == kZnExecStatusNormal;
  auto stop = std::chrono::steady_clock::now();
  outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
  outcome.check = outcome.ok ? GlobalVariableText("gCheck") : "failed";
  Zndefaultstack.Set(nullptr);
  Znexecerrors->Clear();
  Znparseerrors->Clear();
  return outcome;
}

// 10^5 reads or writes of an array element, inside a proc so that Tcl
// compiles the loop; one line "<microseconds> <check>".
BenchOutcome RunTcl(bool writes) {
  BenchOutcome outcome;
  std::string output;
  std::string script =
      "array set target {name target}\n"
      "proc run {} {\n"
      "  global target\n";
  script += writes ? "  for {set i 1} {$i <= 100000} {incr i} { set target(name) $i }\n"
                     "  return $target(name)\n"
                   : "  for {set i 0} {$i < 100000} {incr i} { set v $target(name) }\n"
                     "  return $v\n";
  script +=
      "}\n"
      "set start [clock microseconds]\n"
      "set check [run]\n"
      "puts \"[expr {[clock microseconds] - $start}] $check\"\n";
  if (RunTclsh(script, &output)) ReadTclTimingLine(output, &outcome);
  return outcome;
}

double NanosecondsPerAccess(const BenchOutcome& outcome) { return outcome.milliseconds * 1e6 / kAccesses; }

bool RowIsWanted(const Row& row, const char* only) { return only == nullptr || std::strcmp(row.handler, only) == 0; }

void PrintUsage() {
  std::printf(
      "usage: bench-property-road [--only HANDLER] [--rounds N] [--no-tcl]\n"
      "  --only HANDLER  run only the row whose loop handler is HANDLER (getName, setName,\n"
      "                  getCustom, setCustom, getHandled, setHandled)\n"
      "  --rounds N      rounds of each side, the fastest counts (default %d)\n"
      "  --no-tcl        skip the Tcl loops (for profiling the engine alone)\n",
      kDefaultRounds);
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = nullptr;
  int rounds = kDefaultRounds;
  bool with_tcl = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintUsage();
      return 0;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
      if (rounds < 1) rounds = 1;
    } else if (std::strcmp(argv[i], "--no-tcl") == 0) {
      with_tcl = false;
    } else {
      PrintUsage();
      return 2;
    }
  }
  PinToOneProcessor();
  Znnoui = true;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-property-road: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  int status = 0;
  if (!ZnScriptInitialize() || !ZnDeletionPoolsInitialize()) {
    std::fprintf(stderr, "bench-property-road: the libraries failed to start\n");
    status = 1;
  } else {
    // The two sides take turns and the fastest round of each counts.
    BenchOutcome engine[kRowCount];
    BenchOutcome tcl[2];
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < kRowCount; ++i) {
        if (!RowIsWanted(kRows[i], only)) continue;
        BenchOutcome outcome = RunEngine(kRows[i]);
        if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
      }
      for (int writes = 0; with_tcl && writes < 2; ++writes) {
        BenchOutcome outcome = RunTcl(writes != 0);
        if (round == 0 || !outcome.ok || outcome.milliseconds < tcl[writes].milliseconds) tcl[writes] = outcome;
      }
    }
    std::printf("%-52s %10s %10s %11s  %s\n", "10^5 accesses", "engine ns", "tcl ns", "engine/tcl",
                "check (engine / tcl)");
    for (size_t i = 0; i < kRowCount; ++i) {
      if (!RowIsWanted(kRows[i], only)) continue;
      const BenchOutcome& peer = tcl[kRows[i].tcl_writes ? 1 : 0];
      char ratio[32] = "-";
      if (engine[i].ok && peer.ok && peer.milliseconds > 0)
        std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / peer.milliseconds);
      std::printf("%-52s %10.0f %10.0f %11s  %s / %s\n", kRows[i].title, NanosecondsPerAccess(engine[i]),
                  NanosecondsPerAccess(peer), ratio, engine[i].check.c_str(),
                  peer.ok ? peer.check.c_str() : with_tcl ? "tclsh failed" : "not run");
      if (!engine[i].ok) status = 1;
    }
    if (with_tcl && (!tcl[0].ok || !tcl[1].ok)) {
      std::fprintf(stderr, "bench-property-road: tclsh (Debian package tcl8.6) did not run\n");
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
