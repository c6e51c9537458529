// Native layers of controls in a stack window on an X server of the test's
// own: a button given a native view (a window the test makes, as a player
// or a browser would) puts the view into a container window that is a
// child of the stack's X window, read back from the server's window tree
// (XQueryTree) and geometry; the view shows while the button is visible
// under the browse tool, the pointer tool hides it, hiding the button hides
// it, and a moved button takes it along.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "kestrova/program_libraries.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/native_layer.h"
#include "windows/win32_screen.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

const char kStack[] = R"(script "Layered"
on preOpenStack
  set the rect of this stack to 100,100,500,400
  set the visible of this stack to true
  create button "Host"
  set the rect of it to 40,30,200,130
  create button "Other"
  set the rect of it to 220,30,300,130
end preOpenStack
)";

std::string g_folder;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Layered.kscript", &g_stack); }

LRESULT Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

struct Tree {
  Window parent = 0;
  std::vector<Window> children;
};

Tree TreeOf(Display* display, Window window) {
  Tree tree;
  Window root = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &tree.parent, &children, &count)) return tree;
  tree.children.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return tree;
}

// The window's place in its parent and whether the server shows it.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};

Geometry GeometryOf(Display* display, Window window) {
  XWindowAttributes attributes = {};
  Geometry geometry;
  if (!XGetWindowAttributes(display, window, &attributes)) return geometry;
  return Geometry{attributes.x, attributes.y, attributes.width, attributes.height,
                  attributes.map_state == IsViewable};
}

class NativeLayerX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-layered-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Layered.kscript") << kStack;
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_NE(g_stack, nullptr);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    host_ = card->FindControlByName(kZnObjectTypeButton, ZnNAME("Host"), 0);
    ASSERT_NE(host_, nullptr);
    WNDCLASSEXW window_class = {};
    window_class.lpfnWndProc = &Plain;
    window_class.lpszClassName = u"TestView";
    RegisterClassExW(&window_class);
    view_ = CreateWindowExW(0, u"TestView", u"View", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view_, nullptr);
    Settle();
  }
  void TearDown() override {
    Zntool = 1;
    if (host_ != nullptr) host_->SetNativeLayer(0);
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  void Settle() {
    for (int step = 0; step < 6; ++step) {
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.02, true, true);
      Znscreen->ProcessPaintEvents();
    }
    ZnDesktopX11Sync();
  }
  Display* X() { return static_cast<Display*>(ZnDesktopX11Display()); }
  Window StackWindow() { return ZnDesktopX11Window(g_stack->GetWindow()->Window()); }
  Window ViewWindow() { return ZnDesktopX11Window(view_); }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
  ZnControl* host_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(NativeLayerX11Test, TheViewGoesIntoAContainerInTheStackWindowAtTheButton) {
  ASSERT_TRUE(host_->SetNativeLayer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(view_))));
  ZnWin32NativeLayer* layer = ZnProgramGetWin32NativeLayer(host_);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->IsAttached());
  EXPECT_TRUE(host_->QueryNativeLayer(false));
  Settle();
  const Window container = ZnDesktopX11Window(layer->GetContainer());
  ASSERT_NE(container, 0u);
  EXPECT_EQ(TreeOf(X(), ViewWindow()).parent, container);
  EXPECT_EQ(TreeOf(X(), container).parent, StackWindow());
  EXPECT_EQ(TreeOf(X(), container).children, std::vector<Window>{ViewWindow()});

  // At the button, both shown.
  const Geometry box = GeometryOf(X(), container);
  EXPECT_EQ(box.x, 40);
  EXPECT_EQ(box.y, 30);
  EXPECT_EQ(box.width, 160);
  EXPECT_EQ(box.height, 100);
  EXPECT_TRUE(box.viewable);
  const Geometry view = GeometryOf(X(), ViewWindow());
  EXPECT_EQ(view.x, 0);
  EXPECT_EQ(view.y, 0);
  EXPECT_EQ(view.width, 160);
  EXPECT_TRUE(view.viewable);

  // A moved button takes its view along.
  host_->SetRect(ZnRectangle{60, 50, 100, 40});
  Settle();
  const Geometry moved = GeometryOf(X(), container);
  EXPECT_EQ(moved.x, 60);
  EXPECT_EQ(moved.y, 50);
  EXPECT_EQ(moved.width, 100);
  EXPECT_EQ(moved.height, 40);

  // The pointer tool hides the view; browse shows it again.
  Zntool = 2;
  ZnEngineObjectsNotifyToolChanged();
  Settle();
  EXPECT_FALSE(GeometryOf(X(), container).viewable);
  EXPECT_FALSE(GeometryOf(X(), ViewWindow()).viewable);
  Zntool = 1;
  ZnEngineObjectsNotifyToolChanged();
  Settle();
  EXPECT_TRUE(GeometryOf(X(), ViewWindow()).viewable);

  // Without a layer the view leaves the stack window, and the container
  // goes.
  ASSERT_TRUE(host_->SetNativeLayer(0));
  Settle();
  EXPECT_NE(TreeOf(X(), ViewWindow()).parent, container);
  EXPECT_FALSE(GeometryOf(X(), ViewWindow()).viewable);
  EXPECT_TRUE(TreeOf(X(), StackWindow()).children.empty());
}

