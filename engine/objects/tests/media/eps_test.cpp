// EPS objects: the size from the bounding box and the scales at 96 pixels
// per inch, "(atend)" boxes, the letter-size default, page offsets, the
// preview comments and a DOS EPS binary file whose TIFF preview netpbm
// makes at test time, the checks of a lying DOS header and an empty box,
// and one scale kept through a resize.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/eps_parse.h"
#include "objects/eps.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"

namespace {

using objects_test::ObjectsTest;

// The parser is called directly through Parse for the text rules, while tests that need a size,
// name or scale build a ZnEps. Expected sizes add twice the border width unless the border flag is
// off.
class EpsTest : public ObjectsTest {
 protected:
  // The result is checked here with EXPECT, since ASSERT cannot be used in a function that returns
  // a value. The document comes back even when the parse is refused, so callers passing false
  // ignore it.
  static ZnEpsDocument Parse(const std::string& text, bool expect = true) {
    ZnEpsDocument document;
    EXPECT_EQ(ZnEpsParse(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), &document),
              expect);
    return document;
  }
  static std::string Text(const ZnEpsDocument& document) {
    return std::string(document.text.begin(), document.text.end());
  }
};

TEST_F(EpsTest, ANewEpsIsLetterSizeAtHalfScale) {
  ZnEps eps;
  EXPECT_EQ(eps.GetBoxWidth(), 612);
  EXPECT_EQ(eps.GetBoxHeight(), 792);
  // A point is 1/72 inch, so 612 points are 612 × 96 / 72 = 816 pixels, and half of that is 408.
  EXPECT_EQ(eps.GetXScale(), 0.5);
  // 408 by 528 from the box at 96 pixels per inch, and the border shown
  // on each side.
  ASSERT_NE(eps.GetFlags() & kZnObjectFlagShowBorder, 0u);
  EXPECT_EQ(eps.GetRect().width, 408 + 2 * eps.GetBorderWidth());
  EXPECT_EQ(eps.GetRect().height, 528 + 2 * eps.GetBorderWidth());
  ZnEps bare;
  // The flag goes off before the import, so the rectangle that Import sets has no border added to
  // it.
  bare.SetFlagBits(false, kZnObjectFlagShowBorder);
  const std::string box = "%!PS\n%%BoundingBox: 0 0 612 792\n";
  Held name(MakeString("letter.eps"));
  ASSERT_TRUE(bare.Import(static_cast<ZnStringRef>(name.get()), reinterpret_cast<const uint8_t*>(box.data()),
                          static_cast<uint32_t>(box.size())));
  EXPECT_EQ(bare.GetRect().width, 408);
  EXPECT_EQ(bare.GetRect().height, 528);
}

TEST_F(EpsTest, BoundingBoxesAndPages) {
  // The four numbers are two corners, not a corner and a size: the height is 196 − (−4) = 200. The
  // fraction is dropped, so 112.9 − 12 gives 100.
  ZnEpsDocument plain = Parse("%!PS\n%%BoundingBox: 12 -4 112.9 196\n%%EndComments\n");
  EXPECT_EQ(plain.box_x, 12);
  EXPECT_EQ(plain.box_y, -4);
  EXPECT_EQ(plain.box_width, 100);
  EXPECT_EQ(plain.box_height, 200);

  ZnEpsDocument atend = Parse("%!PS\n%%BoundingBox: (atend)\nstuff\n%%Trailer\n%%BoundingBox: 0 0 300 400\n");
  EXPECT_EQ(atend.box_width, 300);
  EXPECT_EQ(atend.box_height, 400);

  // An unusable box is no parse error. The default replaces it whole, origin included: "10 10 5
  // 50" has a usable height of 40 but a width of −5, and its x of 10 is dropped too.
  for (const char* text : {"%!PS\nno box here\n", "%!PS\n%%BoundingBox: 0 0 0 0\n", "%!PS\n%%BoundingBox: 10 10 5 50\n",
                           "%!PS\n%%BoundingBox: 1 2 3\n", "%!PS\n%%BoundingBox: (atend)\n"}) {
    SCOPED_TRACE(text);
    ZnEpsDocument none = Parse(text);
    EXPECT_EQ(none.box_x, 0);
    EXPECT_EQ(none.box_width, 612);
    EXPECT_EQ(none.box_height, 792);
  }

  // "%%Pages:" differs from "%%Page:" only by the "s" and must not count as a page, or there would
  // be four offsets.
  const std::string pages = "%!PS\n%%Pages: 3\n%%Page: 1 1\nA\n%%Page: 2 2\nB\n%%Page: 3 3\nC\n";
  ZnEpsDocument paged = Parse(pages);
  ASSERT_EQ(paged.page_offsets.size(), 3u);
  for (uint32_t offset : paged.page_offsets) EXPECT_EQ(pages.compare(offset, 7, "%%Page:"), 0);
}

