// bench-externals-calls: 10^6 calls of a function that adds two numbers,
// made by a script (bench/programs/externals/calls.kscript under
// run-handler) to the old interface's plug-in, to the described
// interface's and to a handler of its own, beside tclsh making the same
// calls to the C command of a loaded Tcl extension and to a Tcl procedure
// (calls.tcl). The answers are compared first; hyperfine then times the
// five commands side by side, and the means and the ratios are printed.
// Nothing is asserted about the times.
//
// Arguments: "--runs=N" (3 by default); others are ignored.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Quote(const std::string& text) { return "'" + text + "'"; }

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

std::vector<double> Means(const std::string& json) {
  std::vector<double> means;
  for (size_t at = json.find("\"mean\":"); at != std::string::npos; at = json.find("\"mean\":", at + 1))
    means.push_back(std::strtod(json.c_str() + at + 7, nullptr));
  return means;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::atoi(argv[i] + 7);
  const std::string runner = KESTROVA_BENCH_RUN_HANDLER;
  const std::string programs = KESTROVA_BENCH_PROGRAM_DIR;
  const std::string plugins = KESTROVA_BENCH_PLUGINS;
  const char* temporary = std::getenv("TMPDIR");
  const std::string work = std::string(temporary != nullptr ? temporary : "/tmp") + "/bench-externals-calls";
  std::system(("mkdir -p " + Quote(work)).c_str());

  const char* const kNames[] = {"old plug-in", "described plug-in", "script handler", "tcl C command",
                                "tcl procedure"};
  std::vector<std::string> commands;
  for (const char* mode : {"old", "described", "script"})
    commands.push_back(Quote(runner) + " " + Quote(programs + "/calls.kscript") + " main " + mode + " " +
                       Quote(plugins));
  const std::string tcl = "tclsh " + Quote(programs + "/calls.tcl") + " " + Quote(plugins + "/tcl_add.so");
  commands.push_back(tcl + " command");
  commands.push_back(tcl + " proc");
  for (size_t i = 0; i < commands.size(); ++i) {
    // The plug-ins print their initialisations and finalisations beside it.
    const std::string answer = std::string("\n").append(Output(commands[i]));
    if (answer.find("\n1000001\n") == std::string::npos) {
      std::fprintf(stderr, "%s: answered \"%s\", not 1000001\n", kNames[i], answer.c_str());
      return 1;
    }
  }
  const std::string json = work + "/calls.json";
  std::string timing = "hyperfine --style none --warmup 1 --runs " + std::to_string(runs) + " --export-json " +
                       Quote(json);
  for (const std::string& command : commands) timing.append(" ").append(Quote(command));
  if (std::system((timing + " > /dev/null").c_str()) != 0) {
    std::fprintf(stderr, "hyperfine failed\n");
    return 1;
  }
  const std::vector<double> means = Means(ReadFile(json));
  if (means.size() != commands.size()) return 1;
  std::printf("10^6 calls adding two numbers (means of %d runs)\n", runs);
  for (size_t i = 0; i < commands.size(); ++i) std::printf("  %-18s %10.1f ms\n", kNames[i], means[i] * 1000);
  std::printf("ratios: old plug-in / script handler %.2f, described plug-in / script handler %.2f\n",
              means[0] / means[2], means[1] / means[2]);
  std::printf("        old plug-in / tcl C command %.2f, described plug-in / tcl C command %.2f\n",
              means[0] / means[3], means[1] / means[3]);
  std::printf("        script handler / tcl procedure %.2f\n", means[2] / means[4]);
  return 0;
}
