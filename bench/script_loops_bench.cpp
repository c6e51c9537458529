// bench-script-loops: three script loops run by the engine (parse the
// script, then run its handler, as run-handler does) and the same loops in
// Tcl 8.6 (tclsh, each loop inside a proc so that Tcl compiles it to
// bytecode), side by side in one run. Prints both times, the ratio
// engine/Tcl and each side's result as a check. Nothing is asserted about
// the times.
//
// This program has its own main: the times are of whole jobs, not of
// kernels, so Google Benchmark's repetitions are not used. Arguments (such
// as the ones scripts/run-benchmarks passes) are ignored.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/variable.h"
#include "tcl_peer.h"

namespace {

struct Loop {
  const char* title;
  const char* handler;
  // The engine's script: one handler that leaves its result in gCheck.
  const char* script;
  // The Tcl proc of the same name and work; it returns the result.
  const char* tcl;
};

const Loop kLoops[] = {
    {"add i to t, 10^6 times", "loopAdd",
     "global gCheck\n"
     "on loopAdd\n"
     "  put 0 into t\n"
     "  repeat with i = 1 to 1000000\n"
     "    add i to t\n"
     "  end repeat\n"
     "  put t into gCheck\n"
     "end loopAdd\n",
     "proc loopAdd {} {\n"
     "  set t 0\n"
     "  for {set i 1} {$i <= 1000000} {incr i} {set t [expr {$t + $i}]}\n"
     "  return $t\n"
     "}\n"},
    {"put i & \",\" after s, 2*10^5 times", "loopAppend",
     "global gCheck\n"
     "on loopAppend\n"
     "  put empty into s\n"
     "  repeat with i = 1 to 200000\n"
     "    put i & \",\" after s\n"
     "  end repeat\n"
     "  put s into gCheck\n"
     "end loopAppend\n",
     "proc loopAppend {} {\n"
     "  set s \"\"\n"
     "  for {set i 1} {$i <= 200000} {incr i} {append s \"$i,\"}\n"
     "  return $s\n"
     "}\n"},
    {"nested 1000 x 1000: x = i * j + 1, count x > 100", "loopNested",
     "global gCheck\n"
     "on loopNested\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to 1000\n"
     "    repeat with j = 1 to 1000\n"
     "      put i * j + 1 into x\n"
     "      if x > 100 then add 1 to n\n"
     "    end repeat\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end loopNested\n",
     "proc loopNested {} {\n"
     "  set n 0\n"
     "  for {set i 1} {$i <= 1000} {incr i} {\n"
     "    for {set j 1} {$j <= 1000} {incr j} {\n"
     "      set x [expr {$i * $j + 1}]\n"
     "      if {$x > 100} {incr n}\n"
     "    }\n"
     "  }\n"
     "  return $n\n"
     "}\n"},
};
constexpr size_t kLoopCount = sizeof kLoops / sizeof kLoops[0];
constexpr int kRounds = 9;

struct Outcome {
  bool ok = false;
  double milliseconds = 0;
  std::string check;
};

// A long result is shown by its length only.
std::string CheckText(const std::string& text) {
  if (text.size() <= 20) return text;
  return "length " + std::to_string(text.size());
}

bool MakeString(const char* text, ZnStringRef* r_string) {
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_string);
}

// Parses the loop's script and runs its handler; the time covers both.
Outcome RunEngine(const Loop& loop) {
  Outcome outcome;
  ZnStringRef text = nullptr;
  ZnStringRef name_string = nullptr;
  ZnNameRef name = nullptr;
  if (!MakeString(loop.script, &text) || !MakeString(loop.handler, &name_string) ||
      !ZnNameCreate(name_string, &name)) {
    outcome.check = "out of memory";
  } else {
    auto start = std::chrono::steady_clock::now();
    {
      ZnHandlerList list;
      ZnHandler* handler = nullptr;
      if (!list.Parse(nullptr, text)) {
        outcome.check = "parse error";
      } else if (list.FindHandler(kZnHandlerKindMessage, name, &handler) != 1 || handler == nullptr) {
        outcome.check = "no handler";
      } else {
        ZnExecContext context(nullptr, &list, handler);
        if (handler->Execute(context, nullptr) == kZnExecStatusError) {
          outcome.check = "execution error";
        } else {
          outcome.ok = true;
        }
      }
    }
    auto stop = std::chrono::steady_clock::now();
    outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
    if (outcome.ok) {
      ZnVariable* result = ZnGlobalVariableFindByCString("gCheck");
      ZnStringRef value = nullptr;
      ZnExecContext context;
      if (result != nullptr && ZnExecConvertToString(context, result->GetValue(), &value)) {
        outcome.check = CheckText(ZnStringGetCString(value));
        ZnValueRelease(value);
      }
    }
    Znparseerrors->Clear();
    Znexecerrors->Clear();
  }
  if (name != nullptr) ZnValueRelease(name);
  if (name_string != nullptr) ZnValueRelease(name_string);
  if (text != nullptr) ZnValueRelease(text);
  return outcome;
}

