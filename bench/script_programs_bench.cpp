// bench-script-programs: small whole programs run by the engine, by Tcl 8.6
// and by Python 3 side by side in one run. Each program is written three
// times, in bench/programs/<stem>.kscript (handler "main"), <stem>.tcl (proc
// "main", so that Tcl compiles it to bytecode) and <stem>.py (function
// "main", so that its variables are the function's fast locals); each
// prints its answer, and the answers are compared so that no side can skip
// the work.
//
// Every run is a process of its own, so that its peak memory belongs to
// that program alone: the engine side is this program started again with
// "--engine FILE" (the script run as run-handler runs it: the script of
// the message-path fixture's button), the Tcl side tclsh with the program
// sourced from its standard input, the Python side Debian's interpreter,
// /usr/bin/python3 by its path (another python3 on PATH may be another
// version), with the program run from its standard input. Each side times
// only its main handler, proc or function (the engine's time includes
// parsing the script) and reports the time and its peak resident set
// ("VmHWM" of /proc/self/status; the rusage of a child would count the
// resident set of the parent it was spawned from) on standard error. The
// three sides take turns, round after round, on the one processor this
// program starts on, and the fastest run of each counts. Nothing is
// asserted about the times.
//
// Arguments: "--rounds=N" (5 by default), "--only=STEM"; others (such as
// the ones scripts/run-benchmarks passes) are ignored.
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "message_path_fixture.h"
#include "objects/deletion_pool.h"
#include "objects/objects_startup.h"
#include "script/handler.h"
#include "script/script_startup.h"
#include "tcl_peer.h"

namespace {

// The programs, in the order of the table.
const char* const kPrograms[] = {"fib",       "array_index",   "string_keys", "append",
                                  "sum_reals", "command_calls", "if_mod",
                                  // Cards of a stack beside lists of dicts, at 10^3 and 10^4.
                                  "cards_go_1000", "cards_go_10000", "cards_sort_1000", "cards_sort_10000",
                                  "cards_mark_1000", "cards_mark_10000",
                                  // Buttons made, renamed, relayered and deleted, and copied, beside
                                  // dicts: 10^3 against 10^4 shows whether a step grows faster.
                                  "objects_1000", "objects_10000", "objects_copy_1000"};

constexpr const char* kElapsedTag = "elapsed-us ";
constexpr const char* kPeakTag = "peak-kib ";

struct Run {
  bool ok = false;
  double milliseconds = 0;
  // Peak resident set in KiB.
  long peak_kib = 0;
  std::string answer;
  std::string problem;
};

std::string ProgramPath(const char* stem, const char* extension) {
  return std::string(KESTROVA_BENCH_PROGRAMS) + "/" + stem + "." + extension;
}

bool ReadWholeFile(const std::string& path, std::string* r_bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) r_bytes->append(buffer, count);
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// The text of the program's first line without its comment mark.
std::string ProgramTitle(const char* stem) {
  std::string text;
  if (!ReadWholeFile(ProgramPath(stem, "kscript"), &text)) return stem;
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("-- ", 0) == 0) return line.substr(3);
  return stem;
}

// Everything written to the file descriptor since it was made.
std::string ReadBack(int fd) {
  std::string bytes;
  if (lseek(fd, 0, SEEK_SET) != 0) return bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    bytes.append(buffer, static_cast<size_t>(count));
  }
  return bytes;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<size_t>(count);
  }
}

// Runs the program with the input on its standard input (a file, so that
// it never blocks) and its standard output and error in memory files.
// The answer is the standard output without its last newline; the time is
// the one the program reports on standard error.
Run Spawn(const std::vector<std::string>& arguments, const std::string& input) {
  Run run;
  int in = memfd_create("bench-in", 0);
  int out = memfd_create("bench-out", 0);
  int err = memfd_create("bench-err", 0);
  if (in < 0 || out < 0 || err < 0) {
    run.problem = "no memory file";
  } else {
    WriteAll(in, input);
    lseek(in, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      run.problem = arguments[0] + " did not start";
    } else {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      std::string errors = ReadBack(err);
      size_t elapsed = errors.rfind(kElapsedTag);
      size_t peak = errors.rfind(kPeakTag);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || elapsed == std::string::npos ||
          peak == std::string::npos) {
        run.problem = errors.empty() ? "failed" : errors.substr(0, errors.find('\n'));
      } else {
        run.milliseconds = std::strtod(errors.c_str() + elapsed + std::strlen(kElapsedTag), nullptr) / 1000.0;
        run.peak_kib = std::strtol(errors.c_str() + peak + std::strlen(kPeakTag), nullptr, 10);
        run.answer = ReadBack(out);
        if (!run.answer.empty() && run.answer.back() == '\n') run.answer.pop_back();
        run.ok = true;
      }
    }
  }
  for (int fd : {in, out, err})
    if (fd >= 0) close(fd);
  return run;
}

