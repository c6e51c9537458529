// Widgets: instances of extension modules of the widget kind, shown on a
// card by a widget control. A widget value holds a ZnWidgetBase built in
// place: the root widget of a control, or a child widget placed inside
// another widget. The engine calls the module's handlers with the widget
// made current; isolated calls (creation, loading, saving, painting) run
// with the script-access lock raised, event calls run with the host as the
// target. The tree, painting and timers are here too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "foundation/api.h"
#include "graphics/context.h"
#include "vm/module.h"

class ZnWidget;
struct ZnFont;

// A widget value (a custom value of the type "com.kestrova.widget.Widget").
typedef ZnValueRef ZnWidgetRef;

struct ZnWidgetFrame {
  float x;
  float y;
  float width;
  float height;
};

// Bits of the widget flags.
enum : uint8_t {
  kZnWidgetFlagTimerScheduled = 1u << 0,
  kZnWidgetFlagTimerDeferred = 1u << 1,
  // The last "OnPaint" failed and was reported.
  kZnWidgetFlagPaintFailed = 1u << 2,
};

class ZnWidgetBase {
 public:
  ZnWidgetBase() = default;
  ZnWidgetBase(const ZnWidgetBase&) = delete;
  ZnWidgetBase& operator=(const ZnWidgetBase&) = delete;
  virtual ~ZnWidgetBase();

  virtual bool IsRoot() const = 0;
  // The control that shows the tree, or null.
  virtual ZnWidget* GetHost() const = 0;
  // The owner widget value (not retained), or null.
  virtual ZnWidgetRef GetOwner() const = 0;
  virtual ZnWidgetFrame GetFrame() const = 0;
  virtual bool IsDisabled() const = 0;
  // A new reference to the font the widget draws with; false without one.
  virtual bool CopyFont(ZnFont** r_font) = 0;

  // The widget value this payload lives in (not retained).
  ZnWidgetRef GetValue() const { return self_; }
  ZnScriptInstanceRef GetInstance() const { return instance_; }
  uint8_t GetFlags() const { return flags_; }

  // ---- Creation and destruction ------------------------------------------------

  // A fresh instance of the loaded module of that name, then "OnCreate".
  bool Create(ZnNameRef kind);
  // "OnDestroy" (errors discarded) and the instance let go.
  void Destroy();

  // ---- Handler calls -------------------------------------------------------------

  // With this widget current and the host's running handlers raised. A
  // handler the module lacks succeeds with a null result.
  bool Call(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result);
  // Call with the script-access lock raised; a failure is reported through
  // the host, or discarded without one.
  bool CallIsolated(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result);
  // Call with the host as the target and its stack as the default stack
  // (locked without a host); a failure is reported through the host, or
  // left pending without one.
  bool CallInContext(ZnNameRef name, ZnValueRef* arguments, uint32_t count, ZnValueRef* r_result);
  // CallInContext with the elements of a proper list as the arguments.
  bool CallInContextWithList(ZnNameRef name, ZnProperListRef arguments);

  // ---- Properties and state -------------------------------------------------------

  bool QueryProperty(ZnNameRef name, ZnTypeInfoRef* r_getter, ZnTypeInfoRef* r_setter);
  bool HasProperty(ZnNameRef name);
  bool GetProperty(ZnNameRef name, ZnValueRef* r_value);
  bool SetProperty(ZnNameRef name, ZnValueRef value);
  // Get<property>OfElement (one parameter) or Set<property>OfElement (two).
  bool QueryElementProperty(ZnNameRef property, bool for_get, ZnTypeInfoRef* r_type);
  bool GetElementProperty(ZnNameRef property, ZnValueRef key, ZnValueRef* r_value);
  bool SetElementProperty(ZnNameRef property, ZnValueRef key, ZnValueRef value);
  // "OnLoad" with the rep, "OnSave" filling its out parameter (null when
  // the handler leaves it).
  bool Load(ZnValueRef rep);
  bool Save(ZnValueRef* r_rep);
  // Annotations (case-sensitive names); a missing one gives the null value.
  bool GetAnnotation(ZnNameRef name, ZnValueRef* r_value);
  bool SetAnnotation(ZnNameRef name, ZnValueRef value);
  // A copy of the children (back to front).
  bool CopyChildren(ZnProperListRef* r_list);
  const std::vector<ZnWidgetRef>& GetChildren() const { return children_; }

  // ---- The tree (widget_tree.cpp) ---------------------------------------------------

  // Inserts the child among the children: in front of or behind the
  // relative child, else frontmost or backmost.
  bool Place(ZnWidgetRef child, ZnWidgetRef relative, bool behind);
  bool Unplace(ZnWidgetRef child);
  // The frontmost widget of the subtree under the point (owner
  // coordinates); null when the point lies outside.
  bool HitTest(float x, float y, ZnWidgetRef* r_widget);
  ZnGPoint MapToHost(ZnGPoint point) const;
  ZnGPoint MapFromHost(ZnGPoint point) const;
  void Redraw();
  bool Paint(ZnGContextRef context);
  bool Open();
  bool Close();
  bool BroadcastPreOrder(ZnNameRef name, ZnValueRef* arguments, uint32_t count);
  void ToolChanged(uint32_t tool);
  bool ParentPropertyChanged();
  // Offers a pointer handler: pass is set when the module lacks it or it
  // returned true.
  bool Offer(ZnNameRef name, ZnValueRef* arguments, uint32_t count, bool* r_pass);

