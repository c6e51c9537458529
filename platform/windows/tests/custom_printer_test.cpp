// The printer of the "pdf" destination: what its device asks of the
// printer library and in which order (pages begun by the first drawing or
// mark, landscape pages, groups only where a layer changes the result), and
// the PDF writer over cairo, whose pages poppler's tools read back.
#include "windows/custom_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "render/drawing_context.h"
#include "windows/win32_fonts.h"

namespace {

// A library that notes each call and succeeds.
class NotingLibrary final : public ZnCustomPrinterInterface {
 public:
  // The log is borrowed from the fixture and must outlive the library, since Destroy still writes
  // to it.
  explicit NotingLibrary(std::vector<std::string>* log) : log_(log) {}
  // The object deletes itself and so must be made with new; the line is logged first, while log_
  // can still be read.
  void Destroy() override {
    log_->push_back("destroy");
    delete this;
  }
  // This and the next two answer yes to every question, so no refusal here can turn a drawing call
  // into something else.
  bool CanFill(const ZnCustomPrinterPaintKind&) override { return true; }
  bool CanDrawImage(uint32_t) override { return true; }
  bool CanBeginGroup(uint32_t, double) override { return true; }
  const char* GetError() override { return nullptr; }
  // Options follow the title and file name in the order given, as in "document doc out.pdf
  // author=Me".
  bool BeginDocument(const ZnCustomPrinterDocument& document) override {
    std::string line = std::string("document ") + document.title + " " + document.filename;
    for (uint32_t i = 0; i < document.option_count; ++i)
      line += std::string(" ") + document.option_keys[i] + "=" + document.option_values[i];
    log_->push_back(line);
    return true;
  }
  void CancelDocument() override { log_->push_back("cancel"); }
  bool EndDocument() override {
    log_->push_back("end document");
    return true;
  }
  bool BeginPage(const ZnCustomPrinterPage& page) override {
    log_->push_back("page " + Text(page.width) + "x" + Text(page.height));
    return true;
  }
  bool EndPage() override {
    log_->push_back("end page");
    return true;
  }
  bool BeginGroup(const ZnCustomPrinterGroup& group) override {
    log_->push_back("group " + std::to_string(group.blend_mode) + " " + Text(group.opacity));
    return true;
  }
  bool EndGroup() override {
    log_->push_back("end group");
    return true;
  }
  // Of the paint only red is logged, and the path not at all, so two rectangles of different size
  // in one colour give the same line.
  bool FillPath(const ZnCustomPrinterPath&, bool, const ZnCustomPrinterPaint& paint,
                const ZnCustomPrinterTransform& t, const ZnCustomPrinterRectangle& clip) override {
    log_->push_back("fill " + Text(paint.red) + " at " + Text(t.x0) + "," + Text(t.y0) + " scale " + Text(t.xx) +
                    " clip " + Text(clip.left) + "," + Text(clip.top) + "," + Text(clip.right) + "," +
                    Text(clip.bottom));
    return true;
  }
  bool StrokePath(const ZnCustomPrinterPath&, const ZnCustomPrinterStroke& stroke, const ZnCustomPrinterPaint&,
                  const ZnCustomPrinterTransform&, const ZnCustomPrinterRectangle&) override {
    log_->push_back("stroke " + Text(stroke.thickness));
    return true;
  }
  // Only the type and width are noted; the type is what tells bytes passed through from plain
  // pixels.
  bool DrawImage(const ZnCustomPrinterImage& image, const ZnCustomPrinterTransform&,
                 const ZnCustomPrinterRectangle&) override {
    log_->push_back("image " + std::to_string(image.type) + " " + std::to_string(image.width));
    return true;
  }
  bool DrawGlyphs(const ZnCustomPrinterGlyph*, uint32_t, const char*, uint32_t, const uint32_t*,
                  const ZnCustomPrinterFont&, const ZnCustomPrinterPaint&, const ZnCustomPrinterTransform&,
                  const ZnCustomPrinterRectangle&) override {
    log_->push_back("glyphs");
    return true;
  }
  bool MakeAnchor(const ZnCustomPrinterPoint& point, const char* name) override {
    log_->push_back(std::string("anchor ") + name + " " + Text(point.x) + "," + Text(point.y));
    return true;
  }
  bool MakeLink(const ZnCustomPrinterRectangle&, const char* target, uint32_t type) override {
    log_->push_back(std::string("link ") + target + " " + std::to_string(type));
    return true;
  }
  bool MakeBookmark(const ZnCustomPrinterPoint&, const char* title, uint32_t depth, bool) override {
    log_->push_back(std::string("bookmark ") + title + " " + std::to_string(depth));
    return true;
  }

