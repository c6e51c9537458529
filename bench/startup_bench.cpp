// Start-up of the whole program, wall time per run: an installer whose
// startUp quits at once (made with kestrova-pack from the engine), beside
// the engine without a project (`kestrova -u`, which refuses to start at
// once) and beside tclsh running an empty script. The ratios to tclsh are
// the figures to watch. The programs are found beside this one
// (KESTROVA_BIN overrides the folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string BinFolder() {
  const char* given = std::getenv("KESTROVA_BIN");
  if (given != nullptr) return given;
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.find_last_of('/'));
}

// Runs the program with its output thrown away and waits for it: its exit
// status, or -1 when it could not run.
int Run(const std::vector<std::string>& arguments, const char* input = nullptr) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input == nullptr ? "/dev/null" : input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The installer that quits in startUp, made once.
const std::string& Installer() {
  static const std::string installer = [] {
    const std::string folder = BinFolder();
    char scratch[] = "/tmp/kestrova-startup-bench-XXXXXX";
    std::string dir = mkdtemp(scratch) == nullptr ? "/tmp" : scratch;
    std::ofstream(dir + "/main.kscript") << "script \"Installer\"\non startUp\n  quit 0\nend startUp\n";
    const std::string out = dir + "/installer";
    if (Run({folder + "/kestrova-pack", "build", "-o", out, "--main", dir + "/main.kscript", "--engine",
             folder + "/kestrova"}) != 0)
      return std::string();
    return out;
  }();
  return installer;
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, int expected_status,
             const char* input = nullptr) {
  if (Run(arguments, input) != expected_status) {
    state.SkipWithError("the program did not run as expected");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Run(arguments, input));
}

void BM_InstallerStartUpQuits(benchmark::State& state) {
  if (Installer().empty()) {
    state.SkipWithError("kestrova-pack could not make the installer");
    return;
  }
  Measure(state, {Installer(), "-u"}, 0);
}

void BM_EngineWithoutProject(benchmark::State& state) { Measure(state, {BinFolder() + "/kestrova", "-u"}, 255); }

void BM_TclshEmptyScript(benchmark::State& state) {
  static const std::string empty = [] {
    const std::string path = "/tmp/kestrova-startup-bench-empty.tcl";
    std::ofstream(path, std::ios::trunc);
    return path;
  }();
  Measure(state, {"tclsh8.6", empty}, 0);
}

}  // namespace

BENCHMARK(BM_InstallerStartUpQuits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineWithoutProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TclshEmptyScript)->Unit(benchmark::kMillisecond)->UseRealTime();
