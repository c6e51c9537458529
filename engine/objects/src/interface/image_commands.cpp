// The object model's side of the pixel commands (flip, rotate and crop)
// and of preparing pictures and the image cache's figures:
// the whole-image forms work through the image's paint selection and leave
// the paint tool, the image painted last and the image whose selection is
// live as they found them, so that another image being edited is not
// disturbed.
#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "images/image_rep.h"
#include "interface/object_interface.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "script/exec_context_ops.h"

namespace {

// A scope guard: the constructor records the paint state and the destructor puts it back on each
// way out of the block. It has to be declared before the first call that touches the selection, or
// it records the changed state.
class PaintStateKept {
 public:
  explicit PaintStateKept(ZnImage* image)
      : image_(image),
        tool_(Zntool),
        previous_tool_(ZnPaintGetPreviousTool()),
        edited_(ZnPaintGetEditedImage()),
        holder_(ZnPaintGetSelectionHolder()) {}
  ~PaintStateKept() {
    Zntool = tool_;
    ZnPaintSetPreviousTool(previous_tool_);
    // The image may have left editing while the command ran. It is then recorded as none instead
    // of being brought back as the edited image.
    ZnPaintSetEditedImage(edited_ != nullptr && edited_->IsEditing() ? edited_ : nullptr);
    // The image's own selection was committed by the command.
    if (holder_ != image_) ZnPaintSetSelectionHolder(holder_);
  }
  // A copy would put the recorded state back a second time, at the end of its own scope.
  PaintStateKept(const PaintStateKept&) = delete;
  PaintStateKept& operator=(const PaintStateKept&) = delete;

 private:
  ZnImage* image_;
  uint32_t tool_;
  uint32_t previous_tool_;
  // Borrowed like the other image pointers here. The destructor calls IsEditing on it, so the
  // image must outlive the guard.
  ZnImage* edited_;
  ZnImage* holder_;
};

}  // namespace

bool ZnObjectsInterface::ImageShowsFile(ZnObjectBase* object) {
  ZnImage* image = ZnImage::From(object);
  return image != nullptr && (image->GetFlags() & kZnImageFlagFileReference) != 0;
}

ZnObjectBase* ZnObjectsInterface::EditedImage() {
  ZnImage* image = ZnPaintGetEditedImage();
  // The recorded image can have stopped editing, so the record alone is not taken as an answer.
  return image != nullptr && image->IsEditing() ? image : nullptr;
}

void ZnObjectsInterface::FlipImage(ZnObjectBase* object, bool horizontal) {
  ZnImage* image = ZnImage::From(object);
  if (image == nullptr) return;
  // An image that refers to a file is flipped by the image itself. No selection is made, so the
  // paint state needs no guard on this path.
  if ((image->GetFlags() & kZnImageFlagFileReference) != 0) {
    image->Flip(horizontal);
    return;
  }
  PaintStateKept kept(image);
  // The order matters: FlipSelection works on what is selected, and ending the drag afterwards
  // settles the flipped pixels before the guard restores the paint state.
  image->SelectAllPixels();
  image->FlipSelection(horizontal);
  image->EndPaintToolDrag();
}

void ZnObjectsInterface::RotateImage(ZnObjectBase* object, uint32_t angle) {
  ZnImage* image = ZnImage::From(object);
  if (image == nullptr) return;
  PaintStateKept kept(image);
  // The reverse of the order in FlipImage: a drag under way is ended before the rotation starts,
  // and no selection of all pixels is made.
  image->EndPaintToolDrag();
  image->RotateSelection(static_cast<int32_t>(angle));
}

void ZnObjectsInterface::CropImage(ZnObjectBase* object, const ZnRectangle& rectangle) {
  if (ZnImage* image = ZnImage::From(object)) image->Crop(rectangle);
}

void ZnObjectsInterface::FlipSelection(ZnObjectBase* object, bool horizontal) {
  // No guard here, unlike FlipImage: the command is meant for the live selection, so the paint
  // state it leaves behind stays in force.
  if (ZnImage* image = ZnImage::From(object)) image->FlipSelection(horizontal);
}

void ZnObjectsInterface::RotateSelection(ZnObjectBase* object, uint32_t angle) {
  if (ZnImage* image = ZnImage::From(object)) image->RotateSelection(static_cast<int32_t>(angle));
}

void ZnObjectsInterface::PrepareImage(ZnObjectBase* object) {
  if (ZnImage* image = ZnImage::From(object)) image->Prepare();
}

void ZnObjectsInterface::PrepareImageFile(ZnStringRef path) {
  ZnImageRep* rep = nullptr;
  // A null path and a file that gives no image end the same way, silently: preparing is a hint and
  // reports nothing to the caller.
  if (path == nullptr || !ZnImageRepFindOrCreateWithFile(path, &rep)) {
    ZnExecDropPendingError();
    return;
  }
  ZnGImageFrame frame = {};
  // The frame is locked at scale 1.0 and let go at once. The lock itself is what prepares the
  // first frame, and its contents are not read here.
  if (ZnImageRepLockFrame(rep, 0, 1.0, &frame))
    ZnImageRepUnlockFrame(rep, 0, &frame);
  else
    ZnExecDropPendingError();
  // Balances the reference from ZnImageRepFindOrCreateWithFile, whether or not the frame could be
  // locked.
  ZnImageRepRelease(rep);
}

uint64_t ZnObjectsInterface::GetImageCacheLimit() { return ZnImageRepCacheGetLimit(); }
void ZnObjectsInterface::SetImageCacheLimit(uint64_t limit) { ZnImageRepCacheSetLimit(limit); }
uint64_t ZnObjectsInterface::GetImageCacheUsage() { return ZnImageRepCacheGetUsage(); }

bool ZnObjectsInterface::MakeImageCursor(ZnObjectBase* object, uint32_t id, bool primary) {
  ZnObject* from = ZnObject::From(object);
  // The id is looked up from the given object, not globally, so the object decides where the
  // search begins.
  ZnImage* image = from != nullptr ? ZnImage::From(from->FindImageById(id)) : nullptr;
  return image != nullptr && image->MakeCursor(primary) != nullptr;
}