 private:
  // Six significant digits without trailing zeros: 612.0 becomes "612" and 128 / 255 becomes
  // "0.501961". The expected lines depend on this form.
  static std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  std::vector<std::string>* log_;
};

// There is no SetUp; a test calls Make itself, so that it can choose the destination and options.
class CustomPrinterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Puts the old printer back only while the global still points at this one, and does so before
    // the delete.
    if (Znprinter == printer_) Znprinter = saved_;
    delete printer_;
  }
  // The tests never free the library; its only delete is in Destroy. Calling Make a second time
  // without first restoring Znprinter and deleting the printer would store the old printer in
  // saved_ and lose track of it.
  ZnPrinter* Make(const char* destination = "pdf", ZnArrayRef options = nullptr) {
    printer_ = ZnCustomPrinterCreateWithLibrary(destination, "out.pdf", options, new NotingLibrary(&log_));
    saved_ = Znprinter;
    Znprinter = printer_;
    return printer_;
  }
  // Prints the drawing as one 100 × 50 card at the first layout place.
  template <typename Drawing>
  void PrintDrawing(Drawing drawing) {
    ZnPrinterDevice* device = nullptr;
    ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
    ZnDrawingContext* context = nullptr;
    // Card and page rectangles are both 100 × 50, so the scale is 1 and a card point (x, y) lands
    // at (72 + x, 72 + y).
    ASSERT_EQ(device->Begin({0, 0, 100, 50}, {72, 72, 172, 122}, &context), 0);
    drawing(*context);
    EXPECT_EQ(device->End(context), 0);
    // Closes the page that is still open and then the document, so a job's log ends with "end
    // page" and "end document".
    EXPECT_EQ(printer_->EndPrinting(device), 0);
  }
  std::vector<std::string> log_;
  ZnPrinter* printer_ = nullptr;
  ZnPrinter* saved_ = nullptr;
};

TEST_F(CustomPrinterTest, TheDestinationIsPdfInAnyCaseAndNothingElse) {
  EXPECT_EQ(ZnCustomPrinterCreateForDestination("postscript", "x.ps", nullptr), nullptr);
  EXPECT_EQ(ZnCustomPrinterCreateForDestination(nullptr, "x.pdf", nullptr), nullptr);
  // The mixed case shows that the name is compared without regard to case, while GetName returns
  // it as it was written.
  ZnPrinter* printer = Make("PdF");
  EXPECT_STREQ(printer->GetName(), "PdF");
  EXPECT_TRUE(printer->ResetToPrinter("pdf"));
  EXPECT_FALSE(printer->ResetToPrinter("other"));
  EXPECT_TRUE(printer->ResetToSettings(nullptr, 0));
  EXPECT_EQ(printer->GetDeviceOutputType(), uint32_t(kZnPrinterOutputFile));
  EXPECT_STREQ(printer->GetDeviceOutputLocation(), "out.pdf");
}

TEST_F(CustomPrinterTest, ABookmarkBeforeAnyDrawingBeginsTheFirstPage) {
  Make();
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  // BeginPrinting has logged only the document; this mark is what opens the page. The anchor after
  // it finds the page open and adds no second "page" line.
  EXPECT_EQ(device->MakeBookmark("Start", 0, 0, 0, false), 0);
  EXPECT_EQ(device->MakeAnchor("here", 10, 20), 0);
  EXPECT_EQ(device->ShowPage(), 0);
  // ShowPage closed the first page and opened none, so the link begins the second, which
  // EndPrinting then closes.
  EXPECT_EQ(device->MakeLink("#here", {0, 0, 5, 5}, 1), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"document doc out.pdf", "page 612x792", "bookmark Start 0",
                                            "anchor here 10,20", "end page", "page 612x792", "link #here 1",
                                            "end page", "end document"}));
}

