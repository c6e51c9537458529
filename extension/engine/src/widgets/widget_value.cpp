// Widget values: the custom type whose payload is a widget built in place,
// the root and child forms, and creating a widget from its module.
#include <new>

#include "extension/engine_module.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "vm/interpreter.h"

namespace {

ZnTypeInfoRef s_widget_type = nullptr;

// The payload is reached through a pointer kept in the value's bytes: the
// object is one of two classes, built where the bytes are.
struct Payload {
  ZnWidgetBase* widget;
  alignas(std::max_align_t) unsigned char storage[sizeof(ZnWidgetChild) > sizeof(ZnWidgetRoot)
                                                      ? sizeof(ZnWidgetChild)
                                                      : sizeof(ZnWidgetRoot)];
};

Payload* PayloadOf(ZnValueRef value) { return static_cast<Payload*>(ZnValueGetExtraBytesPtr(value)); }

void DestroyWidget(ZnValueRef value) {
  Payload* payload = PayloadOf(value);
  if (payload->widget == nullptr) return;
  payload->widget->Destroy();
  payload->widget->~ZnWidgetBase();
  payload->widget = nullptr;
}

bool CopyWidget(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  *r_copy = release ? value : ZnValueRetain(value);
  return true;
}

bool EqualWidgets(ZnValueRef left, ZnValueRef right) { return left == right; }

uint32_t HashWidget(ZnValueRef value) { return ZnHashPointer(value); }

bool DescribeWidget(ZnValueRef, ZnStringRef* r_description) {
  return ZnStringCreateWithCString("<widget>", r_description);
}

const ZnValueCustomCallbacks kWidgetCallbacks = {0,       DestroyWidget, CopyWidget, EqualWidgets, HashWidget,
                                                 DescribeWidget, nullptr, nullptr};

// A value whose payload the constructor builds in place.
template <typename Make>
bool MakeValue(Make make, ZnWidgetRef* r_value) {
  if (s_widget_type == nullptr && !ZnWidgetTypesInitialize()) return false;
  ZnValueRef value = nullptr;
  if (!ZnValueCreateCustom(s_widget_type, sizeof(Payload), &value)) return false;
  Payload* payload = PayloadOf(value);
  payload->widget = make(payload->storage);
  ZnWidgetAttachPayload(payload->widget, value);
  *r_value = value;
  return true;
}

bool CreateAndBind(ZnWidgetRef value, ZnNameRef kind, ZnWidgetRef* r_value) {
  if (!ZnWidgetGetBase(value)->Create(kind)) {
    ZnValueRelease(value);
    return false;
  }
  *r_value = value;
  return true;
}

}  // namespace

void ZnWidgetAttachPayload(ZnWidgetBase* payload, ZnWidgetRef value) { payload->self_ = value; }

ZnTypeInfoRef ZnWidgetTypeInfo() { return s_widget_type; }

bool ZnWidgetTypesInitialize() {
  if (s_widget_type != nullptr) return true;
  return ZnNamedCustomTypeInfoCreate(ZnNAME("com.kestrova.widget.Widget"), kZnNullTypeInfo, &kWidgetCallbacks,
                                     &s_widget_type);
}

void ZnWidgetTypesFinalize() {
  ZnValueRelease(s_widget_type);
  s_widget_type = nullptr;
}

ZnWidgetBase* ZnWidgetGetBase(ZnValueRef value) {
  if (value == nullptr || s_widget_type == nullptr || ZnValueGetTypeInfo(value) != s_widget_type) return nullptr;
  return PayloadOf(value)->widget;
}

bool ZnWidgetCreateRoot(ZnWidget* host, ZnNameRef kind, ZnWidgetRef* r_value) {
  ZnWidgetRef value = nullptr;
  if (!MakeValue([host](void* where) -> ZnWidgetBase* { return new (where) ZnWidgetRoot(host); }, &value))
    return false;
  return CreateAndBind(value, kind, r_value);
}

