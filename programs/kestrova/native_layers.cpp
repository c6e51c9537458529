// The object model's native layers over the Windows screen's: an object's
// layer for a native view (the kind the object model passes is the view's
// window handle) is a ZnWin32NativeLayer that asks the object for its
// stack's window, device transform and tool, and for the layers below it.
#include <new>

#include "kestrova/program_libraries.h"
#include "engine/engine_globals.h"
#include "objects/control.h"
#include "objects/native_layer.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "windows/native_layer.h"
#include "windows/win32_screen.h"

namespace {

class ObjectLayer;

// The view of the last object with a layer before the object, visiting
// its parent's controls in layer order.
class LayerBelowVisitor : public ZnObjectVisitor {
 public:
  LayerBelowVisitor(ZnObject* parent, ZnObject* object) : parent_(parent), object_(object) {}
  bool OnObject(ZnObject* object) override;
  HWND below() const { return below_; }

 private:
  ZnObject* parent_;
  ZnObject* object_;
  HWND below_ = nullptr;
  bool reached_ = false;
};

class ObjectHost : public ZnNativeLayerHost {
 public:
  explicit ObjectHost(ZnObject* object) : object_(object) {}
  HWND GetStackWindow() override {
    ZnStack* stack = Stack();
    ZnWindow window = stack != nullptr ? stack->GetWindow() : nullptr;
    return window != nullptr ? window->Window() : nullptr;
  }
  ZnNativeLayerTransform GetDeviceTransform() override {
    ZnStack* stack = Stack();
    if (stack == nullptr) return {};
    const ZnGAffineTransform t = stack->GetDeviceTransform();
    return ZnNativeLayerTransform{t.a, t.b, t.c, t.d, t.tx, t.ty};
  }
  uint32_t GetEffectiveTool() override {
    ZnStack* stack = Stack();
    return stack != nullptr ? stack->GetEffectiveTool(object_) : Zntool;
  }
  void Redraw() override {
    ZnControl* control = ZnControl::From(object_);
    if (control != nullptr && control->IsOpen()) control->RedrawAll();
  }
  HWND GetViewBelow() override {
    ZnObject* parent = object_->GetParent();
    if (parent == nullptr) return nullptr;
    LayerBelowVisitor visitor(parent, object_);
    parent->Visit(kZnVisitChildren, 0, visitor);
    return visitor.below();
  }

 private:
  ZnStack* Stack() { return ZnStack::From(object_->GetStackObject()); }
  ZnObject* object_;
};

class ObjectLayer : public ZnNativeLayer {
 public:
  ObjectLayer(ZnObject* object, HWND view) : layer_(std::make_unique<ObjectHost>(object), view) {}
  void Open() override { layer_.Attach(); }
  void Close() override { layer_.Detach(); }
  void SetRect(const ZnRectangle& rect) override { layer_.SetGeometry(rect); }
  void Restack() override { layer_.OnLayerChanged(); }
  void SetViewport(const ZnRectangle& rect) override { layer_.SetViewportGeometry(rect); }
  void SetVisible(bool visible) override { layer_.SetVisible(visible); }
  void ToolChanged(uint32_t tool) override { layer_.OnToolChanged(tool); }
  void Sync() override { layer_.RefreshGeometry(); }
  // Whether there is a native view.
  bool Query(bool) override {
    HWND view = nullptr;
    return layer_.GetNativeView(&view);
  }
  ZnWin32NativeLayer& layer() { return layer_; }

 private:
  ZnWin32NativeLayer layer_;
};

bool LayerBelowVisitor::OnObject(ZnObject* object) {
  if (object == object_) {
    reached_ = true;
    return false;
  }
  if (reached_) return false;
  // The parent's own layer (a group's container) holds the others.
  if (object == parent_) return true;
  if (auto* layer = dynamic_cast<ObjectLayer*>(object->GetNativeLayer())) {
    HWND view = nullptr;
    if (layer->layer().GetNativeView(&view)) below_ = view;
  }
  return true;
}

ZnNativeLayer* MakeLayer(ZnObject* object, uint32_t view) {
  HWND window = reinterpret_cast<HWND>(uintptr_t{view});
  if (object == nullptr || !IsWindow(window)) return nullptr;
  return new (std::nothrow) ObjectLayer(object, window);
}

}  // namespace

void ZnProgramInstallNativeLayers() { ZnNativeLayerSetFactory(&MakeLayer); }

void ZnProgramRemoveNativeLayers() { ZnNativeLayerSetFactory(nullptr); }

ZnWin32NativeLayer* ZnProgramGetWin32NativeLayer(ZnObject* object) {
  auto* layer = object != nullptr ? dynamic_cast<ObjectLayer*>(object->GetNativeLayer()) : nullptr;
  return layer != nullptr ? &layer->layer() : nullptr;
}
