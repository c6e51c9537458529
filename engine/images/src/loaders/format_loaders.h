// The makers of the format loaders (null when memory runs out).
#pragma once

#include "images/loader.h"

ZnImageLoader* ZnGIFImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnPNGImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnJPEGImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnBMPImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnXBMImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnXPMImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnNetPBMImageLoaderCreate(ZnSystemFileHandle* stream);
ZnImageLoader* ZnXWDImageLoaderCreate(ZnSystemFileHandle* stream);

// The one frame of a still picture: made before its rows are read, and
// handed out only when they all were (else freed, and false).
bool ZnImageSingleFrameCreate(uint32_t width, uint32_t height, ZnImageFrame** r_frames);
bool ZnImageSingleFrameHandOut(ZnImageFrame* frames, bool read, ZnImageFrame** r_frames, uint32_t* r_count);
