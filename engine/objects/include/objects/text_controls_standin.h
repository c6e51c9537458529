// Waits for the button control.
// Stands in for buttons as text containers until the button code exists: a
// button lives on a card or in a group like any control, is found by the
// object finds, and holds one plain text that scripts read and write as a
// whole ("the text of button 1") or by chunk ("line 3 of button "b"").
// Menus, hilites, drawing and input come with the real class.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/control.h"

class ZnTextControl : public ZnControl {
 public:
  ZnTextControl();
  ZnTextControl(const ZnTextControl& source);
  ~ZnTextControl() override;

  // The control as a text container (a button), or null.
  static ZnTextControl* From(ZnObjectBase* object);

  // The text (borrowed; never null).
  ZnStringRef GetText() const { return text_; }
  // Replaces the whole text; false (error pending) when memory runs out.
  bool SetText(ZnStringRef text);
  // Replaces the code units [start, end) with the text, clamped to the
  // text; false (error pending) when memory runs out.
  bool ReplaceText(uint32_t start, uint32_t end, ZnStringRef text);

  // Its table adds the "text" row to the root table's.
  const ZnPropertyTable* GetPropertyTable() const override;

 private:
  ZnStringRef text_;
};

class ZnButton : public ZnTextControl {
 public:
  ZnButton() = default;
  ZnButton(const ZnButton& source) = default;
  static ZnButton* From(ZnObjectBase* object);
  uint32_t GetType() const override { return kZnObjectTypeButton; }
  const char* GetTypeName() const override { return "button"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
};
