// How an image puts its picture on a drawing context: the representation
// and transform it draws with (a cached resampled copy for a plain stretch
// at the best quality), the frame locked at the density the destination
// needs, the nine-part centre, the placeholder of a file that could not be
// opened, the next animation step; and the pixels at the displayed size
// that the pixel properties and hit testing read.
#include <algorithm>
#include <cmath>

#include "foundation/foundation.h"
#include "graphics/context.h"
#include "images/compressed.h"
#include "images/image_rep.h"
#include "images/scale.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "render/drawing_context.h"
#include "render/fill_pattern.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kFillSolid = 0;
constexpr uint16_t kFillStipple = 3;
constexpr uint32_t kBackgroundColor = 1;
// Set while the image draws as a hilited icon.
constexpr uint32_t kHilitedState = 0x80000;

// "normal", "good", "best" as the graphics library's filters.
uint32_t FilterOf(uint8_t quality) { return quality == kZnImageResizeBest ? 3 : quality == kZnImageResizeGood ? 2 : 0; }

bool IsIdentity(const ZnGAffineTransform& t) {
  return t.a == 1.0f && t.b == 0.0f && t.c == 0.0f && t.d == 1.0f && t.tx == 0.0f && t.ty == 0.0f;
}

// For a printer that can embed an encoded file as it is: the PNG, GIF or
// JPEG bytes the representation was read from (the representation keeps
// them while the frame is locked).
void AttachEncodedBytes(ZnImageRep* rep, ZnImageDescriptor* x_info) {
  ZnDataRef bytes = nullptr;
  if (!ZnImageRepGetEncodedData(rep, &bytes) || bytes == nullptr || ZnDataGetLength(bytes) == 0) return;
  switch (rep->GetCompression()) {
    case kZnImageCompressionPNG:
      x_info->data_type = 1;
      break;
    case kZnImageCompressionGIF:
      x_info->data_type = 2;
      break;
    case kZnImageCompressionJPEG:
      x_info->data_type = 3;
      break;
    default:
      return;
  }
  x_info->data = ZnDataGetBytePtr(bytes);
  x_info->data_length = ZnDataGetLength(bytes);
}

}  // namespace

void ZnImage::GetDrawRep(ZnImageRep** r_rep, bool* r_has_transform, ZnGAffineTransform* r_transform) {
  *r_rep = rep_;
  *r_has_transform = has_transform_ != 0;
  *r_transform = transform_;
  if (has_transform_ == 0 || transform_.b != 0.0f || transform_.c != 0.0f || resize_quality_ != kZnImageResizeBest ||
      HasCenterRect() || rep_ == nullptr)
    return;
  const uint32_t width = GetRect().width, height = GetRect().height;
  const bool flip_h = transform_.a < 0.0f, flip_v = transform_.d < 0.0f;
  if (resized_rep_ == nullptr || !ZnResampledImageRepMatches(resized_rep_, rep_, width, height, flip_h, flip_v)) {
    ZnImageRep* made = nullptr;
    if (!ZnImageRepCreateResized(width, height, flip_h, flip_v, rep_, &made)) {
      ZnExecDropPendingError();
      return;
    }
    ZnImageRepRelease(resized_rep_);
    resized_rep_ = made;
  }
  *r_rep = resized_rep_;
  *r_has_transform = false;
}

void ZnImage::DrawPlaceholder(ZnDrawingContext& context, const ZnRectangle& rect) {
  SetDrawingColor(context, kBackgroundColor, false);
  context.SetFillStyle(kFillStipple, nullptr, 0, 0);
  context.FillRect(rect, false);
  context.SetFillStyle(kFillSolid, nullptr, 0, 0);
}

