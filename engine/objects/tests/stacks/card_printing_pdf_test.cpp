// Three 300 × 200 cards printed to a PDF file: poppler renders each one at
// 72 dots per inch where the layout puts it (72,72 and 72,308 on the first
// page, 72,72 on the second) as the card draws itself, within 2 per
// channel; the page around the cards stays white.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cards_test_support.h"
#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "windows/custom_printer.h"

namespace {

constexpr uint32_t kBackColorIndex = 1;

// The result is 0 only when the command succeeds; a tool that hangs is stopped after 60 seconds
// and gives a nonzero result.
int RunTool(const std::string& command) { return std::system(("timeout 60 " + command).c_str()); }

struct Ppm {
  int width = 0;
  int height = 0;
  std::string rgb;
  bool Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels. Left unread, it would
    // shift every channel by one byte.
    in.get();
    if (magic != "P6" || maximum != 255) return false;
    rgb.assign(size_t(width) * height * 3, '\0');
    in.read(rgb.data(), std::streamsize(rgb.size()));
    // A read that comes up short sets the stream's fail state, so a truncated image returns false.
    return bool(in);
  }
  // Rows run from the top, three bytes per pixel: in a 612 wide page the red of (72,72) is byte
  // (72 * 612 + 72) * 3 = 132408. The cast keeps values above 127 from turning negative where char
  // is signed.
  int At(int x, int y, int channel) const { return uint8_t(rgb[(size_t(y) * width + x) * 3 + channel]); }
};

class CardPrintingPdfTest : public cards_test::CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    a_ = path().card;
    b_ = path().AddCard(path().stack, 2002, "");
    c_ = path().AddCard(path().stack, 3002, "");
    // Both bytes of each 16-bit channel are equal, so 0x2020 becomes 0x20 in 8 bits without
    // rounding. Three different colors make a card printed in another's place show up as
    // differences.
    const ZnColor colors[3] = {{0xFFFF, 0, 0, 0}, {0x2020, 0xC0C0, 0x4040, 0}, {0x1010, 0x2020, 0xF0F0, 0}};
    ZnObject* cards[3] = {a_, b_, c_};
    for (int i = 0; i < 3; ++i) {
      cards[i]->SetRect(ZnRectangle{0, 0, 300, 200});
      cards[i]->SetColor(kBackColorIndex, colors[i], nullptr);
    }
    Zndefaultstack.Set(path().stack);
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = ::testing::TempDir() + "card-pdf-" + std::to_string(getpid());
    RunTool("mkdir -p " + folder_);
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    RunTool("rm -rf " + folder_);
    CardsTest::TearDown();
  }

  // The card's own drawing, with its border, over white.
  static std::string Drawn(ZnObject* object) {
    ZnCard* card = ZnCard::From(object);
    ZnGraphicsContext context(300, 200, true);
    card->Render(context, ZnRectangle{0, 0, 300, 200});
    // The border is drawn here because the test also turns on borders in the print layout.
    card->DrawBorder(context, card->GetRect(), 1);
    const auto* pixels = static_cast<const uint32_t*>(ZnGContextGetPixelAddress(context.GetGContext()));
    std::string rgb;
    for (int i = 0; i < 300 * 200; ++i) {
      const uint32_t p = pixels[i];
      // The sum holds for channels already multiplied by alpha: c = 64 with a = 128 gives 191, a
      // fully transparent pixel 255, an opaque one c itself.
      const uint32_t a = p >> 24;
      // Over white: c + (255 - a).
      rgb += char(((p >> 16) & 0xFF) + 255 - a);
      rgb += char(((p >> 8) & 0xFF) + 255 - a);
      rgb += char((p & 0xFF) + 255 - a);
    }
    return rgb;
  }

  // How many pixels of the card's place on the page differ by more than 2.
  static int Differences(const Ppm& page, int left, int top, const std::string& drawn) {
    int differences = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(page.At(left + x, top + y, c) - int(uint8_t(drawn[(size_t(y) * 300 + x) * 3 + c]))) > 2) {
            // Leaving the channel loop counts a pixel once, however many of its channels differ.
            differences += 1;
            break;
          }
    return differences;
  }

  ZnObject* a_ = nullptr;
  ZnObject* b_ = nullptr;
  ZnObject* c_ = nullptr;
  std::string folder_;
};

TEST_F(CardPrintingPdfTest, ThreeCardsRenderAsTheyDrawAtTheirLayoutPlaces) {
  const std::string pdf = folder_ + "/cards.pdf";
  ZnPrinter* printer = ZnCustomPrinterCreateForDestination("pdf", pdf.c_str(), nullptr);
  ASSERT_NE(printer, nullptr) << "cairo did not load";
  ZnPrinter* saved = Znprinter;
  Znprinter = printer;
  printer->SetLayoutShowBorders(true);
  path().stack->SetCard(a_, false, false);
  printer->PrintAllCards(path().stack, false, nullptr);
  // A failed expectation does not end the test, so the global printer is still restored below
  // before this one is deleted.
  EXPECT_EQ(printer->GetJobStatus(), uint32_t(kZnPrintJobOk));
  Znprinter = saved;
  delete printer;

  // At 72 dots per inch one pixel is one PDF point, so layout positions serve directly as pixel
  // positions.
  ASSERT_EQ(RunTool("pdftoppm -r 72 " + pdf + " " + folder_ + "/page"), 0);
  Ppm first, second;
  ASSERT_TRUE(first.Read(folder_ + "/page-1.ppm"));
  ASSERT_TRUE(second.Read(folder_ + "/page-2.ppm"));
  ASSERT_EQ(first.width, 612);
  ASSERT_EQ(first.height, 792);
  EXPECT_EQ(Differences(first, 72, 72, Drawn(a_)), 0);
  // 308 is 72 + 200 plus a gap of 36. A third card would span 544 to 744, closer to the page's end
  // at 792 than the 72 kept at the top; it is expected on the second page.
  EXPECT_EQ(Differences(first, 72, 308, Drawn(b_)), 0);
  EXPECT_EQ(Differences(second, 72, 72, Drawn(c_)), 0);
  // White between and around the cards.
  for (const auto& [x, y] : {std::pair{71, 71}, {372, 100}, {100, 290}, {100, 508}, {600, 780}})
    for (int c = 0; c < 3; ++c) EXPECT_EQ(first.At(x, y, c), 255) << x << "," << y;
  // The only card here ends at row 272, so row 290 lies below it.
  EXPECT_EQ(second.At(100, 290, 0), 255);
}

}  // namespace