Run RunEngine(const char* self, const char* stem) {
  return Spawn({self, "--engine", ProgramPath(stem, "kscript")}, "");
}

// Debian's Python 3, by its path.
constexpr const char* kPython = "/usr/bin/python3";

Run RunPython(const char* stem) {
  std::string script = "import re, sys, time\n"
                       "path = '" + ProgramPath(stem, "py") +
                       "'\n"
                       "exec(compile(open(path).read(), path, 'exec'))\n"
                       "start = time.perf_counter_ns()\n"
                       "main()\n"
                       "sys.stdout.flush()\n"
                       "elapsed = (time.perf_counter_ns() - start) // 1000\n"
                       "peak = re.search(r'VmHWM:\\s*(\\d+)', open('/proc/self/status').read()).group(1)\n"
                       "sys.stderr.write('" + std::string(kElapsedTag) + "%d\\n" + kPeakTag + "%s\\n' % (elapsed, peak))\n";
  return Spawn({kPython, "-"}, script);
}

Run RunTcl(const char* stem) {
  std::string script = "source {" + ProgramPath(stem, "tcl") +
                       "}\n"
                       "set start [clock microseconds]\n"
                       "main\n"
                       "flush stdout\n"
                       "puts stderr \"" +
                       kElapsedTag + "[expr {[clock microseconds] - $start}]\"\n" +
                       "set status [open /proc/self/status]\n"
                       "regexp {VmHWM:\\s*(\\d+)} [read $status] -> peak\n"
                       "puts stderr \"" +
                       kPeakTag + "$peak\"\n";
  Run run = Spawn({"tclsh8.6"}, script);
  if (!run.ok && run.problem == "tclsh8.6 did not start") run = Spawn({"tclsh"}, script);
  return run;
}

// The process's peak resident set in KiB, or 0.
long PeakResidentKib() {
  std::string status;
  if (!ReadWholeFile("/proc/self/status", &status)) return 0;
  size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// The child's work: the script file as the script of the message-path
// fixture's button, parsed, and its handler "main" run as the message of
// that name reaching the button (as run-handler runs it); reports the time
// of both on standard error.
int RunMain(ZnStringRef text) {
  fixture::MessagePath objects;
  ZnObject* button = objects.button;
  Zndefaultstack.Set(objects.stack);
  ZnNameRef name = ZnNAME("main");
  int status = 1;
  auto start = std::chrono::steady_clock::now();
  button->SetScriptText(text);
  if (!button->ParseScript(false, false)) {
    std::fprintf(stderr, "parse error\n");
  } else if (button->FindHandler(kZnHandlerKindMessage, name) == nullptr) {
    std::fprintf(stderr, "no handler main\n");
  } else {
    Zntarget.Set(button, 0);
    if (button->HandleMessage(kZnHandlerKindMessage, name, nullptr, button) == kZnExecStatusError)
      std::fprintf(stderr, "execution error\n");
    else
      status = 0;
    Zntarget.Clear();
  }
  std::fflush(stdout);
  auto stop = std::chrono::steady_clock::now();
  if (status == 0)
    std::fprintf(stderr, "%s%.0f\n%s%ld\n", kElapsedTag,
                 std::chrono::duration<double, std::micro>(stop - start).count(), kPeakTag, PeakResidentKib());
  Zndefaultstack.Set(nullptr);
  return status;
}

int EngineChild(const char* path) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes) || bytes.size() > UINT32_MAX / 2) {
    std::fprintf(stderr, "can't read %s\n", path);
    return 1;
  }
  Znnoui = true;
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  if (!ZnInitialize()) return 1;
  ZnRuntimeInitialize();
  ZnObjectsInitialize();
  int status = 1;
  ZnStringRef text = nullptr;
  if (ZnScriptInitialize() && ZnDeletionPoolsInitialize() &&
      ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              kZnStringEncodingUTF8, false, &text))
    status = RunMain(text);
  if (text != nullptr) ZnValueRelease(text);
  ZnDeletionPoolsDrainAll();
  ZnObjectsFinalize();
  ZnScriptFinalize();
  ZnRuntimeFinalize();
  ZnFinalize();
  return status;
}

