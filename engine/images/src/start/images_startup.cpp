// Start and end of the image library.
#include "images/images_startup.h"

#include "images/image_rep.h"

void ZnImagesInitialize() { ZnImageRepCacheInitialize(); }

void ZnImagesFinalize() { ZnImageRepCacheFlushAll(); }
