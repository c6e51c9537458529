// The commands: info, convert, scale, rotate and quantise.
#include <cstdio>
#include <cstdlib>

#include "foundation/value.h"
#include "image_tool.h"
#include "images/loader.h"
#include "images/rotate.h"
#include "images/scale.h"

namespace {

// The format code indexes the table directly, so the names must stay in the order of the codes: 2
// gives "PNG" and 9 gives "XWD". A code of 10 or more is past the end and gives "?".
const char* FormatName(uint32_t format) {
  static const char* kNames[] = {"unknown (read as XWD)", "GIF", "PNG",    "JPEG",   "picture",
                                 "BMP",                   "XBM", "XPM",    "netpbm", "XWD"};
  return format < sizeof kNames / sizeof kNames[0] ? kNames[format] : "?";
}

// Demands exactly count words. On a mismatch it stores the exit status from ToolFail in r_status
// for the command to return at once; on a match r_status is left untouched.
bool Words(const ToolArguments& arguments, size_t count, int* r_status) {
  if (arguments.words.size() == count) return true;
  *r_status = ToolFail("wrong number of arguments (try --help)");
  return false;
}

// Writes the picture as the export options of the arguments say.
int Write(const ZnImageBitmap* bitmap, const std::string& path, const ToolArguments& arguments) {
  ToolExport how;
  ZnImageMetadata metadata = {0, 0};
  std::string failure;
  // The options are worked out first, and a failure there skips the write. Whichever step fails
  // leaves its reason in failure.
  bool written = ToolExportOptions(arguments, path, &how, &metadata, &failure) &&
                 ToolWritePicture(bitmap, path, how, &failure);
  // A custom palette's colours are an array that is released here, after the write that is given
  // them and on the failure path too.
  if (how.palette.kind == kZnImagePaletteCustom) ZnMemoryDeleteArray(how.palette.colors);
  return written ? 0 : ToolFail(failure);
}

}  // namespace

int RunInfo(const ToolArguments& arguments) {
  int status = 0;
  if (!Words(arguments, 1, &status)) return status;
  ToolPicture picture;
  std::string failure;
  if (!ToolReadPicture(arguments.words[0], false, &picture, &failure)) return ToolFail(failure);
  std::printf("format: %u (%s)\n", picture.format, FormatName(picture.format));
  std::printf("size: %u x %u\n", picture.width, picture.height);
  std::printf("frames: %u\n", picture.frame_count);
  std::printf("durations:");
  for (uint32_t i = 0; i < picture.frame_count; ++i) std::printf(" %u", picture.frames[i].duration);
  std::printf("\n");
  // The density field is printed only when its flag is set; without the flag the answer is "none",
  // not a number.
  if ((picture.metadata.flags & kZnImageMetadataHasDensity) != 0) {
    std::printf("density: %g dpi\n", picture.metadata.density);
  } else {
    std::printf("density: none\n");
  }
  // A hot spot at 0, 0 prints nothing, the same as a picture without one.
  if (picture.hot_x != 0 || picture.hot_y != 0) std::printf("hot spot: %d, %d\n", picture.hot_x, picture.hot_y);
  if (!picture.name.empty()) std::printf("name: %s\n", picture.name.c_str());
  return 0;
}

// Only the first frame is written, so converting an animation keeps its opening picture alone.
int RunConvert(const ToolArguments& arguments) {
  int status = 0;
  if (!Words(arguments, 2, &status)) return status;
  ToolPicture picture;
  std::string failure;
  if (!ToolReadPicture(arguments.words[0], false, &picture, &failure)) return ToolFail(failure);
  return Write(picture.frames[0].bitmap, arguments.words[1], arguments);
}

int RunScale(const ToolArguments& arguments) {
  int status = 0;
  if (!Words(arguments, 4, &status)) return status;
  const long width = std::atol(arguments.words[2].c_str()), height = std::atol(arguments.words[3].c_str());
  // The range is checked while the sizes are still signed: after the cast to uint32_t below, -1
  // would be 4294967295.
  if (width < 0 || height < 0 || width > 65535 || height > 65535) return ToolFail("a size is 0 to 65535");
  const std::string quality = arguments.Get("quality", "best");
  // 99 stands for an unknown word, so it must differ from the three quality codes. The word is
  // checked before the picture is read.
  const uint32_t code = quality == "normal" ? uint32_t(kZnImageQualityNormal)
                        : quality == "good" ? kZnImageQualityGood
                        : quality == "best" ? kZnImageQualityBest
                                            : 99u;
  if (code == 99) return ToolFail("the quality is normal, good or best");
  ToolPicture picture;
  std::string failure;
  if (!ToolReadPicture(arguments.words[0], false, &picture, &failure)) return ToolFail(failure);
  ZnImageBitmap* scaled = nullptr;
  if (!ZnImageBitmapScale(picture.frames[0].bitmap, uint32_t(width), uint32_t(height), code, &scaled)) {
    return ToolFail("out of memory");
  }
  // The status is held so that the scaled bitmap, which this function owns, is destroyed whether
  // or not the write succeeded.
  status = Write(scaled, arguments.words[1], arguments);
  ZnImageBitmapDestroy(scaled);
  return status;
}

int RunRotate(const ToolArguments& arguments) {
  int status = 0;
  if (!Words(arguments, 3, &status)) return status;
  const double angle = std::atof(arguments.words[2].c_str());
  // The background is read as hexadecimal, with or without "0x": "ff00" gives 65280.
  const uint32_t background = uint32_t(std::strtoul(arguments.Get("background", "0").c_str(), nullptr, 16));
  ToolPicture picture;
  std::string failure;
  if (!ToolReadPicture(arguments.words[0], false, &picture, &failure)) return ToolFail(failure);
  ZnImageBitmap* rotated = nullptr;
  if (!ZnImageBitmapRotate(picture.frames[0].bitmap, angle, arguments.Has("bilinear"), background, &rotated)) {
    return ToolFail("cannot rotate (out of memory, or a side beyond 65535)");
  }
  status = Write(rotated, arguments.words[1], arguments);
  ZnImageBitmapDestroy(rotated);
  return status;
}

// Does no colour reduction itself: it turns the colour count into a palette option and leaves the
// rest to the export path that the other commands use.
int RunQuantise(const ToolArguments& arguments) {
  int status = 0;
  if (!Words(arguments, 2, &status)) return status;
  const long colours = std::atol(arguments.Get("colours", "256").c_str());
  if (colours < 1 || colours > 256) return ToolFail("--colours is 1 to 256");
  ToolPicture picture;
  std::string failure;
  if (!ToolReadPicture(arguments.words[0], false, &picture, &failure)) return ToolFail(failure);
  // The optimal palette of that many colours, mapped back onto a bitmap
  // unless the format takes palette images.
  ToolArguments reduced = arguments;
  // Set on a copy because the arguments are const. It replaces a palette option given by the user;
  // a count of 16 becomes "optimal:16".
  reduced.options["palette"] = "optimal:" + std::to_string(colours);
  return Write(picture.frames[0].bitmap, arguments.words[1], reduced);
}
