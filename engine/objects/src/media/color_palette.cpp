// The colour palette: its grid, its mouse, its drawing and its record
// (tag 17).
#include "objects/color_palette.h"

#include <new>

#include "engine/color_names.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

// Shows the screen's colours as a grid of cells and lets a click pick one. GetGrid derives the
// layout from the screen depth, and MouseDown and Draw both number the cells row by row from it. A
// pick is kept in selected_color_ as a packed colour, not as a cell number, and Draw finds the
// cell to mark by comparing colours. The mouse-pressed state bit ties each MouseUp to an earlier
// MouseDown. Save writes a tag, the control's record and the property sets; Load starts after the
// tag.
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolPointer = 16;
constexpr uint16_t kFillSolid = 0;
// The pressed bevel that marks the picked cell.
constexpr uint32_t kBevelPressed = 2;
constexpr uint32_t kBevelRaised = 0;

// Keeps the high byte of each 16-bit channel under a full alpha byte: red 0xFFFF, green 0x8000 and
// blue 0 give 0xFFFF8000.
uint32_t Packed(const ZnColor& color) {
  return 0xFF000000u | uint32_t{static_cast<uint8_t>(color.red >> 8)} << 16 |
         uint32_t{static_cast<uint8_t>(color.green >> 8)} << 8 | static_cast<uint8_t>(color.blue >> 8);
}

ZnColor CellColor(uint32_t index) {
  ZnColor color = {};
  // Without a screen the colours come from the default palette, so every cell still has a colour.
  if (Znscreen != nullptr)
    Znscreen->GetPaletteColor(index, &color);
  else
    color = ZnColorGetDefaultPaletteColor(index);
  return color;
}

}  // namespace

void ZnColorPalette::GetGrid(uint32_t* r_rows, uint32_t* r_columns) {
  // Rows times columns equals the number of colours at the listed depths: depth 4 gives 4 * 4 =
  // 16, depth 6 gives 8 * 8 = 64. Other depths, and no screen at all, get 256 cells.
  switch (Znscreen != nullptr ? Znscreen->GetDepth() : 0) {
    case 1: *r_rows = 1, *r_columns = 2; break;
    case 2: *r_rows = 2, *r_columns = 2; break;
    case 4: *r_rows = 4, *r_columns = 4; break;
    case 6: *r_rows = 8, *r_columns = 8; break;
    default: *r_rows = 16, *r_columns = 16; break;
  }
}

uint32_t ZnColorPalette::GetCellColor(uint32_t index) { return Packed(CellColor(index)); }

bool ZnColorPalette::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnControl(this); }

ZnControl* ZnColorPalette::Clone(bool attach, uint32_t placement, bool invisible) {
  // Returns null when memory runs out, so callers must check the result. The copy is placed only
  // when attach is set.
  auto* copy = new (std::nothrow) ZnColorPalette(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// ---- The mouse -------------------------------------------------------------------------------

bool ZnColorPalette::MouseMove(int32_t x, int32_t y) {
  if (!IsVisible(false) && !GetEffectiveShowInvisibles()) return false;
  // A move or resize in progress belongs to the base class, wherever the pointer is.
  if ((GetState() & (kZnControlStateMoving | kZnControlStateResizing)) != 0) return ZnControl::MouseMove(x, y);
  // Stored before the hit test, because MouseDown gets no coordinates and picks its cell from this
  // position.
  SetMousePosition(x, y);
  if (ZnRectangleContainsPoint(GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y))) {
    const uint32_t tool = GetEffectiveTool();
    return tool == kToolBrowse || tool == kToolPointer;
  }
  // Outside the rectangle the palette still claims the movement while a button is held, so a press
  // that began inside is followed out.
  return (GetState() & kZnObjectStateMousePressed) != 0;
}

bool ZnColorPalette::MouseDown(uint32_t button) {
  if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
  // Set for any button and before the tool is looked at. MouseUp clears it just as early, so the
  // bit cannot stay on because of a tool change in between.
  SetStateBits(true, kZnObjectStateMousePressed);
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  if (button != 1) return true;
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolPointer) {
    EditModeMouseDown(true);
    return true;
  }
  if (tool != kToolBrowse) return false;
  // The cell under the last mouse position, over the whole rectangle. A
  // palette without width or height has no cells to pick.
  const ZnRectangle& rect = GetRect();
  if (rect.width > 0 && rect.height > 0) {
    uint32_t rows = 0, columns = 0;
    GetGrid(&rows, &columns);
    // Multiplies before dividing to keep the fraction: 37 pixels down a 160-pixel palette of 16
    // rows is 37 * 16 / 160 = row 3.
    const int32_t row = (GetMouseY() - rect.y) * static_cast<int32_t>(rows) / rect.height;
    const int32_t column = (GetMouseX() - rect.x) * static_cast<int32_t>(columns) / rect.width;
    // Row 3, column 5 of 16 columns is cell 53, the same numbering as in Draw.
    selected_color_ = GetCellColor(static_cast<uint32_t>(row * static_cast<int32_t>(columns) + column));
    RedrawAll();
  }
  // Sent after the pick is stored, so a handler finds the new colour already selected.
  SendMessageWithNumber(ZnNAME("mouseDown"), 1);
  return true;
}

