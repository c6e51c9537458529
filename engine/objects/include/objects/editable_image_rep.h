// The picture of an image while the paint tools work on it: a bitmap of
// its own, held premultiplied, that the tools change in place. It keeps one
// step of undo (the bitmap as it was before the last gesture), a snapshot
// that shape previews are wiped from, the coverage mask that the brush,
// eraser, spray and bucket collect, and the select tool's selection, which
// may be lifted off the bitmap into a floating bitmap of its own. It is
// never listed with the shared representations. Main thread only.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "graphics/context.h"
#include "images/image_rep.h"

class ZnImage;

// Bits of the state word.
enum : uint32_t {
  kZnPaintStateLifted = 0x2000,
  kZnPaintStateMoving = 0x8000,
  kZnPaintStateDragging = 0x20000,
  kZnPaintStateSelection = 0x40000,
  kZnPaintStateModified = 0x400000,
};

// Tool numbers the paint tools answer to.
enum : uint32_t {
  kZnPaintToolBrowse = 1,
  kZnPaintToolBrush = 2,
  kZnPaintToolBucket = 3,
  kZnPaintToolCurve = 5,
  kZnPaintToolDropper = 6,
  kZnPaintToolEraser = 7,
  kZnPaintToolHelp = 10,
  kZnPaintToolImage = 11,
  kZnPaintToolLasso = 12,
  kZnPaintToolLine = 13,
  kZnPaintToolOval = 14,
  kZnPaintToolPencil = 15,
  kZnPaintToolPointer = 16,
  kZnPaintToolPolygon = 17,
  kZnPaintToolRectangle = 18,
  kZnPaintToolRegularPolygon = 19,
  kZnPaintToolRoundRect = 20,
  kZnPaintToolSelect = 24,
  kZnPaintToolSpray = 25,
  kZnPaintToolText = 26,
};

class ZnEditableImageRep : public ZnImageRep {
 public:
  // The bitmap (premultiplied) is copied; origin and size follow the
  // owner's rectangle.
  ZnEditableImageRep(ZnImage* owner, const ZnImageBitmap* bitmap);
  ~ZnEditableImageRep() override;
  // False when the copy could not be made.
  bool IsValid() const { return bitmap_ != nullptr; }

