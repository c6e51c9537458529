// The two small popup stacks of the controller bar: "Player Volume", a
// vertical loudness slider above the volume button, and "Player Rate", a
// horizontal play-rate slider over the step buttons. Each is made on first
// use, kept for the run among the dispatcher's internal stacks, draws
// itself with the graphics library and works its owner (the player that
// last opened it). Neither sends script messages of its own.
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "objects/stack.h"

class ZnPlayer;

// What both popups share: the owner, the content rectangle, the drag mode,
// Escape and closing.
class ZnPlayerPopup : public ZnStack {
 public:
  explicit ZnPlayerPopup(const char* name);
  ZnPlayerPopup(const ZnPlayerPopup&) = delete;
  ZnPlayerPopup& operator=(const ZnPlayerPopup&) = delete;

  // The dispatcher forgets the popup, the pointer is let go, and the
  // owner's volume-popup flag is cleared (the owner redraws).
  void Close() override;
  // Escape closes; no other key is handled.
  bool KeyDown(ZnStringRef text, uint32_t code) override;
  bool KeyUp(ZnStringRef text, uint32_t code) override;
  void RenderToSurface(ZnStackSurface* surface, ZnGRegion* region) override;

  ZnPlayer* GetOwner() const;
  const ZnRectangle& GetContentRect() const { return content_; }
  int32_t GetDragMode() const { return drag_mode_; }
  // The content in the popup's own coordinates.
  virtual void DrawContent(ZnGContextRef context) = 0;
  // The last mouse position, in the popup's coordinates.
  int16_t GetMouseX() const { return mouse_x_; }
  int16_t GetMouseY() const { return mouse_y_; }
  bool IsShown() const;

 protected:
  // Opens over the rectangle of the owner's card: mapped to the screen
  // through the owner's stack, shown as the menu stack in popup mode.
  void OpenOver(ZnPlayer* owner, const ZnRectangle& rect);
  void NoteMouse(int32_t x, int32_t y);
  void EndOwnerPress(uint32_t button);
  // What a popup does each time it opens.
  virtual void JustOpened() {}

  ZnObjectRef owner_;
  ZnRectangle content_ = {0, 0, 0, 0};
  int32_t drag_mode_ = 0;
  int16_t mouse_x_ = 0;
  int16_t mouse_y_ = 0;
};

class ZnPlayerVolumePopup : public ZnPlayerPopup {
 public:
  ZnPlayerVolumePopup();

  // Makes the popup when there is none yet and opens it for the player.
  static void OpenFor(ZnPlayer* player);
  // Closes the popup when it is open for the player (for any player with
  // none).
  static void CloseFor(ZnPlayer* player);
  // The popup when it was made (for tests and the player's close).
  static ZnPlayerVolumePopup* Get();

  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  void DrawContent(ZnGContextRef context) override;

  // The parts: 2 the popup, 3 the track, 4 the knob.
  ZnRectangle GetTrackRect() const;
  ZnRectangle GetKnobRect() const;
  ZnRectangle GetLevelRect() const;
  uint32_t HitTest(int32_t x, int32_t y) const;

 private:
  void SetLoudnessAt(int32_t y);
};

class ZnPlayerRatePopup : public ZnPlayerPopup {
 public:
  ZnPlayerRatePopup();

  static void OpenFor(ZnPlayer* player);
  static ZnPlayerRatePopup* Get();

  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  void DrawContent(ZnGContextRef context) override;

  // The parts: 5 the track, 6 the popup, 7 the knob.
  ZnRectangle GetTrackRect() const;
  ZnRectangle GetKnobRect() const;
  uint32_t HitTest(int32_t x, int32_t y) const;

 protected:
  // The release of the opening click is not a change of rate.
  void JustOpened() override;

 private:
  void SetRateAt(int32_t x);
};

// Deletes both popups (at engine shutdown, before the dispatcher goes).
void ZnPlayerPopupsDelete();
