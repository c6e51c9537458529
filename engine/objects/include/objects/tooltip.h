// The tooltip: a stack of its own, named "Tool Tip", that shows the tip
// text of the control under the mouse in a small window near it. Controls
// set the text when the mouse enters them and clear it when it leaves,
// cards report where the mouse is; the window opens after the tooltip
// delay and closes by itself once the mouse has rested for the display
// time. One instance lives from engine start to shutdown.
#pragma once

#include <cstdint>

#include "objects/font.h"
#include "objects/stack.h"

// The tip is shown: the bit other stacks use while they are opened.
constexpr uint32_t kZnTooltipStateShown = 0x8000;
// The stack mode a tip opens in.
constexpr uint32_t kZnStackModeTooltip = 14;

class ZnTooltip : public ZnStack {
 public:
  ZnTooltip();
  ~ZnTooltip() override;
  ZnTooltip(const ZnTooltip&) = delete;
  ZnTooltip& operator=(const ZnTooltip&) = delete;

  void Close() override;
  void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) override;
  // The object's theme setting, else 20.
  uint32_t GetTheme() const override;

  // The same text as now does nothing; empty text clears the tip.
  // Otherwise the text is kept and, with the window closed, the tip is
  // armed for the delay; an open window shows the new text at once.
  void SetTip(ZnStringRef text);
  void ClearTip();
  // The mouse is at (x, y) of the target's stack over the target.
  void MouseAt(int16_t x, int16_t y, ZnObject* target);
  // An object that closes or goes away.
  void ForgetTarget(ZnObject* object);
  // Drops the font and the pending messages, and closes the window.
  void Reset();
  // Opens the tip when the mouse still rests on the target and its stack
  // has the focus (or is a palette).
  void Show();

  ZnStringRef GetTip() const { return tip_; }
  ZnObject* GetTarget() const { return target_; }
  bool IsShown() const { return (GetState() & kZnTooltipStateShown) != 0; }

  // The engine's tip settings: the milliseconds a tip stays after the
  // mouse last moved, the colour and the font.
  uint32_t display_time = 5000;
  ZnColor color = {255 * 257, 255 * 257, 207 * 257, 0};
  const char* font_name = "Helvetica";
  uint32_t font_size = 12;

 private:
  void Schedule(const char* message, uint32_t milliseconds);
  void CancelPending();
  bool IsWindowOpen() const;

  ZnStringRef tip_ = nullptr;
  int16_t x_ = 0;
  int16_t y_ = 0;
  ZnObject* target_ = nullptr;
  ZnFontRef font_ = nullptr;
};

// The engine's one tooltip (null before engine start and after shutdown).
ZnTooltip* ZnTooltipGet();