bool ZnWidgetCreateChild(ZnNameRef kind, ZnWidgetRef* r_value) {
  ZnWidgetRef value = nullptr;
  if (!MakeValue([](void* where) -> ZnWidgetBase* { return new (where) ZnWidgetChild(); }, &value)) return false;
  return CreateAndBind(value, kind, r_value);
}

bool ZnWidgetIsWithin(ZnWidgetRef widget, ZnWidgetRef ancestor) {
  for (ZnWidgetRef at = widget; at != nullptr;) {
    if (at == ancestor) return true;
    ZnWidgetBase* base = ZnWidgetGetBase(at);
    at = base != nullptr ? base->GetOwner() : nullptr;
  }
  return false;
}

// ---- The widget ------------------------------------------------------------------------

ZnWidgetBase::~ZnWidgetBase() = default;

bool ZnWidgetBase::Create(ZnNameRef kind) {
  ZnScriptModuleRef module = nullptr;
  if (!ZnScriptModuleFind(kind, &module))
    return ZnErrorThrowGenericWithMessage(ZnSTR("unknown module '%{module}'"), "module", kind, nullptr);
  if (!ZnScriptModuleMakeUsable(module)) return false;
  if (!ZnScriptInstanceCreate(module, &instance_)) {
    if (!ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("cannot make an instance of the widget module"));
    return false;
  }
  if (!CallIsolated(ZnNAME("OnCreate"), nullptr, 0, nullptr)) {
    ZnScriptInstanceRelease(instance_);
    instance_ = nullptr;
    return false;
  }
  return true;
}

void ZnWidgetBase::Destroy() {
  if (instance_ == nullptr) return;
  CancelTimer();
  // The children outlive their owner only as unplaced widgets.
  std::vector<ZnWidgetRef> children;
  children.swap(children_);
  for (ZnWidgetRef child : children) {
    if (ZnWidgetBase* base = ZnWidgetGetBase(child)) base->ClearOwner();
  }
  for (ZnWidgetRef child : children) ZnValueRelease(child);
  Znscriptaccesslockdepth += 1;
  if (!Call(ZnNAME("OnDestroy"), nullptr, 0, nullptr)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  Znscriptaccesslockdepth -= 1;
  ZnScriptInstanceRelease(instance_);
  instance_ = nullptr;
  if (annotations_ != nullptr) ZnValueRelease(annotations_);
  annotations_ = nullptr;
}

ZnWidgetFrame ZnWidgetRoot::GetFrame() const {
  if (host_ == nullptr) return {0, 0, 0, 0};
  const ZnRectangle& rect = host_->GetRect();
  return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
          static_cast<float>(rect.height)};
}

bool ZnWidgetRoot::IsDisabled() const { return host_ != nullptr && host_->IsDisabled(); }

bool ZnWidgetRoot::CopyFont(ZnFont** r_font) {
  if (host_ == nullptr) return false;
  ZnFont* font = host_->CopyFontHandle();
  if (font == nullptr) return false;
  *r_font = font;
  return true;
}

ZnWidget* ZnWidgetChild::GetHost() const {
  ZnWidgetBase* owner = ZnWidgetGetBase(owner_);
  return owner != nullptr ? owner->GetHost() : nullptr;
}

bool ZnWidgetChild::SetFrame(float x, float y, float width, float height) {
  if (frame_.x == x && frame_.y == y && frame_.width == width && frame_.height == height) return true;
  frame_ = {x, y, width, height};
  return CallInContext(ZnNAME("OnGeometryChanged"), nullptr, 0, nullptr);
}

bool ZnWidgetChild::SetDisabled(bool disabled) {
  if (IsDisabled() == disabled) return true;
  child_flags_ = static_cast<uint8_t>(disabled ? (child_flags_ | 1) : (child_flags_ & ~1));
  return BroadcastPreOrder(ZnNAME("OnParentPropertyChanged"), nullptr, 0);
}
