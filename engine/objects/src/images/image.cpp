// The image control: construction and copy, the picture it holds and how
// it changes, its geometry, opening and closing, its users, the view
// transform, the mouse and the class registration.
#include "objects/image.h"

#include <cstring>
#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "images/png.h"
#include "images/rle.h"
#include "images/rotate.h"
#include "objects/editable_image_rep.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/undo_list.h"
#include "runtime/interface_settings.h"
#include "script/exec_context_ops.h"

namespace {
// Tools as the tool table numbers them.
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolImage = 11;
constexpr uint32_t kToolPointer = 16;

bool BufferHiddenImages() {
  ZnExecContext context;
  bool on = false;
  ZnInterfaceGetBufferImages(context, &on);
  return on;
}

ZnNameRef InternalName() { return ZnNAME("internal"); }
}  // namespace

struct ZnImage::UserNode {
  ZnObjectRef object;
  UserNode* next = nullptr;
};

ZnImage::ZnImage() {
  SetFlagBits(false, kZnObjectFlagShowBorder | kZnObjectFlagTraversalOn);
  file_name_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

ZnImage::ZnImage(const ZnImage& source)
    : ZnControl(source),
      center_rect_(source.center_rect_),
      hot_x_(source.hot_x_),
      hot_y_(source.hot_y_),
      angle_(source.angle_),
      repeat_count_(source.repeat_count_),
      repeat_counter_(source.repeat_count_),
      resize_quality_(source.resize_quality_) {
  file_name_ = static_cast<ZnStringRef>(ZnValueRetain(source.file_name_));
  if (const ZnEditableImageRep* editable = source.GetEditableRep()) {
    // The pixels being painted (only the selection when there is one) are
    // stored afresh.
    ZnImageBitmap* pixels = nullptr;
    if (const_cast<ZnEditableImageRep*>(editable)->GetSelectionBitmap(&pixels)) {
      if (editable->HasSelection()) {
        hot_x_ = static_cast<uint16_t>(pixels->width / 2);
        hot_y_ = static_cast<uint16_t>(pixels->height / 2);
      }
      ZnImageCompressed* record = nullptr;
      if (!ZnImageCompressBitmap(pixels, (GetFlags() & kZnImageFlagDontDither) == 0, &record) ||
          !SetRepFromCompressed(*record))
        ZnExecDropPendingError();
      ZnImageCompressedFree(record);
      ZnImageBitmapDestroy(pixels);
    }
  } else {
    rep_ = ZnImageRepRetain(source.rep_);
  }
  RecomputeTransform();
}

ZnImage::~ZnImage() {
  while (IsOpen()) Close();
  // A paint step's record names this image.
  if (ZnUndoList* undo = ZnUndoList::Get(); undo != nullptr && IsEditing()) undo->RemoveObject(this);
  while (users_ != nullptr) {
    UserNode* next = users_->next;
    delete users_;
    users_ = next;
  }
  UnlockBitmap();
  ZnImageRepRelease(rep_);
  ZnImageRepRelease(resized_rep_);
  ZnValueRelease(file_name_);
}

ZnImage* ZnImage::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeImage ? dynamic_cast<ZnImage*>(object) : nullptr;
}

bool ZnImage::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnImage(this); }

bool ZnImage::MapFont(ZnFont*, bool) { return false; }