TEST_F(EpsTest, PreviewCommentsAreTakenOut) {
  // The opening comment is in lower case on purpose: it matches whatever its case, and both marker
  // lines go with the data between them.
  ZnEpsDocument document = Parse("%!PS\n%%beginpreview: 1 1 1 1\n%FF\n%%EndPreview\nshowpage\n");
  EXPECT_EQ(Text(document), "%!PS\nshowpage\n");
  // An end before the beginning removes nothing.
  ZnEpsDocument backwards = Parse("%!PS\n%%EndPreview\n%%BeginPreview: x\n");
  EXPECT_EQ(Text(backwards), "%!PS\n%%EndPreview\n%%BeginPreview: x\n");
}

TEST_F(EpsTest, ADosEpsKeepsOnlyItsPostScript) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folder[] = "/tmp/kestrova-eps-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string tiff = std::string(folder) + "/preview.tiff";
  const std::string command = "timeout 20 sh -c 'ppmmake red 8 8 | pnmtotiff > " + tiff + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "netpbm is missing";
  std::ifstream in(tiff, std::ios::binary);
  const std::string preview((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  ASSERT_GT(preview.size(), 8u);

  const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 144\nshowpage\n";
  // Little-endian, low byte first: 30 becomes 1E 00 00 00. The braces build the string from four
  // chars, so zero bytes are kept.
  auto word = [](uint32_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                       static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
  };
  // The header takes 4 signature bytes, six words of 4 and 2 closing bytes: 30 in all, so the
  // PostScript starts right after it.
  const uint32_t ps_offset = 30;
  const uint32_t tiff_offset = ps_offset + static_cast<uint32_t>(postscript.size());
  std::string file = std::string("\xC5\xD0\xD3\xC6", 4) + word(ps_offset) + word(static_cast<uint32_t>(postscript.size())) +
                     word(0) + word(0) + word(tiff_offset) + word(static_cast<uint32_t>(preview.size())) + "\xFF\xFF";
  file += postscript + preview;
  ZnEps eps;
  Held name(MakeString("/tmp/figure.eps"));
  ASSERT_TRUE(eps.Import(static_cast<ZnStringRef>(name.get()), reinterpret_cast<const uint8_t*>(file.data()),
                         static_cast<uint32_t>(file.size())));
  EXPECT_EQ(std::string(eps.GetPostScript().begin(), eps.GetPostScript().end()), postscript);
  EXPECT_EQ(objects_test::ValueText(eps.GetName()), "figure.eps");
  // 72 points are 96 pixels, halved to 48; 144 points give 96 the same way.
  EXPECT_EQ(eps.GetRect().width, 48 + 2 * eps.GetBorderWidth());
  EXPECT_EQ(eps.GetRect().height, 96 + 2 * eps.GetBorderWidth());

  // A header whose section runs past the file, or that is cut short.
  std::string lying = file;
  // Byte 8 holds the PostScript length. With the whole file's size there, a section starting at 30
  // ends 30 bytes past the file.
  lying.replace(8, 4, word(static_cast<uint32_t>(file.size())));
  Parse(lying, false);
  // The explicit length keeps the final zero byte, at which a plain C string would end.
  Parse(std::string("\xC5\xD0\xD3\xC6\x1e\x00", 6), false);
}

TEST_F(EpsTest, AResizeKeepsOneScaleThatFitsTheBox) {
  ZnEps eps;
  eps.SetFlagBits(false, kZnObjectFlagShowBorder);
  ZnRectangle rect = eps.GetRect();
  // The width allows 204 × 0.75 / 612 = 0.25 and the height 528 × 0.75 / 792 = 0.5; the smaller
  // one becomes both scales.
  rect.width = 204;
  rect.height = 528;
  eps.SetRectRaw(rect);
  EXPECT_DOUBLE_EQ(eps.GetXScale(), 0.25);
  EXPECT_DOUBLE_EQ(eps.GetYScale(), 0.25);
  // Now the height decides: the width would allow 1, the height only 0.25.
  rect.width = 816;
  rect.height = 264;
  eps.SetRectRaw(rect);
  EXPECT_DOUBLE_EQ(eps.GetXScale(), 264 * 0.75 / 792);
  EXPECT_DOUBLE_EQ(eps.GetYScale(), eps.GetXScale());
  // With the border shown, the scales fit the box inside it.
  eps.SetFlagBits(true, kZnObjectFlagShowBorder);
  rect.width = 208;
  // A height of 1000 leaves room to spare, so the width less both borders sets the scale.
  rect.height = 1000;
  eps.SetRectRaw(rect);
  EXPECT_DOUBLE_EQ(eps.GetXScale(), (208 - 2 * eps.GetBorderWidth()) * 0.75 / 612);
}

}  // namespace
