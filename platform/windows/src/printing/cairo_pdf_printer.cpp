// The PDF writer behind the "pdf" destination, over cairo's PDF surface:
// paths, images (JPEG bytes embedded as they are), groups with their blend
// modes, glyphs with their text (so that the PDF's text can be read back),
// anchors, links and bookmarks. cairo (and FreeType, whose faces cairo
// draws the glyphs from) are loaded by soname at the first PDF job, so the
// program needs neither to start.
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "windows/custom_printer.h"
#include "winapi/library_loader.h"

namespace {

// FreeType's handles, opaque here: only cairo looks inside a face.
using FtLibrary = void*;
using FtFace = void*;

// Each pointer is null until ZnPdfPrinterLibraryLoad has filled the table, so nothing here may be
// called before that has succeeded. The types are written out by hand and the symbol table casts
// them away, so the compiler cannot notice a signature that differs from cairo's. A new function
// needs both a field here and a line in kCairoSymbols.
struct CairoFunctions {
  cairo_surface_t* (*pdf_surface_create)(const char*, double, double);
  void (*pdf_surface_set_size)(cairo_surface_t*, double, double);
  int (*pdf_surface_add_outline)(cairo_surface_t*, int, const char*, const char*, cairo_pdf_outline_flags_t);
  void (*pdf_surface_set_metadata)(cairo_surface_t*, cairo_pdf_metadata_t, const char*);
  cairo_t* (*create)(cairo_surface_t*);
  void (*destroy)(cairo_t*);
  void (*surface_destroy)(cairo_surface_t*);
  void (*surface_finish)(cairo_surface_t*);
  cairo_status_t (*surface_status)(cairo_surface_t*);
  cairo_status_t (*status)(cairo_t*);
  const char* (*status_to_string)(cairo_status_t);
  void (*show_page)(cairo_t*);
  void (*save)(cairo_t*);
  void (*restore)(cairo_t*);
  void (*identity_matrix)(cairo_t*);
  void (*transform)(cairo_t*, const cairo_matrix_t*);
  void (*rectangle)(cairo_t*, double, double, double, double);
  void (*clip)(cairo_t*);
  void (*new_path)(cairo_t*);
  void (*move_to)(cairo_t*, double, double);
  void (*line_to)(cairo_t*, double, double);
  void (*curve_to)(cairo_t*, double, double, double, double, double, double);
  void (*close_path)(cairo_t*);
  void (*get_current_point)(cairo_t*, double*, double*);
  void (*set_source_rgb)(cairo_t*, double, double, double);
  void (*set_source)(cairo_t*, cairo_pattern_t*);
  void (*set_source_surface)(cairo_t*, cairo_surface_t*, double, double);
  cairo_pattern_t* (*get_source)(cairo_t*);
  cairo_pattern_t* (*pattern_create_linear)(double, double, double, double);
  cairo_pattern_t* (*pattern_create_radial)(double, double, double, double, double, double);
  cairo_pattern_t* (*pattern_create_for_surface)(cairo_surface_t*);
  void (*pattern_add_color_stop_rgba)(cairo_pattern_t*, double, double, double, double, double);
  void (*pattern_set_matrix)(cairo_pattern_t*, const cairo_matrix_t*);
  void (*pattern_set_extend)(cairo_pattern_t*, cairo_extend_t);
  void (*pattern_set_filter)(cairo_pattern_t*, cairo_filter_t);
  void (*pattern_destroy)(cairo_pattern_t*);
  void (*set_fill_rule)(cairo_t*, cairo_fill_rule_t);
  void (*fill)(cairo_t*);
  void (*stroke)(cairo_t*);
  void (*paint)(cairo_t*);
  void (*paint_with_alpha)(cairo_t*, double);
  void (*set_line_width)(cairo_t*, double);
  void (*set_line_cap)(cairo_t*, cairo_line_cap_t);
  void (*set_line_join)(cairo_t*, cairo_line_join_t);
  void (*set_dash)(cairo_t*, const double*, int, double);
  void (*set_miter_limit)(cairo_t*, double);
  void (*set_operator)(cairo_t*, cairo_operator_t);
  void (*push_group)(cairo_t*);
  cairo_pattern_t* (*pop_group)(cairo_t*);
  cairo_surface_t* (*image_surface_create)(cairo_format_t, int, int);
  unsigned char* (*image_surface_get_data)(cairo_surface_t*);
  int (*image_surface_get_stride)(cairo_surface_t*);
  void (*surface_flush)(cairo_surface_t*);
  void (*surface_mark_dirty)(cairo_surface_t*);
  cairo_status_t (*surface_set_mime_data)(cairo_surface_t*, const char*, const unsigned char*, unsigned long,
                                          cairo_destroy_func_t, void*);
  void (*tag_begin)(cairo_t*, const char*, const char*);
  void (*tag_end)(cairo_t*, const char*);
  void (*show_text_glyphs)(cairo_t*, const char*, int, const cairo_glyph_t*, int, const cairo_text_cluster_t*, int,
                           cairo_text_cluster_flags_t);
  void (*show_glyphs)(cairo_t*, const cairo_glyph_t*, int);
  void (*set_font_face)(cairo_t*, cairo_font_face_t*);
  void (*set_font_size)(cairo_t*, double);
  cairo_font_face_t* (*ft_font_face_create_for_ft_face)(FtFace, int);
  void (*font_face_destroy)(cairo_font_face_t*);
  cairo_status_t (*font_face_set_user_data)(cairo_font_face_t*, const cairo_user_data_key_t*, void*,
                                            cairo_destroy_func_t);
  cairo_status_t (*font_face_status)(cairo_font_face_t*);
};

struct FreeTypeFunctions {
  int (*init)(FtLibrary*);
  int (*new_face)(FtLibrary, const char*, long, FtFace*);
  int (*done_face)(FtFace);
};

// Shared by all printers and written only during the load. After that the tables are only read.
CairoFunctions Zncairo = {};
FreeTypeFunctions Znft2 = {};

// Pairs a symbol's name with the address of the pointer that receives it. The cast to void** lets
// pointers of many function types stand in one table.
#define ZN_CAIRO(field, name) {name, reinterpret_cast<void**>(&Zncairo.field)}
const ZnLibrarySymbol kCairoSymbols[] = {
    ZN_CAIRO(pdf_surface_create, "cairo_pdf_surface_create"),
    ZN_CAIRO(pdf_surface_set_size, "cairo_pdf_surface_set_size"),
    ZN_CAIRO(pdf_surface_add_outline, "cairo_pdf_surface_add_outline"),
    ZN_CAIRO(pdf_surface_set_metadata, "cairo_pdf_surface_set_metadata"),
    ZN_CAIRO(create, "cairo_create"),
    ZN_CAIRO(destroy, "cairo_destroy"),
    ZN_CAIRO(surface_destroy, "cairo_surface_destroy"),
    ZN_CAIRO(surface_finish, "cairo_surface_finish"),
    ZN_CAIRO(surface_status, "cairo_surface_status"),
    ZN_CAIRO(status, "cairo_status"),
    ZN_CAIRO(status_to_string, "cairo_status_to_string"),
    ZN_CAIRO(show_page, "cairo_show_page"),
    ZN_CAIRO(save, "cairo_save"),
    ZN_CAIRO(restore, "cairo_restore"),
    ZN_CAIRO(identity_matrix, "cairo_identity_matrix"),
    ZN_CAIRO(transform, "cairo_transform"),
    ZN_CAIRO(rectangle, "cairo_rectangle"),
    ZN_CAIRO(clip, "cairo_clip"),
    ZN_CAIRO(new_path, "cairo_new_path"),
    ZN_CAIRO(move_to, "cairo_move_to"),
    ZN_CAIRO(line_to, "cairo_line_to"),
    ZN_CAIRO(curve_to, "cairo_curve_to"),
    ZN_CAIRO(close_path, "cairo_close_path"),
    ZN_CAIRO(get_current_point, "cairo_get_current_point"),
    ZN_CAIRO(set_source_rgb, "cairo_set_source_rgb"),
    ZN_CAIRO(set_source, "cairo_set_source"),
    ZN_CAIRO(set_source_surface, "cairo_set_source_surface"),
    ZN_CAIRO(get_source, "cairo_get_source"),
    ZN_CAIRO(pattern_create_linear, "cairo_pattern_create_linear"),
    ZN_CAIRO(pattern_create_radial, "cairo_pattern_create_radial"),
    ZN_CAIRO(pattern_create_for_surface, "cairo_pattern_create_for_surface"),
    ZN_CAIRO(pattern_add_color_stop_rgba, "cairo_pattern_add_color_stop_rgba"),
    ZN_CAIRO(pattern_set_matrix, "cairo_pattern_set_matrix"),
    ZN_CAIRO(pattern_set_extend, "cairo_pattern_set_extend"),
    ZN_CAIRO(pattern_set_filter, "cairo_pattern_set_filter"),
    ZN_CAIRO(pattern_destroy, "cairo_pattern_destroy"),
    ZN_CAIRO(set_fill_rule, "cairo_set_fill_rule"),
    ZN_CAIRO(fill, "cairo_fill"),
    ZN_CAIRO(stroke, "cairo_stroke"),
    ZN_CAIRO(paint, "cairo_paint"),
    ZN_CAIRO(paint_with_alpha, "cairo_paint_with_alpha"),
    ZN_CAIRO(set_line_width, "cairo_set_line_width"),
    ZN_CAIRO(set_line_cap, "cairo_set_line_cap"),
    ZN_CAIRO(set_line_join, "cairo_set_line_join"),
    ZN_CAIRO(set_dash, "cairo_set_dash"),
    ZN_CAIRO(set_miter_limit, "cairo_set_miter_limit"),
    ZN_CAIRO(set_operator, "cairo_set_operator"),
    ZN_CAIRO(push_group, "cairo_push_group"),
    ZN_CAIRO(pop_group, "cairo_pop_group"),
    ZN_CAIRO(image_surface_create, "cairo_image_surface_create"),
    ZN_CAIRO(image_surface_get_data, "cairo_image_surface_get_data"),
    ZN_CAIRO(image_surface_get_stride, "cairo_image_surface_get_stride"),
    ZN_CAIRO(surface_flush, "cairo_surface_flush"),
    ZN_CAIRO(surface_mark_dirty, "cairo_surface_mark_dirty"),
    ZN_CAIRO(surface_set_mime_data, "cairo_surface_set_mime_data"),
    ZN_CAIRO(tag_begin, "cairo_tag_begin"),
    ZN_CAIRO(tag_end, "cairo_tag_end"),
    ZN_CAIRO(show_text_glyphs, "cairo_show_text_glyphs"),
    ZN_CAIRO(show_glyphs, "cairo_show_glyphs"),
    ZN_CAIRO(set_font_face, "cairo_set_font_face"),
    ZN_CAIRO(set_font_size, "cairo_set_font_size"),
    ZN_CAIRO(ft_font_face_create_for_ft_face, "cairo_ft_font_face_create_for_ft_face"),
    ZN_CAIRO(font_face_destroy, "cairo_font_face_destroy"),
    ZN_CAIRO(font_face_set_user_data, "cairo_font_face_set_user_data"),
    ZN_CAIRO(font_face_status, "cairo_font_face_status"),
};
#undef ZN_CAIRO

const ZnLibrarySymbol kFreeTypeSymbols[] = {
    {"FT_Init_FreeType", reinterpret_cast<void**>(&Znft2.init)},
    {"FT_New_Face", reinterpret_cast<void**>(&Znft2.new_face)},
    {"FT_Done_Face", reinterpret_cast<void**>(&Znft2.done_face)},
};

ZnLibraryImports g_cairo = {"libcairo.so.2", kCairoSymbols, sizeof(kCairoSymbols) / sizeof(kCairoSymbols[0]), nullptr};
ZnLibraryImports g_freetype = {"libfreetype.so.6", kFreeTypeSymbols,
                               sizeof(kFreeTypeSymbols) / sizeof(kFreeTypeSymbols[0]), nullptr};

// Guards the load state below. The attempt is made once per process, and its outcome and failure
// text stay as they are from then on.
std::mutex g_load_lock;
bool g_load_tried = false;
bool g_loaded = false;
std::string g_load_failure;
// One FreeType library serves the faces of every printer.
FtLibrary g_ft_library = nullptr;

// Only the address of this key matters to cairo, which tells one piece of user data from another
// by it. The contents are never read.
const cairo_user_data_key_t kFaceKey = {};

// Runs when cairo drops its last reference to a font face. That can be later than the printer's
// own release, as cairo may still hold the face in its caches, so the FreeType face must not be
// closed directly once this is attached.
void DoneFace(void* face) { Znft2.done_face(face); }

// The initializer follows the field order of cairo_matrix_t, where yx comes before xy. Swapping
// the two would turn rotations and shears the wrong way.
cairo_matrix_t Matrix(const ZnCustomPrinterTransform& t) { return {t.xx, t.yx, t.xy, t.yy, t.x0, t.y0}; }

// Text within single quotes of a tag's attributes.
std::string Quoted(const char* text) {
  // A quote or backslash in the text would otherwise end the value early or change what follows
  // it: it's becomes 'it\'s'. The text must not be null.
  std::string quoted = "'";
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '\'' || *c == '\\') quoted += '\\';
    quoted += *c;
  }
  return quoted + "'";
}

