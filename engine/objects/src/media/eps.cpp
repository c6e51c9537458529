// The EPS control: its import, its scales and its record (tag 19).
#include "objects/eps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/screen.h"
#include "foundation/foundation.h"
#include "media/eps_parse.h"
#include "media/media_names.h"
#include "media/media_scales.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// Holds an EPS document's text and keeps its bounding box, its scales and the control's rectangle
// in agreement. Import fills the document fields and sizes the rectangle from box and scale; a
// resize goes the other way, with SetRectRaw deriving new scales from the rectangle. Save and Load
// go through the fields in one fixed order, where flags decide whether a second scale and a
// preview record are present. The control owns its preview.
constexpr uint32_t kPagesVersion = 1300;
constexpr double kPointsPerPixelAt96 = 72.0 / 96.0;

double PointsPerPixel(uint16_t millimetres, uint16_t pixels) {
  // A size of 0 or 1 is taken as unknown and falls back to 96 pixels per inch, which also prevents
  // a division by zero.
  if (millimetres <= 1 || pixels <= 1) return kPointsPerPixelAt96;
  // There are 72 points in 25.4 mm: a screen 508 mm and 1920 pixels wide gives 508 * 72 / (1920 *
  // 25.4) = 0.75.
  return millimetres * 72.0 / (pixels * 25.4);
}

// A size in pixels as the rectangle holds it.
int16_t Pixels(double value) {
  const double truncated = std::trunc(value);
  // Written as a negated test so that NaN gives 0 as well as negative values.
  if (!(truncated >= 0)) return 0;
  // Capped before the cast, because converting a double that is out of range to an integer is
  // undefined.
  return truncated > INT16_MAX ? INT16_MAX : static_cast<int16_t>(truncated);
}

}  // namespace

double ZnEps::HorizontalPointsPerPixel() {
  return Znscreen == nullptr ? kPointsPerPixelAt96 : PointsPerPixel(Znscreen->GetWidthMM(), Znscreen->GetWidth());
}

double ZnEps::VerticalPointsPerPixel() {
  return Znscreen == nullptr ? kPointsPerPixelAt96 : PointsPerPixel(Znscreen->GetHeightMM(), Znscreen->GetHeight());
}

ZnEps::ZnEps() {
  SetFlagBits(true, kZnEpsFlagMade);
  SizeFromBox();
}

ZnEps::ZnEps(const ZnEps& source)
    : ZnControl(source),
      postscript_(source.postscript_),
      prolog_(source.prolog_),
      x_scale_(source.x_scale_),
      y_scale_(source.y_scale_),
      angle_(source.angle_),
      box_x_(source.box_x_),
      box_y_(source.box_y_),
      box_width_(source.box_width_),
      box_height_(source.box_height_),
      current_page_(source.current_page_),
      page_offsets_(source.page_offsets_) {
  // The preview needs its own clone, since each control deletes its preview on destruction and
  // sharing one would delete it twice. The clone is not attached; its parent becomes the copy. If
  // cloning fails, the copy has no preview.
  if (source.preview_ != nullptr) {
    preview_ = source.preview_->Clone(false, 0, false);
    if (preview_ != nullptr) preview_->SetParent(this);
  }
}

ZnEps::~ZnEps() { delete preview_; }

ZnEps* ZnEps::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeEps ? static_cast<ZnEps*>(object) : nullptr;
}

bool ZnEps::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnEps(this); }

