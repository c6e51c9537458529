// Reading picture files through the sniffer and the loaders, and writing
// them through the export writers with the palette, density and mask
// options.
#include <cctype>
#include <cstdlib>

#include "engine/engine_globals.h"
#include "engine/system_interface.h"
#include "engine/system_services.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "image_tool.h"
#include "images/bmp.h"
#include "images/export.h"
#include "images/gif.h"
#include "images/jpeg.h"
#include "images/loader.h"
#include "images/netpbm.h"
#include "images/png.h"

namespace {

// Decodes a picture file into a ToolPicture, and encodes a bitmap into a file as a ToolExport
// describes. Both directions open their streams through OpenFile, which needs the path as a
// library string and releases that string once the open has been tried. Reading lets the sniffer
// pick the loader; writing takes its format code from the keyword table, with or without a palette
// reduction first. ToolExportOptions fills the ToolExport before ToolWritePicture uses it.
// Failures reach the caller as a false result and a message, while DropError clears the library's
// own pending error.
bool OpenFile(const std::string& path, uint32_t mode, ZnSystemFileHandle** r_stream) {
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(path.data()), uint32_t(path.size()),
                               kZnStringEncodingUTF8, false, &string)) {
    return false;
  }
  bool opened = ZnSFileOpen(string, mode, r_stream);
  ZnValueRelease(string);
  return opened;
}

// Gives an empty string when the conversion fails, so a name that cannot be converted does not
// make the read fail. The converted bytes belong to this function and are freed after the copy.
std::string Utf8(ZnStringRef string) {
  char* bytes = nullptr;
  if (!ZnStringConvertToUTF8String(string, &bytes)) return std::string();
  std::string text = bytes;
  ZnMemoryDeallocate(bytes);
  return text;
}

// Catching takes the pending error out of the library, and the caught reference must then be
// released. Without this an error from one file would still be pending during later calls.
void DropError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

}  // namespace

bool ToolReadPicture(const std::string& path, bool only_header, ToolPicture* r_picture, std::string* r_failure) {
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenFile(path, kZnSFileModeRead, &stream)) {
    *r_failure = "cannot open " + path;
    return false;
  }
  ZnImageLoader* loader = nullptr;
  // The && chain keeps the loader null unless both steps succeed, and the later loader calls are
  // reached only when read is true.
  bool read = ZnImageLoaderSniff(stream, &r_picture->format) &&
              ZnImageLoaderCreate(stream, r_picture->format, &loader);
  ZnStringRef name = nullptr;
  read = read && loader->GetGeometry(&r_picture->width, &r_picture->height) &&
         loader->GetHotSpot(&r_picture->hot_x, &r_picture->hot_y) && loader->GetMetadata(&r_picture->metadata) &&
         loader->GetName(&name);
  if (name != nullptr) r_picture->name = Utf8(name);
  ZnValueRelease(name);
  if (read) {
    // TakeFrames puts the frames in the picture, whose destructor frees them. With only_header
    // just the count is filled in and frames stays null.
    read = only_header ? loader->GetFrameCount(&r_picture->frame_count)
                       : loader->TakeFrames(&r_picture->frames, &r_picture->frame_count);
    // A full read with no frames counts as a failure, so a caller that got true can use the first
    // frame.
    if (!only_header && read && r_picture->frame_count == 0) read = false;
  }
  // The loader was created on this stream, so it goes before the stream is closed.
  delete loader;
  ZnSHandleClose(stream);
  DropError();
  // The format is set by the sniffer even when no loader could be made, which lets a recognised
  // picture format get its own message. If sniffing failed the format is still 0 and the general
  // message is used.
  if (!read) *r_failure = r_picture->format == kZnImageFormatPicture ? path + " is a picture, which is drawn, not decoded"
                                                                      : "cannot read " + path;
  return read;
}

// Matches the keyword exactly, including case, so ToolFormatOfPath lowers an extension before
// asking. Several keywords share a code: "pbm", "pgm", "pnm", "ppm" and "paint" all give 6, and
// past this point just the number reaches the writers.
uint32_t ToolFormatOfKeyword(const std::string& keyword) {
  static const struct {
    const char* keyword;
    uint32_t format;
  } kFormats[] = {{"gif", 4},         {"jpeg", 5},        {"jpg", 5},         {"paint", 6},
                  {"pbm", 6},         {"pgm", 6},         {"pnm", 6},         {"ppm", 6},
                  {"png", 7},         {"raw", 17},        {"raw-argb", 18},   {"raw-abgr", 19},
                  {"raw-rgba", 20},   {"raw-bgra", 21},   {"raw-indexed", 26}, {"bmp", 27}};
  for (const auto& entry : kFormats) {
    if (keyword == entry.keyword) return entry.format;
  }
  return 0;
}

std::string ToolFormatOfPath(const std::string& path) {
  size_t dot = path.rfind('.'), slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: in "out.d/photo" the dot is at 3 and the
  // slash at 5, so there is no extension. "shot.final.PNG" gives "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ToolFormatOfKeyword(extension) != 0 ? extension : std::string();
}

