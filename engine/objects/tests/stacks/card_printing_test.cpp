// Cards printed through the object model's printing hooks: a stack's cards
// go in their order from the current one, each drawn into the device's
// context (its back colour first), marked cards only when asked, and the
// current card comes back afterwards, no card message heard on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards_test_support.h"
#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "recording_drawing_context.h"

namespace {

using cards_test::LoggingScript;

// The printer creates the device itself, so the doubles reach the fixture through these two
// pointers. SetUp must set them before anything prints, since every note dereferences g_calls.
std::vector<std::string>* g_calls = nullptr;
ZnStack* g_stack = nullptr;

// Stands in for a page device and turns each call that matters into one line of text, so a test
// can compare the whole sequence.
class NotingDevice : public ZnPrinterDevice {
 public:
  const char* GetError() override { return ""; }
  int32_t Cancel() override { return 2; }
  int32_t ShowPage() override {
    g_calls->push_back("page");
    return 0;
  }
  int32_t Begin(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                ZnDrawingContext** r_context) override {
    // The id comes from the stack's current card at this moment, not from an argument, so the note
    // shows which card printing had made current before drawing. The position is the destination's
    // top left corner, the size is the source's.
    g_calls->push_back("card " + std::to_string(g_stack->GetCurrentCard()->GetId()) + " at " +
                       std::to_string(int(destination.left)) + "," + std::to_string(int(destination.top)) + " of " +
                       std::to_string(int(source.right - source.left)) + "x" +
                       std::to_string(int(source.bottom - source.top)));
    // The device owns the context and lends out a bare pointer. The next Begin destroys the
    // previous context, so End has to come first.
    context_ = std::make_unique<objects_test::RecordingDrawingContext>();
    *r_context = context_.get();
    return 0;
  }
  int32_t End(ZnDrawingContext* context) override {
    // The cast holds because Begin hands out no other kind of context.
    auto* recording = static_cast<objects_test::RecordingDrawingContext*>(context);
    g_calls->push_back("drew " + std::to_string(recording->calls.size()));
    return 0;
  }
  int32_t MakeAnchor(const char*, double, double) override { return 0; }
  int32_t MakeLink(const char*, const ZnPrinterRectangle&, uint32_t) override { return 0; }
  int32_t MakeBookmark(const char*, double, double, uint32_t, bool) override { return 0; }

 private:
  std::unique_ptr<objects_test::RecordingDrawingContext> context_;
};

class NotingPrinter : public ZnPrinter {
 public:
  void Initialize() override {}
  void Finalize() override {}
  bool ResetToPrinter(const char*) override { return true; }
  bool ResetToSettings(const uint8_t*, uint32_t) override { return false; }
  const char* GetName() override { return ""; }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  void ResyncSettings() override {}
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t BeginPrinting(const char* document, ZnPrinterDevice** r_device) override {
    // Ownership of the new device passes through r_device to the caller and ends in EndPrinting,
    // which deletes it.
    g_calls->push_back("open " + std::string(document));
    *r_device = new NotingDevice();
    return 0;
  }
  int32_t EndPrinting(ZnPrinterDevice* device) override {
    g_calls->push_back("close");
    delete device;
    return 0;
  }
};

class CardPrintingTest : public cards_test::CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    g_calls = &calls_;
    g_stack = path().stack;
    a_ = path().card;
    b_ = path().AddCard(path().stack, 2002, LoggingScript("b", {"openCard", "closeCard"}));
    c_ = path().AddCard(path().stack, 3002, LoggingScript("c", {"openCard", "closeCard"}));
    // Equal rectangles give every card the same 300x200 source and make the positions on the page
    // predictable.
    for (ZnObject* card : {a_, b_, c_}) card->SetRect(ZnRectangle{0, 0, 300, 200});
    printer_.ResetToDefaults();
    Zndefaultstack.Set(path().stack);
    // Drops whatever the setup logged, so a test sees only its own messages.
    ClearLog();
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    g_calls = nullptr;
    CardsTest::TearDown();
  }
  std::vector<std::string> calls_;
  NotingPrinter printer_;
  ZnObject* a_ = nullptr;
  ZnObject* b_ = nullptr;
  ZnObject* c_ = nullptr;
};

TEST_F(CardPrintingTest, ThreeCardsPrintInOrderFromTheCurrentOneWhichComesBack) {
  path().stack->SetCard(b_, false, false);
  // Going to the second card may log messages of its own; the final check is about printing alone.
  ClearLog();
  printer_.PrintSomeCards(path().stack, 3, nullptr);
  // One open, a card and a drew line for each of three cards, one page and one close: 1 + 6 + 1 +
  // 1 = 9.
  ASSERT_EQ(calls_.size(), 9u);
  EXPECT_EQ(calls_[0].rfind("open ", 0), 0u);
  EXPECT_EQ(calls_[1], "card 2002 at 72,72 of 300x200");
  EXPECT_EQ(calls_[2].rfind("drew ", 0), 0u);
  EXPECT_NE(calls_[2], "drew 0");
  // The second card goes below the first: 72 + 200 high + a gap of 36 = 308.
  EXPECT_EQ(calls_[3], "card 3002 at 72,308 of 300x200");
  EXPECT_EQ(calls_[5], "page");
  // After the last card the order wraps round to the first, which starts the new page at the top
  // again.
  EXPECT_EQ(calls_[6], "card 1002 at 72,72 of 300x200");
  EXPECT_EQ(calls_[8], "close");
  EXPECT_EQ(path().stack->GetCurrentCard(), b_);
  EXPECT_EQ(Log(), "");
}

TEST_F(CardPrintingTest, TheDocumentIsNamedAfterTheJobTitleElseTheDefaultStack) {
  printer_.SetJobTitle("My job");
  printer_.OpenPrinting();
  printer_.ClosePrinting();
  printer_.SetJobTitle(nullptr);
  printer_.OpenPrinting();
  printer_.ClosePrinting();
  // Two open and close pairs; with no card printed, no page is noted.
  ASSERT_EQ(calls_.size(), 4u);
  EXPECT_EQ(calls_[0], "open My job");
  EXPECT_EQ(calls_[2], "open " + objects_test::ValueText(ZnNameGetString(path().stack->GetName())));
}

}  // namespace
