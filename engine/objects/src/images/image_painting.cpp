// The image under the paint tools: the editable picture swapped in at the
// first gesture and compressed back when editing ends, the mouse events
// handed to it, its undo, and the pixel edits that commands make.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "objects/undo_list.h"
#include "script/exec_context_ops.h"

namespace {

// Tested as a bit in Znmodifiers by PaintMouseDown, so other modifiers held at the same time don't
// matter.
constexpr uint16_t kModifierCommand = 2;

}  // namespace

bool ZnImage::IsEditing() const { return rep_ != nullptr && rep_->GetType() == kZnImageRepEditable; }

// The static_cast holds because IsEditing has checked the type tag first. Callers get a borrowed
// pointer that is good until the representation is replaced, and null when no editing is under
// way.
ZnEditableImageRep* ZnImage::GetEditableRep() const {
  return IsEditing() ? static_cast<ZnEditableImageRep*>(rep_) : nullptr;
}

// True means that GetEditableRep will not return null, which the callers below rely on without
// checking. An image that refers to a file is refused, and a second call during editing changes
// nothing.
bool ZnImage::StartEditing() {
  if ((GetFlags() & kZnImageFlagFileReference) != 0) return false;
  if (IsEditing()) return true;
  ZnImageBitmap* pixels = nullptr;
  ZnImageBitmap* cleared = nullptr;
  // Without a picture, or when its pixels can't be locked, editing starts on a cleared bitmap of
  // the control's size. A control with zero width or height then has nothing to paint on and the
  // call fails.
  const bool locked = rep_ != nullptr && LockBitmap(true, true, nullptr, &pixels);
  if (!locked) {
    const ZnRectangle& rect = GetRect();
    if (rect.width == 0 || rect.height == 0 || !ZnImageBitmapCreate(rect.width, rect.height, &cleared)) {
      ZnExecDropPendingError();
      return false;
    }
    ZnImageBitmapClear(cleared);
  }
  auto* editable = new (std::nothrow) ZnEditableImageRep(this, locked ? pixels : cleared);
  // Unlocked while rep_ is still the representation that was locked; after SetRep the call would
  // reach the editable one instead.
  if (locked) UnlockBitmap();
  ZnImageBitmapDestroy(cleared);
  if (editable == nullptr || !editable->IsValid()) {
    ZnImageRepRelease(editable);
    return false;
  }
  SetRep(editable);
  // Gives up the reference held since the new; the image's own reference from SetRep keeps the
  // editable picture alive.
  ZnImageRepRelease(editable);
  angle_ = 0;
  SetFlagBits(false, kZnImageFlagAngle);
  RecomputeTransform();
  return true;
}

// Drops the global paint references and undo entries to this image first, then compresses the
// pixels and installs the result. If the pixels can't be locked it returns early with the editable
// picture still in place, though those references are already gone.
void ZnImage::EndEditing() {
  ZnEditableImageRep* editable = GetEditableRep();
  if (editable == nullptr) return;
  if (ZnPaintGetEditedImage() == this) ZnPaintSetEditedImage(nullptr);
  if (ZnPaintGetSelectionHolder() == this) ZnPaintSetSelectionHolder(nullptr);
  if (ZnUndoList* undo = ZnUndoList::Get()) undo->RemoveObject(this);
  ZnImageBitmap* pixels = nullptr;
  if (!LockBitmap(false, true, nullptr, &pixels)) {
    ZnExecDropPendingError();
    return;
  }
  ZnImageCompressed* record = nullptr;
  const bool compressed = ZnImageCompressBitmap(pixels, (GetFlags() & kZnImageFlagDontDither) == 0, &record);
  // The lock has to end before SetRepFromCompressed swaps out the representation it was taken on.
  UnlockBitmap();
  if (!compressed || !SetRepFromCompressed(*record)) ZnExecDropPendingError();
  ZnImageCompressedFree(record);
  angle_ = 0;
  SetFlagBits(false, kZnImageFlagAngle | kZnImageFlagLegacyPalette);
  SetStateBits(false, kZnImageStateResizing);
  RecomputeTransform();
}

void ZnImage::EndPaintDrag() {
  ZnEditableImageRep* editable = GetEditableRep();
  if (editable != nullptr && editable->IsDragging()) editable->EndDrag();
}

void ZnImage::EndPaintToolDrag() {
  if (ZnEditableImageRep* editable = GetEditableRep()) editable->CommitSelection();
}

void ZnImage::SetSizeAndInvalidate(const ZnRectangle& rect) {
  // A copy, taken before SetRect, so that the area the image leaves can be redrawn as well as the
  // new one. Without a parent nothing is redrawn.
  const ZnRectangle old = GetRect();
  SetRect(rect);
  if (GetParent() != nullptr) {
    RedrawIfVisible(old);
    RedrawAll();
  }
}

void ZnImage::SelectAllPixels() {
  if (!StartEditing()) return;
  GetEditableRep()->SelectAll();
}