  uint32_t GetType() override { return kZnImageRepEditable; }
  uint32_t GetCompression() override { return 0; }
  uint32_t GetFrameCount() override { return 1; }
  bool GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) override;
  // A straight copy of the bitmap lent until the unlock.
  bool LockBitmapFrame(uint32_t index, double density, ZnImageBitmap** r_bitmap) override;
  void UnlockBitmapFrame(uint32_t index, ZnImageBitmap* bitmap) override;
  // A graphics image over the bitmap's own pixels.
  bool LockImageFrame(uint32_t index, double density, ZnGImageFrame* r_frame) override;
  void UnlockImageFrame(uint32_t index, ZnGImageFrame* frame) override;
  bool GetGeometry(uint32_t* r_width, uint32_t* r_height) override;
  bool GetMetadata(ZnImageMetadata* r_metadata) override;
  bool IsLocked() override { return busy_; }

  // ---- Mouse events from the image (true when the event was used) ----------

  // The mouse at a card point.
  bool SetPoint(int32_t x, int32_t y);
  bool MouseDown(uint32_t button);
  bool MouseUp(uint32_t button);
  bool MouseDoubleDown(uint32_t button);
  bool MouseDoubleUp(uint32_t button);
  // Ends the gesture in progress.
  void EndDrag();
  // The owner moved or was resized.
  void SetRect(const ZnRectangle& rect);
  bool IsDragging() const { return (state_ & kZnPaintStateDragging) != 0; }
  uint32_t GetState() const { return state_; }
  const ZnImageBitmap* GetBitmap() const { return bitmap_; }

  // ---- The selection and whole-bitmap edits ----------------------------------

  bool HasSelection() const { return (state_ & kZnPaintStateSelection) != 0; }
  // Bitmap coordinates.
  const ZnRectangle& GetSelectionRect() const { return selection_; }
  // A straight bitmap the caller destroys: the floating selection, the
  // selected rectangle, or the whole bitmap without a selection.
  bool GetSelectionBitmap(ZnImageBitmap** r_bitmap);
  // The floating selection and the marching ants.
  void DrawSelection(ZnGContextRef context, bool scripted_drag);
  void CommitSelection();
  void ClearSelection();
  void SelectAll();
  // The pixels (straight) float in the middle of the selection, or of the
  // bitmap.
  void PasteBitmap(const ZnImageBitmap* bitmap);
  void Flip(bool horizontal);
  void Rotate(int16_t angle);
  void Undo();
  void FreeUndo();

 private:
  uint32_t Tool() const;
  void BeginDrag();
  void ContinueDrag();
  // Card and bitmap coordinates.
  ZnRectangle ToCard(const ZnRectangle& rect) const;
  int16_t BitmapX(int32_t card_x) const { return static_cast<int16_t>(card_x - origin_x_); }
  int16_t BitmapY(int32_t card_y) const { return static_cast<int16_t>(card_y - origin_y_); }
  void Redraw(const ZnRectangle& card_rect);
  void RedrawAll();
  // A paint undo record in place of whatever the list held, and a fresh
  // undo copy.
  void TakeUndo();

  // Shapes (paint_shapes.cpp).
  void BeginShape();
  ZnRectangle ConstrainShape(bool angle_steps, bool apply_centered);
  void TakeSnapshot();
  void FreeSnapshot();
  void SetFillPaint(ZnGContextRef context);
  void SetStrokePaint(ZnGContextRef context, bool option);
  void ApplyStrokeAttributes(ZnGContextRef context);
  // A context over the bitmap's pixels; null when none could be made.
  ZnGContextRef BitmapContext();
  void FinishContext(ZnGContextRef context);
  // The path is built by the callback, then filled or stroked.
  template <typename Build>
  void FillPath(const Build& build);
  template <typename Build>
  void StrokePath(const Build& build);
  template <typename Build>
  void DrawClosedShape(const Build& build);
  ZnRectangle DrawLine(bool centered_applies);
  ZnRectangle DrawRectangle(bool rounded);
  ZnRectangle DrawOval();
  ZnRectangle DrawRegularPolygon();
  ZnRectangle DrawPencil();
  ZnRectangle DrawShapeStep(uint32_t tool);
  void StartPoints();
  void AppendPoint(int16_t x, int16_t y);
  ZnRectangle ContinueCurve();
  void EndCurve();

  // Brushes and the bucket (paint_brushes.cpp).
  bool InitMask();
  void FreeMask();
  ZnRectangle PaintBrushStroke(uint32_t tool);
  void StampMask(ZnGImageRef shape, int32_t x, int32_t y);
  void ApplyMask();
  void BucketFill();

  // The select tool (paint_selection.cpp).
  void BeginSelectDrag();
  void ContinueSelectDrag();
  void EndSelectDrag();
  void BeginMoveSelection();
  void LiftSelection(bool clear);
  void StampSelection();
  void SwitchToSelectTool();

  ZnImage* owner_;
  ZnImageBitmap* lock_copy_ = nullptr;
  ZnImageBitmap* bitmap_ = nullptr;
  ZnImageBitmap* floating_ = nullptr;
  ZnImageBitmap* undo_copy_ = nullptr;
  ZnImageBitmap* snapshot_ = nullptr;
  uint8_t* mask_ = nullptr;
  int16_t origin_x_ = 0, origin_y_ = 0;
  uint16_t width_ = 0, height_ = 0;
  ZnRectangle selection_ = {0, 0, 0, 0};
  uint32_t state_ = 0;
  int16_t current_x_ = 0, current_y_ = 0;
  int16_t previous_x_ = 0, previous_y_ = 0;
  bool busy_ = false;
};

// The image painted last, the image whose selection is live and the tool
// that select all and paste switched away from (0 for none).
ZnImage* ZnPaintGetEditedImage();
void ZnPaintSetEditedImage(ZnImage* image);
ZnImage* ZnPaintGetSelectionHolder();
void ZnPaintSetSelectionHolder(ZnImage* image);
uint32_t ZnPaintGetPreviousTool();
void ZnPaintSetPreviousTool(uint32_t tool);
// Set while a script's drag moves the pointer step by step: shape previews
// are not wiped and the selection outline is not drawn.
extern bool Znpaintscripteddrag;
// The marching ants' dash phase (0 .. 7).
extern uint8_t Znpaintdashphase;

// The shapes that the brush, eraser and spray stamp: the image the global
// setting names (seen from the object), else the built-in shape of that
// setting. The graphics image stays the caller's to release.
bool ZnPaintToolShape(uint32_t tool, ZnImage* seen_from, ZnGImageRef* r_shape, int32_t* r_hot_x, int32_t* r_hot_y);