bool ZnColorPalette::MouseUp(uint32_t button, uint32_t release) {
  // A release without a press seen by this palette is not handled.
  if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
  SetStateBits(false, kZnObjectStateMousePressed);
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseUp"), static_cast<int32_t>(button));
    return true;
  }
  if (button != 1) return true;
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolBrowse) {
    // Wherever the pointer was released.
    SendMessageWithNumber(ZnNAME("mouseUp"), 1);
    return true;
  }
  if (tool == kToolPointer) {
    EndEditDrag(true, release != 0);
    return true;
  }
  return false;
}

// ---- Drawing -------------------------------------------------------------------------------

void ZnColorPalette::Draw(ZnDrawingContext& context, const ZnRectangle&, bool isolated, bool sprite) {
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  const ZnRectangle& rect = GetRect();
  // The cells lie inside the border whether it is shown or not.
  const ZnRectangle r = ZnRectangleInset(rect, GetBorderWidth());
  uint32_t rows = 0, columns = 0;
  GetGrid(&rows, &columns);
  context.SetFillStyle(kFillSolid, nullptr, 0, 0);
  for (uint32_t i = 0; i < rows; ++i) {
    // Each edge is computed from the full height, so neighbours share an edge and rounding leaves
    // no gaps. A height of 100 in 16 rows puts the first edges at 0, 6, 12, 18 and 25, giving rows
    // of 6 or 7 pixels.
    const int32_t top = r.y + static_cast<int32_t>(i * r.height / rows);
    const int32_t bottom = r.y + static_cast<int32_t>((i + 1) * r.height / rows);
    for (uint32_t j = 0; j < columns; ++j) {
      const int32_t left = r.x + static_cast<int32_t>(j * r.width / columns);
      const int32_t right = r.x + static_cast<int32_t>((j + 1) * r.width / columns);
      const ZnRectangle cell = {static_cast<int16_t>(left), static_cast<int16_t>(top),
                                static_cast<uint16_t>(right - left), static_cast<uint16_t>(bottom - top)};
      const ZnColor color = CellColor(i * columns + j);
      context.SetForeground(color);
      context.FillRect(cell, false);
      // The comparison is by colour, so if the palette holds the picked colour more than once,
      // each of those cells is marked.
      if (Packed(color) == selected_color_) Draw3DBorder(context, cell, kBevelPressed, GetBorderWidth());
    }
  }
  if ((GetFlags() & kZnObjectFlagShowBorder) != 0) {
    if ((GetFlags() & kZnObjectFlagThreeD) != 0)
      Draw3DBorder(context, rect, kBevelRaised, GetBorderWidth());
    else
      DrawBorder(context, rect, GetBorderWidth());
  }
  EndDrawFrame(context, isolated);
}

// ---- The record ---------------------------------------------------------------------------

int32_t ZnColorPalette::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  // Filled before the first write, so a failure here leaves nothing of this palette in the file.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // From here each step runs only if the one before succeeded, and the first error is returned.
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagColorPalette, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnColorPalette::Load(ZnIOHandle* handle, uint32_t version) {
  // The caller has already read the tag byte. The control's part must be read before the property
  // sets, in the order Save wrote them.
  const int32_t status = ZnControl::Load(handle, version);
  return status != kZnIOStatusOk ? status : LoadPropertySets(handle, version);
}
