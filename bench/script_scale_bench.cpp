// How script work grows with its size: parsing a script of 10^3, 10^4 and
// 10^5 handlers, a handler header of 10^3, 10^4 and 6*10^4 parameters (a
// header takes at most 65535), and starting the engine headless with 10^3,
// 10^4 and 3*10^4 arguments (each a numbered dollar global; at most 32767). Each reports items per second (handlers,
// parameters or arguments): a rate that stays level as the size grows
// shows linear growth.
// main() comes from bench-main, which starts and stops the foundation.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine/exec_context.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/handler_list.h"
#include "script/script_startup.h"

extern char** environ;

namespace {

bool StartScript() {
  static const bool started = [] {
    ZnRuntimeInitialize();
    return ZnScriptInitialize();
  }();
  return started;
}

void ParseRepeatedly(benchmark::State& state, const std::string& script, int64_t items) {
  ZnStringRef text = nullptr;
  if (!StartScript() || !ZnStringCreateWithNativeChars(script.data(), static_cast<uint32_t>(script.size()), &text)) {
    state.SkipWithError("the script library did not start");
    return;
  }
  for (auto _ : state) {
    ZnHandlerList list;
    if (!list.Parse(nullptr, text)) {
      state.SkipWithError("parse error");
      break;
    }
  }
  Znparseerrors->Clear();
  ZnValueRelease(text);
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_ParseHandlers(benchmark::State& state) {
  std::string script;
  for (int64_t i = 0; i < state.range(0); ++i) {
    std::string name = "handler" + std::to_string(i);
    script += "on " + name + " pValue\n  put pValue + " + std::to_string(i) + " into tSum\nend " + name + "\n";
  }
  ParseRepeatedly(state, script, state.range(0));
}
BENCHMARK(BM_ParseHandlers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseParameters(benchmark::State& state) {
  std::string script = "on manyParameters ";
  for (int64_t i = 0; i < state.range(0); ++i) script += (i == 0 ? "p" : ", p") + std::to_string(i);
  script += "\n  put p0 into tFirst\nend manyParameters\n";
  ParseRepeatedly(state, script, state.range(0));
}
BENCHMARK(BM_ParseParameters)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The engine program beside this one.
std::string EnginePath() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "kestrova";
  std::string self(path, static_cast<size_t>(length));
  return self.substr(0, self.rfind('/') + 1) + "kestrova";
}

void BM_StartWithArguments(benchmark::State& state) {
  std::vector<std::string> arguments = {EnginePath(), "-u"};
  for (int64_t i = 0; i < state.range(0); ++i) arguments.push_back(std::string("a").append(std::to_string(i)));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("kestrova did not start");
      break;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("kestrova failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartWithArguments)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
