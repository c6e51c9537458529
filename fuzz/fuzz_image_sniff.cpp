// The format sniffer and the picture test over a memory stream: the stream
// must stand where it stood, and the sniffed format's loader must take the
// bytes without a crash.
#include "fuzz_image_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartImages();
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(data, uint32_t(size), &stream)) return 0;
  uint32_t format = 99;
  if (ZnImageLoaderSniff(stream, &format)) {
    FuzzCheck(format <= kZnImageFormatXWD, "a format of the table");
    FuzzCheck(ZnSHandleTell(stream) == 0, "sniffing puts the stream back");
  } else {
    FuzzCheck(size < 8, "only fewer than 8 bytes fail");
  }
  uint32_t width = 0, height = 0;
  ZnImageLoaderIsMetafile(stream, &width, &height);
  ZnSHandleClose(stream);
  if (format <= kZnImageFormatXWD && format != kZnImageFormatPicture) FuzzDecodeImage(data, size, format);
  FuzzDropPendingError();
  return 0;
}
