// Native layers on the offscreen desktop: the view inside a container that
// is a child of the stack window; hidden until the control is visible under
// the browse or help tool, with its geometry held back until then; hidden
// by the edit tool; the container cut to the viewport with the view offset
// inside it; a layer that can render into a context keeping its hidden
// windows moving and drawing the view opaque; the containers ordered by the
// layers below; and what destruction leaves.
#include "windows/native_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "winapi/desktop.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

namespace {

// The object's side, as a test sets it.
struct HostState {
  HWND stack_window = nullptr;
  ZnNativeLayerTransform transform;
  uint32_t tool = 1;
  int redraws = 0;
  HWND below = nullptr;
};

class TestHost : public ZnNativeLayerHost {
 public:
  explicit TestHost(HostState* state) : state_(state) {}
  HWND GetStackWindow() override { return state_->stack_window; }
  ZnNativeLayerTransform GetDeviceTransform() override { return state_->transform; }
  uint32_t GetEffectiveTool() override { return state_->tool; }
  void Redraw() override { state_->redraws += 1; }
  HWND GetViewBelow() override { return state_->below; }

 private:
  HostState* state_;
};

LRESULT Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// A window's place in its parent's client area.
RECT PlaceInParent(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  HWND parent = GetParent(window);
  RECT parent_rect = {};
  if (parent != nullptr) GetWindowRect(parent, &parent_rect);
  return RECT{rect.left - parent_rect.left, rect.top - parent_rect.top, rect.right - parent_rect.left,
              rect.bottom - parent_rect.top};
}

std::string Text(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

class Win32NativeLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW window_class = {};
    window_class.lpfnWndProc = &Plain;
    window_class.lpszClassName = u"Plain";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    state_.stack_window = CreateWindowExW(0, u"Plain", u"Stack", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr,
                                          nullptr, nullptr);
    ASSERT_NE(state_.stack_window, nullptr);
    ShowWindow(state_.stack_window, SW_SHOW);
    view_ = MakeView();
  }
  void TearDown() override {
    layer_.reset();
    ZnDesktopClose();
  }

