// JPEG writing through libjpeg: baseline RGB at the global quality, with
// the density in the JFIF header. The function holding the setjmp keeps
// only plain data.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/value.h"
#include "images/jpeg.h"
#include "loaders/jpeg_stream.h"

namespace {

// The compressor and its managers, kept off the stack frame that holds a
// setjmp.
struct WriterState {
  jpeg_compress_struct info = {};
  ZnJPEGErrorManager errors;
  ZnJPEGStreamDestination destination;
  bool created = false;
  // Whole dots per inch for the JFIF header; 0 writes none.
  uint32_t density = 0;
};

bool Compress(jpeg_compress_struct* info, ZnJPEGErrorManager* errors, const ZnImageBitmap* bitmap, uint32_t density) {
  if (setjmp(errors->jump)) return false;
  info->image_width = bitmap->width;
  info->image_height = bitmap->height;
  // The bitmap's rows as they are: blue, green, red and an alpha that is
  // ignored.
  info->input_components = 4;
  info->in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, Znjpegquality, TRUE);
  if (density > 0) {
    info->density_unit = 1;
    info->X_density = uint16_t(density);
    info->Y_density = uint16_t(density);
  }
  jpeg_start_compress(info, TRUE);
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(ZnImageBitmapRow(bitmap, y))};
    jpeg_write_scanlines(info, rows, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

bool ZnJPEGWriteBitmap(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                       uint32_t* r_byte_count) {
  auto* state = new (std::nothrow) WriterState;
  bool written = false;
  if (state != nullptr) {
    // Whole dots per inch, taken modulo 65536: 0.5 dpi writes none.
    if (metadata != nullptr && (metadata->flags & kZnImageMetadataHasDensity) != 0 && metadata->density > 0 &&
        metadata->density < 4294967296.0) {
      state->density = uint32_t(metadata->density) % 65536;
    }
    ZnJPEGInitErrorManager(&state->errors);
    state->info.err = &state->errors.manager;
    if (!setjmp(state->errors.jump)) {
      jpeg_create_compress(&state->info);
      state->created = true;
      ZnJPEGInitDestination(&state->destination, stream);
      state->info.dest = &state->destination.manager;
      written = Compress(&state->info, &state->errors, bitmap, state->density);
    }
    if (state->created) jpeg_destroy_compress(&state->info);
    if (written) *r_byte_count = state->destination.total;
    delete state;
  }
  return written;
}