void ZnImage::DrawContent(ZnDrawingContext& context, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh, int16_t dx,
                          int16_t dy, uint16_t dw, uint16_t dh) {
  const ZnRectangle destination = {dx, dy, dw, dh};
  if (rep_ == nullptr) {
    if (file_name_ != nullptr && !ZnStringIsEmpty(file_name_)) DrawPlaceholder(context, destination);
    return;
  }
  if (rep_->GetType() == kZnImageRepPicture) {
    ZnDataRef bytes = nullptr;
    if (ZnImageRepGetPictData(rep_, &bytes)) context.DrawPicture(ZnDataGetBytePtr(bytes), ZnDataGetLength(bytes), false, 0);
    return;
  }
  if ((GetState() & kZnImageStateResizing) == 0) RecomputeTransform();
  ZnImageRep* rep = rep_;
  bool has_transform = has_transform_ != 0;
  ZnGAffineTransform transform = transform_;
  if (context.GetKind() != kZnDrawingContextRecording) GetDrawRep(&rep, &has_transform, &transform);
  if (sw != dw || sh != dh) {
    const ZnGAffineTransform scale = ZnGAffineTransformMakeScale(sw > 0 ? float(dw) / float(sw) : 1.0f,
                                                                 sh > 0 ? float(dh) / float(sh) : 1.0f);
    transform = ZnGAffineTransformConcat(scale, has_transform ? transform : ZnGAffineTransformMakeIdentity());
    has_transform = true;
  }
  const ZnGAffineTransform device = context.GetDeviceTransform();
  const float density = ZnAffineTransformGetMaxScale(
      has_transform ? ZnGAffineTransformConcat(device, transform) : device);
  ZnGImageFrame frame = {};
  if (!ZnImageRepLockFrame(rep, static_cast<uint32_t>(current_frame_), density, &frame)) {
    ZnExecDropPendingError();
    DrawPlaceholder(context, destination);
    return;
  }
  ZnImageDescriptor info = {};
  if (has_transform) {
    info.flags |= ZnImageDescriptor::kHasTransform;
    info.transform = transform;
  }
  if (HasCenterRect()) {
    info.flags |= ZnImageDescriptor::kHasCentre;
    info.centre = {float(center_rect_.x), float(center_rect_.y), float(center_rect_.width),
                   float(center_rect_.height)};
  }
  info.filter = FilterOf(resize_quality_);
  info.x_scale = frame.x_scale;
  info.y_scale = frame.y_scale;
  info.image = frame.image;
  if (context.GetKind() == kZnDrawingContextRecording) AttachEncodedBytes(rep, &info);
  context.DrawImage(info, sx, sy, sw, sh, dx, dy);
  ZnImageRepUnlockFrame(rep, static_cast<uint32_t>(current_frame_), &frame);
  if ((GetState() & kZnImageStateFrameDue) != 0) {
    if (!frame_pending_) ScheduleNextFrame();
    SetStateBits(false, kZnImageStateFrameDue);
  }
}

void ZnImage::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool, bool) {
  const bool snapshot = context.GetKind() == kZnDrawingContextSnapshot;
  if (!snapshot) {
    context.SetInk(GetInk());
    context.SetOpacity(static_cast<uint8_t>(GetOpacity() * 255u / 100u));
  }
  const ZnRectangle& rect = GetRect();
  const bool border = (GetFlags() & kZnObjectFlagShowBorder) != 0;
  const bool layered = border || (GetState() & kZnObjectStateFocused) != 0 ||
                       (rep_ != nullptr && rep_->GetType() == kZnImageRepPicture);
  if (layered) context.BeginLayer(false);
  if (rep_ != nullptr && rep_open_count_ == 0) OpenRep();
  const ZnRectangle clipped = ZnRectangleIntersect(dirty, rect);
  if (clipped.width > 0 && clipped.height > 0) {
    DrawContent(context, static_cast<int16_t>(clipped.x - rect.x), static_cast<int16_t>(clipped.y - rect.y),
                clipped.width, clipped.height, clipped.x, clipped.y, clipped.width, clipped.height);
  }
  if (border) {
    if ((GetFlags() & kZnObjectFlagThreeD) != 0)
      Draw3DBorder(context, rect, 0, GetBorderWidth());
    else
      DrawBorder(context, rect, GetBorderWidth());
  }
  if (layered && !snapshot) context.EndLayer();
  if (snapshot) return;
  // Over the picture: the paint selection and the magnifier's marquee.
  ZnEditableImageRep* editable = GetEditableRep();
  const bool magnified = (GetState() & kZnImageStateMagnified) != 0;
  ZnGContextRef gcontext = nullptr;
  if (((editable != nullptr && editable->HasSelection()) || magnified) && context.LockGContext(&gcontext)) {
    if (editable != nullptr) editable->DrawSelection(gcontext, Znpaintscripteddrag);
    if (magnified) DrawMagnifierMarquee(gcontext);
    context.UnlockGContext(gcontext);
  }
}