  // A view as another library makes it: a window of its own, hidden.
  HWND MakeView() {
    return CreateWindowExW(0, u"Plain", u"View", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ZnWin32NativeLayer& Make(HostState* state, HWND view) {
    layers_.push_back(std::make_unique<ZnWin32NativeLayer>(std::make_unique<TestHost>(state), view));
    return *layers_.back();
  }
  ZnWin32NativeLayer& Layer() {
    if (layer_ == nullptr) layer_ = std::make_unique<ZnWin32NativeLayer>(std::make_unique<TestHost>(&state_), view_);
    return *layer_;
  }
  // What the object model does when it gives an open control a layer: its
  // rect, its group's viewport, the tool and its visibility.
  ZnWin32NativeLayer& Attached(const ZnRectangle& rect, const ZnRectangle& viewport, bool visible) {
    ZnWin32NativeLayer& layer = Layer();
    layer.Attach();
    layer.SetGeometry(rect);
    layer.SetViewportGeometry(viewport);
    layer.OnToolChanged(0);
    layer.SetVisible(visible);
    return layer;
  }

  HostState state_;
  HWND view_ = nullptr;
  std::unique_ptr<ZnWin32NativeLayer> layer_;
  std::vector<std::unique_ptr<ZnWin32NativeLayer>> layers_;
};

TEST_F(Win32NativeLayerTest, AttachingPutsTheViewInAContainerInTheStackWindow) {
  ZnWin32NativeLayer& layer = Layer();
  EXPECT_FALSE(layer.IsAttached());
  EXPECT_TRUE(layer.IsHeldBack());
  EXPECT_TRUE(layer.GetCanRenderToContext());
  EXPECT_FALSE(layer.ShouldShow());
  HWND view = nullptr;
  EXPECT_TRUE(layer.GetNativeView(&view));
  EXPECT_EQ(view, view_);
  layer.Attach();
  EXPECT_TRUE(layer.IsAttached());
  HWND container = layer.GetContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(GetParent(container), state_.stack_window);
  EXPECT_EQ(GetParent(view_), container);
  EXPECT_EQ(GetWindow(container, GW_CHILD), view_);
  EXPECT_NE(GetWindowLongPtrW(container, GWL_STYLE) & WS_CHILD, 0);
  // Hidden: neither visible nor under a tool that shows it.
  EXPECT_FALSE(IsWindowVisible(container));
  EXPECT_FALSE(IsWindowVisible(view_));

  layer.Detach();
  EXPECT_FALSE(layer.IsAttached());
  EXPECT_EQ(GetParent(view_), nullptr);
  EXPECT_EQ(GetParent(container), nullptr);
  EXPECT_TRUE(IsWindow(container));
  // Attached again, the same container goes back in.
  layer.Attach();
  EXPECT_EQ(layer.GetContainer(), container);
  EXPECT_EQ(GetParent(container), state_.stack_window);
}

TEST_F(Win32NativeLayerTest, WithoutAStackWindowAttachingStopsBeforeParenting) {
  state_.stack_window = nullptr;
  Layer().Attach();
  EXPECT_EQ(Layer().GetContainer(), nullptr);
  EXPECT_EQ(GetParent(view_), nullptr);
  HWND container = nullptr;
  EXPECT_FALSE(ZnWin32CreateContainerWindow(nullptr, &container));
  EXPECT_EQ(container, nullptr);
}

TEST_F(Win32NativeLayerTest, AHiddenLayerMovesNoWindowUntilItShowsThenTakesTheLastRect) {
  ZnWin32NativeLayer& layer = Layer();
  layer.SetCanRenderToContext(false);
  layer.Attach();
  HWND container = layer.GetContainer();
  const RECT at_attach = PlaceInParent(container);
  layer.SetGeometry({10, 20, 100, 50});
  layer.SetViewportGeometry({0, 0, 0, 0});
  layer.SetGeometry({30, 40, 100, 50});
  layer.OnToolChanged(0);
  EXPECT_TRUE(layer.IsHeldBack());
  EXPECT_EQ(Text(PlaceInParent(container)), Text(at_attach));
  EXPECT_FALSE(IsWindowVisible(container));

  // Visible under the browse tool: the last rect, and both windows shown.
  layer.SetVisible(true);
  EXPECT_FALSE(layer.IsHeldBack());
  EXPECT_TRUE(layer.ShouldShow());
  EXPECT_EQ(Text(PlaceInParent(container)), "30,40,130,90");
  EXPECT_EQ(Text(PlaceInParent(view_)), "0,0,100,50");
  EXPECT_TRUE(IsWindowVisible(container));
  EXPECT_TRUE(IsWindowVisible(view_));
  // Inside the stack window on the screen.
  RECT on_screen = {};
  GetWindowRect(view_, &on_screen);
  EXPECT_EQ(Text(on_screen), "130,90,230,140");

  // The help tool shows it too; hidden again, it holds back once more.
  state_.tool = 10;
  layer.OnToolChanged(0);
  EXPECT_TRUE(IsWindowVisible(view_));
  layer.SetVisible(false);
  EXPECT_TRUE(layer.IsHeldBack());
  EXPECT_FALSE(IsWindowVisible(view_));
  layer.SetGeometry({0, 0, 20, 20});
  EXPECT_EQ(Text(PlaceInParent(container)), "30,40,130,90");
}

TEST_F(Win32NativeLayerTest, TheEditToolHidesTheViewsAndBrowseShowsAndRedrawsThem) {
  ZnWin32NativeLayer& layer = Attached({10, 10, 80, 40}, {0, 0, 0, 0}, true);
  EXPECT_TRUE(IsWindowVisible(view_));
  const int redraws = state_.redraws;
  state_.tool = 2;
  layer.OnToolChanged(0);
  EXPECT_FALSE(layer.ShouldShow());
  EXPECT_FALSE(IsWindowVisible(view_));
  EXPECT_FALSE(IsWindowVisible(layer.GetContainer()));
  EXPECT_EQ(state_.redraws, redraws + 1);
  state_.tool = 1;
  layer.OnToolChanged(0);
  EXPECT_TRUE(IsWindowVisible(view_));
  EXPECT_TRUE(IsWindowVisible(layer.GetContainer()));
  EXPECT_EQ(state_.redraws, redraws + 2);
}

TEST_F(Win32NativeLayerTest, TheViewportCutsTheContainerAndTheViewStaysAtTheControl) {
  struct Case {
    ZnRectangle viewport;
    const char* container;
    const char* view;
  };
  const Case cases[] = {
      // No width: the whole control.
      {{10, 20, 0, 300}, "10,20,110,70", "0,0,100,50"},
      {{0, 0, 0, 0}, "10,20,110,70", "0,0,100,50"},
      // The left half, then the right half: the view offset inside.
      {{10, 20, 50, 50}, "10,20,60,70", "0,0,100,50"},
      {{60, 0, 50, 200}, "60,20,110,70", "-50,0,50,50"},
      // The top half.
      {{0, 45, 400, 100}, "10,45,110,70", "0,-25,100,25"},
      // Larger than the control: the control.
      {{-32768, -32768, 65535, 65535}, "10,20,110,70", "0,0,100,50"},
  };
  ZnWin32NativeLayer& layer = Attached({10, 20, 100, 50}, {0, 0, 0, 0}, true);
  for (const Case& c : cases) {
    layer.SetViewportGeometry(c.viewport);
    EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), c.container) << c.container;
    EXPECT_EQ(Text(PlaceInParent(view_)), c.view) << c.container;
  }
  // Moving the control keeps the view at it, within the viewport.
  layer.SetViewportGeometry({10, 20, 50, 50});
  layer.SetGeometry({0, 30, 100, 50});
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "10,30,60,70");
  EXPECT_EQ(Text(PlaceInParent(view_)), "-10,0,90,50");
  layer.RefreshGeometry();
  EXPECT_EQ(Text(PlaceInParent(view_)), "-10,0,90,50");
}