TEST_F(CustomPrinterTest, ALandscapePageIsSentWithItsSidesExchanged) {
  Make();
  printer_->SetPageOrientation(2);
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  // No mark was made, so ShowPage has to begin the page before it can end it; log_[1] is that
  // page, after the document line.
  EXPECT_EQ(device->ShowPage(), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  EXPECT_EQ(log_[1], "page 792x612");
}

TEST_F(CustomPrinterTest, OptionsGoToTheDocumentAndAValueThatIsNoTextFailsIt) {
  ZnArrayRef options = nullptr;
  ASSERT_TRUE(ZnArrayCreateMutable(&options));
  ZnNameRef key = nullptr;
  ZnStringRef value = nullptr;
  // The length counts the six letters without the terminating zero.
  ASSERT_TRUE(ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>("author"), 6, &key));
  ASSERT_TRUE(ZnStringCreateWithCString("Me", &value));
  ASSERT_TRUE(ZnArrayStoreValue(options, false, key, value));
  Make("pdf", options);
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  EXPECT_EQ(log_[0], "document doc out.pdf author=Me");
  // Undoes the first Make by hand, in the order TearDown uses, so that the second Make saves the
  // engine's own printer and not this one.
  Znprinter = saved_;
  delete printer_;
  printer_ = nullptr;
  // Stores a boolean under the same key, in place of the text.
  ASSERT_TRUE(ZnArrayStoreValue(options, false, key, kZnTrue));
  Make("pdf", options);
  // The failure shows already at the start of the job. device was filled by the first job, and a
  // failed BeginPrinting must leave it null.
  EXPECT_EQ(printer_->BeginPrinting("doc", &device), 3);
  EXPECT_EQ(device, nullptr);
  ZnValueRelease(value);
  ZnValueRelease(key);
  ZnValueRelease(options);
}

// The nine log lines are document, page, two fills, group, fill, end group, end page and end
// document. The first layer leaves no group around its fill.
TEST_F(CustomPrinterTest, MarksAreMappedOntoThePageAndLayersOpenGroupsOnlyWhenTheyChangeTheResult) {
  Make();
  PrintDrawing([](ZnDrawingContext& context) {
    // Full red is logged as 1, the "fill 1" of the expected lines.
    context.SetForeground({0xFFFF, 0, 0, 0});
    context.FillRect({10, 10, 20, 20}, false);
    context.BeginLayer(true);  // opacity 255, srcCopy: its marks go out as they are
    context.FillRect({0, 0, 5, 5}, false);
    context.EndLayer();
    // The opacity in force when BeginLayer is called becomes the group's: 128 / 255 is logged as
    // 0.501961.
    context.SetOpacity(128);
    context.BeginLayer(false);
    // Back to full inside the layer, so that the half opacity applies once, to the group, and not
    // to the fill as well.
    context.SetOpacity(255);
    context.FillRect({0, 0, 5, 5}, false);
    context.EndLayer();
  });
  ASSERT_EQ(log_.size(), 9u);
  // The translation 72,72 is the card's place on the page, and the clip 72,72,172,122 is the
  // card's whole area there.
  EXPECT_EQ(log_[2], "fill 1 at 72,72 scale 1 clip 72,72,172,122");
  EXPECT_EQ(log_[3], "fill 1 at 72,72 scale 1 clip 72,72,172,122");
  EXPECT_EQ(log_[4], "group 2 0.501961");
  EXPECT_EQ(log_[6], "end group");
  EXPECT_EQ(log_[7], "end page");
}

TEST_F(CustomPrinterTest, AnImageDrawnFromJpegBytesIsSentAsThemAndOthersAsPixels) {
  Make();
  std::vector<uint32_t> pixels(4 * 2, 0xFF102030);
  ZnGImageRef image = nullptr;
  // A row of four pixels at 4 bytes each gives the stride of 16.
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy({kZnGRasterFormatxRGB, 4, 2, 16, pixels.data()}, &image));
  // A few bytes are enough, since the noting library never decodes them.
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xD9};
  PrintDrawing([&](ZnDrawingContext& context) {
    ZnImageDescriptor info = {};
    info.x_scale = info.y_scale = 1;
    info.image = image;
    context.DrawImage(info, 0, 0, 4, 2, 0, 0);
    // Only the data fields change between the two calls, so they alone account for the log going
    // from type 1 to type 5.
    info.data_type = 3;
    info.data = jpeg;
    info.data_length = sizeof jpeg;
    context.DrawImage(info, 0, 0, 4, 2, 10, 0);
  });
  ZnGImageRelease(image);
  EXPECT_EQ(log_[2], "image 1 4");
  EXPECT_EQ(log_[3], "image 5 4");
}