// Equal texts, or two numbers that differ only past the sixth decimal.
bool SameAnswer(const std::string& left, const std::string& right) {
  if (left == right) return true;
  char* left_end = nullptr;
  char* right_end = nullptr;
  double a = std::strtod(left.c_str(), &left_end);
  double b = std::strtod(right.c_str(), &right_end);
  if (left.empty() || right.empty() || *left_end != '\0' || *right_end != '\0') return false;
  return std::fabs(a - b) <= 1e-6 * std::fmax(1.0, std::fabs(a));
}

// A long answer is shown by its length only.
std::string Shown(const std::string& answer) {
  if (answer.size() <= 24) return answer;
  return std::string("(").append(std::to_string(answer.size())).append(" characters)");
}

void KeepBest(const Run& run, int round, Run& x_best) {
  if (round == 0 || !run.ok || (x_best.ok && run.milliseconds < x_best.milliseconds)) {
    long peak = std::max(run.peak_kib, x_best.peak_kib);
    x_best = run;
    x_best.peak_kib = peak;
  } else {
    x_best.peak_kib = std::max(run.peak_kib, x_best.peak_kib);
  }
}

std::string Format(const char* format, double number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The ratio of two positive figures, or "-".
std::string Ratio(double numerator, double denominator) {
  return numerator > 0 && denominator > 0 ? Format("%.2f", numerator / denominator) : "-";
}

std::string Milliseconds(const Run& run) { return run.ok ? Format("%.1f", run.milliseconds) : "-"; }

std::string Mebibytes(const Run& run) { return run.ok ? Format("%.1f", run.peak_kib / 1024.0) : "-"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--engine") == 0) return EngineChild(argv[2]);
  int rounds = 5;
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
    if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
  }
  PinToOneProcessor();
  std::vector<const char*> programs;
  for (const char* stem : kPrograms)
    if (only == nullptr || std::strcmp(only, stem) == 0) programs.push_back(stem);
  std::vector<Run> engine(programs.size());
  std::vector<Run> tcl(programs.size());
  std::vector<Run> python(programs.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < programs.size(); ++i) {
      KeepBest(RunEngine("/proc/self/exe", programs[i]), round, engine[i]);
      KeepBest(RunTcl(programs[i]), round, tcl[i]);
      KeepBest(RunPython(programs[i]), round, python[i]);
    }
  }

  std::printf(
      "best of %d interleaved rounds, one processor; peak memory: the largest peak resident set of the rounds\n\n",
      rounds);
  std::printf("%-64s %9s %9s %9s %6s %6s %9s %9s %9s %6s %6s  %s\n", "program", "engine ms", "tcl ms", "python ms",
              "/tcl", "/py", "engine MiB", "tcl MiB", "py MiB", "/tcl", "/py", "answer");
  int status = 0;
  for (size_t i = 0; i < programs.size(); ++i) {
    const Run& e = engine[i];
    const Run& t = tcl[i];
    const Run& p = python[i];
    std::string answer;
    if (!e.ok) {
      answer = "engine: " + e.problem;
      status = 1;
    } else if (!t.ok) {
      answer = "tcl: " + t.problem;
      status = 1;
    } else if (!p.ok) {
      answer = "python: " + p.problem;
      status = 1;
    } else if (!SameAnswer(e.answer, t.answer) || !SameAnswer(e.answer, p.answer)) {
      answer = "DIFFERENT: " + Shown(e.answer) + " / " + Shown(t.answer) + " / " + Shown(p.answer);
      status = 1;
    } else {
      answer = Shown(e.answer);
    }
    std::string title = ProgramTitle(programs[i]);
    if (title.size() > 64) title = title.substr(0, 61) + "...";
    std::printf("%-64s %9s %9s %9s %6s %6s %9s %9s %9s %6s %6s  %s\n", title.c_str(), Milliseconds(e).c_str(),
                Milliseconds(t).c_str(), Milliseconds(p).c_str(),
                Ratio(e.ok && t.ok ? e.milliseconds : 0, t.milliseconds).c_str(),
                Ratio(e.ok && p.ok ? e.milliseconds : 0, p.milliseconds).c_str(), Mebibytes(e).c_str(),
                Mebibytes(t).c_str(), Mebibytes(p).c_str(),
                Ratio(e.ok && t.ok ? e.peak_kib : 0, static_cast<double>(t.peak_kib)).c_str(),
                Ratio(e.ok && p.ok ? e.peak_kib : 0, static_cast<double>(p.peak_kib)).c_str(), answer.c_str());
  }
  if (!tcl.empty() && !tcl[0].ok) std::fprintf(stderr, "bench-script-programs: tclsh (Debian package tcl8.6) did not run\n");
  if (!python.empty() && !python[0].ok)
    std::fprintf(stderr, "bench-script-programs: %s (Debian package python3) did not run\n", kPython);
  return status;
}