TEST_F(Win32NativeLayerTest, TheStacksDeviceTransformMapsBothWindows) {
  state_.transform = ZnNativeLayerTransform{2, 0, 0, 2, 5, -10};
  ZnWin32NativeLayer& layer = Attached({10, 20, 100, 50}, {10, 20, 50, 50}, true);
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "25,30,125,130");
  EXPECT_EQ(Text(PlaceInParent(view_)), "0,0,200,100");
  EXPECT_EQ(Text(layer.GetVisibleRect()), "10,20,60,70");
}

TEST_F(Win32NativeLayerTest, ALayerThatCanRenderKeepsMovingItsHiddenWindowsAndDrawsTheViewOpaque) {
  ZnWin32NativeLayer& layer = Layer();
  layer.Attach();
  layer.SetGeometry({10, 10, 4, 2});
  layer.SetViewportGeometry({0, 0, 0, 0});
  layer.OnToolChanged(0);
  // Shown once and hidden again, but able to render: nothing is held back.
  layer.SetVisible(true);
  layer.SetVisible(false);
  EXPECT_FALSE(layer.IsHeldBack());
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "10,10,14,12");
  layer.SetGeometry({20, 30, 4, 2});
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "20,30,24,32");
  EXPECT_FALSE(IsWindowVisible(view_));

  // The view's pixels, with an alpha byte of zero, come out opaque.
  HDC view_dc = GetDC(view_);
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x40, 0x80));
  RECT all = {0, 0, 4, 2};
  FillRect(view_dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(view_, view_dc);
  std::vector<uint32_t> pixels(4 * 2, 0);
  ZnGContextRef context = nullptr;
  ASSERT_TRUE(ZnGContextCreateWithPixels(4, 2, 16, pixels.data(), true, &context));
  EXPECT_TRUE(layer.RenderToContext(context));
  ZnGContextRelease(context);
  for (uint32_t pixel : pixels) EXPECT_EQ(pixel, 0xFF204080u);

  // Not able to render, it holds back until it shows.
  layer.SetCanRenderToContext(false);
  EXPECT_TRUE(layer.IsHeldBack());
  layer.SetGeometry({50, 50, 4, 2});
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "20,30,24,32");
  layer.SetCanRenderToContext(true);
  EXPECT_FALSE(layer.IsHeldBack());
  EXPECT_EQ(Text(PlaceInParent(layer.GetContainer())), "50,50,54,52");
}

TEST_F(Win32NativeLayerTest, TheContainersFollowTheLayerOrder) {
  HostState lower_state = state_;
  HWND lower_view = MakeView();
  ZnWin32NativeLayer& lower = Make(&lower_state, lower_view);
  ZnWin32NativeLayer& upper = Attached({0, 0, 10, 10}, {0, 0, 0, 0}, true);
  lower.Attach();
  // The later attached is in front; the upper layer goes just in front of
  // the lower one's container, and the lowest to the bottom.
  EXPECT_EQ(GetWindow(state_.stack_window, GW_CHILD), lower.GetContainer());
  state_.below = lower_view;
  upper.OnLayerChanged();
  EXPECT_EQ(GetWindow(state_.stack_window, GW_CHILD), upper.GetContainer());
  EXPECT_EQ(GetWindow(upper.GetContainer(), GW_HWNDNEXT), lower.GetContainer());
  lower.OnLayerChanged();
  EXPECT_EQ(GetWindow(upper.GetContainer(), GW_HWNDNEXT), lower.GetContainer());
  // Detached, a layer leaves the order alone.
  upper.Detach();
  upper.OnLayerChanged();
  EXPECT_EQ(GetParent(upper.GetContainer()), nullptr);
}

TEST_F(Win32NativeLayerTest, DestroyingTheLayerDestroysTheContainerAndLeavesTheView) {
  ZnWin32NativeLayer& layer = Attached({0, 0, 10, 10}, {0, 0, 0, 0}, true);
  HWND container = layer.GetContainer();
  layer_.reset();
  EXPECT_FALSE(IsWindow(container));
  EXPECT_TRUE(IsWindow(view_));
  EXPECT_EQ(GetParent(view_), nullptr);
  EXPECT_FALSE(IsWindowVisible(view_));
}

TEST_F(Win32NativeLayerTest, ChildWindowsMoveWithTheirParentAndGoWithIt) {
  ZnWin32NativeLayer& layer = Attached({10, 20, 100, 50}, {0, 0, 0, 0}, true);
  HWND container = layer.GetContainer();
  MoveWindow(state_.stack_window, 200, 100, 400, 300, true);
  RECT on_screen = {};
  GetWindowRect(view_, &on_screen);
  EXPECT_EQ(Text(on_screen), "210,120,310,170");
  EXPECT_EQ(Text(PlaceInParent(container)), "10,20,110,70");
  // A child is never made without a parent, nor put inside itself.
  EXPECT_EQ(CreateWindowExW(0, u"Plain", u"Child", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(SetParent(state_.stack_window, view_), nullptr);
  EXPECT_EQ(GetParent(state_.stack_window), nullptr);
  DestroyWindow(state_.stack_window);
  EXPECT_FALSE(IsWindow(container));
  EXPECT_FALSE(IsWindow(view_));
}

}  // namespace