TEST_F(CustomPrinterTest, AnEmptyAreaPrintsNothing) {
  Make();
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  ZnDrawingContext* context = nullptr;
  // A card of no width or height has no scale to work out (0 / 0), yet Begin must succeed and give
  // a context that can be drawn on.
  ASSERT_EQ(device->Begin({0, 0, 0, 0}, {72, 72, 72, 72}, &context), 0);
  // The rectangle is larger than the empty area, and no fill may reach the log. The page itself is
  // still begun and ended.
  context->FillRect({0, 0, 10, 10}, false);
  EXPECT_EQ(device->End(context), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"document doc out.pdf", "page 612x792", "end page", "end document"}));
}

TEST_F(CustomPrinterTest, ACancelledJobEndsAsCancelled) {
  Make();
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  // After this, Begin and EndPrinting both answer with the same result 2, so a caller learns of
  // the cancel at whichever call comes next.
  EXPECT_EQ(device->Cancel(), 2);
  ZnDrawingContext* context = nullptr;
  EXPECT_EQ(device->Begin({0, 0, 10, 10}, {0, 0, 10, 10}, &context), 2);
  EXPECT_EQ(printer_->EndPrinting(device), 2);
  // The library is told to cancel, and no "end document" follows.
  EXPECT_EQ(log_.back(), "cancel");
}

// ---- The PDF writer over cairo ---------------------------------------------------------

std::string RunTool(const std::string& command) {
  // Returns what the command writes to standard output; errors are included only if the command
  // redirects them. A tool that is missing or fails gives little or no output, so the searches in
  // the tests then fail.
  std::string output;
  // The time limit keeps a tool that hangs from blocking the whole test run.
  FILE* pipe = popen(("timeout 60 " + command).c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The pixels of a binary PPM (P6) of poppler's: width, height, RGB bytes.
bool ReadPpm(const std::string& path, int* r_width, int* r_height, std::string* r_rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> *r_width >> *r_height >> maximum;
  // Skips the one whitespace byte after the maximum, which the formatted read leaves behind.
  // Without this the colours would be shifted by one byte.
  in.get();
  if (magic != "P6" || maximum != 255) return false;
  // Three bytes a pixel: 612 × 792 × 3 is 1,454,112. The cast comes first so that the product is
  // computed as size_t.
  r_rgb->assign(size_t(*r_width) * *r_height * 3, '\0');
  in.read(r_rgb->data(), std::streamsize(r_rgb->size()));
  // A file shorter than its header promises sets the stream's fail state, and the result is false.
  return bool(in);
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1);
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    folder_ = ::testing::TempDir() + "pdf-printer-" + std::to_string(getpid());
    RunTool("mkdir -p " + folder_);
    path_ = folder_ + "/out.pdf";
  }
  void TearDown() override {
    if (Znprinter == printer_) Znprinter = saved_;
    delete printer_;
    // The resolver is global to the process and would otherwise stay in place for later tests.
    ZnCustomPrinterSetFontResolver(nullptr);
    RunTool("rm -rf " + folder_);
  }
  std::string folder_;
  std::string path_;
  ZnPrinter* printer_ = nullptr;
  ZnPrinter* saved_ = nullptr;
};

// The resolver is a plain function without a context argument, so the test passes its font through
// this variable; the same font answers for every ZnFont.
const ZnWin32PlatformFont* g_font = nullptr;
const ZnWin32PlatformFont* TestFont(ZnFont*) { return g_font; }

