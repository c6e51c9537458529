// The colour palette (type 58): a grid of the screen's default palette
// that remembers the colour last clicked, and the magnifier (type 57),
// which shows the image in magnify mode. Neither has properties of its
// own; the palette's record is tag 17 with the common record and the
// property sets, the magnifier's tag 16 with the common record only.
#pragma once

#include <cstdint>

#include "objects/control.h"

class ZnColorPalette : public ZnControl {
 public:
  ZnColorPalette() = default;
  // A copy highlights no cell.
  ZnColorPalette(const ZnColorPalette& source) : ZnControl(source) {}

  uint32_t GetType() const override { return kZnObjectTypeColorPalette; }
  const char* GetTypeName() const override { return "colorPalette"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;

  // 0xFFRRGGBB of the cell last clicked; 0 before the first click.
  uint32_t GetSelectedColor() const { return selected_color_; }

 private:
  uint32_t selected_color_ = 0;
};

class ZnMagnifier : public ZnControl {
 public:
  ZnMagnifier() = default;
  ZnMagnifier(const ZnMagnifier& source) : ZnControl(source) {}

  uint32_t GetType() const override { return kZnObjectTypeMagnifier; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // The magnified image, enlarged; its mouse goes to the image's paint tool.
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool printing, bool own_layer) override;
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  int32_t Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) override;
  int32_t Load(ZnIOHandle* handle, uint32_t version) override;
  ZnControl* Clone(bool attach, uint32_t placement, bool invisible) override;
};
