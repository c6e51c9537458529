// The status icon on an X server of the test's own. A test client on a
// connection of its own plays an XEmbed system tray: it owns
// _NET_SYSTEM_TRAY_S0, hears SYSTEM_TRAY_REQUEST_DOCK and takes the icon
// window into its own window. The stack's script makes an image the status
// icon with a tool tip and a menu; xdotool clicks the docked icon and the
// card hears "statusIconClick", and a double-click "statusIconDoubleClick"
// with no click for its second button-up; the right button shows its menu
// and a click on an item picks it. Without a tray the icon is never
// mapped and the script goes on; a tray that starts later (announcing
// itself with MANAGER) takes it, and one that ends leaves it hidden.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "winapi/notify_icon.h"
#include "windows/win32_screen.h"
#include "x11_input_support.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::string g_folder;
ZnStack* g_stack = nullptr;

std::string StackScript() {
  const std::string log = "URL \"file:" + g_folder + "/log.txt\"";
  return "script \"Tray\"\n"
         "on preOpenStack\n"
         "  set the rect of this stack to 50,60,250,240\n"
         "  set the visible of this stack to true\n"
         "  create image \"Icon\"\n"
         "  set the rect of image \"Icon\" to 0,0,16,16\n"
         "  set the visible of image \"Icon\" to false\n"
         "  repeat 256\n"
         "    put \"00ff0000\" after tPixels\n"
         "  end repeat\n"
         "  set the imageData of image \"Icon\" to binaryEncode(\"H*\", tPixels)\n"
         "  set the statusIconToolTip to \"Kestrova in the tray\"\n"
         "  set the statusIconMenu to \"Open|open\" & return & \"-\" & return & \"Quit\"\n"
         "  set the statusIcon to the id of image \"Icon\"\n"
         "  put \"opened \" & (the statusIcon is the id of image \"Icon\") & return after " + log + "\n"
         "end preOpenStack\n"
         "on statusIconClick pButton\n"
         "  put \"click \" & pButton & return after " + log + "\n"
         "end statusIconClick\n"
         "on statusIconMenuPick pPath\n"
         "  put \"pick \" & pPath & return after " + log + "\n"
         "end statusIconMenuPick\n"
         "on statusIconDoubleClick pButton\n"
         "  put \"double \" & pButton & return after " + log + "\n"
         "end statusIconDoubleClick\n";
}

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Tray.kscript", &g_stack); }

// A system tray of the XEmbed protocol on a connection of its own.
class TestTray {
 public:
  TestTray() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 400, 0, 120, 30, 0, 0, 0x808080);
    XMapWindow(display_, window_);
    XSetSelectionOwner(display_, A("_NET_SYSTEM_TRAY_S0"), window_, CurrentTime);
    XSync(display_, False);
  }
  ~TestTray() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool started() const {
    return display_ != nullptr && XGetSelectionOwner(display_, XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False)) ==
                                      window_;
  }
  Display* display() const { return display_; }
  Window window() const { return window_; }
  Window docked() const { return docked_; }
  long embed_flags() const { return embed_flags_; }

  // Tells the clients of the display that a tray runs now.
  void Announce() {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display_);
    event.xclient.message_type = A("MANAGER");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = static_cast<long>(A("_NET_SYSTEM_TRAY_S0"));
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, DefaultRootWindow(display_), False, StructureNotifyMask, &event);
    XSync(display_, False);
  }

  // Takes what arrived: a dock request embeds its window at the tray's
  // left end, 24 pixels square, mapped when its XEmbed flags ask.
  void Serve() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage || event.xclient.message_type != A("_NET_SYSTEM_TRAY_OPCODE")) continue;
      if (event.xclient.data.l[1] != 0) continue;
      docked_ = static_cast<Window>(event.xclient.data.l[2]);
      ReadEmbedInfo();
      // As trays do: the icon goes back to the root window if the tray
      // ends.
      XAddToSaveSet(display_, docked_);
      XReparentWindow(display_, docked_, window_, 0, 0);
      XResizeWindow(display_, docked_, 24, 24);
      if ((embed_flags_ & 1) != 0) XMapWindow(display_, docked_);
      XSync(display_, False);
    }
  }

 private:
  Atom A(const char* name) { return XInternAtom(display_, name, False); }

  void ReadEmbedInfo() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, docked_, A("_XEMBED_INFO"), 0, 2, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      if (format == 32 && count == 2) embed_flags_ = reinterpret_cast<long*>(data)[1];
      XFree(data);
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Window docked_ = 0;
  long embed_flags_ = -1;
};

