// bench-window-present: showing a 1920 x 1080 paint buffer in a window of
// an X server of its own (an Xvfb it starts on a free display, listening
// on no TCP port, and stops by its pid), three ways: the window layer's
// path through shared-memory images (XShmPutImage), the same path with
// plain XPutImage, and cairo painting the same pixels onto an xlib surface
// of the same window. Each present copies the whole buffer to the window
// and waits until the server has shown it. Prints the best time of several
// rounds of each as ratios to cairo's (and shared to plain); nothing is
// asserted about the times. Bounded: a fixed number of presents, and the server gets ten
// seconds to start.
//
// This program has its own main. Arguments are ignored.
#include <cairo-xlib.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "winapi/desktop.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRounds = 7;
constexpr int kPresentsPerRound = 20;

// An Xvfb of this program's own; its display name, or empty when it did
// not start.
class Server {
 public:
  std::string Start() {
    int channel[2];
    if (pipe(channel) != 0) return std::string();
    pid_ = fork();
    if (pid_ < 0) return std::string();
    if (pid_ == 0) {
      close(channel[0]);
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      std::string descriptor = std::to_string(channel[1]);
      std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(channel[1]);
    // The server writes its display number once it takes clients.
    std::string number;
    pollfd watched = {channel[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      if (poll(&watched, 1, 100) <= 0) continue;
      char buffer[32];
      ssize_t got = read(channel[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    if (number.find('\n') == std::string::npos) return std::string();
    return std::string(":").append(number, 0, number.find('\n'));
  }

  ~Server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

LRESULT Quiet(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) ValidateRect(window, nullptr);
  return 0;
}

double BestSeconds(const std::function<void()>& present) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPresentsPerRound; ++i) present();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count() / kPresentsPerRound);
  }
  return best;
}

}  // namespace

int main() {
  Server server;
  std::string display = server.Start();
  if (display.empty()) {
    std::fprintf(stderr, "bench-window-present: Xvfb did not start\n");
    return 1;
  }
  std::string failure;
  if (!ZnDesktopOpenX11(display.c_str(), &failure)) {
    std::fprintf(stderr, "bench-window-present: %s\n", failure.c_str());
    return 1;
  }
  WNDCLASSEXW window_class = {};
  window_class.lpfnWndProc = &Quiet;
  window_class.lpszClassName = u"Presented";
  RegisterClassExW(&window_class);

  // The paint buffer: a top-down DIB section of packed pixels, as a stack
  // window's surface has it, filled with a gradient.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP buffer = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory == nullptr || buffer == nullptr) {
    std::fprintf(stderr, "bench-window-present: no paint buffer\n");
    ZnDesktopClose();
    return 1;
  }
  HGDIOBJ old = SelectObject(memory, buffer);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[size_t(y) * kWidth + x] = 0xFF000000u | (uint32_t(x * 255 / kWidth) << 16) |
                                       (uint32_t(y * 255 / kHeight) << 8) | uint32_t((x + y) & 0xFF);

  double times[2] = {0, 0};
  const char* names[2] = {"ours, XShmPutImage", "ours, XPutImage"};
  bool shown[2] = {false, false};
  for (int path = 0; path < 2; ++path) {
    ZnDesktopX11SetSharedMemory(path == 0);
    if (path == 0 && !ZnDesktopX11UsesSharedMemory()) {
      std::fprintf(stderr, "bench-window-present: the server offers no shared-memory images\n");
      continue;
    }
    HWND window = CreateWindowExW(0, u"Presented", u"Presented", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                  nullptr, nullptr);
    if (window == nullptr) continue;
    ShowWindow(window, SW_SHOW);
    ZnDesktopX11Sync();
    times[path] = BestSeconds([&] {
      HDC dc = GetDC(window);
      BitBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
      ReleaseDC(window, dc);
      ZnDesktopX11Sync();
    });
    shown[path] = true;
    DestroyWindow(window);
  }

  // cairo: the same pixels as an image surface painted onto the window.
  HWND window = CreateWindowExW(0, u"Presented", u"Presented", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                nullptr, nullptr);
  double cairo_time = 0;
  if (window != nullptr) {
    ShowWindow(window, SW_SHOW);
    ZnDesktopX11Sync();
    auto* x_display = static_cast<Display*>(ZnDesktopX11Display());
    cairo_surface_t* target = cairo_xlib_surface_create(x_display, ZnDesktopX11Window(window),
                                                        DefaultVisual(x_display, DefaultScreen(x_display)), kWidth,
                                                        kHeight);
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                  CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_time = BestSeconds([&] {
      cairo_surface_mark_dirty(source);
      cairo_set_source_surface(cr, source, 0, 0);
      cairo_paint(cr);
      cairo_surface_flush(target);
      ZnDesktopX11Sync();
    });
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_destroy(target);
    DestroyWindow(window);
  }
  int status = 0;
  if (cairo_time <= 0) {
    std::fprintf(stderr, "bench-window-present: cairo could not paint\n");
    status = 1;
  } else {
    std::printf("present of a 1920 x 1080 paint buffer, time / cairo's (xlib surface)\n");
    for (int path = 0; path < 2; ++path)
      if (shown[path]) std::printf("  %-24s %6.2f\n", names[path], times[path] / cairo_time);
    if (shown[0] && shown[1]) std::printf("  %-24s %6.2f\n", "XShmPutImage / XPutImage", times[0] / times[1]);
  }

  SelectObject(memory, old);
  DeleteObject(buffer);
  DeleteDC(memory);
  ZnDesktopClose();
  return status;
}
