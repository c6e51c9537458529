// The object's native layer hears of what changes the object's place on
// the screen: opening and closing, its rect (mapped for the layer), its
// parent group's content area, visibility, layering and the tool. Without
// a layer every notice does nothing. A change of visibility also moves
// the keyboard focus off a hidden object and lets the card under the
// mouse see what the mouse is now over.
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/native_layer.h"
#include "objects/object.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"

namespace {

ZnNativeLayerFactory g_factory = nullptr;
uint32_t g_layer_holders = 0;

constexpr uint32_t kControlFlagBit30 = 1u << 30;

// The layers of an object and everything inside it.
class LayerTreeVisitor : public ZnObjectVisitor {
 public:
  explicit LayerTreeVisitor(void (*notice)(ZnNativeLayer&)) : notice_(notice) {}
  bool OnObject(ZnObject* object) override {
    if (ZnNativeLayer* layer = object->GetNativeLayer()) notice_(*layer);
    return true;
  }

 private:
  void (*notice_)(ZnNativeLayer&);
};

void NotifyTree(ZnObject& object, void (*notice)(ZnNativeLayer&)) {
  if (g_layer_holders == 0) return;
  LayerTreeVisitor visitor(notice);
  object.Visit(kZnVisitChildren, 0, visitor);
}

}  // namespace

void ZnNativeLayerSetFactory(ZnNativeLayerFactory factory) { g_factory = factory; }

uint32_t ZnNativeLayerHolderCount() { return g_layer_holders; }

void ZnNativeLayerNoteHolder(int32_t change) { g_layer_holders += static_cast<uint32_t>(change); }

ZnNativeLayer* ZnNativeLayerCreate(ZnObject* object, uint32_t kind) {
  return g_factory != nullptr ? g_factory(object, kind) : nullptr;
}

bool ZnObject::QueryNativeLayer(bool argument) { return native_layer_ != nullptr && native_layer_->Query(argument); }

bool ZnObject::SetNativeLayer(uint32_t kind) {
  if (kind == 0) {
    if (native_layer_ != nullptr) ZnNativeLayerNoteHolder(-1);
    delete native_layer_;
    native_layer_ = nullptr;
    return true;
  }
  ZnNativeLayer* made = ZnNativeLayerCreate(this, kind);
  if (made == nullptr) return false;
  if (native_layer_ == nullptr) ZnNativeLayerNoteHolder(1);
  delete native_layer_;
  native_layer_ = made;
  if (IsOpen()) made->Open();
  ApplyLayerRect();
  const ZnGroup* group = ZnGroup::From(GetParent());
  made->SetViewport(group != nullptr ? group->GetContentRect() : ZnRectangle{-32768, -32768, 65535, 65535});
  ZnStack* stack = ZnStack::From(GetStackObject());
  made->ToolChanged(stack != nullptr ? stack->GetEffectiveTool(this) : Zntool);
  made->SetVisible(IsVisible(true));
  return true;
}

void ZnObject::ApplyLayerRect() { native_layer_->SetRect(MapRect(GetRect())); }

void ZnObject::NotifyLayerToolChanged(uint32_t tool) {
  if (native_layer_ != nullptr) native_layer_->ToolChanged(tool);
}

void ZnObject::NotifyLayerSync() {
  if (native_layer_ != nullptr) native_layer_->Sync();
}

void ZnObject::NotifyLayerVisibilityChanged(bool visible) {
  if (native_layer_ != nullptr) native_layer_->SetVisible(visible);
}

void ZnObject::NotifyLayerViewportChanged(const ZnRectangle& rect) {
  if (native_layer_ != nullptr) native_layer_->SetViewport(rect);
}

void ZnObject::NotifyLayerOpen() {
  if (native_layer_ != nullptr) native_layer_->Open();
}

void ZnObject::NotifyLayerClose() {
  if (native_layer_ != nullptr) native_layer_->Close();
}

void ZnObject::NotifyLayerRestack() {
  NotifyTree(*this, [](ZnNativeLayer& layer) { layer.Restack(); });
}

void ZnObject::NotifyLayerAttach() {
  NotifyTree(*this, [](ZnNativeLayer& layer) { layer.Open(); });
}

void ZnObject::NotifyLayerDetach() {
  NotifyTree(*this, [](ZnNativeLayer& layer) { layer.Close(); });
}

bool ZnObject::NotifyParentGroup() {
  ZnGroup* group = ZnGroup::From(GetParent());
  if (group == nullptr) return false;
  group->NoteChanges(1);
  return true;
}

bool ZnObject::VisibilityChanged() {
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  bool mouse_involved = false;
  if (IsOpen() && stack != nullptr && Znmousestack.Get() == stack) {
    if (IsVisible(false)) {
      mouse_involved = ZnRectangleContainsPoint(GetRect(), Znmouseloc.x, Znmouseloc.y);
    } else {
      ZnObjectPtr* focus = card != nullptr ? card->GetKeyFocus() : nullptr;
      ZnControl* focused = focus != nullptr ? focus->GetObject() : nullptr;
      mouse_involved = focused != nullptr && IsInGroup(focused);
    }
  }
  if ((GetState() & kZnObjectStateFocused) != 0 && card != nullptr) card->FocusOut();
  if (ZnControl::From(this) != nullptr) SetFlagBits(false, kControlFlagBit30);
  const bool taken = NotifyParentGroup();
  if (mouse_involved) {
    ZnStack* mouse_stack = ZnStack::From(Znmousestack.Get());
    ZnObject* mouse_card = mouse_stack != nullptr ? mouse_stack->GetCurrentCard() : nullptr;
    if (mouse_card != nullptr) mouse_card->MouseMove(Znmouseloc.x, Znmouseloc.y);
  }
  return taken;
}
