// png-size: reads a PNG file with libpng and prints its width, height, bit
// depth and colour type ("256x256 8 6"); exit status 1 when libpng cannot
// read it. The engine's exported pictures are checked against it.
#include <png.h>

#include <csetjmp>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png-size FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "png-size: cannot open %s\n", argv[1]);
    return 1;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    std::fclose(file);
    return 1;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    std::fprintf(stderr, "png-size: libpng could not read %s\n", argv[1]);
    return 1;
  }
  png_init_io(png, file);
  // The whole picture is decoded, so that a damaged stream fails here too.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  std::printf("%ux%u %d %d\n", static_cast<unsigned>(png_get_image_width(png, info)),
              static_cast<unsigned>(png_get_image_height(png, info)), png_get_bit_depth(png, info),
              png_get_color_type(png, info));
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return 0;
}