// Runs every loop's proc once in one tclsh; each output line reads
// "<proc> <microseconds> <result>".
bool RunTcl(Outcome (&outcomes)[kLoopCount]) {
  std::string script;
  for (const Loop& loop : kLoops) script += loop.tcl;
  script +=
      "foreach p {";
  for (const Loop& loop : kLoops) script += std::string(loop.handler) + " ";
  script +=
      "} {\n"
      "  set start [clock microseconds]\n"
      "  set r [$p]\n"
      "  set us [expr {[clock microseconds] - $start}]\n"
      "  if {[string length $r] > 20} {set r \"length [string length $r]\"}\n"
      "  puts \"$p $us $r\"\n"
      "}\n";
  std::string output;
  if (!RunTclsh(script, &output)) return false;
  size_t at = 0;
  for (Outcome& outcome : outcomes) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) return false;
    std::string line = output.substr(at, end - at);
    at = end + 1;
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) return false;
    outcome.milliseconds = std::strtod(line.substr(first + 1, second - first - 1).c_str(), nullptr) / 1000.0;
    outcome.check = line.substr(second + 1);
    outcome.ok = true;
  }
  return true;
}


}  // namespace

int main() {
  PinToOneProcessor();
  Znnoui = true;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-script-loops: the foundation failed to start\n");
    return 1;
  }
  ZnRuntimeInitialize();
  if (!ZnScriptInitialize()) {
    std::fprintf(stderr, "bench-script-loops: the script library failed to start\n");
    ZnScriptFinalize();
    ZnRuntimeFinalize();
    ZnFinalize();
    return 1;
  }
  // The two sides take turns, round after round, and the fastest run of
  // each loop counts, so that a busy machine disturbs the comparison less.
  Outcome engine[kLoopCount];
  Outcome tcl[kLoopCount];
  bool tcl_ok = true;
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < kLoopCount; ++i) {
      Outcome outcome = RunEngine(kLoops[i]);
      if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
    }
    Outcome tcl_round[kLoopCount];
    tcl_ok = tcl_ok && RunTcl(tcl_round);
    for (size_t i = 0; tcl_ok && i < kLoopCount; ++i)
      if (round == 0 || tcl_round[i].milliseconds < tcl[i].milliseconds) tcl[i] = tcl_round[i];
  }

  std::printf("%-50s %12s %12s %12s  %s\n", "loop", "engine ms", "tcl ms", "engine/tcl", "results (engine / tcl)");
  int status = tcl_ok ? 0 : 1;
  for (size_t i = 0; i < kLoopCount; ++i) {
    char engine_time[32] = "-";
    char tcl_time[32] = "-";
    char ratio[32] = "-";
    if (engine[i].ok) std::snprintf(engine_time, sizeof engine_time, "%.1f", engine[i].milliseconds);
    if (tcl[i].ok) std::snprintf(tcl_time, sizeof tcl_time, "%.1f", tcl[i].milliseconds);
    if (engine[i].ok && tcl[i].ok && tcl[i].milliseconds > 0)
      std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / tcl[i].milliseconds);
    std::printf("%-50s %12s %12s %12s  %s / %s\n", kLoops[i].title, engine_time, tcl_time, ratio,
                engine[i].check.c_str(), tcl_ok ? tcl[i].check.c_str() : "tclsh failed");
    if (!engine[i].ok) status = 1;
  }
  if (!tcl_ok) std::fprintf(stderr, "bench-script-loops: tclsh (Debian package tcl8.6) did not run\n");

  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
