/*
 * Both public calls go through Run, which loads duktape, forks, and reads the child's answer from
 * a pipe until it ends or the deadline passes. The child evaluates the script on a heap with
 * counted allocations, writes one answer whose first letter tells its kind, and leaves by _exit.
 * Loading comes before the fork so that the child inherits the filled g_duk table, while whatever
 * the script does to memory stays in the child.
 */
#include "sockets/proxy_script.h"

#include <arpa/inet.h>
#include <duktape.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "winapi/library_loader.h"

namespace {

// How long one run of a script may take, and how much memory its heap may
// hold; what the helper may hand back.
constexpr int kDeadlineMilliseconds = 5000;
constexpr size_t kHeapCap = 64u << 20;
constexpr size_t kAnswerCap = 64u << 10;

// The entry points of duktape (most of its API is macros over these).
struct Duktape {
  duk_context* (*create_heap)(duk_alloc_function, duk_realloc_function, duk_free_function, void*,
                              duk_fatal_function);
  void (*destroy_heap)(duk_context*);
  duk_int_t (*eval_raw)(duk_context*, const char*, duk_size_t, duk_uint_t);
  duk_idx_t (*push_c_function)(duk_context*, duk_c_function, duk_idx_t);
  duk_bool_t (*put_global_string)(duk_context*, const char*);
  duk_bool_t (*get_global_string)(duk_context*, const char*);
  const char* (*push_lstring)(duk_context*, const char*, duk_size_t);
  void (*push_undefined)(duk_context*);
  duk_int_t (*pcall)(duk_context*, duk_idx_t);
  duk_idx_t (*get_top)(duk_context*);
  duk_bool_t (*is_string)(duk_context*, duk_idx_t);
  duk_bool_t (*is_function)(duk_context*, duk_idx_t);
  const char* (*get_lstring)(duk_context*, duk_idx_t, duk_size_t*);
  const char* (*safe_to_lstring)(duk_context*, duk_idx_t, duk_size_t*);
};

Duktape g_duk;
// Pairs each exported name with the pointer to fill. A member added to Duktape needs a line here
// too, or it stays null.
const ZnLibrarySymbol kSymbols[] = {
    {"duk_create_heap", reinterpret_cast<void**>(&g_duk.create_heap)},
    {"duk_destroy_heap", reinterpret_cast<void**>(&g_duk.destroy_heap)},
    {"duk_eval_raw", reinterpret_cast<void**>(&g_duk.eval_raw)},
    {"duk_push_c_function", reinterpret_cast<void**>(&g_duk.push_c_function)},
    {"duk_put_global_string", reinterpret_cast<void**>(&g_duk.put_global_string)},
    {"duk_get_global_string", reinterpret_cast<void**>(&g_duk.get_global_string)},
    {"duk_push_lstring", reinterpret_cast<void**>(&g_duk.push_lstring)},
    {"duk_push_undefined", reinterpret_cast<void**>(&g_duk.push_undefined)},
    {"duk_pcall", reinterpret_cast<void**>(&g_duk.pcall)},
    {"duk_get_top", reinterpret_cast<void**>(&g_duk.get_top)},
    {"duk_is_string", reinterpret_cast<void**>(&g_duk.is_string)},
    {"duk_is_function", reinterpret_cast<void**>(&g_duk.is_function)},
    {"duk_get_lstring", reinterpret_cast<void**>(&g_duk.get_lstring)},
    {"duk_safe_to_lstring", reinterpret_cast<void**>(&g_duk.safe_to_lstring)},
};
ZnLibraryImports g_imports = {"libduktape.so.207", kSymbols, sizeof kSymbols / sizeof kSymbols[0], nullptr};

// ---- The helper's side -------------------------------------------------------

// The heap's allocations carry their size in front, so that the total can
// be held under the cap.
size_t g_heap_used = 0;
// 16 rather than the 8 bytes a 64-bit size needs, so that the pointer handed out keeps malloc's
// 16-byte alignment.
constexpr size_t kHeader = 16;

void* Allocate(void*, duk_size_t size) {
  // The total stays at or below the cap, so this subtraction cannot wrap, whereas adding a huge
  // size to the total could.
  if (size > kHeapCap - g_heap_used) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  g_heap_used += size;
  return block + kHeader;
}

void Free(void*, void* pointer) {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  g_heap_used -= size;
  std::free(block);
}

void* Reallocate(void* udata, void* pointer, duk_size_t size) {
  if (pointer == nullptr) return Allocate(udata, size);
  if (size == 0) {
    Free(udata, pointer);
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  size_t old_size = 0;
  std::memcpy(&old_size, block, sizeof old_size);
  // Only growth is tested: going from 100 to 300 bytes needs 200 left under the cap. On failure
  // the old block stays valid and counted, as duktape expects of a realloc.
  if (size > old_size && size - old_size > kHeapCap - g_heap_used) return nullptr;
  auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  g_heap_used = g_heap_used - old_size + size;
  return grown + kHeader;
}

// Duktape's fatal handler must not return. Nothing has been written by then, so the parent reads
// an empty answer and reports that the script stopped.
void Fatal(void*, const char*) { _exit(3); }

void WriteAll(int fd, const char* bytes, size_t size) {
  // A pipe may take only part of the bytes at once, so the rest is offered again until all are
  // written or an error comes.
  while (size > 0) {
    ssize_t done = write(fd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
}

// __dnsResolve(host): the first IPv4 address of the host (a port after ":"
// is not part of it), or undefined.
duk_ret_t DnsResolve(duk_context* context) {
  // Returning 0 from a duktape function gives the script undefined; returning 1 gives it the value
  // on top of the stack.
  if (g_duk.get_top(context) != 1 || !g_duk.is_string(context, 0)) return 0;
  duk_size_t length = 0;
  const char* text = g_duk.get_lstring(context, 0, &length);
  std::string host(text, length);
  // "example.com:8080" becomes "example.com". Text that starts with a colon, such as "::1",
  // becomes empty and so resolves to undefined.
  host = host.substr(0, host.find(':'));
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return 0;
  char numeric[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, numeric, sizeof numeric);
  freeaddrinfo(found);
  g_duk.push_lstring(context, numeric, std::strlen(numeric));
  return 1;
}

// __myIpAddress(): the first IPv4 interface that is up and not a loopback,
// or empty.
duk_ret_t MyIpAddress(duk_context* context) {
  if (g_duk.get_top(context) != 0) return 0;
  std::string address;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) == 0) {
    for (ifaddrs* entry = interfaces; entry != nullptr && address.empty(); entry = entry->ifa_next) {
      if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
      if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
      char numeric[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, numeric, sizeof numeric);
      address = numeric;
    }
    freeifaddrs(interfaces);
  }
  g_duk.push_lstring(context, address.data(), address.size());
  return 1;
}

// Runs the script in this helper and writes its answer: "R" when it ran,
// "A" and the text of __FindProxyForURL, or "E" and why it failed.
[[noreturn]] void RunInHelper(int fd, const std::string& script, bool find, const std::string& url,
                              const std::string& host) {
  // A second bound, on processor time: 6 seconds soft, 7 hard. It ends a looping script even if
  // the parent is no longer there to enforce its own 5 seconds.
  rlimit cpu = {kDeadlineMilliseconds / 1000 + 1, kDeadlineMilliseconds / 1000 + 2};
  setrlimit(RLIMIT_CPU, &cpu);
  duk_context* context = g_duk.create_heap(Allocate, Reallocate, Free, nullptr, Fatal);
  std::string answer = "E";
  if (context == nullptr) {
    answer += "out of memory";
  } else {
    // The -1 is duktape's variable argument count: the stack then holds just what the script
    // passed, which the get_top checks in both functions rely on.
    g_duk.push_c_function(context, DnsResolve, -1);
    bool defined = g_duk.put_global_string(context, "__dnsResolve") != 0;
    g_duk.push_c_function(context, MyIpAddress, -1);
    // The call stands before "&& defined" so that it runs even when the first definition failed.
    defined = g_duk.put_global_string(context, "__myIpAddress") != 0 && defined;
    duk_size_t length = 0;
    if (!defined) {
      answer += "cannot define the helper functions";
    } else if (g_duk.eval_raw(context, script.data(), script.size(),
                              DUK_COMPILE_EVAL | DUK_COMPILE_SAFE | DUK_COMPILE_NOSOURCE | DUK_COMPILE_NOFILENAME) !=
               0) {
      // A script can throw any value. The safe form makes text of it without throwing again, which
      // outside a protected call would end in Fatal.
      const char* error = g_duk.safe_to_lstring(context, -1, &length);
      answer.append(error, length);
    } else if (!find) {
      answer = "R";
    } else {
      // A missing global pushes undefined, so the function test below covers both a missing name
      // and one that is no function.
      g_duk.get_global_string(context, "__FindProxyForURL");
      if (!g_duk.is_function(context, -1)) {
        answer += "__FindProxyForURL is not defined";
      } else {
        g_duk.push_lstring(context, url.data(), url.size());
        g_duk.push_lstring(context, host.data(), host.size());
        // Takes the function and the two arguments above it off the stack and leaves one value,
        // the result or the error.
        if (g_duk.pcall(context, 2) == 0) {
          answer = "A";
          // Any other result leaves a bare "A", which ZnProxyScriptFind turns into an empty
          // string.
          if (g_duk.is_string(context, -1)) {
            const char* text = g_duk.get_lstring(context, -1, &length);
            answer.append(text, length < kAnswerCap ? length : kAnswerCap);
          }
        } else {
          const char* error = g_duk.safe_to_lstring(context, -1, &length);
          answer.append(error, length);
        }
      }
    }
  }
  // The letter counts towards the cap: a text of 65536 bytes makes 65537 with its "A" and loses
  // its last byte here.
  if (answer.size() > kAnswerCap) answer.resize(kAnswerCap);
  WriteAll(fd, answer.data(), answer.size());
  // _exit skips the exit handlers and stdio buffers copied from the engine by the fork, which
  // belong to the parent.
  _exit(0);
}

// ---- The engine's side -------------------------------------------------------

long Milliseconds() {
  timespec now;
  // The monotonic clock keeps the deadline in place when the system time is changed.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Runs the helper and answers what it wrote ("E..." when it could not run or
// ran out of time).
std::string Run(const std::string& script, bool find, const std::string& url, const std::string& host) {
  std::string failure;
  if (!ZnLibraryImportsLoad(&g_imports, &failure)) return "E" + failure;
  int ends[2];
  // Close-on-exec keeps the write end out of programs started meanwhile by other threads; a copy
  // held there would delay the end of file awaited below.
  if (pipe2(ends, O_CLOEXEC) != 0) return "Ecannot start the proxy script";
  pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return "Ecannot start the proxy script";
  }
  if (child == 0) {
    close(ends[0]);
    RunInHelper(ends[1], script, find, url, host);
  }
  // The parent's own write end must go, or read would not report the end after the helper exits.
  close(ends[1]);
  std::string answer;
  long deadline = Milliseconds() + kDeadlineMilliseconds;
  bool timed_out = false;
  for (;;) {
    // Worked out anew on each turn, so a helper that sends its bytes slowly gets no more than the
    // same 5000 milliseconds in total.
    long left = deadline - Milliseconds();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd wait = {ends[0], POLLIN, 0};
    int ready = poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = ready == 0;
      break;
    }
    char buffer[4096];
    ssize_t count = read(ends[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    if (answer.size() < kAnswerCap) answer.append(buffer, static_cast<size_t>(count));
  }
  close(ends[0]);
  // SIGKILL cannot be caught, so the wait below ends soon; that wait also reaps the child, which
  // would otherwise remain as a zombie.
  if (timed_out) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out) return "Ethe proxy script ran out of time";
  // Together with the "E" texts this makes the result non-empty in every case, which both callers
  // need for their answer[0] and substr(1).
  if (answer.empty()) return "Ethe proxy script stopped";
  return answer;
}

}  // namespace

bool ZnProxyScriptRuns(const std::string& script, std::string* r_failure) {
  std::string answer = Run(script, false, {}, {});
  if (answer == "R") return true;
  // Drops the leading letter, so the caller sees only the message.
  if (r_failure != nullptr) *r_failure = answer.substr(1);
  return false;
}

std::string ZnProxyScriptFind(const std::string& script, const std::string& url, const std::string& host) {
  std::string answer = Run(script, true, url, host);
  return answer[0] == 'A' ? answer.substr(1) : std::string();
}
