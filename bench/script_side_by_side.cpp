// The side-by-side runner of the script benchmarks (see the header).
#include "script_side_by_side.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/variable.h"
#include "tcl_peer.h"
#include "windows/win32_system.h"

namespace {

// Times script handlers in the engine against Tcl procs in tclsh and prints both sides in one
// table. The entry point starts the libraries, then in each round runs the engine loops one by
// one, followed by a single tclsh for all the procs, and merges the results into one Outcome per
// loop and side. The engine runs work through global variables: a setup handler leaves its data
// there for the timed handler, which leaves its result in gCheck. In an Outcome, check holds the
// result or, for a failed engine run, the reason.
struct Outcome {
  bool ok = false;
  double milliseconds = 0;
  std::string check;
};

// A long result is shown by its length only.
std::string CheckText(const std::string& text) {
  // The limit and the wording match the clipping in RunTcl's script, so the two results can be
  // compared by eye: 20 characters print as they are, 21 become "length 21".
  if (text.size() <= 20) return text;
  return "length " + std::to_string(text.size());
}

// The text ends at its first null byte. On success the caller owns the string and releases it with
// ZnValueRelease.
bool MakeString(const char* text, ZnStringRef* r_string) {
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_string);
}

// Runs the named handler of the parsed list; false with the reason.
bool RunHandler(ZnHandlerList& list, const char* handler_name, std::string* r_failure) {
  // Both references start as null, so the shared cleanup at the end can tell which ones were made,
  // whichever step failed.
  ZnStringRef name_string = nullptr;
  ZnNameRef name = nullptr;
  bool ran = false;
  ZnHandler* handler = nullptr;
  if (!MakeString(handler_name, &name_string) || !ZnNameCreate(name_string, &name)) {
    *r_failure = "out of memory";
  } else if (list.FindHandler(kZnHandlerKindMessage, name, &handler) != 1 || handler == nullptr) {
    *r_failure = "no handler";
  } else {
    ZnExecContext context(nullptr, &list, handler);
    ran = handler->Execute(context, nullptr) != kZnExecStatusError;
    if (!ran) *r_failure = "execution error";
  }
  if (name != nullptr) ZnValueRelease(name);
  if (name_string != nullptr) ZnValueRelease(name_string);
  return ran;
}

// Parses the loop's script, runs its setup (not timed), then its handler;
// the time covers the parse and the handler.
Outcome RunEngine(const ZnBenchScriptLoop& loop) {
  Outcome outcome;
  ZnStringRef text = nullptr;
  if (!MakeString(loop.script, &text)) {
    outcome.check = "out of memory";
    return outcome;
  }
  // The setup gets a list of its own, gone before the clock starts; its data reaches the timed
  // handler through globals. It runs again in each round.
  if (loop.setup != nullptr) {
    ZnHandlerList list;
    if (!list.Parse(nullptr, text) || !RunHandler(list, loop.setup, &outcome.check)) {
      // RunHandler gives a reason whenever it returns false, so an empty check here means that the
      // parse failed.
      if (outcome.check.empty()) outcome.check = "parse error";
      ZnValueRelease(text);
      return outcome;
    }
  }
  auto start = std::chrono::steady_clock::now();
  {
    // The inner block destroys the list before the clock stops, so the time includes freeing the
    // parsed script.
    ZnHandlerList list;
    if (!list.Parse(nullptr, text))
      outcome.check = "parse error";
    else
      outcome.ok = RunHandler(list, loop.handler, &outcome.check);
  }
  auto stop = std::chrono::steady_clock::now();
  outcome.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
  if (outcome.ok) {
    ZnVariable* result = ZnGlobalVariableFindByCString("gCheck");
    ZnStringRef value = nullptr;
    ZnExecContext context;
    // When gCheck is missing or does not convert, the run still counts as good and its check stays
    // empty.
    if (result != nullptr && ZnExecConvertToString(context, result->GetValue(), &value)) {
      outcome.check = CheckText(ZnStringGetCString(value));
      ZnValueRelease(value);
    }
  }
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  ZnValueRelease(text);
  return outcome;
}