TEST_F(PdfPrinterTest, ShapesImagesAndTextReachThePdfAsDrawn) {
  printer_ = ZnCustomPrinterCreateForDestination("pdf", path_.c_str(), nullptr);
  ASSERT_NE(printer_, nullptr) << "cairo did not load";
  saved_ = Znprinter;
  Znprinter = printer_;
  ZnNameRef face = nullptr;
  ASSERT_TRUE(ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>("Liberation Sans"), 15, &face));
  // Taken from the shared table and given back below, after EndPrinting, when the document no
  // longer needs it.
  ZnWin32PlatformFont* font = ZnWin32FontTableTakeFont(ZnWin32Fonts(), face, 14, 0, 0);
  ASSERT_NE(font, nullptr);
  g_font = font;
  ZnCustomPrinterSetFontResolver(TestFont);

  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("Test document", &device), 0);
  ZnDrawingContext* context = nullptr;
  // The scale is 1 again, so a card point (x, y) is found at pixel (72 + x, 72 + y) when the page
  // is rendered at 72 dots an inch.
  ASSERT_EQ(device->Begin({0, 0, 300, 200}, {72, 72, 372, 272}, &context), 0);
  context->SetForeground({0, 0, 0xFFFF, 0});
  context->FillRect({0, 0, 300, 200}, false);
  context->SetForeground({0xFFFF, 0xFFFF, 0, 0});
  // Covers 100 to 150 across and 50 to 100 down, over the blue; the check at (120, 70) falls
  // inside it.
  context->FillRect({100, 50, 50, 50}, false);
  // An opaque image of green pixels and a layer at half opacity.
  std::vector<uint32_t> pixels(20 * 10, 0xFF00FF00);
  ZnGImageRef image = nullptr;
  // The stride of 80 is 20 pixels at 4 bytes each.
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy({kZnGRasterFormatxRGB, 20, 10, 80, pixels.data()}, &image));
  ZnImageDescriptor info = {};
  info.x_scale = info.y_scale = 1;
  info.image = image;
  context->DrawImage(info, 0, 0, 20, 10, 200, 150);
  ZnGImageRelease(image);
  context->SetOpacity(128);
  // Limits the layer to the square it fills.
  context->SetClip({10, 150, 40, 40});
  context->BeginLayer(false);
  context->SetOpacity(255);
  context->SetForeground({0xFFFF, 0xFFFF, 0xFFFF, 0});
  context->FillRect({10, 150, 40, 40}, false);
  context->EndLayer();
  // Needed before the text, which starts at (20, 40), outside the clip that covers 150 to 190
  // down.
  context->ClearClip();
  ZnStringRef text = nullptr;
  ASSERT_TRUE(ZnStringCreateWithCString("Printed words", &text));
  context->SetForeground({0, 0, 0, 0});
  context->DrawText(20, 40, text, nullptr, false, 0, 0);
  ZnValueRelease(text);
  EXPECT_EQ(device->End(context), 0);
  // The drawing context has ended but the page is still open, so the anchor belongs to the page
  // just drawn.
  ASSERT_EQ(device->MakeAnchor("middle", 100, 100), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  ZnWin32FontTableGiveBack(ZnWin32Fonts(), font);
  ZnValueRelease(face);

  // A whole PDF, whose text reads back.
  EXPECT_NE(RunTool("qpdf --check " + path_ + " 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
  // The dash sends the text to standard output, where RunTool can read it.
  EXPECT_NE(RunTool("pdftotext " + path_ + " -").find("Printed words"), std::string::npos);
  EXPECT_NE(RunTool("pdfinfo -dests " + path_).find("\"middle\""), std::string::npos);
  // At 72 dots an inch one point is one pixel, so the picture has the page's 612 × 792. With
  // -singlefile the name is page.ppm, without a page number.
  RunTool("pdftoppm -r 72 -singlefile " + path_ + " " + folder_ + "/page");
  int width = 0, height = 0;
  std::string rgb;
  ASSERT_TRUE(ReadPpm(folder_ + "/page.ppm", &width, &height, &rgb));
  ASSERT_EQ(width, 612);
  ASSERT_EQ(height, 792);
  auto pixel = [&](int x, int y) {
    const size_t at = (size_t(y) * width + x) * 3;
    // char may be signed, and without the cast a full channel would read as -1 instead of 255.
    return std::vector<int>{uint8_t(rgb[at]), uint8_t(rgb[at + 1]), uint8_t(rgb[at + 2])};
  };
  // Allows 2 steps of rounding in each channel. White at 128 / 255 over blue, for example, raises
  // red and green from 0 to 128 and leaves blue at 255.
  auto near = [](std::vector<int> a, std::vector<int> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
  };
  // Bare paper, above and to the left of the card.
  EXPECT_TRUE(near(pixel(10, 10), {255, 255, 255}));
  EXPECT_TRUE(near(pixel(72 + 5, 72 + 5), {0, 0, 255}));
  EXPECT_TRUE(near(pixel(72 + 120, 72 + 70), {255, 255, 0}));
  EXPECT_TRUE(near(pixel(72 + 210, 72 + 155), {0, 255, 0}));
  // White at 128 over blue.
  EXPECT_TRUE(near(pixel(72 + 30, 72 + 170), {128, 128, 255}));
  // The card ends at 372, so the blue must not have reached this column.
  EXPECT_TRUE(near(pixel(380, 72), {255, 255, 255}));
}

TEST_F(PdfPrinterTest, JpegBytesGoIntoThePdfAsTheyAre) {
  // A 16 × 8 JPEG of one colour, made by cjpeg.
  {
    // The inner scope closes the stream, which writes out the last bytes before cjpeg opens the
    // file.
    std::ofstream ppm(folder_ + "/solid.ppm", std::ios::binary);
    ppm << "P6\n16 8\n255\n";
    for (int i = 0; i < 16 * 8; ++i) ppm << char(200) << char(100) << char(50);
  }
  // The shell creates solid.jpg even when cjpeg fails, so the exit status is checked and not the
  // file's existence.
  ASSERT_EQ(std::system(("timeout 60 cjpeg -quality 95 " + folder_ + "/solid.ppm > " + folder_ + "/solid.jpg").c_str()), 0);
  std::ifstream in(folder_ + "/solid.jpg", std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(jpeg.size(), 100u);

  printer_ = ZnCustomPrinterCreateForDestination("pdf", path_.c_str(), nullptr);
  ASSERT_NE(printer_, nullptr) << "cairo did not load";
  saved_ = Znprinter;
  Znprinter = printer_;
  // The raster is black while the JPEG is orange-brown, so the colour on the page tells which of
  // the two was used.
  std::vector<uint32_t> pixels(16 * 8, 0xFF000000);
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy({kZnGRasterFormatxRGB, 16, 8, 64, pixels.data()}, &image));
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("jpeg", &device), 0);
  ZnDrawingContext* context = nullptr;
  ASSERT_EQ(device->Begin({0, 0, 16, 8}, {72, 72, 88, 80}, &context), 0);
  ZnImageDescriptor info = {};
  info.x_scale = info.y_scale = 1;
  info.image = image;
  info.data_type = 3;
  info.data = reinterpret_cast<const uint8_t*>(jpeg.data());
  info.data_length = uint32_t(jpeg.size());
  context->DrawImage(info, 0, 0, 16, 8, 0, 0);
  EXPECT_EQ(device->End(context), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  // Held until the job has ended, as the descriptor refers to it.
  ZnGImageRelease(image);

  // DCTDecode is the PDF filter for JPEG data, so finding it shows that the picture was stored in
  // that form and not as unpacked pixels.
  EXPECT_NE(RunTool("qpdf --json " + path_).find("/DCTDecode"), std::string::npos);
  RunTool("pdftoppm -r 72 -singlefile " + path_ + " " + folder_ + "/page");
  int width = 0, height = 0;
  std::string rgb;
  ASSERT_TRUE(ReadPpm(folder_ + "/page.ppm", &width, &height, &rgb));
  // Pixel (80, 76) is the middle of the image, which covers 72 to 88 across and 72 to 80 down.
  const size_t at = (size_t(76) * width + 80) * 3;
  // JPEG is lossy even at quality 95, hence a margin of 4 around 200, 100 and 50.
  EXPECT_NEAR(uint8_t(rgb[at]), 200, 4);
  EXPECT_NEAR(uint8_t(rgb[at + 1]), 100, 4);
  EXPECT_NEAR(uint8_t(rgb[at + 2]), 50, 4);
}

}  // namespace