// Fixed notation with four decimals and no exponent, so a value as small as 0.00001 is written as
// zero.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// The blend number is used directly as an index, so the order of the table is part of the
// interface. It has 23 entries, 0 to 22; a larger number falls back to plain OVER.
cairo_operator_t OperatorOf(uint32_t blend) {
  static const cairo_operator_t kOperators[] = {
      CAIRO_OPERATOR_SOURCE,      CAIRO_OPERATOR_DEST,        CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_DEST_OVER,
      CAIRO_OPERATOR_IN,          CAIRO_OPERATOR_DEST_IN,     CAIRO_OPERATOR_OUT,         CAIRO_OPERATOR_DEST_OUT,
      CAIRO_OPERATOR_ATOP,        CAIRO_OPERATOR_DEST_ATOP,   CAIRO_OPERATOR_XOR,         CAIRO_OPERATOR_ADD,
      CAIRO_OPERATOR_MULTIPLY,    CAIRO_OPERATOR_SCREEN,      CAIRO_OPERATOR_OVERLAY,     CAIRO_OPERATOR_DARKEN,
      CAIRO_OPERATOR_LIGHTEN,     CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,  CAIRO_OPERATOR_HARD_LIGHT,
      CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_DIFFERENCE,  CAIRO_OPERATOR_EXCLUSION,
  };
  return blend < sizeof(kOperators) / sizeof(kOperators[0]) ? kOperators[blend] : CAIRO_OPERATOR_OVER;
}

