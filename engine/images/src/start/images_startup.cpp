// Start and end of the image library.
#include "images/images_startup.h"

#include "images/image_rep.h"
#include "images/quantise.h"

void ZnImagesInitialize() { ZnImageRepCacheInitialize(); }

void ZnImagesFinalize() {
  ZnImageRepCacheFlushAll();
  ZnImageQuantiseFinalize();
}
