// bench-extension-programs: three small programs written as modules of
// the extension language (bench/programs/extension/<stem>.kmod, assembled
// at build time), run by the engine's libraries as a script that loads the
// module and calls its handler (run-handler with run.kscript), beside
// lua5.4 and python3 running the same programs (<stem>.lua, <stem>.py).
// The answers are compared first, so that no side can skip the work; then
// hyperfine times the three commands side by side and the ratios of the
// engine's mean time to each peer's are printed. Last, callgrind counts
// the engine side's instructions, the figure to watch for regressions.
// Nothing is asserted about the times.
//
// Arguments: "--runs=N" (3 by default), "--only=STEM", "--no-callgrind";
// others (such as those scripts/run-benchmarks passes) are ignored.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kPrograms[] = {"fib", "loop", "list"};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The standard output of a command, or "" when it failed.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  return pclose(pipe) == 0 ? text : std::string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "mean" figures of hyperfine's JSON export, in command order.
std::vector<double> Means(const std::string& json) {
  std::vector<double> means;
  for (size_t at = json.find("\"mean\":"); at != std::string::npos; at = json.find("\"mean\":", at + 1))
    means.push_back(std::strtod(json.c_str() + at + 7, nullptr));
  return means;
}

// The total instruction count of a callgrind run's output file.
std::string Instructions(const std::string& path) {
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) return line.substr(line.find(':') + 2);
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::string only;
  bool callgrind = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::atoi(argv[i] + 7);
    if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    if (std::strcmp(argv[i], "--no-callgrind") == 0) callgrind = false;
  }
  const std::string runner = KESTROVA_BENCH_RUN_HANDLER;
  const std::string programs = KESTROVA_BENCH_PROGRAM_DIR;
  const std::string modules = KESTROVA_BENCH_MODULE_DIR;
  const char* temporary = std::getenv("TMPDIR");
  const std::string work = std::string(temporary != nullptr ? temporary : "/tmp") + "/bench-extension-programs";
  std::system(("mkdir -p " + Quote(work)).c_str());
  int status = 0;
  std::printf("%-6s %12s %12s %12s %10s %10s  %s\n", "program", "engine ms", "lua ms", "python ms", "engine/lua",
              "engine/py", "engine instructions");
  for (const char* stem : kPrograms) {
    if (!only.empty() && only != stem) continue;
    std::string module = modules + "/" + stem + ".kmodule";
    std::string engine = Quote(runner) + " " + Quote(programs + "/run.kscript") + " main " + Quote(module);
    std::string lua = "lua5.4 " + Quote(programs + "/" + stem + ".lua");
    std::string python = "python3 " + Quote(programs + "/" + stem + ".py");
    std::string answer = Output(engine);
    if (answer.empty() || answer != Output(lua) || answer != Output(python)) {
      std::fprintf(stderr, "%s: the answers differ (engine %s)\n", stem, answer.c_str());
      status = 1;
      continue;
    }
    std::string json = work + "/" + stem + ".json";
    std::string timing = "hyperfine --style none --warmup 1 --runs " + std::to_string(runs) + " --export-json " +
                         Quote(json) + " " + Quote(engine) + " " + Quote(lua) + " " + Quote(python) +
                         " > /dev/null";
    if (std::system(timing.c_str()) != 0) {
      std::fprintf(stderr, "%s: hyperfine failed\n", stem);
      status = 1;
      continue;
    }
    std::vector<double> means = Means(ReadFile(json));
    if (means.size() != 3) {
      status = 1;
      continue;
    }
    std::string instructions = "-";
    if (callgrind) {
      std::string out = work + "/" + stem + ".callgrind";
      std::string command = "valgrind --tool=callgrind --callgrind-out-file=" + Quote(out) + " " + engine +
                            " > /dev/null 2>&1";
      instructions = std::system(command.c_str()) == 0 ? Instructions(out) : "valgrind failed";
    }
    std::printf("%-6s %12.1f %12.1f %12.1f %10.1f %10.1f  %s\n", stem, means[0] * 1000, means[1] * 1000,
                means[2] * 1000, means[0] / means[1], means[0] / means[2], instructions.c_str());
  }
  return status;
}
