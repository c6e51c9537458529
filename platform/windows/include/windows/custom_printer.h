// Printing to a destination instead of a printer: the only destination is
// "pdf". The printer hands every page to a printer library object through
// the records below; the device is a recording context whose marks become
// the library's path, image, text, group and link operations, and what the
// library cannot express is flattened into bitmaps at four times the page
// scale. The library is the PDF writer compiled into this program over
// cairo's PDF surface (cairo_pdf_printer.cpp), which loads cairo by soname
// at the first PDF job.
#pragma once

#include <cstdint>

#include "engine/printer.h"
#include "winapi/text.h"

struct ZnFont;
struct ZnWin32PlatformFont;

// ---- The records passed to the library ------------------------------------------------

struct ZnCustomPrinterDocument {
  const char* title;
  const char* filename;  // UTF-8
  uint32_t option_count;
  const char* const* option_keys;
  const char* const* option_values;
};

struct ZnCustomPrinterPage {
  double width, height, scale;
};

// x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
struct ZnCustomPrinterTransform {
  double xx, xy, yx, yy, x0, y0;
};

struct ZnCustomPrinterRectangle {
  double left, top, right, bottom;
};

struct ZnCustomPrinterPoint {
  double x, y;
};

enum ZnCustomPrinterPathCommand : uint32_t {
  kZnCustomPrinterPathEnd = 0,
  kZnCustomPrinterPathClose = 1,
  kZnCustomPrinterPathMoveTo = 2,
  kZnCustomPrinterPathLineTo = 3,
  kZnCustomPrinterPathCubicTo = 4,
  kZnCustomPrinterPathQuadraticTo = 5,
};

struct ZnCustomPrinterPath {
  const uint32_t* commands;  // ended by kZnCustomPrinterPathEnd
  const ZnCustomPrinterPoint* points;
};

enum ZnCustomPrinterImageType : uint32_t {
  kZnCustomPrinterImageOpaque = 1,
  kZnCustomPrinterImageMasked = 2,  // alpha only 0 or 255
  kZnCustomPrinterImageAlpha = 3,
  kZnCustomPrinterImageGif = 4,
  kZnCustomPrinterImageJpeg = 5,
  kZnCustomPrinterImagePng = 6,
};

struct ZnCustomPrinterImage {
  uint32_t type;
  const void* identity;
  uint32_t width, height;
  const void* data;  // premultiplied packed pixels, rows of width × 4 bytes, or the compressed bytes
  uint32_t data_size;
};

enum ZnCustomPrinterPaintType : uint32_t {
  kZnCustomPrinterPaintNone = 0,
  kZnCustomPrinterPaintSolid = 1,
  kZnCustomPrinterPaintPattern = 2,
  kZnCustomPrinterPaintGradient = 3,
};

enum ZnCustomPrinterGradientKind : uint32_t {
  kZnCustomPrinterGradientLinear = 1,
  kZnCustomPrinterGradientRadial = 2,
  kZnCustomPrinterGradientConical = 3,
  kZnCustomPrinterGradientDiamond = 4,
  kZnCustomPrinterGradientSpiral = 5,
  kZnCustomPrinterGradientXY = 6,
  kZnCustomPrinterGradientSqrtXY = 7,
};

struct ZnCustomPrinterGradientStop {
  double red, green, blue, alpha, offset;
};

struct ZnCustomPrinterPaint {
  uint32_t type;
  // Solid.
  double red, green, blue;
  // Pattern.
  ZnCustomPrinterImage image;
  ZnCustomPrinterTransform image_transform;
  // Gradient.
  uint32_t gradient_kind;
  bool mirror, wrap;
  uint32_t repeat;
  uint32_t stop_count;
  const ZnCustomPrinterGradientStop* stops;
  ZnCustomPrinterTransform gradient_transform;
};

struct ZnCustomPrinterPaintKind {
  uint32_t type, subtype;
};

struct ZnCustomPrinterStroke {
  double thickness;
  uint32_t cap;   // 0 butt, 1 round, 2 square
  uint32_t join;  // 0 bevel, 1 round, 2 miter
  uint32_t dash_count;
  double dash_offset;
  const double* dashes;
  double miter_limit;
};

