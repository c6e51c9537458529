// The widget control (type 59, "widget"): shows a widget module on a card.
// It keeps the module's name (its kind) and owns the root widget; its
// properties other than the control's own reach the module, its pointer
// input goes to the widget event manager, and it paints through the widget
// tree. When the kind names no loaded module, or the module fails to
// create or load, the control keeps the kind and the saved state as they
// were, draws a placeholder and saves them back unchanged.
#pragma once

#include "extension/widget.h"
#include "objects/control.h"

class ZnWidget : public ZnControl {
 public:
  ZnWidget() = default;
  // The control copy: kind, stored rep and widget empty.
  ZnWidget(const ZnWidget& source) : ZnControl(source) {}
  ~ZnWidget() override;

  static ZnWidget* From(ZnObjectBase* object);

  // Makes the root widget of the kind ("OnCreate"), loads the rep into it
  // ("OnLoad") and opens it with an open control. A failure is silent: the
  // rep is kept as the stored rep. The kind is kept either way.
  void Bind(ZnNameRef kind, ZnValueRef rep);
  // The root widget value (not retained), or null.
  ZnWidgetRef GetWidget() const { return widget_; }
  // The kind (retained by the caller's new reference), or null.
  bool GetKind(ZnNameRef* r_kind) const;
  ZnValueRef GetStoredRep() const { return stored_rep_; }
  // The widget's state as a script value: "OnSave"'s rep, else the stored
  // rep, else the empty array.
  bool GetState(ZnExecContext& context, ZnValueRef* r_value);
  using ZnObject::GetState;

  // ---- Object and control operations -----------------------------------------------

  uint32_t GetType() const override { return kZnObjectTypeWidget; }
  const char* GetTypeName() const override { return "widget"; }
  const ZnPropertyTable* GetPropertyTable() const override;
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  uint32_t GetVersionNeeded() const override { return 8000; }
  void FocusIn() override;
  void FocusOut() override;
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool MouseMove(int32_t x, int32_t y) override;
  void MouseRelease() override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  bool Delete() override;
  void Recompute() override;
  void Open() override;
  void Close() override;
  void SetRectRaw(const ZnRectangle& rect) override;
  void SetDisabled(ZnExecContext& context, uint32_t part, bool on) override;
  void NotifyLayerToolChanged(uint32_t tool) override;
  void NotifyLayerVisibilityChanged(bool visible) override;
  bool GetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                   ZnExecValue& r_value) override;
  bool SetProperty(ZnExecContext& context, uint32_t part, uint32_t property, ZnNameRef index, bool effective,
                   const ZnExecValue& value) override;
  bool GetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name, ZnValueRef index,
                           ZnExecValue& r_value) override;
  bool SetPropertyOrCustom(ZnExecContext& context, ZnNameRef set_name, ZnNameRef property_name, ZnValueRef index,
                           const ZnExecValue& value) override;
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
  bool IntersectsRect(const ZnRectangle& rect) override;
  ZnControl* ContainsPoint(int32_t x, int32_t y) override;

  // The kind's getter of the property table.
  void GetKindProperty(ZnExecContext& context, ZnNameRef* r_kind);

  // The record after the tag byte, read from the bytes (the fuzz target's
  // entry): false when a length runs past the end.
  int32_t ReadRecordBody(ZnIOHandle* handle, uint32_t version, ZnNameRef* r_kind, ZnValueRef* r_rep);

 private:
  void ReleaseWidget();

  ZnNameRef kind_ = nullptr;
  ZnValueRef stored_rep_ = nullptr;
  ZnWidgetRef widget_ = nullptr;
};

// Registers the widget control with the stack reader and the object
// editing's "create widget", and makes the event manager; undone by remove.
bool ZnWidgetsInstall();
void ZnWidgetsRemove();