// Eight nested one-pixel frames round the magnified area, black and white
// two by two, moved on by the dash phase at every tick.
void ZnImage::DrawMagnifierMarquee(ZnGContextRef context) {
  const ZnRectangle area = ZnImageGetMagnifiedArea();
  const ZnRectangle& rect = GetRect();
  ZnGContextSave(context);
  ZnGContextSetShouldAntialias(context, false);
  ZnGContextSetStrokeWidth(context, 1);
  for (int32_t ring = 0; ring < 8; ++ring) {
    const float white = ((ring + Znpaintdashphase) / 2) % 2 != 0 ? 1.0f : 0.0f;
    ZnGContextSetStrokeRGBAColor(context, white, white, white, 1);
    const float grow = float(ring + 1);
    ZnGContextBeginPath(context);
    ZnGContextAddRectangle(context, {rect.x + area.x - grow + 0.5f, rect.y + area.y - grow + 0.5f,
                                     area.width + 2 * grow - 1, area.height + 2 * grow - 1});
    ZnGContextStroke(context);
  }
  ZnGContextRestore(context);
}

// ---- As another object's picture -------------------------------------------------------------

void ZnImage::DrawCenteredAt(ZnDrawingContext& context, int16_t x, int16_t y, bool hilited) {
  uint32_t width = 0, height = 0;
  GetDisplaySize(&width, &height);
  const ZnRectangle rect = {static_cast<int16_t>(x - static_cast<int32_t>(width) / 2),
                            static_cast<int16_t>(y - static_cast<int32_t>(height) / 2), static_cast<uint16_t>(width),
                            static_cast<uint16_t>(height)};
  const uint32_t state = GetState();
  SetStateBits(hilited, kHilitedState);
  DrawInRect(context, rect, 10);
  SetStateBits(false, ~0u);
  SetStateBits(true, state);
}

void ZnImage::DrawInRect(ZnDrawingContext& context, const ZnRectangle& rect, uint32_t position) {
  uint32_t w = 0, h = 0;
  GetDisplaySize(&w, &h);
  const int32_t width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
  const int32_t left = rect.x, top = rect.y, right = rect.x + rect.width - width,
                bottom = rect.y + rect.height - height;
  const int32_t centre_x = rect.x + rect.width / 2 - width / 2, centre_y = rect.y + rect.height / 2 - height / 2;
  int32_t dx = centre_x, dy = centre_y;
  uint32_t dw = w, dh = h;
  switch (position) {
    case 1: dx = left; break;
    case 2: dy = top; break;
    case 3: dx = right; break;
    case 4: dy = bottom; break;
    case 5: dx = left; dy = top; break;
    case 6: dx = right; dy = top; break;
    case 7: dx = left; dy = bottom; break;
    case 8: dx = right; dy = bottom; break;
    case 10:
    case 11:
    case 12:
      dx = rect.x;
      dy = rect.y;
      dw = rect.width;
      dh = rect.height;
      break;
    default: break;
  }
  // Drawn as if unselected and unmagnified, in the image's own ink.
  const uint32_t state = GetState();
  SetStateBits(false, uint32_t{kZnObjectStateSelected} | uint32_t{kZnImageStateMagnified});
  const uint8_t ink = context.GetInk(), opacity = context.GetOpacity();
  context.SetInk(GetInk());
  context.SetOpacity(static_cast<uint8_t>(GetOpacity() * 255u / 100u));
  const ZnRectangle& own = GetRect();
  if (rep_ != nullptr && rep_open_count_ == 0) OpenRep();
  if (own.width > 0 && own.height > 0 && dw > 0 && dh > 0)
    DrawContent(context, 0, 0, own.width, own.height, static_cast<int16_t>(dx), static_cast<int16_t>(dy),
                static_cast<uint16_t>(dw), static_cast<uint16_t>(dh));
  context.SetInk(ink);
  context.SetOpacity(opacity);
  SetStateBits(false, ~0u);
  SetStateBits(true, state);
}

