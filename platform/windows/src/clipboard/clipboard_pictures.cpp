// Pictures put on a clipboard as PNG, GIF or JPEG also go there as a
// version 5 device-independent bitmap: the first frame, 32 bits a pixel
// with straight alpha in the high byte, rows from the bottom up, in the
// system's default colour space (the packing of gdi_utilities).
#include "windows/desktop_clipboard.h"

#include "engine/raw_clipboard.h"
#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "images/loader.h"
#include "windows/gdi_utilities.h"

bool ZnClipboardPictureToDib(ZnDataRef picture, ZnDataRef* r_dib) {
  *r_dib = nullptr;
  ZnSystemFileHandle* stream = nullptr;
  if (picture == nullptr ||
      !ZnSHandleCreateForData(ZnDataGetBytePtr(picture), ZnDataGetLength(picture), &stream))
    return false;
  ZnImageLoader* loader = nullptr;
  bool made = false;
  if (ZnImageLoaderCreateForStream(stream, &loader)) {
    const ZnImageFrame* frames = nullptr;
    uint32_t count = 0;
    if (loader->GetFrames(&frames, &count) && count > 0 && frames[0].bitmap != nullptr &&
        frames[0].bitmap->width > 0 && frames[0].bitmap->height > 0)
      made = ZnWin32PackDIB(frames[0].bitmap, ZnWin32DibForm::kBottomUpV5, r_dib);
    delete loader;
  }
  ZnSHandleClose(stream);
  return made;
}
