// The device pixels of the context's top layer, for the platform's text,
// which is drawn outside the rasteriser and brought back in unscaled at
// device pixels with the state's anti-alias flag and blend mode.
#include "context/context_private.h"
#include "graphics/platform_text.h"

using zn_context::IsUsable;
using zn_context::TopCanvas;

bool ZnGContextGetDevicePixels(ZnGContextRef context, ZnGDevicePixels* r_pixels) {
  if (!IsUsable(context)) return false;
  const kit::Bitmap& device = TopCanvas(context).Device();
  if (device.Pixels() == nullptr || device.Info().color_type != kit::ColorType::kN32) return false;
  *r_pixels = {static_cast<uint32_t*>(device.Pixels()), device.Width(), device.Height(), device.RowBytes()};
  return true;
}

uint32_t ZnGContextGetFillColor(ZnGContextRef context) { return context == nullptr ? 0 : context->state->fill_color; }

void ZnGContextDrawDevicePixels(ZnGContextRef context, const ZnGDevicePixels& pixels, bool opaque, int32_t x,
                                int32_t y) {
  if (!IsUsable(context) || pixels.pixels == nullptr || pixels.width == 0 || pixels.height == 0) return;
  kit::Bitmap bitmap;
  kit::ImageInfo info;
  info.width = pixels.width;
  info.height = pixels.height;
  info.alpha_type = opaque ? kit::AlphaType::kOpaque : kit::AlphaType::kPremultiplied;
  bitmap.SetInfo(info, pixels.stride);
  if (!bitmap.InstallPixels(pixels.pixels)) {
    context->valid = false;
    return;
  }
  kit::Paint paint;
  paint.antialias = context->state->antialias;
  paint.xfermode = zn_context::TransferMode(context->state->blend_mode);
  if (!TopCanvas(context).DrawSprite(bitmap, x, y, paint)) context->valid = false;
}

void ZnGContextInvalidate(ZnGContextRef context) {
  if (context != nullptr) context->valid = false;
}
