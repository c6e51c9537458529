// The magnifier (type 57): shows the image in magnify mode enlarged and
// hands its mouse to that image's paint tools. It has no properties of its
// own; its record is tag 16 with the common record only. The magnifier
// that is open is known engine-wide, so that the image can find it.
#pragma once

#include <cstdint>

#include "objects/control.h"

class ZnMagnifier : public ZnControl {
 public:
  ZnMagnifier() = default;
  ZnMagnifier(const ZnMagnifier& source) : ZnControl(source) {}

  uint32_t GetType() const override { return kZnObjectTypeMagnifier; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;

  // Opening makes this the open magnifier; closing takes the image out of
  // magnify mode (its window stays) and forgets the open magnifier.
  void Open() override;
  void Close() override;
  // Never takes the focus by traversal.
  bool FocusNext(uint32_t argument) override;
  bool FocusPrevious(uint32_t argument) override;
  // Nothing happens (false) while no image is in magnify mode. The first
  // move after a release gives this stack the image stack's cursor; moves
  // and presses go to the image at the magnifier's own coordinates.
  bool MouseMove(int32_t x, int32_t y) override;
  void MouseRelease() override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  bool MouseDoubleDown(uint32_t button) override;
  bool MouseDoubleUp(uint32_t button) override;
  // The magnified image, enlarged; nothing while no image is magnified.
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;

  // Set by the first move after a release.
  bool IsTracking() const { return tracking_ != 0; }
  // The magnifier that is open, or null.
  static ZnMagnifier* GetOpen();

 private:
  uint16_t tracking_ = 0;
};