TEST_F(NativeLayerX11Test, AHiddenButtonMovesNoWindowUntilItShowsThenTakesTheLastRect) {
  host_->SetFlagBits(false, kZnObjectFlagVisible);
  ASSERT_TRUE(host_->SetNativeLayer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(view_))));
  ZnWin32NativeLayer* layer = ZnProgramGetWin32NativeLayer(host_);
  ASSERT_NE(layer, nullptr);
  Settle();
  const Window container = ZnDesktopX11Window(layer->GetContainer());
  EXPECT_FALSE(layer->ShouldShow());
  EXPECT_FALSE(GeometryOf(X(), container).viewable);
  EXPECT_FALSE(GeometryOf(X(), ViewWindow()).viewable);
  const Geometry before = GeometryOf(X(), container);
  host_->SetRect(ZnRectangle{10, 20, 50, 60});
  Settle();
  const Geometry still = GeometryOf(X(), container);
  EXPECT_EQ(still.x, before.x);
  EXPECT_EQ(still.width, before.width);

  host_->SetFlagBits(true, kZnObjectFlagVisible);
  host_->NotifyLayerVisibilityChanged(true);
  Settle();
  const Geometry shown = GeometryOf(X(), container);
  EXPECT_TRUE(shown.viewable);
  EXPECT_EQ(shown.x, 10);
  EXPECT_EQ(shown.y, 20);
  EXPECT_EQ(shown.width, 50);
  EXPECT_EQ(shown.height, 60);
  EXPECT_TRUE(GeometryOf(X(), ViewWindow()).viewable);

  // A view that is not a window makes no layer; the one there stays.
  EXPECT_FALSE(host_->SetNativeLayer(0x7FFFFFF0u));
  EXPECT_EQ(ZnProgramGetWin32NativeLayer(host_), layer);
}

TEST_F(NativeLayerX11Test, TheContainersFollowTheLayerOrderOfTheirControls) {
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ZnControl* other = card->FindControlByName(kZnObjectTypeButton, ZnNAME("Other"), 0);
  ASSERT_NE(other, nullptr);
  HWND other_view =
      CreateWindowExW(0, u"TestView", u"Other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(other->SetNativeLayer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(other_view))));
  ASSERT_TRUE(host_->SetNativeLayer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(view_))));
  const Window host_box = ZnDesktopX11Window(ZnProgramGetWin32NativeLayer(host_)->GetContainer());
  const Window other_box = ZnDesktopX11Window(ZnProgramGetWin32NativeLayer(other)->GetContainer());
  // The server lists children bottom first.
  card->NotifyLayerRestack();
  Settle();
  EXPECT_EQ(TreeOf(X(), StackWindow()).children, (std::vector<Window>{host_box, other_box}));
  // "Other" goes behind "Host".
  card->RelayerChild(other, host_);
  card->NotifyLayerRestack();
  Settle();
  EXPECT_EQ(TreeOf(X(), StackWindow()).children, (std::vector<Window>{other_box, host_box}));
  other->SetNativeLayer(0);
}

}  // namespace