class CairoPdfPrinter final : public ZnCustomPrinterInterface {
 public:
  // The printer frees itself, so it must have come from new and must not be touched afterwards.
  // The document is closed first, then the one reference that each cache entry holds on its font
  // face is given back.
  void Destroy() override {
    Close();
    for (auto& [key, face] : faces_) Zncairo.font_face_destroy(face);
    delete this;
  }

  // Of the gradients, only those that SetPaint can build as a cairo pattern are accepted: linear
  // and radial.
  bool CanFill(const ZnCustomPrinterPaintKind& kind) override {
    if (kind.type == kZnCustomPrinterPaintGradient)
      return kind.subtype == kZnCustomPrinterGradientLinear || kind.subtype == kZnCustomPrinterGradientRadial;
    return kind.type <= kZnCustomPrinterPaintPattern;
  }

  // GIF and PNG data would need decoding, which MakeSurface does not do: it takes raw pixels, or
  // JPEG bytes that it hands on unread.
  bool CanDrawImage(uint32_t type) override { return type != kZnCustomPrinterImageGif && type != kZnCustomPrinterImagePng; }

  // 22 is the last index of the table in OperatorOf, and the two have to change together. Opacity
  // does not matter here, as EndGroup can apply any.
  bool CanBeginGroup(uint32_t blend_mode, double) override { return blend_mode <= 22; }

  // The pointer looks into error_, so it holds only until that string changes or the printer is
  // destroyed.
  const char* GetError() override { return error_.empty() ? nullptr : error_.c_str(); }

  // A document still open is closed first. The surface is then opened at a provisional size, since
  // the real one is known only at the first BeginPage.
  bool BeginDocument(const ZnCustomPrinterDocument& document) override {
    Close();
    filename_ = document.filename != nullptr ? document.filename : "";
    // The metadata is kept in a list instead of going straight to cairo, because BeginPage may
    // throw the first surface away and Open has to set it all again on the next.
    metadata_.clear();
    if (document.title != nullptr && *document.title != 0) metadata_.push_back({CAIRO_PDF_METADATA_TITLE, document.title});
    for (uint32_t i = 0; i < document.option_count; ++i) {
      const std::string key = document.option_keys[i];
      // Minus one marks a key that is not PDF metadata, and such options are passed over. A
      // "title" option is added after the document's own title, so it is set later and replaces
      // it.
      const cairo_pdf_metadata_t field = key == "title"      ? CAIRO_PDF_METADATA_TITLE
                                         : key == "author"   ? CAIRO_PDF_METADATA_AUTHOR
                                         : key == "subject"  ? CAIRO_PDF_METADATA_SUBJECT
                                         : key == "keywords" ? CAIRO_PDF_METADATA_KEYWORDS
                                         : key == "creator"  ? CAIRO_PDF_METADATA_CREATOR
                                                             : cairo_pdf_metadata_t(-1);
      if (field != cairo_pdf_metadata_t(-1)) metadata_.push_back({field, document.option_values[i]});
    }
    pages_ = 0;
    outline_.clear();
    // In points, 612 by 792 is US Letter. If the first page has just this size, the surface is
    // kept.
    return Open(612, 792);
  }