ZnControl* ZnImage::Clone(bool attach, uint32_t placement, bool invisible) {
  EndEditing();
  auto* copy = new (std::nothrow) ZnImage(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// ---- The picture ------------------------------------------------------------------------------

void ZnImage::DropRep() {
  UnlockBitmap();
  ZnImageRepRelease(rep_);
  ZnImageRepRelease(resized_rep_);
  rep_ = nullptr;
  resized_rep_ = nullptr;
  has_transform_ = 0;
  current_frame_ = 0;
}

void ZnImage::SetRep(ZnImageRep* rep) {
  if (rep == rep_) return;
  UnlockBitmap();
  ZnImageRepRetain(rep);
  ZnImageRepRelease(rep_);
  ZnImageRepRelease(resized_rep_);
  rep_ = rep;
  resized_rep_ = nullptr;
  has_transform_ = 0;
  current_frame_ = 0;
  NotifyUsers(false);
}

bool ZnImage::SetRepFromCompressed(const ZnImageCompressed& record) {
  ZnImageRep* rep = nullptr;
  bool made = false;
  switch (record.compression) {
    case kZnImageCompressionRLE: made = ZnImageRepCreateWithCompressed(&record, &rep); break;
    case kZnImageCompressionGIF:
    case kZnImageCompressionJPEG:
    case kZnImageCompressionPNG: made = ZnImageRepCreateWithBytes(record.data, record.data_size, &rep); break;
    case kZnImageCompressionPICT: made = ZnImageRepCreateWithPictBytes(record.data, record.data_size, &rep); break;
    default: break;
  }
  if (!made) return false;
  SetRep(rep);
  ZnImageRepRelease(rep);
  SetFlagBits(false, kZnImageFlagStoredImage);
  SetFlagBits(true, record.compression & kZnImageFlagCompressionMask);
  if (record.compression == kZnImageCompressionRLE && record.color_count == 0) SetFlagBits(true, kZnImageFlagTrueColor);
  ZnValueRelease(file_name_);
  file_name_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  return true;
}

bool ZnImage::SetRepFromBytes(const void* bytes, uint32_t length) {
  ZnImageRep* rep = nullptr;
  if (!ZnImageRepCreateWithBytes(bytes, length, &rep)) return false;
  SetRep(rep);
  ZnImageRepRelease(rep);
  ZnValueRelease(file_name_);
  file_name_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  return true;
}

bool ZnImage::SetBitmap(const ZnImageBitmap* bitmap, bool resize) {
  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressBitmap(bitmap, (GetFlags() & kZnImageFlagDontDither) == 0, &record)) return false;
  const bool installed = SetRepFromCompressed(*record);
  ZnImageCompressedFree(record);
  if (!installed) return false;
  angle_ = 0;
  SetFlagBits(false, kZnImageFlagAngle);
  if (resize && (GetFlags() & kZnControlFlagLockLocation) == 0) {
    uint32_t width = 0, height = 0;
    if (ZnImageRepGetGeometry(rep_, &width, &height)) {
      ZnRectangle rect = GetRect();
      rect.width = static_cast<uint16_t>(width);
      rect.height = static_cast<uint16_t>(height);
      SetRect(rect);
    }
  }
  RecomputeTransform();
  return true;
}

bool ZnImage::SetFileName(ZnStringRef name) {
  if (name == nullptr || ZnStringIsEmpty(name)) {
    DropRep();
    NotifyUsers(false);
    SetFlagBits(false, kZnImageFlagStoredImage);
    ZnValueRelease(file_name_);
    file_name_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return true;
  }
  ZnImageRep* rep = nullptr;
  if (!ZnImageOpenReference(name, GetStackObject(), &rep)) {
    ZnExecDropPendingError();
    rep = nullptr;
  }
  if (rep != nullptr) {
    SetRep(rep);
    ZnImageRepRelease(rep);
  } else {
    DropRep();
    NotifyUsers(false);
  }
  SetFlagBits(false, kZnImageFlagStoredImage);
  SetFlagBits(true, kZnImageFlagFileReference);
  ZnStringRef kept = nullptr;
  if (!ZnStringCopy(name, &kept)) {
    ZnExecDropPendingError();
    kept = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  ZnValueRelease(file_name_);
  file_name_ = kept;
  return rep_ != nullptr;
}

uint32_t ZnImage::GetCompression() const { return rep_ == nullptr ? 0 : rep_->GetCompression(); }

void ZnImage::GetDisplaySize(uint32_t* r_width, uint32_t* r_height) {
  if (rep_ == nullptr || !ZnImageRepGetGeometry(rep_, r_width, r_height)) {
    *r_width = GetRect().width;
    *r_height = GetRect().height;
  }
}

double ZnImage::GetDensity() { return 1.0; }

bool ZnImage::GetCompressedData(ZnDataRef* r_data) {
  *r_data = nullptr;
  if (rep_ != nullptr && rep_->GetCompression() != 0) {
    ZnDataRef bytes = nullptr;
    if (!ZnImageRepGetEncodedData(rep_, &bytes) && !ZnImageRepGetPictData(rep_, &bytes)) return false;
    *r_data = static_cast<ZnDataRef>(ZnValueRetain(bytes));
    return true;
  }
  ZnImageBitmap* bitmap = nullptr;
  if (!LockBitmap(false, true, nullptr, &bitmap)) return false;
  const bool encoded = ZnImageBitmapEncodePNG(bitmap, r_data);
  UnlockBitmap();
  return encoded && *r_data != nullptr;
}

bool ZnImage::GetFirstFrameImage(ZnGImageRef* r_image) {
  if ((GetFlags() & kZnImageFlagCompressionMask) == kZnImageCompressionPICT || rep_ == nullptr) return false;
  ZnGImageFrame frame = {};
  if (!ZnImageRepLockFrame(rep_, 0, 1.0, &frame)) return false;
  *r_image = ZnGImageRetain(frame.image);
  ZnImageRepUnlockFrame(rep_, 0, &frame);
  return true;
}

void ZnImage::Prepare() {
  if (rep_ == nullptr) return;
  const uint32_t index = current_frame_ > 0 ? static_cast<uint32_t>(current_frame_) : 0;
  ZnGImageFrame frame = {};
  if (!ZnImageRepLockFrame(rep_, index, GetDensity(), &frame)) {
    // A picture that cannot be decoded draws its placeholder later.
    ZnExecDropPendingError();
    return;
  }
  ZnImageRepUnlockFrame(rep_, index, &frame);
}

// ---- Geometry ---------------------------------------------------------------------------------

void ZnImage::ResizeCentred(uint32_t width, uint32_t height) {
  const ZnRectangle old = GetRect();
  ZnRectangle rect = old;
  rect.x = static_cast<int16_t>(old.x + (static_cast<int32_t>(old.width) - static_cast<int32_t>(width)) / 2);
  rect.y = static_cast<int16_t>(old.y + (static_cast<int32_t>(old.height) - static_cast<int32_t>(height)) / 2);
  rect.width = static_cast<uint16_t>(width);
  rect.height = static_cast<uint16_t>(height);
  if (rect.x == old.x && rect.y == old.y && rect.width == old.width && rect.height == old.height) return;
  if (GetParent() != nullptr) RedrawIfVisible(old);
  SetRect(rect);
}

void ZnImage::ApplyRepGeometry() {
  if ((GetFlags() & kZnControlFlagLockLocation) == 0) {
    uint32_t width = 0, height = 0;
    GetDisplaySize(&width, &height);
    ResizeCentred(width, height);
  }
  RecomputeTransform();
  if (GetFrameCount() > 1) {
    if ((GetFlags() & kZnImageFlagRepeatCountSet) == 0) repeat_count_ = -1;
    SetStateBits(true, kZnImageStateFrameDue);
    repeat_counter_ = repeat_count_;
  }
  if (GetParent() != nullptr) RedrawAll();
}

void ZnImage::RecomputeTransform() {
  uint32_t width = 0, height = 0;
  if (rep_ == nullptr || !ZnImageRepGetGeometry(rep_, &width, &height) || width == 0 || height == 0) {
    has_transform_ = 0;
    return;
  }
  ZnImageViewState state = {width,
                            height,
                            GetRect(),
                            angle_,
                            (GetFlags() & kZnControlFlagLockLocation) != 0,
                            (view_flags_ & 1) != 0,
                            (view_flags_ & 2) != 0};
  if (angle_ != 0) {
    ZnRectangle unused = {};
    has_transform_ = ZnImageComputeRotationTransform(state, &transform_, &unused) ? 1 : 0;
  } else {
    has_transform_ = ZnImageComputeStretchTransform(state, &transform_) ? 1 : 0;
  }
}

void ZnImage::SetAngle(int32_t angle) {
  angle %= 360;
  if (angle < 0) angle += 360;
  if (angle == angle_) return;
  const ZnRectangle old = GetRect();
  uint32_t width = 0, height = 0;
  if (rep_ != nullptr && ZnImageRepGetGeometry(rep_, &width, &height)) {
    ZnImageViewState state = {width, height, old, angle, (GetFlags() & kZnControlFlagLockLocation) != 0,
                              (view_flags_ & 1) != 0, (view_flags_ & 2) != 0};
    ZnGAffineTransform transform = {};
    ZnRectangle rect = old;
    ZnImageComputeRotationTransform(state, &transform, &rect);
    angle_ = static_cast<uint16_t>(angle);
    SetRect(rect);
  } else {
    angle_ = static_cast<uint16_t>(angle);
  }
  SetFlagBits(angle_ != 0, kZnImageFlagAngle);
  RecomputeTransform();
  if (GetParent() != nullptr) RedrawIfVisible(old);
  RedrawAll();
  NotifyUsers(false);
}

void ZnImage::SetCenterRect(const ZnRectangle* rect) {
  if (rect == nullptr) {
    center_rect_ = {kZnImageNoCenterRect, 0, 0xFFFF, 0xFFFF};
  } else {
    center_rect_ = *rect;
    if (center_rect_.x < 0) center_rect_.x = 0;
    if (center_rect_.y < 0) center_rect_.y = 0;
  }
  NotifyUsers(false);
  if (IsOpen()) RedrawAll();
}

void ZnImage::Flip(bool horizontally) {
  view_flags_ ^= horizontally ? 1 : 2;
  RecomputeTransform();
  RedrawAll();
  NotifyUsers(false);
}

void ZnImage::SetRectRaw(const ZnRectangle& rect) {
  const ZnRectangle old = GetRect();
  ZnControl::SetRectRaw(rect);
  if (ZnEditableImageRep* editable = GetEditableRep()) editable->SetRect(rect);
  if (angle_ != 0) RecomputeTransform();
  if (old.width != rect.width || old.height != rect.height) {
    RecomputeTransform();
    NotifyUsers(false);
  }
}

void ZnImage::RedrawRect(const ZnRectangle& rect) { RedrawIfVisible(rect); }

// ---- Opening and closing ----------------------------------------------------------------------

void ZnImage::OpenRep() {
  uint32_t width = 0, height = 0;
  if (rep_open_count_ == 0 && rep_ != nullptr && ZnImageRepGetGeometry(rep_, &width, &height)) {
    if ((GetFlags() & kZnControlFlagLockLocation) == 0) ResizeCentred(width, height);
    RecomputeTransform();
    if ((GetFlags() & kZnImageFlagAlwaysBuffer) != 0 || BufferHiddenImages()) {
      ZnGImageFrame frame = {};
      if (ZnImageRepLockFrame(rep_, 0, GetDensity(), &frame)) ZnImageRepUnlockFrame(rep_, 0, &frame);
    }
    if (GetFrameCount() > 1) {
      SetStateBits(true, kZnImageStateFrameDue);
      repeat_counter_ = repeat_count_;
    }
  }
  rep_open_count_ += 1;
}

void ZnImage::CloseRep() {
  if (rep_open_count_ == 0) return;
  rep_open_count_ -= 1;
  // The animation stops with the last close only: an open and close around
  // a read of the pixels leaves it running.
  if (rep_open_count_ > 0) return;
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, InternalName(), nullptr);
  frame_pending_ = false;
}

void ZnImage::Open() {
  const bool first = !IsOpen();
  ZnControl::Open();
  if (first && ((GetFlags() & kZnImageFlagAlwaysBuffer) != 0 || BufferHiddenImages())) OpenRep();
}

void ZnImage::Close() {
  if (!IsOpen()) return;
  if ((GetState() & kZnImageStateMagnified) != 0) CloseMagnifier(true);
  EndEditing();
  if (GetOpenCount() == 1 && rep_open_count_ > 0) CloseRep();
  ZnControl::Close();
}

void ZnImage::SetVisible(ZnExecContext& context, uint32_t part, bool on) {
  const bool was = (GetFlags() & kZnObjectFlagVisible) != 0;
  ZnControl::SetVisible(context, part, on);
  const bool now = (GetFlags() & kZnObjectFlagVisible) != 0;
  if (was == now) return;
  if (now && GetFrameCount() > 1) {
    ScheduleNextFrame();
  } else if (!now && (GetFlags() & kZnImageFlagAlwaysBuffer) == 0 && !BufferHiddenImages() && rep_ != nullptr) {
    CloseRep();
  }
}

void ZnImage::SetInk(ZnExecContext& context, uint32_t ink) {
  ZnControl::SetInk(context, ink);
  NotifyUsers(false);
}

void ZnImage::SetBlendLevel(ZnExecContext& context, uint32_t level) {
  ZnControl::SetBlendLevel(context, level);
  NotifyUsers(false);
}

// ---- Users ------------------------------------------------------------------------------------

void ZnImage::AddUser(ZnObject* object) {
  UserNode** link = &users_;
  while (*link != nullptr) {
    UserNode* node = *link;
    ZnObjectBase* user = node->object.Get();
    if (user == nullptr || user == object) {
      *link = node->next;
      delete node;
      continue;
    }
    link = &node->next;
  }
  auto* node = new (std::nothrow) UserNode;
  if (node == nullptr) return;
  node->object.Set(object);
  node->next = users_;
  users_ = node;
}

void ZnImage::NotifyUsers(bool deleting) {
  UserNode** link = &users_;
  while (*link != nullptr) {
    UserNode* node = *link;
    ZnObject* user = ZnObject::From(node->object.Get());
    const bool keep = user != nullptr && user->ImageChanged() && !deleting;
    if (!keep) {
      *link = node->next;
      delete node;
      continue;
    }
    link = &node->next;
  }
}

uint32_t ZnImage::CountUsers() {
  uint32_t count = 0;
  for (UserNode* node = users_; node != nullptr; node = node->next)
    if (node->object.Get() != nullptr) count += 1;
  return count;
}

// ---- The mouse --------------------------------------------------------------------------------

bool ZnImage::MouseDown(uint32_t button) {
  if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
  SetStateBits(true, kZnObjectStateMousePressed);
  const uint32_t tool = GetEffectiveTool();
  if (button == 2 || tool == kToolBrowse) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  if (tool == kToolImage || tool == kToolPointer) {
    if (button != 1) {
      SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
      return true;
    }
    // Moving and resizing belong to the control's edit-mode handling.
    if ((GetState() & kZnImageStateMagnified) != 0) CloseMagnifier(true);
    EndEditing();
    return ZnControl::MouseDown(button);
  }
  if (tool == kToolHelp) return true;
  return PaintMouseDown(button);
}

bool ZnImage::MouseUp(uint32_t button, uint32_t release) {
  if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
  SetStateBits(false, kZnObjectStateMousePressed);
  if (EndMagnifierDrag()) return true;
  if (ZnEditableImageRep* editable = GetEditableRep()) {
    if (editable->MouseUp(button)) return true;
  }
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolHelp) {
    SendHelpMessage();
    return true;
  }
  if (tool != kToolBrowse && tool != kToolImage && tool != kToolPointer) return false;
  // The pointer's edit drag ends with its own "mouseUp".
  if (tool == kToolPointer && button == 1) return ZnControl::MouseUp(button, release);
  if (tool != kToolBrowse && button == 1) ZnControl::MouseUp(button, release);
  // A release over a transparent pixel counts as one outside the image.
  const bool inside = IntersectsRect({GetMouseX(), GetMouseY(), 1, 1});
  SendMessageWithNumber(ZnNAME(release != 0 || !inside ? "mouseRelease" : "mouseUp"), static_cast<int32_t>(button));
  return true;
}

// ---- Class registration -----------------------------------------------------------------------

namespace {

ZnObject* CreateImage() { return new (std::nothrow) ZnImage; }
ZnObject* CopyImage(const ZnObject& source) { return new (std::nothrow) ZnImage(static_cast<const ZnImage&>(source)); }

const ZnStackChildClass kImageClass = {kZnStackFileTagImage, kZnObjectTypeImage, CreateImage, CopyImage};

}  // namespace

void ZnImagesRegisterClasses() { ZnStackRegisterChildClass(&kImageClass); }
void ZnImagesUnregisterClasses() { ZnStackUnregisterChildClass(&kImageClass); }
