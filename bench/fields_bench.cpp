// bench-fields: the text of a field from scripts, beside Tcl 8.6.
// - "line i of field 1" for i = 1 to n (n = 20,000 and 40,000): a field keeps
//   a table of its paragraphs, so each access costs the same whatever i is;
//   beside the same loop over a variable (which walks the i lines before
//   line i each time, by design) and Tcl's lindex over a list.
// - "put" of a text of 1 MB and of 2 MB (lines of 50 characters) into the
//   field: the paragraphs are made and laid out in one pass over the text,
//   beside Tcl splitting the same text into a list.
// The field is on the open card of the message-path fixture's stack. Both
// sides run on one processor, round after round, the fastest run of each
// counting. Prints the times, the ratios engine/Tcl and the check values;
// nothing is asserted about the times. This program has its own main;
// arguments are ignored.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "message_path_fixture.h"
#include "object_bench_support.h"
#include "objects/deletion_pool.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/script_startup.h"
#include "tcl_peer.h"

namespace {

constexpr int kRounds = 5;

// The handlers of the button that runs the jobs. "makeLines n" fills gText
// with n lines and puts it into the field (not timed); each job leaves a
// check in gCheck.
const char* const kScript =
    "global gCheck, gText\n"
    "on makeLines n\n"
    "  put empty into gText\n"
    "  repeat with i = 1 to n\n"
    "    put \"line number \" & i & return after gText\n"
    "  end repeat\n"
    "  put gText into field 1\n"
    "end makeLines\n"
    "on fieldLines n\n"
    "  put 0 into t\n"
    "  repeat with i = 1 to n\n"
    "    add the number of chars of line i of field 1 to t\n"
    "  end repeat\n"
    "  put t into gCheck\n"
    "end fieldLines\n"
    "on variableLines n\n"
    "  put 0 into t\n"
    "  repeat with i = 1 to n\n"
    "    add the number of chars of line i of gText to t\n"
    "  end repeat\n"
    "  put t into gCheck\n"
    "end variableLines\n"
    "on makeMegabytes n\n"
    "  put empty into gText\n"
    "  put \"0123456789012345678901234567890123456789012345678\" & return into tLine\n"
    "  repeat 20000 * n times\n"
    "    put tLine after gText\n"
    "  end repeat\n"
    "end makeMegabytes\n"
    "on putText\n"
    "  put gText into field 1\n"
    "  put the number of lines of field 1 into gCheck\n"
    "end putText\n";

struct Job {
  const char* title;
  const char* setup;
  const char* handler;
  int size;
};

const Job kJobs[] = {
    {"line i of field 1, i to 20,000", "makeLines", "fieldLines", 20000},
    {"line i of field 1, i to 40,000", "makeLines", "fieldLines", 40000},
    {"line i of a variable, i to 20,000", "makeLines", "variableLines", 20000},
    {"line i of a variable, i to 40,000", "makeLines", "variableLines", 40000},
    {"put 1 MB into field 1", "makeMegabytes", "putText", 1},
    {"put 2 MB into field 1", "makeMegabytes", "putText", 2},
};
constexpr size_t kJobCount = sizeof kJobs / sizeof kJobs[0];

// Sends the handler with its number to the button; false when it fails.
bool Send(fixture::MessagePath& objects, const char* handler, int number) {
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, "%d", number)) return false;
  const int32_t status = objects.button->SendMessageWithValue(ZnNAME(handler), text);
  ZnValueRelease(text);
  return status == kZnExecStatusNormal;
}

BenchOutcome RunEngine(const Job& job) {
  BenchOutcome outcome;
  fixture::MessagePath objects;
  objects.AddField(objects.card, 2000, "f");
  fixture::SetScript(objects.button, kScript);
  Zndefaultstack.Set(objects.stack);
  objects.stack->SetCurrentCard(objects.card);
  objects.card->Open();
  if (Send(objects, job.setup, job.size)) {
    auto start = std::chrono::steady_clock::now();
    outcome.ok = Send(objects, job.handler, job.size);
    auto stop = std::chrono::steady_clock::now();
    outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
  }
  outcome.check = outcome.ok ? GlobalVariableText("gCheck") : "failed";
  objects.card->Close();
  Zndefaultstack.Set(nullptr);
  Znexecerrors->Clear();
  Znparseerrors->Clear();
  return outcome;
}

// The Tcl side of a job: lindex over the split lines, or the split of the
// text into a list; one line "<microseconds> <check>".
BenchOutcome RunTcl(const Job& job) {
  BenchOutcome outcome;
  const bool lines = job.size > 100;
  std::string script = "proc make {n} {\n  set s \"\"\n";
  script += lines ? "  for {set i 1} {$i <= $n} {incr i} {append s \"line number $i\\n\"}\n"
                  : "  set line \"0123456789012345678901234567890123456789012345678\\n\"\n"
                    "  for {set i 0} {$i < 20000 * $n} {incr i} {append s $line}\n";
  script += "  return $s\n}\n";
  script += lines ? "proc run {s n} {\n  set l [split $s \"\\n\"]\n  set t 0\n"
                    "  for {set i 0} {$i < $n} {incr i} {incr t [string length [lindex $l $i]]}\n"
                    "  return $t\n}\n"
                  : "proc run {s n} {\n  set l [split $s \"\\n\"]\n  return [expr {[llength $l] - 1}]\n}\n";
  script += "set s [make " + std::to_string(job.size) + "]\n";
  script += "set start [clock microseconds]\n";
  script += "set check [run $s " + std::to_string(job.size) + "]\n";
  script += "puts \"[expr {[clock microseconds] - $start}] $check\"\n";
  std::string output;
  if (RunTclsh(script, &output)) ReadTclTimingLine(output, &outcome);
  return outcome;
}

}  // namespace

int main() {
  PinToOneProcessor();
  Znnoui = true;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-fields: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  int status = 0;
  if (!ZnScriptInitialize() || !ZnDeletionPoolsInitialize()) {
    std::fprintf(stderr, "bench-fields: the libraries failed to start\n");
    status = 1;
  } else {
    BenchOutcome engine[kJobCount];
    BenchOutcome tcl[kJobCount];
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < kJobCount; ++i) {
        BenchOutcome outcome = RunEngine(kJobs[i]);
        if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
        BenchOutcome peer = RunTcl(kJobs[i]);
        if (round == 0 || !peer.ok || peer.milliseconds < tcl[i].milliseconds) tcl[i] = peer;
      }
    }
    std::printf("%-36s %12s %12s %11s  %s\n", "job", "engine ms", "tcl ms", "engine/tcl", "check (engine / tcl)");
    for (size_t i = 0; i < kJobCount; ++i) {
      char ratio[32] = "-";
      if (engine[i].ok && tcl[i].ok && tcl[i].milliseconds > 0)
        std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / tcl[i].milliseconds);
      std::printf("%-36s %12.2f %12.2f %11s  %s / %s\n", kJobs[i].title, engine[i].milliseconds, tcl[i].milliseconds,
                  ratio, engine[i].check.c_str(), tcl[i].ok ? tcl[i].check.c_str() : "tclsh failed");
      if (!engine[i].ok) status = 1;
      if (!tcl[i].ok) status = 1;
    }
    // Linear jobs take twice as long at twice the size.
    std::printf("growth at twice the size: field lines %.2f, variable lines %.2f, put %.2f\n",
                engine[1].milliseconds / engine[0].milliseconds, engine[3].milliseconds / engine[2].milliseconds,
                engine[5].milliseconds / engine[4].milliseconds);
  }
  ZnDeletionPoolsDrainAll();
  ZnObjectsFinalize();
  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