struct ZnCustomPrinterGroup {
  uint32_t blend_mode;
  double opacity;
  ZnCustomPrinterRectangle region;
};

struct ZnCustomPrinterGlyph {
  uint32_t id;
  double x, y;
};

struct ZnCustomPrinterFont {
  double size;
  HFONT handle;
};

// The library's printer object, in the order of its operations; each
// answering bool answers success.
class ZnCustomPrinterInterface {
 public:
  virtual void Destroy() = 0;
  virtual bool CanFill(const ZnCustomPrinterPaintKind& kind) = 0;
  virtual bool CanDrawImage(uint32_t image_type) = 0;
  virtual bool CanBeginGroup(uint32_t blend_mode, double opacity) = 0;
  // Non-null once the library has failed.
  virtual const char* GetError() = 0;
  virtual bool BeginDocument(const ZnCustomPrinterDocument& document) = 0;
  virtual void CancelDocument() = 0;
  virtual bool EndDocument() = 0;
  virtual bool BeginPage(const ZnCustomPrinterPage& page) = 0;
  virtual bool EndPage() = 0;
  virtual bool BeginGroup(const ZnCustomPrinterGroup& group) = 0;
  virtual bool EndGroup() = 0;
  virtual bool FillPath(const ZnCustomPrinterPath& path, bool even_odd, const ZnCustomPrinterPaint& paint,
                        const ZnCustomPrinterTransform& transform, const ZnCustomPrinterRectangle& clip) = 0;
  virtual bool StrokePath(const ZnCustomPrinterPath& path, const ZnCustomPrinterStroke& stroke,
                          const ZnCustomPrinterPaint& paint, const ZnCustomPrinterTransform& transform,
                          const ZnCustomPrinterRectangle& clip) = 0;
  virtual bool DrawImage(const ZnCustomPrinterImage& image, const ZnCustomPrinterTransform& transform,
                         const ZnCustomPrinterRectangle& clip) = 0;
  // The cluster map gives, for each byte of the UTF-8 text, the glyph
  // cluster of the UTF-16 character it encodes.
  virtual bool DrawGlyphs(const ZnCustomPrinterGlyph* glyphs, uint32_t glyph_count, const char* text,
                          uint32_t text_length, const uint32_t* clusters, const ZnCustomPrinterFont& font,
                          const ZnCustomPrinterPaint& paint, const ZnCustomPrinterTransform& transform,
                          const ZnCustomPrinterRectangle& clip) = 0;
  virtual bool MakeAnchor(const ZnCustomPrinterPoint& point, const char* name) = 0;
  virtual bool MakeLink(const ZnCustomPrinterRectangle& area, const char* target, uint32_t link_type) = 0;
  virtual bool MakeBookmark(const ZnCustomPrinterPoint& point, const char* title, uint32_t depth, bool closed) = 0;

 protected:
  ~ZnCustomPrinterInterface() = default;
};

// ---- The library --------------------------------------------------------------------------

// Loads what the PDF writer needs (cairo); false with the reason when it
// cannot. Remembered: a failed load is not tried again.
bool ZnPdfPrinterLibraryLoad(const char** r_failure);
// A new printer object of the PDF writer, or null.
ZnCustomPrinterInterface* ZnCustomPrinterCreate();

// ---- The printer ---------------------------------------------------------------------------

// The printer for the destination, or null (another destination, or the
// library cannot load): the factory the platform installs into the engine.
// Its settings are copied from the current printer (Znprinter).
ZnPrinter* ZnCustomPrinterCreateForDestination(const char* destination, const char* file, ZnArrayRef options);
// The same over a library object of the caller's (the printer owns it).
ZnPrinter* ZnCustomPrinterCreateWithLibrary(const char* destination, const char* file, ZnArrayRef options,
                                            ZnCustomPrinterInterface* library);
// Installs it with ZnEngineSetCustomPrinterFactory.
void ZnCustomPrinterInstall();

// The platform font of an engine font, which the program's composition
// supplies (the font library sits above this one); without it text prints
// flattened.
using ZnCustomPrinterFontResolver = const ZnWin32PlatformFont* (*)(ZnFont* font);
void ZnCustomPrinterSetFontResolver(ZnCustomPrinterFontResolver resolver);
