// The browser library beside a minimal python client of the same pipe
// protocol driving the same Chromium, in one run: script round trips
// (1,000 evaluations of 1+1) and the load of a local 1 MB page. Reported
// as round trips per second, load times and ratios (engine / peer; above 1
// for round trips means the library is faster, below 1 for loads).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "browser/browser.h"
#include "browser/browser_object.h"
#include "engine/notify_queue.h"
#include "foundation/foundation.h"
#include "foundation/value.h"

namespace {

// Also passed to the python peer on its command line, so both sides are asked for the same count.
constexpr int kRoundTrips = 1000;

// Shared by OnRequest, which sets it, and main, which polls it. It must outlive the browser that
// holds its address.
struct LoadState {
  bool done = false;
};

void OnRequest(void* context, ZnBrowserRef, ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame,
               const char*, const char*) {
  // Events of frames inside the page are ignored. Any state after the beginning ends the wait, not
  // one particular state.
  if (type == kZnBrowserRequestTypeNavigate && !frame && state != kZnBrowserRequestStateBegin)
    static_cast<LoadState*>(context)->done = true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Answers the path of the page, or an empty string when the folder cannot be made. The stream is
// closed on return, so the page is written out before the caller uses it.
std::string MakePage() {
  char folder[] = "/tmp/kestrova-bench-page-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  std::string path = std::string(folder) + "/page.html";
  std::ofstream out(path);
  out << "<html><body>";
  std::string line = "<p>" + std::string(96, 'k') + "</p>\n";
  // Each line is 104 bytes, so the loop stops after 10,083 lines, at 1,048,632 bytes, the first
  // multiple past 1 MB.
  for (size_t written = 0; written < (1u << 20); written += line.size()) out << line;
  out << "</body></html>";
  return path;
}

}  // namespace

int main() {
  if (!ZnInitialize()) return 1;
  ZnNotifyInitialize();
  std::string page = MakePage();
  if (page.empty()) return 1;
  // The path begins with a slash, which gives the three slashes of a local file URL.
  std::string url = "file://" + page;

  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  if (!ZnBrowserFactoryGet("CEF", &factory) || !ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser)) {
    std::fprintf(stderr, "browser bench: no browser (is chromium-headless-shell installed?)\n");
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    char* result = nullptr;
    if (!ZnBrowserEvaluateJavaScript(browser, "1+1", &result)) return 1;
    // Each evaluation hands over a result that must be freed here; the freeing is part of the
    // round trip's time.
    ZnMemoryDeallocate(result);
  }
  double trips = kRoundTrips / Seconds(start);
  LoadState load;
  // Set before the navigation starts, so that its end cannot be missed.
  ZnBrowserSetRequestHandler(browser, OnRequest, &load);
  start = std::chrono::steady_clock::now();
  if (!ZnBrowserGoToURL(browser, url.c_str())) return 1;
  // Bounds the wait to 60 seconds. When it runs out, the time so far is still printed, marked
  // "(deadline)".
  auto deadline = start + std::chrono::seconds(60);
  while (!load.done && std::chrono::steady_clock::now() < deadline) ZnBrowserWaitOnce();
  double load_seconds = Seconds(start);
  // The library's browser is let go before the peer starts its own measurement.
  ZnBrowserRelease(browser);
  ZnBrowserLibraryFinalize();

  std::string command = "timeout 150 python3 " KESTROVA_BENCH_PEER " " + std::to_string(kRoundTrips) + " " + url;
  double peer_trips = 0, peer_load = 0;
  if (FILE* peer = popen(command.c_str(), "r")) {
    // The peer must print its round trips per second, then its load time in seconds. With fewer
    // than two numbers both become 0, and the ratios print as 0.
    if (std::fscanf(peer, "%lf %lf", &peer_trips, &peer_load) != 2) peer_trips = peer_load = 0;
    pclose(peer);
  }
  std::printf("round trips (1+1): library %.1f/s, python peer %.1f/s, ratio %.2f\n", trips, peer_trips,
              peer_trips > 0 ? trips / peer_trips : 0);
  std::printf("1 MB page load: library %.4f s%s, python peer %.4f s, ratio %.2f\n", load_seconds,
              load.done ? "" : " (deadline)", peer_load, peer_load > 0 ? load_seconds / peer_load : 0);
  // Only now, since the peer loads the same page. The file goes first because rmdir removes only
  // empty folders.
  unlink(page.c_str());
  rmdir(page.substr(0, page.rfind('/')).c_str());
  ZnFinalize();
  return 0;
}