// Runs every loop's proc once in one tclsh (after its setup proc, untimed);
// each output line reads "<proc> <microseconds> <result>".
bool RunTcl(const ZnBenchScriptLoop* loops, size_t count, std::vector<Outcome>& r_outcomes) {
  std::string script;
  for (size_t i = 0; i < count; ++i) script += loops[i].tcl;
  // The list holds pairs of proc and setup, with {} where there is none, to keep the pairs
  // aligned: "sortText makeLines formatNumbers {} ".
  script += "foreach {p s} {";
  for (size_t i = 0; i < count; ++i)
    script += std::string(loops[i].handler) + " " + (loops[i].setup != nullptr ? loops[i].setup : "{}") + " ";
  // The setup runs before the first clock reading and the clipping after the second, so neither is
  // timed.
  script +=
      "} {\n"
      "  if {$s ne {}} {$s}\n"
      "  set start [clock microseconds]\n"
      "  set r [$p]\n"
      "  set us [expr {[clock microseconds] - $start}]\n"
      "  if {[string length $r] > 20} {set r \"length [string length $r]\"}\n"
      "  puts \"$p $us $r\"\n"
      "}\n";
  std::string output;
  if (!RunTclsh(script, &output)) return false;
  r_outcomes.assign(count, Outcome());
  size_t at = 0;
  // Lines are matched to loops by position, not by proc name, so a proc's result must not contain
  // a newline.
  for (Outcome& outcome : r_outcomes) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) return false;
    std::string line = output.substr(at, end - at);
    at = end + 1;
    size_t first = line.find(' ');
    // A missing first space carries over into second, so one test covers both. In "sortText 41250
    // 100000 w1 w9" the spaces at 8 and 14 give 41.25 ms, and the rest, spaces included, is the
    // result.
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) return false;
    outcome.milliseconds = std::strtod(line.substr(first + 1, second - first - 1).c_str(), nullptr) / 1000.0;
    outcome.check = line.substr(second + 1);
    outcome.ok = true;
  }
  return true;
}

}  // namespace

// At least one round is needed: with none, the engine outcomes stay at their defaults and count as
// failed.
int ZnBenchRunScriptLoops(const char* program, const ZnBenchScriptLoop* loops, size_t count, int rounds) {
  PinToOneProcessor();
  Znnoui = true;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "%s: the foundation failed to start\n", program);
    return 1;
  }
  ZnRuntimeInitialize();
  // Scripts that read files reach them through this platform's services.
  ZnWin32SystemInstall();
  if (!ZnSSystemEnsureInitialized() || !ZnScriptInitialize()) {
    std::fprintf(stderr, "%s: the script library failed to start\n", program);
    ZnScriptFinalize();
    ZnRuntimeFinalize();
    ZnFinalize();
    return 1;
  }
  // The two sides take turns, round after round, and the fastest run of
  // each loop counts, so that a busy machine disturbs the comparison less.
  std::vector<Outcome> engine(count);
  std::vector<Outcome> tcl(count);
  bool tcl_ok = true;
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < count; ++i) {
      Outcome outcome = RunEngine(loops[i]);
      // Round 0 fills the slot, since its default time of 0 would beat any real run. A failed run
      // replaces the kept one whatever its time.
      if (round == 0 || !outcome.ok || outcome.milliseconds < engine[i].milliseconds) engine[i] = outcome;
    }
    std::vector<Outcome> tcl_round;
    // After one failure tclsh is not started again, while the engine rounds go on.
    tcl_ok = tcl_ok && RunTcl(loops, count, tcl_round);
    for (size_t i = 0; tcl_ok && i < count; ++i)
      if (round == 0 || tcl_round[i].milliseconds < tcl[i].milliseconds) tcl[i] = tcl_round[i];
  }

  std::printf("%-50s %12s %12s %12s  %s\n", "loop", "engine ms", "tcl ms", "engine/tcl", "results (engine / tcl)");
  int status = tcl_ok ? 0 : 1;
  for (size_t i = 0; i < count; ++i) {
    char engine_time[32] = "-";
    char tcl_time[32] = "-";
    char ratio[32] = "-";
    if (engine[i].ok) std::snprintf(engine_time, sizeof engine_time, "%.1f", engine[i].milliseconds);
    if (tcl[i].ok) std::snprintf(tcl_time, sizeof tcl_time, "%.1f", tcl[i].milliseconds);
    // Tcl times come in whole microseconds, so a very short proc can report 0, which must not
    // become a divisor. 30 ms against 40 ms prints 0.75; below 1 the engine is faster.
    if (engine[i].ok && tcl[i].ok && tcl[i].milliseconds > 0)
      std::snprintf(ratio, sizeof ratio, "%.2f", engine[i].milliseconds / tcl[i].milliseconds);
    std::printf("%-50s %12s %12s %12s  %s / %s\n", loops[i].title, engine_time, tcl_time, ratio,
                engine[i].check.c_str(), tcl_ok ? tcl[i].check.c_str() : "tclsh failed");
    if (!engine[i].ok) status = 1;
  }
  if (!tcl_ok) std::fprintf(stderr, "%s: tclsh (Debian package tcl8.6) did not run\n", program);

  // Shutdown runs in the reverse order of the startup. The outcomes hold only plain C++ values, so
  // none of them depends on the libraries.
  ZnScriptFinalize();
  ZnSSystemFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}