// ---- The pixels at the displayed size -----------------------------------------------------------

bool ZnImage::LockBitmap(bool premultiplied_allowed, bool refresh_transform, const uint32_t* size,
                         ZnImageBitmap** r_bitmap) {
  *r_bitmap = nullptr;
  if (locked_bitmap_ != nullptr || rep_ == nullptr) return false;
  if (refresh_transform) RecomputeTransform();
  ZnImageRep* rep = nullptr;
  bool has_transform = false;
  ZnGAffineTransform transform = {};
  GetDrawRep(&rep, &has_transform, &transform);
  if (!has_transform) transform = ZnGAffineTransformMakeIdentity();
  const uint32_t control_width = GetRect().width, control_height = GetRect().height;
  const uint32_t width = size != nullptr ? size[0] : control_width;
  const uint32_t height = size != nullptr ? size[1] : control_height;
  if (width == 0 || height == 0) return false;
  if (control_width > 0 && control_height > 0 && (width != control_width || height != control_height)) {
    transform = ZnGAffineTransformConcat(
        ZnGAffineTransformMakeScale(float(width) / float(control_width), float(height) / float(control_height)),
        transform);
  }
  const float density = ZnAffineTransformGetMaxScale(transform);
  const uint32_t index = static_cast<uint32_t>(current_frame_);
  ZnGImageFrame frame = {};
  if (!ZnImageRepLockFrame(rep, index, density, &frame)) {
    ZnExecDropPendingError();
    return false;
  }
  ZnGRaster raster = {};
  ZnGImageGetRaster(frame.image, &raster);
  uint32_t rep_width = raster.width, rep_height = raster.height;
  ZnImageRepGetGeometry(rep, &rep_width, &rep_height);
  if (raster.width > 0 && raster.height > 0 && (raster.width != rep_width || raster.height != rep_height)) {
    transform = ZnGAffineTransformConcat(
        transform, ZnGAffineTransformMakeScale(float(rep_width) / float(raster.width),
                                               float(rep_height) / float(raster.height)));
  }
  bool locked = false;
  if (IsIdentity(transform) && raster.width == width && raster.height == height) {
    if (!premultiplied_allowed) {
      ZnImageBitmap* bitmap = nullptr;
      if (ZnImageRepLockBitmap(rep, index, density, &bitmap)) {
        locked_from_rep_ = ZnImageRepRetain(rep);
        locked_index_ = index;
        locked_bitmap_ = bitmap;
        locked = true;
      }
    } else {
      auto* header = new (std::nothrow) ZnImageBitmap;
      if (header != nullptr) {
        ZnImageBitmapInitFromRaster(header, raster);
        locked_image_ = ZnGImageRetain(frame.image);
        locked_bitmap_ = header;
        locked = true;
      }
    }
  } else {
    ZnImageBitmap* bitmap = nullptr;
    ZnGContextRef context = nullptr;
    if (ZnImageBitmapCreate(width, height, &bitmap)) {
      ZnImageBitmapClear(bitmap);
      if (ZnGContextCreateWithPixels(width, height, bitmap->stride, bitmap->pixels, true, &context)) {
        ZnGContextConcatCTM(context, transform);
        ZnGContextDrawImage(context, frame.image, ZnGRectangle{0, 0, float(raster.width), float(raster.height)},
                            static_cast<ZnGImageFilter>(FilterOf(resize_quality_)));
        ZnGContextRelease(context);
        ZnImageBitmapCheckTransparency(bitmap);
        if (!premultiplied_allowed) ZnImageBitmapUnpremultiply(bitmap);
        locked_bitmap_ = bitmap;
        locked = true;
      } else {
        ZnImageBitmapDestroy(bitmap);
      }
    }
  }
  ZnImageRepUnlockFrame(rep, index, &frame);
  if (!locked) {
    ZnExecDropPendingError();
    return false;
  }
  *r_bitmap = locked_bitmap_;
  return true;
}