  // ---- Timers -------------------------------------------------------------------

  void ScheduleTimer(double seconds);
  void CancelTimer();
  bool Timer();

 protected:
  // Forgets the owner (its owner went first); children only.
  virtual void ClearOwner() {}
  virtual void SetOwner(ZnWidgetRef) {}

 private:
  bool PaintSelf();

 private:
  friend void ZnWidgetAttachPayload(ZnWidgetBase* payload, ZnWidgetRef value);

  ZnScriptInstanceRef instance_ = nullptr;
  // Retained child widget values; painting order (first at the back).
  std::vector<ZnWidgetRef> children_;
  ZnArrayRef annotations_ = nullptr;
  uint8_t flags_ = 0;
  ZnWidgetRef self_ = nullptr;
};

class ZnWidgetRoot : public ZnWidgetBase {
 public:
  explicit ZnWidgetRoot(ZnWidget* host) : host_(host) {}
  bool IsRoot() const override { return true; }
  ZnWidget* GetHost() const override { return host_; }
  // The control lets go of its root: a reference held elsewhere sees a
  // root without a host (no frame, no font) from now on.
  void DetachHost() { host_ = nullptr; }
  ZnWidgetRef GetOwner() const override { return nullptr; }
  ZnWidgetFrame GetFrame() const override;
  bool IsDisabled() const override;
  bool CopyFont(ZnFont** r_font) override;

 private:
  ZnWidget* host_;
};

class ZnWidgetChild : public ZnWidgetBase {
 public:
  bool IsRoot() const override { return false; }
  ZnWidget* GetHost() const override;
  ZnWidgetRef GetOwner() const override { return owner_; }
  ZnWidgetFrame GetFrame() const override { return frame_; }
  bool IsDisabled() const override { return (child_flags_ & 1) != 0; }
  bool CopyFont(ZnFont**) override { return false; }

  // A new frame sends "OnGeometryChanged" (no redraw); the same does
  // nothing.
  bool SetFrame(float x, float y, float width, float height);
  // A change sends "OnParentPropertyChanged" down the subtree.
  bool SetDisabled(bool disabled);

 protected:
  void ClearOwner() override { owner_ = nullptr; }
  void SetOwner(ZnWidgetRef owner) override { owner_ = owner; }

 private:
  ZnWidgetFrame frame_ = {0, 0, 0, 0};
  ZnWidgetRef owner_ = nullptr;
  uint8_t child_flags_ = 0;
};

// ---- Widget values -------------------------------------------------------------------

// The widget type; made by ZnWidgetTypesInitialize.
ZN_API ZnTypeInfoRef ZnWidgetTypeInfo();
bool ZnWidgetTypesInitialize();
void ZnWidgetTypesFinalize();

// The payload of a widget value, or null for any other value.
ZnWidgetBase* ZnWidgetGetBase(ZnValueRef value);
// Ties a payload built in place to its value.
void ZnWidgetAttachPayload(ZnWidgetBase* payload, ZnWidgetRef value);
// A root for the host (runs "OnCreate"); on failure nothing is made and the
// error is pending.
bool ZnWidgetCreateRoot(ZnWidget* host, ZnNameRef kind, ZnWidgetRef* r_value);
bool ZnWidgetCreateChild(ZnNameRef kind, ZnWidgetRef* r_value);
// True when the ancestor is the widget or one of its owners.
bool ZnWidgetIsWithin(ZnWidgetRef widget, ZnWidgetRef ancestor);
// Turns the pending error into execution errors reported by the host.
void ZnWidgetReportError(ZnWidget* host);

// The card rectangle a root's frame redraws: every pixel it touches, kept
// within the 16-bit rectangle.
ZnRectangle ZnWidgetRedrawRect(const ZnWidgetFrame& frame);

// The widget whose handler runs (not retained), or null.
ZnWidgetRef ZnWidgetGetCurrent();

// Painting goes through the canvas module: it makes a canvas over the
// graphics context the current one for the paint and puts the previous
// one back afterwards. Without hooks the handlers paint with no canvas.
struct ZnWidgetCanvasHooks {
  bool (*push_current)(ZnGContextRef context);
  void (*pop_current)();
  // Closes what a handler saved or began on the current canvas and left
  // open, so that the paint's own save is the one it restores.
  void (*unwind_current)();
};
void ZnWidgetSetCanvasHooks(const ZnWidgetCanvasHooks* hooks);
// Installs (or removes) the canvas module's painting hooks.
void ZnWidgetUseCanvasForPainting(bool use);