void ZnImage::FlipSelection(bool horizontally) {
  if (!StartEditing()) return;
  GetEditableRep()->Flip(horizontally);
}

void ZnImage::RotateSelection(int32_t angle) {
  // Brings the angle into 0 to 359: -90 becomes 270, and 720 becomes 0. A full turn returns before
  // StartEditing, so it doesn't convert the picture for nothing.
  angle %= 360;
  if (angle < 0) angle += 360;
  if (angle == 0 || !StartEditing()) return;
  GetEditableRep()->Rotate(static_cast<int16_t>(angle));
}

// ---- Undo ---------------------------------------------------------------------------------------

void ZnImage::Undo(void* record) {
  const auto* undo = static_cast<ZnUndoRecord*>(record);
  // A paint record is handled here even when editing has ended; it is then ignored and not handed
  // to ZnControl, which gets the other kinds.
  if (undo != nullptr && undo->kind == kZnUndoPaint) {
    if (ZnEditableImageRep* editable = GetEditableRep()) editable->Undo();
    return;
  }
  ZnControl::Undo(record);
}

void ZnImage::FreeUndo(void* record) {
  const auto* undo = static_cast<ZnUndoRecord*>(record);
  if (undo != nullptr && undo->kind == kZnUndoPaint) {
    if (ZnEditableImageRep* editable = GetEditableRep()) editable->FreeUndo();
    return;
  }
  ZnControl::FreeUndo(record);
}

// ---- The mouse under the paint tools -----------------------------------------------------------------

namespace {

bool IsInterfaceTool(uint32_t tool) {
  return tool == kZnPaintToolBrowse || tool == kZnPaintToolHelp || tool == kZnPaintToolImage ||
         tool == kZnPaintToolPointer;
}

// The tools that make or edit other kinds of objects: they do nothing here.
bool IsOtherObjectTool(uint32_t tool) {
  return tool == 4 || tool == kZnPaintToolDropper || tool == 8 || tool == 9 || tool == 21 || tool == 22 ||
         tool == 23;
}

}  // namespace

// The order decides who gets the move: interface tools go to ZnControl, then a magnifier drag,
// then the editable picture, and last the script through mouseMove. The first that takes it ends
// the chain.
bool ZnImage::MouseMove(int32_t x, int32_t y) {
  const uint32_t tool = GetEffectiveTool();
  if (IsInterfaceTool(tool)) return ZnControl::MouseMove(x, y);
  if (!IsShownForMouse()) return false;
  SetMousePosition(x, y);
  const bool pressed = (GetState() & kZnObjectStateMousePressed) != 0;
  if (ContinueMagnifierDrag(x, y)) return true;
  if (ZnEditableImageRep* editable = GetEditableRep()) {
    if (editable->SetPoint(x, y)) return true;
  }
  if (IsOtherObjectTool(tool)) return false;
  const bool inside = ZnRectangleContainsPoint(GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (inside && (GetFlags() & kZnImageFlagFileReference) == 0) {
    // The mouseMove handler may delete this image. The reference reveals that, and the method then
    // returns without touching a member again.
    ZnObjectRef self;
    self.Set(this);
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    if (self.Get() == nullptr) return true;
  }
  return inside || pressed;
}

bool ZnImage::MouseDoubleDown(uint32_t button) {
  if (ZnEditableImageRep* editable = GetEditableRep()) {
    if (editable->MouseDoubleDown(button)) return true;
  }
  return ZnControl::MouseDoubleDown(button);
}

bool ZnImage::MouseDoubleUp(uint32_t button) {
  if (ZnEditableImageRep* editable = GetEditableRep()) {
    if (editable->MouseDoubleUp(button)) return true;
  }
  return ZnControl::MouseDoubleUp(button);
}

// A press under a paint tool: with command the brushes toggle the
// magnifier; otherwise the tool paints, editing starting first.
bool ZnImage::PaintMouseDown(uint32_t button) {
  if (StartMagnifierDrag(GetMouseX(), GetMouseY())) return true;
  const uint32_t tool = GetEffectiveTool();
  const bool brush_like = tool == kZnPaintToolBrush || tool == kZnPaintToolEraser || tool == kZnPaintToolPencil ||
                          tool == kZnPaintToolSpray;
  if (brush_like && (Znmodifiers & kModifierCommand) != 0) {
    if ((GetState() & kZnImageStateMagnified) != 0) {
      CloseMagnifier(true);
    } else {
      // The magnifier takes a point relative to the image: a press at 130,75 on an image placed at
      // 100,50 opens it at 30,25.
      OpenMagnifier(GetMouseX() - GetRect().x, GetMouseY() - GetRect().y);
    }
    return true;
  }
  if (!StartEditing()) return false;
  ZnEditableImageRep* editable = GetEditableRep();
  // An editable picture made just now has not seen a mouse position yet, so the point is set
  // before the press is handed on.
  editable->SetPoint(GetMouseX(), GetMouseY());
  return editable->MouseDown(button);
}