  void CancelDocument() override {
    // The surface writes its pages out as it goes, and finishes the file
    // when it is let go: a cancelled job takes its file away again.
    const bool writing = surface_ != nullptr;
    Close();
    if (writing && !filename_.empty()) std::remove(filename_.c_str());
  }

  // The order matters: the structure element opened in Open is ended while the context still
  // exists, the context goes next, and only then is the surface finished.
  bool EndDocument() override {
    if (cr_ == nullptr) return false;
    Zncairo.tag_end(cr_, "Document");
    Zncairo.destroy(cr_);
    cr_ = nullptr;
    // Finishing writes the rest of the PDF, so write errors such as a full disk may show up only
    // now. The status has to be read after this and before the surface is destroyed.
    Zncairo.surface_finish(surface_);
    const cairo_status_t status = Zncairo.surface_status(surface_);
    Zncairo.surface_destroy(surface_);
    surface_ = nullptr;
    return status == CAIRO_STATUS_SUCCESS || Fail(status);
  }

  bool BeginPage(const ZnCustomPrinterPage& page) override {
    if (cr_ == nullptr) return false;
    // The first page has its own branch because the surface was opened before any page size was
    // known.
    if (pages_ == 0) {
      // cairo 1.16 damages the PDF when the first page is resized before
      // anything is drawn on it: the surface is made again at the size
      // instead (nothing has been written to it yet).
      if (page.width != width_ || page.height != height_) {
        // Close also empties the group stack. The file name and metadata outlive it, which is what
        // lets Open start over with the same document.
        Close();
        if (!Open(page.width, page.height)) return false;
      }
    } else if (page.width != width_ || page.height != height_) {
      // cairo wants a new size set before anything is drawn on the page, so this belongs here,
      // right after the previous page was shown. The size then stays for later pages until one
      // differs.
      Zncairo.pdf_surface_set_size(surface_, page.width, page.height);
      width_ = page.width;
      height_ = page.height;
    }
    // Counts from 1 for the first page, which is how cairo numbers pages in the outline links of
    // MakeBookmark.
    pages_ += 1;
    page_drawn_ = false;
    return Check();
  }

  bool EndPage() override {
    if (cr_ == nullptr) return false;
    Zncairo.show_page(cr_);
    return Check();
  }

  bool BeginGroup(const ZnCustomPrinterGroup& group) override {
    if (cr_ == nullptr) return false;
    // A copy of the group is kept until EndGroup, since its region, blend mode and opacity are
    // needed only when the content is put onto the page. This stack runs in step with cairo's own
    // stack of groups.
    groups_.push_back(group);
    Zncairo.push_group(cr_);
    return Check();
  }

  // Takes the innermost group's content as a pattern and paints it onto whatever lies below, which
  // may be an outer group. An EndGroup without a matching BeginGroup is refused before cairo is
  // called, as an unmatched pop would put the context into a lasting error.
  bool EndGroup() override {
    if (cr_ == nullptr || groups_.empty()) return false;
    const ZnCustomPrinterGroup group = groups_.back();
    groups_.pop_back();
    cairo_pattern_t* content = Zncairo.pop_group(cr_);
    // The save and restore keep the clip, source and operator from leaking into later drawing. The
    // operator has to be set after the pop, so that it acts on the group as a whole and not on the
    // shapes within it.
    Zncairo.save(cr_);
    Clip(group.region);
    Zncairo.set_source(cr_, content);
    Zncairo.set_operator(cr_, OperatorOf(group.blend_mode));
    Zncairo.paint_with_alpha(cr_, group.opacity);
    Zncairo.restore(cr_);
    // pop_group handed over a reference that is ours to release. The context held its own while
    // painting.
    Zncairo.pattern_destroy(content);
    return Check();
  }