class StatusIconX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-tray-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Tray.kscript") << StackScript();
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  void Start() {
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
  }

  // The engine's wait, as its main loop runs it, with the tray served in
  // between; until the condition holds or the time is over.
  template <typename Done>
  bool Pump(int milliseconds, TestTray* tray, Done done) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.02, true, true);
      Znscreen->ProcessPaintEvents();
      if (tray != nullptr) tray->Serve();
      if (done()) return true;
    }
    ZnDesktopX11Sync();
    return done();
  }

  HWND Owner() { return static_cast<ZnWin32Screen*>(Znscreen)->GetDummyWindow(); }

  std::string Log() {
    std::ifstream in(g_folder + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string lines;
    for (char c : text.str())
      if (c != '\r') lines += c;
    return lines;
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

Window ParentOf(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

TEST_F(StatusIconX11Test, TheIconDocksInTheTrayAndItsClicksReachTheCard) {
  TestTray tray;
  ASSERT_TRUE(tray.started());
  Start();
  ASSERT_TRUE(Pump(3000, &tray, [&] { return tray.docked() != 0; })) << "no dock request reached the tray";
  EXPECT_EQ(tray.docked(), ZnDesktopX11Window(ZnDesktopNotifyIconWindow(Owner(), 1)));
  EXPECT_TRUE(ZnDesktopNotifyIconShown(Owner(), 1));
  EXPECT_EQ(tray.embed_flags(), 1) << "the icon asks the tray to map it";
  EXPECT_EQ(Log(), "opened true\n");

  // Embedded: the tray's window is its parent, and it is mapped there.
  ASSERT_TRUE(Pump(2000, &tray, [&] {
    XWindowAttributes attributes = {};
    return ParentOf(tray.display(), tray.docked()) == tray.window() &&
           XGetWindowAttributes(tray.display(), tray.docked(), &attributes) && attributes.map_state == IsViewable &&
           attributes.width == 24;
  }));
  char16_t tip[200] = {};
  ASSERT_TRUE(ZnDesktopNotifyIconToolTip(Owner(), 1, tip, 200));
  EXPECT_EQ(std::u16string(tip), u"Kestrova in the tray");

  // The icon shows its red pixels inside the tray.
  Pump(300, &tray, [] { return false; });
  XImage* image = XGetImage(tray.display(), tray.docked(), 12, 12, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);
  XDestroyImage(image);

  // The tray sits at 400,0: its icon's middle is at 412,12.
  DesktopTestXdotool({"mousemove", "412", "12"});
  DesktopTestXdotool({"click", "1"});
  ASSERT_TRUE(Pump(2000, &tray, [&] { return Log().find("click 1") != std::string::npos; })) << Log();
  DesktopTestXdotool({"sleep", "0.8"});
  DesktopTestXdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(Pump(2000, &tray, [&] { return Log().find("double 1") != std::string::npos; })) << Log();
  Pump(300, &tray, [] { return false; });
  EXPECT_EQ(Log(), "opened true\nclick 1\nclick 1\ndouble 1\n");

  // The right button shows the menu at the pointer; its release there
  // chooses nothing, a click on Quit (below Open and the separator) does.
  // One xdotool does it all: the engine is in the menu meanwhile.
  DesktopTestXdotool({"sleep", "0.8"});
  DesktopTestXdotool({"click", "3", "sleep", "0.5", "mousemove", "420", "50", "sleep", "0.3", "click", "1"});
  ASSERT_TRUE(Pump(2000, &tray, [&] { return Log().find("pick Quit") != std::string::npos; })) << Log();
  // The right button's release may reach the icon before the menu shows
  // (a "click 2" then) or go to the menu: which is the server's timing.
  const std::string log = Log();
  EXPECT_EQ(log.rfind("opened true\nclick 1\nclick 1\ndouble 1\n", 0), 0u) << log;
  EXPECT_EQ(log.substr(log.size() - 10), "pick Quit\n") << log;
}

TEST_F(StatusIconX11Test, WithoutATrayTheIconAnswersWithoutShowing) {
  Start();
  ASSERT_TRUE(Pump(2000, nullptr, [&] { return Log() == "opened true\n"; })) << Log();
  HWND icon = ZnDesktopNotifyIconWindow(Owner(), 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(ZnDesktopNotifyIconShown(Owner(), 1));
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  XWindowAttributes attributes = {};
  ASSERT_TRUE(XGetWindowAttributes(display, ZnDesktopX11Window(icon), &attributes));
  EXPECT_EQ(attributes.map_state, IsUnmapped);
}

TEST_F(StatusIconX11Test, ATrayThatStartsLaterTakesTheIconAndOneThatEndsLeavesItHidden) {
  Start();
  ASSERT_TRUE(Pump(2000, nullptr, [&] { return Log() == "opened true\n"; })) << Log();
  EXPECT_FALSE(ZnDesktopNotifyIconShown(Owner(), 1));
  const Window icon = ZnDesktopX11Window(ZnDesktopNotifyIconWindow(Owner(), 1));
  auto* display = static_cast<Display*>(ZnDesktopX11Display());

  auto tray = std::make_unique<TestTray>();
  ASSERT_TRUE(tray->started());
  tray->Announce();
  ASSERT_TRUE(Pump(3000, tray.get(), [&] { return tray->docked() == icon; })) << "the new tray got no dock request";
  EXPECT_TRUE(ZnDesktopNotifyIconShown(Owner(), 1));
  ASSERT_TRUE(Pump(2000, tray.get(), [&] { return ParentOf(display, icon) == tray->window(); }));

  // The tray ends: its icon comes back to the root window and is hidden.
  tray.reset();
  ASSERT_TRUE(Pump(3000, nullptr, [&] {
    XWindowAttributes attributes = {};
    return !ZnDesktopNotifyIconShown(Owner(), 1) && XGetWindowAttributes(display, icon, &attributes) &&
           attributes.map_state == IsUnmapped;
  }));
  EXPECT_EQ(ParentOf(display, icon), DefaultRootWindow(display));
}

}  // namespace
