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
