// The colour palette (type 58): a grid of the screen's default palette
// that remembers the colour last clicked and shows it by the highlight of
// its cell. It has no properties of its own and its choice is not saved:
// its record is tag 17 with the common record and the property sets.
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

  // The mouse: a click under the browse tool picks the cell under the last
  // mouse position and sends "mouseDown" "1"; the pointer tool moves and
  // resizes it; other tools record the press and send nothing.
  bool MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(uint32_t button) override;
  bool MouseUp(uint32_t button, uint32_t release) override;
  // The cells inside the border, the picked one bevelled, then the border.
  void Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) override;

  // The grid for the screen's depth: 1 × 2 at depth 1, 2 × 2 at 2, 4 × 4
  // at 4, 8 × 8 at 6 and 16 × 16 at any other depth.
  static void GetGrid(uint32_t* r_rows, uint32_t* r_columns);
  // The palette colour of a cell index packed as 0xFFRRGGBB (the high
  // bytes of its channels); never 0.
  static uint32_t GetCellColor(uint32_t index);

  // 0xFFRRGGBB of the cell last clicked; 0 before the first click.
  uint32_t GetSelectedColor() const { return selected_color_; }

 private:
  uint32_t selected_color_ = 0;
};