void ZnImage::UnlockBitmap() {
  if (locked_bitmap_ == nullptr) return;
  if (locked_from_rep_ != nullptr) {
    ZnImageRepUnlockBitmap(locked_from_rep_, locked_index_, locked_bitmap_);
    ZnImageRepRelease(locked_from_rep_);
    locked_from_rep_ = nullptr;
  } else if (locked_image_ != nullptr) {
    ZnGImageRelease(locked_image_);
    locked_image_ = nullptr;
    delete locked_bitmap_;
  } else {
    ZnImageBitmapDestroy(locked_bitmap_);
  }
  locked_bitmap_ = nullptr;
}

bool ZnImage::LockBitmapCopy(bool premultiplied_allowed, ZnImageBitmap** r_bitmap) {
  ZnImageBitmap* bitmap = nullptr;
  if (!LockBitmap(premultiplied_allowed, true, nullptr, &bitmap)) return false;
  if (locked_from_rep_ == nullptr && locked_image_ == nullptr) {
    // The lock made this bitmap: hand it over.
    locked_bitmap_ = nullptr;
    *r_bitmap = bitmap;
    return true;
  }
  const bool copied = ZnImageBitmapCopy(bitmap, r_bitmap);
  UnlockBitmap();
  return copied;
}

// ---- Hit testing ----------------------------------------------------------------------------------

bool ZnImage::IntersectsRect(const ZnRectangle& rect) {
  if (!ZnControl::IntersectsRect(rect)) return false;
  if (rect.width > 1 || rect.height > 1 || (GetState() & kZnObjectStateSelected) != 0 || rep_ == nullptr) return true;
  ZnGImageFrame frame = {};
  if (!ZnImageRepLockFrame(rep_, static_cast<uint32_t>(current_frame_), GetDensity(), &frame)) {
    ZnExecDropPendingError();
    return true;
  }
  float x = float(rect.x - GetRect().x) + 0.5f, y = float(rect.y - GetRect().y) + 0.5f;
  ZnGAffineTransform inverse = {};
  if (has_transform_ != 0 && ZnGAffineTransformInvert(transform_, &inverse)) {
    const float mapped_x = inverse.a * x + inverse.c * y + inverse.tx;
    const float mapped_y = inverse.b * x + inverse.d * y + inverse.ty;
    x = mapped_x;
    y = mapped_y;
  }
  x *= frame.x_scale == 0.0f ? 1.0f : frame.x_scale;
  y *= frame.y_scale == 0.0f ? 1.0f : frame.y_scale;
  bool inside = true;
  ZnGRaster raster = {};
  if (ZnGImageGetRaster(frame.image, &raster) && x >= 0 && y >= 0 && x < float(raster.width) &&
      y < float(raster.height)) {
    const auto* row = reinterpret_cast<const uint8_t*>(raster.pixels) + size_t(raster.stride) * uint32_t(y);
    if (raster.format == 3)
      inside = row[uint32_t(x)] > 0;
    else
      inside = raster.format == 0 || (reinterpret_cast<const uint32_t*>(row)[uint32_t(x)] >> 24) > 0;
  }
  ZnImageRepUnlockFrame(rep_, static_cast<uint32_t>(current_frame_), &frame);
  return inside;
}

bool ZnImageLockBitmapOf(ZnObjectBase* object, ZnImageBitmap** r_bitmap) {
  ZnImage* image = ZnImage::From(object);
  return image != nullptr && image->LockBitmap(true, false, nullptr, r_bitmap);
}

void ZnImageUnlockBitmapOf(ZnObjectBase* object) {
  if (ZnImage* image = ZnImage::From(object)) image->UnlockBitmap();
}