  bool FillPath(const ZnCustomPrinterPath& path, bool even_odd, const ZnCustomPrinterPaint& paint,
                const ZnCustomPrinterTransform& transform, const ZnCustomPrinterRectangle& clip) override {
    if (cr_ == nullptr) return false;
    page_drawn_ = true;
    if (paint.type == kZnCustomPrinterPaintNone) return true;
    Zncairo.save(cr_);
    // The clip is set before the transform, so its rectangle is in page coordinates and not in
    // those of the path.
    Clip(clip);
    const cairo_matrix_t matrix = Matrix(transform);
    Zncairo.transform(cr_, &matrix);
    // cairo fixes a pattern to the coordinates in force when it becomes the source. The transform
    // therefore has to come first, so that gradients and tiles move and scale with the path.
    const bool painted = SetPaint(paint);
    AddPath(path);
    Zncairo.set_fill_rule(cr_, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (painted) Zncairo.fill(cr_);
    // A fill consumes the path, but when the paint drew nothing the path is still there, and
    // restore does not remove it because cairo keeps the path outside the saved state. The next
    // Clip would then add its rectangle to the leftover path and clip to both.
    Zncairo.new_path(cr_);
    Zncairo.restore(cr_);
    return Check();
  }

  bool StrokePath(const ZnCustomPrinterPath& path, const ZnCustomPrinterStroke& stroke,
                  const ZnCustomPrinterPaint& paint, const ZnCustomPrinterTransform& transform,
                  const ZnCustomPrinterRectangle& clip) override {
    if (cr_ == nullptr) return false;
    if (paint.type == kZnCustomPrinterPaintNone) return true;
    page_drawn_ = true;
    Zncairo.save(cr_);
    Clip(clip);
    const cairo_matrix_t matrix = Matrix(transform);
    Zncairo.transform(cr_, &matrix);
    const bool painted = SetPaint(paint);
    AddPath(path);
    Zncairo.set_line_width(cr_, stroke.thickness);
    Zncairo.set_line_cap(cr_, stroke.cap == 0 ? CAIRO_LINE_CAP_BUTT
                              : stroke.cap == 1 ? CAIRO_LINE_CAP_ROUND
                                                : CAIRO_LINE_CAP_SQUARE);
    Zncairo.set_line_join(cr_, stroke.join == 0 ? CAIRO_LINE_JOIN_BEVEL
                               : stroke.join == 1 ? CAIRO_LINE_JOIN_ROUND
                                                  : CAIRO_LINE_JOIN_MITER);
    // The limit matters only for mitered joins. Beyond it cairo bevels the corner instead of
    // drawing a long spike.
    Zncairo.set_miter_limit(cr_, stroke.miter_limit);
    // Without dashes nothing needs setting, as the restore at the end of each stroke brings back
    // the solid line.
    if (stroke.dash_count > 0) Zncairo.set_dash(cr_, stroke.dashes, int(stroke.dash_count), stroke.dash_offset);
    if (painted) Zncairo.stroke(cr_);
    Zncairo.new_path(cr_);
    Zncairo.restore(cr_);
    return Check();
  }

  bool DrawImage(const ZnCustomPrinterImage& image, const ZnCustomPrinterTransform& transform,
                 const ZnCustomPrinterRectangle& clip) override {
    if (cr_ == nullptr) return false;
    page_drawn_ = true;
    // Made before the save, so that a failure can return without leaving an unmatched save behind.
    cairo_surface_t* surface = MakeSurface(image);
    if (surface == nullptr) return false;
    Zncairo.save(cr_);
    Clip(clip);
    const cairo_matrix_t matrix = Matrix(transform);
    Zncairo.transform(cr_, &matrix);
    Zncairo.set_source_surface(cr_, surface, 0, 0);
    // Pixels drawn at their size or larger stay sharp; smaller (the
    // flattened bitmaps at four times the page) are smoothed.
    const bool enlarged = std::fabs(transform.xx) >= 1.0 && std::fabs(transform.yy) >= 1.0;
    // The filter belongs to the source pattern, so it can be set only once the surface has become
    // the source.
    Zncairo.pattern_set_filter(Zncairo.get_source(cr_), enlarged ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    Zncairo.rectangle(cr_, 0, 0, image.width, image.height);
    Zncairo.fill(cr_);
    Zncairo.restore(cr_);
    // Drops our reference only. cairo keeps the surface for as long as the page content needs it.
    Zncairo.surface_destroy(surface);
    return Check();
  }

  bool DrawGlyphs(const ZnCustomPrinterGlyph* glyphs, uint32_t glyph_count, const char* text, uint32_t text_length,
                  const uint32_t* clusters, const ZnCustomPrinterFont& font, const ZnCustomPrinterPaint& paint,
                  const ZnCustomPrinterTransform& transform, const ZnCustomPrinterRectangle& clip) override {
    if (cr_ == nullptr) return false;
    if (glyph_count == 0) return true;
    page_drawn_ = true;
    // The face stays owned by the cache in faces_, so it is not released here.
    cairo_font_face_t* face = FaceOf(font.handle);
    if (face == nullptr) return false;
    std::vector<cairo_glyph_t> placed(glyph_count);
    // The positions are passed on in the coordinates of the transform, as absolute places and not
    // as advances.
    for (uint32_t i = 0; i < glyph_count; ++i) placed[i] = {glyphs[i].id, glyphs[i].x, glyphs[i].y};
    // The byte map as cairo's clusters: runs of bytes of one cluster, each
    // with the glyphs from its first to the next cluster's.
    std::vector<cairo_text_cluster_t> runs;
    // Stays true only while the map can be expressed as cairo clusters. cairo puts the context
    // into an error if clusters do not cover the text and glyphs exactly, so in doubt the glyphs
    // are drawn without their text.
    bool mapped = true;
    for (uint32_t at = 0; at < text_length && mapped;) {
      uint32_t end = at;
      while (end < text_length && clusters[end] == clusters[at]) ++end;
      // With clusters 0, 0, 1 for three bytes and two glyphs, the first run has two bytes and
      // glyph 0, and the second has one byte and glyph 1. The last run takes all glyphs up to
      // glyph_count.
      const uint32_t next = end < text_length ? clusters[end] : glyph_count;
      // A map that runs backwards, as right-to-left text can give, or that points past the glyphs
      // cannot be used. The run added below is then wrong, but it is never passed on.
      if (next < clusters[at] || next > glyph_count) mapped = false;
      runs.push_back({int(end - at), int(next - clusters[at])});
      at = end;
    }
    // The first byte must belong to glyph 0, or the glyphs before its cluster would be in no run.
    if (mapped && (text_length == 0 || clusters[0] != 0)) mapped = false;
    Zncairo.save(cr_);
    Clip(clip);
    const cairo_matrix_t matrix = Matrix(transform);
    Zncairo.transform(cr_, &matrix);
    SetPaint(paint);
    Zncairo.set_font_face(cr_, face);
    Zncairo.set_font_size(cr_, font.size);
    if (mapped)
      Zncairo.show_text_glyphs(cr_, text, int(text_length), placed.data(), int(glyph_count), runs.data(),
                               int(runs.size()), cairo_text_cluster_flags_t(0));
    else
      Zncairo.show_glyphs(cr_, placed.data(), int(glyph_count));
    Zncairo.restore(cr_);
    return Check();
  }

  // The place is given by the x and y attributes, so the tag is opened and closed at once with
  // nothing drawn inside. A link reaches it by the same name in its dest attribute.
  bool MakeAnchor(const ZnCustomPrinterPoint& point, const char* name) override {
    if (cr_ == nullptr) return false;
    MarkPage();
    const std::string attributes = "name=" + Quoted(name) + " x=" + Number(point.x) + " y=" + Number(point.y);
    Zncairo.tag_begin(cr_, CAIRO_TAG_DEST, attributes.c_str());
    Zncairo.tag_end(cr_, CAIRO_TAG_DEST);
    return Check();
  }

  bool MakeLink(const ZnCustomPrinterRectangle& area, const char* target, uint32_t link_type) override {
    if (cr_ == nullptr) return false;
    MarkPage();
    std::string destination = target;
    // Type 1 names an anchor, 2 a URL; a plain link is an anchor when it
    // starts with "#", else a URL.
    bool anchor = link_type == 1;
    if (link_type == 0 && !destination.empty() && destination[0] == '#') anchor = true;
    // The mark is not part of an anchor's name: "#intro" becomes dest='intro', for type 1 as well
    // as for type 0. A target of type 2 keeps it and stays a URL.
    if (anchor && !destination.empty() && destination[0] == '#') destination.erase(0, 1);
    // cairo takes the rectangle as x, y, width and height, so the right and bottom edges are
    // turned into lengths: left 10 and right 60 give a width of 50.
    const std::string attributes = std::string(anchor ? "dest=" : "uri=") + Quoted(destination.c_str()) + " rect=[" +
                                   Number(area.left) + " " + Number(area.top) + " " + Number(area.right - area.left) +
                                   " " + Number(area.bottom - area.top) + "]";
    Zncairo.tag_begin(cr_, CAIRO_TAG_LINK, attributes.c_str());
    Zncairo.tag_end(cr_, CAIRO_TAG_LINK);
    return Check();
  }

  bool MakeBookmark(const ZnCustomPrinterPoint& point, const char* title, uint32_t depth, bool closed) override {
    if (cr_ == nullptr) return false;
    // The parent is the last bookmark one level up (the root at level 0).
    if (depth > outline_.size()) depth = uint32_t(outline_.size());
    // outline_ holds the ids on the way from the root to the latest bookmark, one for each level.
    // A depth that skips levels has been cut down to one below the latest: depth 5 after a single
    // top-level bookmark counts as 1.
    const int parent = depth == 0 ? CAIRO_PDF_OUTLINE_ROOT : outline_[depth - 1];
    // A bookmark made before any page has begun points at page 1.
    const std::string link = "page=" + std::to_string(pages_ > 0 ? pages_ : 1) + " pos=[" + Number(point.x) + " " +
                             Number(point.y) + "]";
    const int id = Zncairo.pdf_surface_add_outline(surface_, parent, title, link.c_str(),
                                                   closed ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    // Forgets the bookmarks at this level and deeper, so that the new one becomes the parent for
    // what follows. After A at depth 0 and B at depth 1, a C at depth 1 leaves A and C.
    outline_.resize(depth);
    outline_.push_back(id);
    return Check();
  }

 private:
  // cairo 1.16 leaves out the anchors and links of a page on which nothing
  // was drawn: such a page gets one white point in its corner, which paper
  // shows as it is.
  void MarkPage() {
    // Once per page is enough: BeginPage resets the flag, and real drawing sets it too.
    if (page_drawn_) return;
    page_drawn_ = true;
    Zncairo.save(cr_);
    // Puts the point in the page's corner whatever transform is in force. The restore brings the
    // transform back.
    Zncairo.identity_matrix(cr_);
    Zncairo.set_source_rgb(cr_, 1, 1, 1);
    Zncairo.rectangle(cr_, 0, 0, 1, 1);
    Zncairo.fill(cr_);
    Zncairo.restore(cr_);
  }

  // Returns false always, so that callers can record an error and report it in one expression.
  bool Fail(cairo_status_t status) {
    error_ = std::string("cairo: ") + Zncairo.status_to_string(status);
    return false;
  }

  // Called at the end of each operation. A cairo context keeps its first error and ignores later
  // drawing, so one look at the end covers all the calls before it. Once error_ is set, each later
  // Check fails too and leaves its text alone.
  bool Check() {
    if (!error_.empty()) return false;
    const cairo_status_t status = cr_ != nullptr ? Zncairo.status(cr_) : CAIRO_STATUS_NULL_POINTER;
    return status == CAIRO_STATUS_SUCCESS || Fail(status);
  }

  // Leaves either both the surface and the context set, or neither when the surface cannot be
  // made. It overwrites both pointers without releasing them, so whatever was open must be closed
  // first.
  bool Open(double width, double height) {
    surface_ = Zncairo.pdf_surface_create(filename_.c_str(), width, height);
    // cairo does not return null on failure but a surface in an error state, which has to be asked
    // for its status and still be destroyed.
    if (Zncairo.surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      const cairo_status_t status = Zncairo.surface_status(surface_);
      Zncairo.surface_destroy(surface_);
      surface_ = nullptr;
      return Fail(status);
    }
    width_ = width;
    height_ = height;
    for (const auto& [field, value] : metadata_) Zncairo.pdf_surface_set_metadata(surface_, field, value.c_str());
    cr_ = Zncairo.create(surface_);
    // The document is one structure element: without a structure tree,
    // cairo 1.16 writes link annotations that refer to an object it never
    // writes, and the PDF comes out damaged.
    Zncairo.tag_begin(cr_, "Document", "");
    return Check();
  }

  // May be called with nothing open, and more than once. Destroying the surface also finishes the
  // file, which is why CancelDocument removes it only after this.
  void Close() {
    if (cr_ != nullptr) Zncairo.destroy(cr_);
    if (surface_ != nullptr) Zncairo.surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    groups_.clear();
  }

  void Clip(const ZnCustomPrinterRectangle& clip) {
    // A rectangle with its edges reversed becomes an empty one, which clips everything away, where
    // a negative width would give cairo a mirrored rectangle. A clip can only shrink the one in
    // force, so callers wrap this in save and restore.
    Zncairo.rectangle(cr_, clip.left, clip.top, std::max(0.0, clip.right - clip.left),
                      std::max(0.0, clip.bottom - clip.top));
    Zncairo.clip(cr_);
  }

  // The commands and points are separate arrays: each command takes as many points as it needs,
  // and the list must end with kZnCustomPrinterPathEnd. No count is passed that could stop the
  // loop otherwise.
  void AddPath(const ZnCustomPrinterPath& path) {
    Zncairo.new_path(cr_);
    const ZnCustomPrinterPoint* p = path.points;
    for (const uint32_t* c = path.commands; *c != kZnCustomPrinterPathEnd; ++c) {
      switch (*c) {
        case kZnCustomPrinterPathClose: Zncairo.close_path(cr_); break;
        case kZnCustomPrinterPathMoveTo: Zncairo.move_to(cr_, p[0].x, p[0].y), p += 1; break;
        case kZnCustomPrinterPathLineTo: Zncairo.line_to(cr_, p[0].x, p[0].y), p += 1; break;
        case kZnCustomPrinterPathCubicTo:
          Zncairo.curve_to(cr_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
          p += 3;
          break;
        // cairo has only cubic curves, so the quadratic is raised to the cubic of the same shape,
        // with each control point two thirds of the way from an end to the single one. From (0,0)
        // with control (3,3) to (6,0), they come out as (2,2) and (4,2).
        case kZnCustomPrinterPathQuadraticTo: {
          double x0 = 0, y0 = 0;
          // The start of the curve is not among its points, so it is read back from cairo, in the
          // same coordinates as the path.
          Zncairo.get_current_point(cr_, &x0, &y0);
          Zncairo.curve_to(cr_, x0 + 2.0 / 3.0 * (p[0].x - x0), y0 + 2.0 / 3.0 * (p[0].y - y0),
                           p[1].x + 2.0 / 3.0 * (p[0].x - p[1].x), p[1].y + 2.0 / 3.0 * (p[0].y - p[1].y), p[1].x,
                           p[1].y);
          p += 2;
          break;
        }
        // The number of points of an unknown command is not known, so the rest could not be read
        // in step. The path keeps what was added before.
        default: return;
      }
    }
  }

  // False when the paint draws nothing.
  bool SetPaint(const ZnCustomPrinterPaint& paint) {
    switch (paint.type) {
      case kZnCustomPrinterPaintSolid: Zncairo.set_source_rgb(cr_, paint.red, paint.green, paint.blue); return true;
      case kZnCustomPrinterPaintPattern: {
        cairo_surface_t* surface = MakeSurface(paint.image);
        if (surface == nullptr) return false;
        cairo_pattern_t* pattern = Zncairo.pattern_create_for_surface(surface);
        // The pattern holds its own reference to the surface, and further down the context holds
        // one to the pattern. Each of ours can go as soon as it is handed on.
        Zncairo.surface_destroy(surface);
        cairo_matrix_t matrix = Matrix(paint.image_transform);
        // cairo's pattern matrix leads from the drawing to the pattern, the opposite way to the
        // transform given here, hence the inverse. If there is none, the pattern keeps its
        // identity matrix.
        if (Invert(&matrix)) Zncairo.pattern_set_matrix(pattern, &matrix);
        Zncairo.pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        Zncairo.set_source(cr_, pattern);
        Zncairo.pattern_destroy(pattern);
        return true;
      }
      case kZnCustomPrinterPaintGradient: {
        // Gradients are built at unit size, a circle of radius 1 or a line from 0 to 1, and
        // gradient_transform gives them their place and size.
        cairo_pattern_t* pattern = paint.gradient_kind == kZnCustomPrinterGradientRadial
                                       ? Zncairo.pattern_create_radial(0, 0, 0, 0, 0, 1)
                                       : Zncairo.pattern_create_linear(0, 0, 1, 0);
        // Zero and one both mean a single run.
        const uint32_t repeat = paint.repeat > 1 ? paint.repeat : 1;
        for (uint32_t i = 0; i < paint.stop_count; ++i) {
          const ZnCustomPrinterGradientStop& s = paint.stops[i];
          Zncairo.pattern_add_color_stop_rgba(pattern, s.offset, s.red, s.green, s.blue, s.alpha);
        }
        cairo_matrix_t matrix = Matrix(paint.gradient_transform);
        // Shortens the gradient's axis so that the repeats fit into its length: a linear gradient
        // 200 long with 4 repeats gets runs of 50, and the repeating extend below lays them end to
        // end.
        if (repeat > 1) {
          matrix.xx /= repeat;
          matrix.yx /= repeat;
        }
        if (Invert(&matrix)) Zncairo.pattern_set_matrix(pattern, &matrix);
        // Mirroring wins over wrapping. With neither and a single run, the end colors continue
        // outward.
        Zncairo.pattern_set_extend(pattern, paint.mirror ? CAIRO_EXTEND_REFLECT
                                            : paint.wrap || repeat > 1 ? CAIRO_EXTEND_REPEAT
                                                                       : CAIRO_EXTEND_PAD);
        Zncairo.set_source(cr_, pattern);
        Zncairo.pattern_destroy(pattern);
        return true;
      }
      default: return false;
    }
  }

  // Replaces the matrix by its inverse, or leaves it untouched and returns false when it is
  // singular or not finite. A scale of 2 with an offset of 10 becomes a scale of 0.5 with an
  // offset of -5.
  static bool Invert(cairo_matrix_t* m) {
    const double det = m->xx * m->yy - m->xy * m->yx;
    if (det == 0 || !std::isfinite(det)) return false;
    // Built in full before it is stored, since each field is worked out from several of the old
    // ones.
    const cairo_matrix_t i = {m->yy / det,
                              -m->yx / det,
                              -m->xy / det,
                              m->xx / det,
                              (m->xy * m->y0 - m->yy * m->x0) / det,
                              (m->yx * m->x0 - m->xx * m->y0) / det};
    *m = i;
    return true;
  }

  // Returns a new surface that the caller must destroy, or null for an empty or too large image,
  // too little data or a failed allocation. 32767 is the most cairo accepts for either side.
  cairo_surface_t* MakeSurface(const ZnCustomPrinterImage& image) {
    if (image.width == 0 || image.height == 0 || image.width > 32767 || image.height > 32767) return nullptr;
    const bool jpeg = image.type == kZnCustomPrinterImageJpeg;
    // JPEG has no alpha, and RGB24 ignores the fourth byte of each pixel. Everything else is taken
    // as ARGB32, whose colors cairo expects to be premultiplied by alpha.
    const bool opaque = image.type == kZnCustomPrinterImageOpaque || jpeg;
    cairo_surface_t* surface =
        Zncairo.image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, int(image.width), int(image.height));
    if (Zncairo.surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      Zncairo.surface_destroy(surface);
      return nullptr;
    }
    if (jpeg) {
      // The bytes go into the PDF as they are; the surface only carries them.
      auto* bytes = new (std::nothrow) std::vector<unsigned char>(static_cast<const unsigned char*>(image.data),
                                                                  static_cast<const unsigned char*>(image.data) +
                                                                      image.data_size);
      if (bytes == nullptr) {
        Zncairo.surface_destroy(surface);
        return nullptr;
      }
      Zncairo.surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, bytes->data(), bytes->size(),
                                    [](void* data) { delete static_cast<std::vector<unsigned char>*>(data); }, bytes);
      return surface;
    }
    // Computed in size_t, so that the product does not overflow 32 bits. Shorter data would make
    // the row copy read past its end.
    if (image.data_size < size_t(image.width) * 4 * image.height) {
      Zncairo.surface_destroy(surface);
      return nullptr;
    }
    // cairo asks for a flush before its pixels are touched directly, and for mark_dirty
    // afterwards, so that it does not go on using an older state of the surface.
    Zncairo.surface_flush(surface);
    unsigned char* rows = Zncairo.image_surface_get_data(surface);
    const int stride = Zncairo.image_surface_get_stride(surface);
    // Rows may be padded, and the padding is derived from the total size: 32 bytes for an image 3
    // wide and 2 high give 16 per row, of which 12 are copied. cairo's own stride can differ, so
    // the rows are copied one by one.
    const size_t source_stride = image.data_size / image.height;
    for (uint32_t y = 0; y < image.height; ++y)
      std::memcpy(rows + size_t(y) * stride, static_cast<const unsigned char*>(image.data) + y * source_stride,
                  size_t(image.width) * 4);
    Zncairo.surface_mark_dirty(surface);
    return surface;
  }

  // Finds the font's file and makes a cairo face from it once per printer. The result is borrowed
  // from the cache, and null means that the file or face could not be had.
  cairo_font_face_t* FaceOf(HFONT font) {
    std::string path;
    int index = 0;
    if (!ZnTextFontFile(font, &path, &index)) return nullptr;
    // The index is part of the key because a collection file holds several faces under one path.
    const std::string key = path + "#" + std::to_string(index);
    if (auto found = faces_.find(key); found != faces_.end()) return found->second;
    FtFace ft = nullptr;
    if (Znft2.new_face(g_ft_library, path.c_str(), index, &ft) != 0) return nullptr;
    cairo_font_face_t* face = Zncairo.ft_font_face_create_for_ft_face(ft, 0);
    // From the moment the user data is set, cairo closes the FreeType face. If either step fails
    // that has not been arranged, so it is closed by hand below, after the cairo face that uses
    // it.
    if (Zncairo.font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        Zncairo.font_face_set_user_data(face, &kFaceKey, ft, DoneFace) != CAIRO_STATUS_SUCCESS) {
      Zncairo.font_face_destroy(face);
      Znft2.done_face(ft);
      return nullptr;
    }
    faces_[key] = face;
    return face;
  }

  std::string filename_;
  // Kept in the order given, as Open replays it and a later entry for the same field replaces an
  // earlier one.
  std::vector<std::pair<cairo_pdf_metadata_t, std::string>> metadata_;
  // The size the surface has now, which BeginPage compares with to see whether a change is needed.
  double width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::string error_;
  std::vector<ZnCustomPrinterGroup> groups_;
  std::vector<int> outline_;
  uint32_t pages_ = 0;
  bool page_drawn_ = false;
  // Holds one reference for each face and lasts over several documents, until Destroy.
  std::map<std::string, cairo_font_face_t*> faces_;
};

}  // namespace

// Can be called from several threads and as often as wanted. The first call does the work and
// later ones return its result, so a library installed after a failure is not noticed until the
// program starts again.
bool ZnPdfPrinterLibraryLoad(const char** r_failure) {
  std::lock_guard<std::mutex> hold(g_load_lock);
  if (!g_load_tried) {
    g_load_tried = true;
    // The steps stop at the first failure, so FreeType is not tried without cairo, and is
    // initialized only when both libraries are loaded.
    g_loaded = ZnLibraryImportsLoad(&g_cairo, &g_load_failure) && ZnLibraryImportsLoad(&g_freetype, &g_load_failure) &&
               Znft2.init(&g_ft_library) == 0;
    // A failed initialization leaves no text of its own, so one is supplied, and a failure always
    // has a message to show.
    if (!g_loaded && g_load_failure.empty()) g_load_failure = "libfreetype.so.6 cannot be started";
  }
  // The text belongs to the global string, which does not change after the first attempt. The
  // caller may keep the pointer and must not free it.
  if (r_failure != nullptr) *r_failure = g_loaded ? nullptr : g_load_failure.c_str();
  return g_loaded;
}

ZnCustomPrinterInterface* ZnCustomPrinterCreate() {
  // The printer calls through the function tables without checking them, so none may exist unless
  // the load succeeded.
  if (!ZnPdfPrinterLibraryLoad(nullptr)) return nullptr;
  // Null when memory runs out. The caller gives the printer back through Destroy, not with delete.
  return new (std::nothrow) CairoPdfPrinter();
}