namespace {

// A palette text file: one colour a line.
bool ReadPaletteFile(const std::string& path, ZnImagePaletteSettings* r_settings) {
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenFile(path, kZnSFileModeRead, &stream)) return false;
  std::string text;
  char buffer[4096];
  uint32_t count = 0;
  int32_t status = kZnSHandleStatusOk;
  // The bytes are appended before the status is tested again, so a last chunk that arrives
  // together with the end of the file is kept. The size is tested before a read, so the text can
  // pass 1 MiB by less than one buffer.
  while (status == kZnSHandleStatusOk && text.size() < (1u << 20)) {
    status = ZnSHandleRead(buffer, sizeof buffer, stream, &count);
    text.append(buffer, count);
  }
  ZnSHandleClose(stream);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The line ends stripped above would otherwise leave an empty last line for the parser.
  ZnStringRef string = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()),
                               kZnStringEncodingUTF8, false, &string)) {
    return false;
  }
  uint32_t colours = 0;
  ZnImageIndexedColor* table = nullptr;
  bool parsed = ZnImagePaletteParse(string, &colours, &table);
  ZnValueRelease(string);
  if (parsed) *r_settings = {kZnImagePaletteCustom, table, colours};
  return parsed;
}

}  // namespace

bool ToolWritePicture(const ZnImageBitmap* bitmap, const std::string& path, const ToolExport& how,
                      std::string* r_failure) {
  const uint32_t format = ToolFormatOfKeyword(how.format);
  // Checked before the output is opened, so a wrong keyword leaves an existing file alone.
  if (format == 0) {
    *r_failure = "unknown format \"" + how.format + "\"";
    return false;
  }
  ZnSystemFileHandle* stream = nullptr;
  if (!OpenFile(path, kZnSFileModeWrite, &stream)) {
    *r_failure = "cannot write " + path;
    return false;
  }
  uint32_t count = 0;
  bool written = false;
  if (how.palette.kind != kZnImagePaletteNone) {
    // GIF and PNG keep their transparency through the reduction.
    ZnImageIndexed* image = nullptr;
    written = ZnImageReduceToPalette(bitmap, how.palette, how.dither, format == 4 || format == 7, &image) &&
              ZnImageExportIndexed(image, format, how.metadata, stream, &count);
    ZnImageIndexedFree(image);
  } else {
    written = ZnImageExportBitmap(bitmap, format, how.dither, how.metadata, stream, &count);
  }
  ZnSHandleClose(stream);
  // The mask comes from the original bitmap, not from the reduced image, and is written only once
  // the picture itself has succeeded.
  if (written && !how.mask_path.empty()) {
    ZnSystemFileHandle* mask = nullptr;
    written = OpenFile(how.mask_path, kZnSFileModeWrite, &mask) && ZnPBMWriteMask(bitmap, mask, &count);
    ZnSHandleClose(mask);
  }
  DropError();
  if (!written) *r_failure = "cannot write " + how.format + " to " + path;
  return written;
}

bool ToolExportOptions(const ToolArguments& arguments, const std::string& path, ToolExport* r_export,
                       ZnImageMetadata* r_metadata, std::string* r_failure) {
  // An explicit --format wins over the extension. Its keyword is not checked here;
  // ToolWritePicture refuses an unknown one.
  r_export->format = arguments.Get("format", ToolFormatOfPath(path));
  if (r_export->format.empty()) {
    *r_failure = "no --format, and none from the name " + path;
    return false;
  }
  if (arguments.Has("quality")) {
    // The global property holds the quality to at most 100.
    const int quality = std::atoi(arguments.Get("quality").c_str());
    // Kept in a global rather than in the ToolExport, so it stays set for later exports in the
    // process. 150 becomes 100, -5 becomes 0, and a value that is not a number is read as 0.
    Znjpegquality = uint16_t(quality < 0 ? 0 : quality > 100 ? 100 : quality);
  }
  r_export->dither = arguments.Has("dither");
  r_export->mask_path = arguments.Get("mask");
  if (arguments.Has("density")) {
    *r_metadata = {kZnImageMetadataHasDensity, std::atof(arguments.Get("density").c_str())};
    // The export points at the caller's metadata, which must live until the picture is written.
    // Without --density the pointer stays null.
    r_export->metadata = r_metadata;
  }
  if (arguments.Has("palette")) {
    const std::string palette = arguments.Get("palette");
    if (palette.compare(0, 7, "optimal") == 0) {
      // The number starts at index 8, after "optimal:". "optimal:16" gives 16, while "optimal" and
      // "optimal:" give 256. A negative number turns into a huge unsigned one and fails the range
      // test below.
      uint32_t colours = palette.size() > 8 ? uint32_t(std::atoi(palette.c_str() + 8)) : 256;
      if (colours < 1 || colours > 256) {
        *r_failure = "an optimal palette has 1 to 256 colours";
        return false;
      }
      r_export->palette = {kZnImagePaletteOptimal, nullptr, colours};
    } else if (palette == "websafe") {
      // The web-safe palette is the 6 by 6 by 6 colour cube, hence 216.
      r_export->palette = {kZnImagePaletteWebSafe, nullptr, 216};
    } else if (palette.compare(0, 7, "custom:") == 0) {
      if (!ReadPaletteFile(palette.substr(7), &r_export->palette)) {
        *r_failure = "cannot read the palette of " + palette.substr(7);
        return false;
      }
    } else {
      *r_failure = "unknown palette \"" + palette + "\"";
      return false;
    }
  }
  return true;
}
