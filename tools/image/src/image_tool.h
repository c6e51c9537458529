// What the commands of kestrova-image share: their arguments, reading a
// picture file through the loaders, and writing one through the export
// writers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "images/bitmap.h"
#include "images/quantise.h"

extern const char kImageToolUsage[];

// Words and "--name value" options (or "--name" alone for flags).
struct ToolArguments {
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
  bool Has(const std::string& name) const { return options.count(name) != 0; }
  std::string Get(const std::string& name, const std::string& otherwise = "") const {
    auto found = options.find(name);
    return found != options.end() ? found->second : otherwise;
  }
};

// Reports the failure on standard error; 1.
int ToolFail(const std::string& message);

// A picture file decoded: its format code, header facts and frames.
struct ToolPicture {
  uint32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t hot_x = 0;
  int32_t hot_y = 0;
  std::string name;
  ZnImageMetadata metadata = {0, 0};
  ZnImageFrame* frames = nullptr;
  uint32_t frame_count = 0;
  ToolPicture() = default;
  ToolPicture(const ToolPicture&) = delete;
  ToolPicture& operator=(const ToolPicture&) = delete;
  ~ToolPicture() { ZnImageBitmapArrayFree(frames, frame_count); }
};
// With only_header, the frames are not decoded (a GIF decodes them all the
// same to count them).
bool ToolReadPicture(const std::string& path, bool only_header, ToolPicture* r_picture, std::string* r_failure);

// An export: the format keyword, the palette asked for (kind none for no
// reduction), dithering, the density and a mask file.
struct ToolExport {
  std::string format;
  ZnImagePaletteSettings palette = {kZnImagePaletteNone, nullptr, 0};
  bool dither = false;
  const ZnImageMetadata* metadata = nullptr;
  std::string mask_path;
};
// The export format of a keyword (4 gif, 5 jpeg, 6 ppm and its kin, 7 png,
// 17 raw, 18 to 21 the raw orders, 26 indexed raw, 27 bmp), or 0.
uint32_t ToolFormatOfKeyword(const std::string& keyword);
// The keyword of an output path's extension, or empty.
std::string ToolFormatOfPath(const std::string& path);
bool ToolWritePicture(const ZnImageBitmap* bitmap, const std::string& path, const ToolExport& how,
                      std::string* r_failure);
// The export options of the arguments (--format, --quality, --palette,
// --dither, --density, --mask), the format defaulting from the path.
bool ToolExportOptions(const ToolArguments& arguments, const std::string& path, ToolExport* r_export,
                       ZnImageMetadata* r_metadata, std::string* r_failure);

int RunInfo(const ToolArguments& arguments);
int RunConvert(const ToolArguments& arguments);
int RunScale(const ToolArguments& arguments);
int RunRotate(const ToolArguments& arguments);
int RunQuantise(const ToolArguments& arguments);
