// A browser's credentials challenge on an X server of the test's own
// (DISPLAY, from run_with_xvfb.sh): the engine started on the X11 desktop
// answers a 401 Basic challenge of the loopback test server with the
// credentials dialog, and a user played by xdotool types the user name and
// password (the server then serves the page) or presses Escape (the load
// ends with the server's 401 page).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/browser_object.h"
#include "browser_test_server.h"
#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/notify_queue.h"
#include "winapi/desktop.h"
#include "winapi/user.h"
#include "x11_dialog_user.h"

namespace {

int32_t NoProject() { return 0; }

void Record(void* context, ZnBrowserRef, ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame,
            const char* url, const char*) {
  static const char* const kTypes[] = {"navigate", "documentLoad"};
  static const char* const kStates[] = {"begin", "complete", "failed", "unhandled"};
  static_cast<std::vector<std::string>*>(context)->push_back(std::string(kTypes[type]) + "/" + kStates[state] +
                                                             (frame ? " frame " : " ") + url);
}

class BrowserCredentialsX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_TRUE(server_.Start());
    ZnBrowserFactoryRef factory = nullptr;
    ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
    ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser_));
    ASSERT_TRUE(ZnBrowserSetRequestHandler(browser_, Record, &events_));
  }
  void TearDown() override {
    if (browser_ != nullptr) ZnBrowserRelease(browser_);
    ZnBrowserLibraryFinalize();
    server_.Stop();
    DesktopTestStopEngine(started_);
  }

  // Loads the page; true once its navigation completed (the dialog is
  // answered meanwhile, on the main thread, inside the wait).
  bool Load(const std::string& url) {
    events_.clear();
    if (!ZnBrowserGoToURL(browser_, url.c_str())) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (events_.empty() || events_.back() != "navigate/complete " + url) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      ZnBrowserWaitOnce();
    }
    return true;
  }
  std::string PageText() {
    char* result = nullptr;
    if (!ZnBrowserEvaluateJavaScript(browser_, "document.body.textContent", &result)) return "<failed>";
    std::string text = result;
    ZnMemoryDeallocate(result);
    return text;
  }

  ZnEngineModeHooks project_ = {.start_project = NoProject};
  bool started_ = false;
  BrowserTestServer server_;
  ZnBrowserRef browser_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(BrowserCredentialsX11Test, TheUserTypesTheCredentialsAndTheServerServesThePage) {
  User user([](User& me) {
    if (me.FindDialog("Authentication Required").empty()) return;
    me.Type("user");
    me.Keys("Tab");
    me.Type("secret");
    me.Keys("Return");
  });
  ASSERT_TRUE(Load(server_.Url("/secret.html")));
  EXPECT_EQ(user.Finish(), "");
  // The server serves the page only with the Basic credentials user:secret.
  EXPECT_EQ(PageText(), "secret");
}

TEST_F(BrowserCredentialsX11Test, EscapeCancelsAndTheLoadEndsWithTheChallengePage) {
  User user([](User& me) {
    if (me.FindDialog("Authentication Required").empty()) return;
    me.Type("user");
    me.Keys("Escape");
  });
  ASSERT_TRUE(Load(server_.Url("/guarded.html")));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(PageText(), "denied");
}

// The dialog of a browser made in a window is centred over that window.
TEST_F(BrowserCredentialsX11Test, TheDialogIsCentredOverTheBrowsersWindow) {
  WNDCLASSEXW window_class = {};
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.lpszClassName = u"CredentialsOwner";
  ASSERT_NE(RegisterClassExW(&window_class), 0);
  HWND owner = CreateWindowExW(0, u"CredentialsOwner", u"Owner", WS_POPUP, 200, 150, 600, 400, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOWNA);
  ZnBrowserRelease(browser_);
  ZnBrowserFactoryRef factory = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, owner, &browser_));
  ASSERT_TRUE(ZnBrowserSetRequestHandler(browser_, Record, &events_));
  std::string geometry;
  User user([&geometry](User& me) {
    std::string id = me.FindDialog("Authentication Required");
    if (id.empty()) return;
    me.Run({"xdotool", "getwindowgeometry", "--shell", id}, 5000, &geometry);
    me.Keys("Escape");
  });
  ASSERT_TRUE(Load(server_.Url("/guarded.html")));
  EXPECT_EQ(user.Finish(), "");
  auto field = [&](const char* name) {
    size_t at = ("\n" + geometry).find(std::string("\n") + name + "=");
    return at == std::string::npos ? -100000 : std::atoi(geometry.c_str() + at + std::string(name).size() + 1);
  };
  const int x = field("X"), y = field("Y"), width = field("WIDTH"), height = field("HEIGHT");
  ASSERT_GT(width, 0) << geometry;
  EXPECT_NEAR(x + width / 2, 200 + 300, 2) << geometry;
  EXPECT_NEAR(y + height / 2, 150 + 200, 2) << geometry;
  ZnBrowserRelease(browser_);
  browser_ = nullptr;
  DestroyWindow(owner);
}

}  // namespace