ZnControl* ZnEps::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnEps(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

void ZnEps::SizeFromBox() {
  ZnRectangle rect = GetRect();
  // The border lies outside the scaled box, on both sides, and takes no room when it is not shown.
  const int32_t border = (GetFlags() & kZnObjectFlagShowBorder) != 0 ? 2 * GetBorderWidth() : 0;
  // A box 300 points wide at scale 1 and 0.75 points per pixel takes 400 pixels; a shown border of
  // 2 makes that 404.
  rect.width = static_cast<int16_t>(Pixels(box_width_ * x_scale_ / HorizontalPointsPerPixel()) + border);
  rect.height = static_cast<int16_t>(Pixels(box_height_ * y_scale_ / VerticalPointsPerPixel()) + border);
  // Calls the base class on purpose: this class's own version would recompute the scales from
  // sizes just cut to whole pixels.
  ZnControl::SetRectRaw(rect);
}

void ZnEps::SetRectRaw(const ZnRectangle& rect) {
  // A copy, because the next line changes the rectangle. The comparison lets a mere move keep the
  // scales exactly.
  const ZnRectangle old = GetRect();
  ZnControl::SetRectRaw(rect);
  if (old.width != rect.width || old.height != rect.height) RecomputeScales();
}

void ZnEps::RecomputeScales() {
  // An empty box cannot be fitted and would divide by zero; the scales stay as they are.
  if (box_width_ == 0 || box_height_ == 0) return;
  ZnRectangle r = GetRect();
  // Takes off the border that SizeFromBox adds, so both work with the same inner area.
  if ((GetFlags() & kZnObjectFlagShowBorder) != 0) r = ZnRectangleInset(r, GetBorderWidth());
  const double width = r.width;
  const double height = r.height;
  const double h = HorizontalPointsPerPixel();
  if ((GetFlags() & kZnEpsFlagTwoScales) != 0) {
    x_scale_ = width * h / box_width_;
    y_scale_ = height * VerticalPointsPerPixel() / box_height_;
    return;
  }
  // One scale fits the box inside the rectangle.
  const double scale = box_height_ * width < height * box_width_ ? width * h / box_width_ : height * h / box_height_;
  x_scale_ = scale;
  y_scale_ = scale;
}

bool ZnEps::Import(ZnStringRef name, const uint8_t* bytes, uint32_t size) {
  ZnEpsDocument document;
  // Parsed into a local document, so a file that fails to parse leaves the control unchanged.
  if (!ZnEpsParse(bytes, size, &document)) return false;
  ZnMediaNameAfterPath(*this, name);
  postscript_ = std::move(document.text);
  box_x_ = document.box_x;
  box_y_ = document.box_y;
  box_width_ = document.box_width;
  box_height_ = document.box_height;
  page_offsets_ = std::move(document.page_offsets);
  // Must come after the box fields are set. The scales in force are kept, and the rectangle
  // follows the new box.
  SizeFromBox();
  return true;
}

// ---- The record ---------------------------------------------------------------------------

int32_t ZnEps::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  const uint32_t flags = GetFlags();
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagEps, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  const uint32_t size = static_cast<uint32_t>(postscript_.size());
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(size, handle);
  if (status == kZnIOStatusOk && size > 0) status = ZnIOWriteBlock(postscript_.data(), size, 1, handle);
  if (status == kZnIOStatusOk) {
    // prolog_ is held without a terminator, so one is added to a copy for writing; Load takes it
    // off again.
    std::vector<char> prolog = prolog_;
    prolog.push_back('\0');
    status = ZnIOWriteCharString(prolog.data(), handle, 2);
  }
  if (status == kZnIOStatusOk) status = ZnIOWriteInt32(ZnMediaScaleToStored(x_scale_), handle);
  // Written only with the two-scale flag. Load tests the same flag and otherwise uses the x scale
  // for both, so the two tests must stay alike.
  if (status == kZnIOStatusOk && (flags & kZnEpsFlagTwoScales) != 0)
    status = ZnIOWriteInt32(ZnMediaScaleToStored(y_scale_), handle);
  for (int16_t value : {angle_, box_x_, box_y_})
    if (status == kZnIOStatusOk) status = ZnIOWriteInt16(value, handle);
  for (uint16_t value : {box_width_, box_height_})
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(value, handle);
  if (status == kZnIOStatusOk && (flags & kZnEpsFlagPreview) != 0) {
    // The flag promises a preview record that Load will look for, so a missing preview is an error
    // and not silently skipped.
    status = preview_ != nullptr ? preview_->Save(handle, without_id, force_extension, version) : kZnIOStatusError;
  }
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(current_page_, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(page_offsets_.size()), handle);
  for (uint32_t offset : page_offsets_)
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(offset, handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnEps::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  uint32_t size = 0;
  status = ZnIOReadUInt32(&size, handle);
  if (status != kZnIOStatusOk) return status;
  // The text must be in the file before it is allocated.
  if (size > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  // Read into a local buffer first, so postscript_ is replaced only after the whole text has
  // arrived.
  std::vector<char> text(size);
  if (size > 0) status = ZnIOReadBlock(text.data(), size, handle);
  if (status != kZnIOStatusOk) return status;
  postscript_ = std::move(text);
  char* prolog = nullptr;
  status = ZnIOReadCString(&prolog, handle, 2);
  if (status != kZnIOStatusOk) return status;
  // A null string leaves the prolog empty; otherwise it ends at the first zero byte.
  prolog_.assign(prolog, prolog != nullptr ? prolog + std::strlen(prolog) : prolog);
  ZnMemoryDeallocate(prolog);
  const uint32_t flags = GetFlags();
  int32_t x_scaled = 0;
  int32_t y_scaled = 0;
  status = ZnIOReadInt32(&x_scaled, handle);
  if (status == kZnIOStatusOk && (flags & kZnEpsFlagTwoScales) != 0) status = ZnIOReadInt32(&y_scaled, handle);
  if (status != kZnIOStatusOk) return status;
  x_scale_ = ZnMediaScaleFromStored(x_scaled);
  y_scale_ = (flags & kZnEpsFlagTwoScales) != 0 ? ZnMediaScaleFromStored(y_scaled) : x_scale_;
  for (int16_t* value : {&angle_, &box_x_, &box_y_})
    if (status == kZnIOStatusOk) status = ZnIOReadInt16(value, handle);
  for (uint16_t* value : {&box_width_, &box_height_})
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(value, handle);
  if (status != kZnIOStatusOk) return status;
  // Drops a preview from before the load. The pointer is cleared at once, so a failure further
  // down cannot lead to a second delete.
  delete preview_;
  preview_ = nullptr;
  if ((flags & kZnEpsFlagPreview) != 0) {
    // The preview is a picture record of its own, tag and all.
    uint8_t tag = 0;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    if (tag != kZnStackFileTagImage) return kZnIOStatusError;
    // Made from the tag just read, because the preview's Load starts after its tag. From here on
    // preview_ owns it, so the destructor frees it even if loading fails.
    preview_ = ZnStackCreateControl(tag);
    if (preview_ == nullptr) return kZnIOStatusError;
    preview_->SetParent(this);
    status = preview_->Load(handle, version);
    if (status != kZnIOStatusOk) return status;
  }
  // Records of version 1300 or lower are read without page fields; the current page and the
  // offsets then keep the values they had.
  if (version > kPagesVersion) {
    uint16_t count = 0;
    status = ZnIOReadUInt16(&current_page_, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&count, handle);
    if (status != kZnIOStatusOk) return status;
    // Each offset takes 4 bytes in the file, so a count that cannot fit is refused before the list
    // is allocated.
    if (static_cast<uint64_t>(count) * 4 > ZnIOGetRemaining(handle)) return kZnIOStatusError;
    page_offsets_.assign(count, 0);
    for (uint32_t& offset : page_offsets_)
      if (status == kZnIOStatusOk) status = ZnIOReadUInt32(&offset, handle);
    if (status != kZnIOStatusOk) return status;
  }
  return LoadPropertySets(handle, version);
}
