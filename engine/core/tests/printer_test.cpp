// The printer over a device that notes what it is asked: card layout on
// the default page, job ranges, nested jobs, cancelling, device failures,
// the settings that tell the device they changed, and the page in card
// space.
#include "engine/printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script_hooks.h"
#include "foundation/foundation.h"

namespace {

// Points at the running test's log from SetUp to TearDown and is null outside that span. The
// device and the printer write through it without a check, so they may be used for printing only
// while a test runs.
std::vector<std::string>* g_calls = nullptr;

class NotingDevice : public ZnPrinterDevice {
 public:
  int32_t show_page_result = 0;
  int32_t cancel_result = kZnPrinterResultCancelled;
  const char* GetError() override { return ""; }
  int32_t Cancel() override {
    g_calls->push_back("cancel");
    return cancel_result;
  }
  int32_t ShowPage() override {
    g_calls->push_back("page");
    return show_page_result;
  }
  // The null context comes with a success result, so the printer has to carry a card from Begin to
  // End although there is nothing to draw into.
  int32_t Begin(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                ZnDrawingContext** r_context) override {
    g_calls->push_back("begin " + Text(source) + " -> " + Text(destination));
    *r_context = nullptr;
    return 0;
  }
  int32_t End(ZnDrawingContext*) override {
    g_calls->push_back("end");
    return 0;
  }
  int32_t MakeAnchor(const char* name, double x, double y) override {
    g_calls->push_back("anchor " + std::string(name) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return 0;
  }
  int32_t MakeLink(const char* target, const ZnPrinterRectangle& area, uint32_t type) override {
    g_calls->push_back("link " + std::string(target) + " " + Text(area) + " " + std::to_string(type));
    return 0;
  }
  int32_t MakeBookmark(const char* title, double, double, uint32_t depth, bool) override {
    g_calls->push_back("bookmark " + std::string(title) + " " + std::to_string(depth));
    return 0;
  }
  // The four numbers are edges, not a width and a height, each cut to a whole number. A 300 by 200
  // card placed at 72,308 reads "72,308,372,508".
  static std::string Text(const ZnPrinterRectangle& r) {
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
  }
};

class NotingPrinter : public ZnPrinter {
 public:
  // Returned after the device has been made and handed over, so even a failed open leaves a device
  // that EndPrinting must delete.
  int32_t begin_result = 0;
  int32_t end_result = 0;
  int resyncs = 0;
  NotingDevice* last_device = nullptr;
  void Initialize() override {}
  void Finalize() override {}
  bool ResetToPrinter(const char* name) override { return std::string(name).empty() || std::string(name) == "known"; }
  bool ResetToSettings(const uint8_t*, uint32_t) override { return false; }
  const char* GetName() override { return "noting"; }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  // The flag has to be cleared here. If it stayed set, the next question to the device would
  // resync again and the count of one in the dirty test would not hold.
  void ResyncSettings() override {
    resyncs += 1;
    ClearDirty();
  }
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return 2; }
  // The new device lives until EndPrinting deletes it. The title follows "open ", so a job without
  // one is logged as "open " with the trailing space.
  int32_t BeginPrinting(const char* document, ZnPrinterDevice** r_device) override {
    g_calls->push_back("open " + std::string(document));
    last_device = new NotingDevice();
    *r_device = last_device;
    return begin_result;
  }
  // Deletes the device whatever end_result says, so a job that fails at its end still frees it.
  int32_t EndPrinting(ZnPrinterDevice* device) override {
    g_calls->push_back("close");
    delete device;
    return end_result;
  }
};

// Cards are plain markers here: the hooks draw nothing and name their
// rectangles.
ZnObjectBase* g_cards[3] = {reinterpret_cast<ZnObjectBase*>(0x1000), reinterpret_cast<ZnObjectBase*>(0x2000),
                            reinterpret_cast<ZnObjectBase*>(0x3000)};
ZnObjectBase* g_current = g_cards[0];

ZnObjectBase* CurrentCard(ZnObjectBase*) { return g_current; }
void GoToCard(ZnObjectBase* card) { g_current = card; }
// Wraps round: the third card gives (2 + 1) % 3 = 0, the first card again. A card not in the table
// gives null.
ZnObjectBase* NextCard(ZnObjectBase* card, bool) {
  for (int i = 0; i < 3; ++i)
    if (g_cards[i] == card) return g_cards[(i + 1) % 3];
  return nullptr;
}
ZnRectangle CardRect(ZnObjectBase*) { return ZnRectangle{0, 0, 300, 200}; }

std::string g_result;
// Clearing comes before the null check, so a null result reads as the empty string and no text of
// an earlier call remains.
void NoteResult(ZnValueRef value) {
  g_result.clear();
  if (value == nullptr) return;
  ZnStringRef text = static_cast<ZnStringRef>(value);
  for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) g_result += static_cast<char>(ZnStringGetCharAtIndex(text, i));
}

class PrinterTest : public ::testing::Test {
 protected:
  // The current card is global, so it is put back to the first one in case an earlier test moved
  // it.
  void SetUp() override {
    g_calls = &calls_;
    g_current = g_cards[0];
    hooks_.current_card = CurrentCard;
    hooks_.go_to_card = GoToCard;
    hooks_.next_card = NextCard;
    hooks_.card_rect = CardRect;
    ZnEngineSetPrintingHooks(&hooks_);
    script_hooks_.set_result = NoteResult;
    ZnEngineSetScriptHooks(&script_hooks_);
    printer_.ResetToDefaults();
  }
  // The hook records are members of the fixture, so the engine has to let go of them before the
  // fixture is destroyed.
  void TearDown() override {
    ZnEngineSetPrintingHooks(nullptr);
    ZnEngineSetScriptHooks(nullptr);
    g_calls = nullptr;
  }

  std::vector<std::string> calls_;
  ZnEnginePrintingHooks hooks_;
  ZnEngineScriptHooks script_hooks_;
  NotingPrinter printer_;
};

// A second card beside the first would start at 72 + 300 + 36 = 408 and end at 708, past the 612
// wide page, so it goes to a new row at 272 + 36 = 308. A third row would end at 744, below the
// printable area, so that card starts the next page.
TEST_F(PrinterTest, ThreeCardsGoToTheFirstRowTheSecondRowAndThePageAfter) {
  printer_.SetJobTitle("cards");
  printer_.PrintSomeCards(nullptr, 3, nullptr);
  // One "page" stands between the two sheets. The last sheet gets none of its own; "close" ends
  // it.
  EXPECT_EQ(calls_, (std::vector<std::string>{"open cards", "begin 0,0,300,200 -> 72,72,372,272", "end",
                                               "begin 0,0,300,200 -> 72,308,372,508", "end", "page",
                                               "begin 0,0,300,200 -> 72,72,372,272", "end", "close"}));
  EXPECT_EQ(printer_.GetOpenCount(), 0u);
  EXPECT_EQ(g_current, g_cards[0]);
  EXPECT_EQ(g_result, "");
}

// At half scale a card is 150 by 100, so each step down is 100 + 36 = 136. The fifth card ends at
// 716; a sixth below it would start at 752, so it moves across to 72 + 150 + 36 = 258.
TEST_F(PrinterTest, ColumnsFirstFillDownThenAcross) {
  printer_.SetLayoutRowsFirst(false);
  printer_.SetLayoutScale(0.5);
  bool new_page = false;
  std::vector<std::string> places;
  for (int i = 0; i < 6; ++i) {
    // Every call moves the layout position on, so the order of calls decides the places. No job
    // has to be open for it.
    ZnRectangle at = printer_.LayoutCard(ZnRectangle{0, 0, 300, 200}, &new_page);
    places.push_back(std::to_string(at.x) + "," + std::to_string(at.y) + (new_page ? " new" : ""));
  }
  EXPECT_EQ(places, (std::vector<std::string>{"72,72", "72,208", "72,344", "72,480", "72,616", "258,72"}));
}

// Setting 0.5 first tells a value that was ignored from one that fell back to the default, which
// is full size.
TEST_F(PrinterTest, ANegativeLayoutScaleLeavesThePreviousOne) {
  printer_.SetLayoutScale(0.5);
  printer_.SetLayoutScale(-2);
  EXPECT_EQ(printer_.GetLayoutScale(), 0.5);
}

// The job opens on page 1, outside the range 2 to 3, so the first anchor, link, bookmark and card
// are dropped, and the break after them shows no page. The breaks that end pages 2 and 3 do, and
// the link on page 4 is dropped again.
TEST_F(PrinterTest, PagesOutsideTheRangesSkipTheirMarksButStillCount) {
  const ZnPrintRange ranges[] = {{2, 3}};
  printer_.SetJobRanges(1, ranges);
  printer_.OpenPrinting();
  printer_.PrintAnchor("first", 1, 2);
  printer_.PrintLink("#first", ZnRectangle{1, 2, 3, 4}, 0);
  printer_.PrintBookmark("mark", 0, 0, 1, false);
  printer_.PrintCard(g_cards[1], nullptr);
  printer_.PrintBreak();
  printer_.PrintAnchor("second", 5, 6);
  printer_.PrintBreak();
  printer_.PrintBreak();
  printer_.PrintLink("http://x", ZnRectangle{1, 2, 3, 4}, 1);
  printer_.ClosePrinting();
  EXPECT_EQ(calls_, (std::vector<std::string>{"open ", "anchor second 5,6", "page", "page", "close"}));
  EXPECT_EQ(printer_.GetJobPage(), 0 + 4);
}

// 1-2 and 3-4 only touch, yet they join into 1-4. 7-9, 8-11 and the backwards 12,10 join into
// 7-12, where page 12 comes from the backwards pair alone.
TEST_F(PrinterTest, RangesAreKeptSortedAndMerged) {
  const ZnPrintRange ranges[] = {{7, 9}, {1, 2}, {3, 4}, {12, 10}, {8, 11}, {20, 20}};
  printer_.SetJobRanges(6, ranges);
  ASSERT_EQ(printer_.GetJobRangeCount(), 3);
  EXPECT_EQ(printer_.GetJobRanges()[0].from, 1);
  EXPECT_EQ(printer_.GetJobRanges()[0].to, 4);
  EXPECT_EQ(printer_.GetJobRanges()[1].from, 7);
  EXPECT_EQ(printer_.GetJobRanges()[1].to, 12);
  EXPECT_EQ(printer_.GetJobRanges()[2].from, 20);
  for (int32_t page : {1, 4, 7, 12, 20}) EXPECT_TRUE(printer_.IsPagePrinted(page)) << page;
  for (int32_t page : {0, 5, 6, 13, 19, 21}) EXPECT_FALSE(printer_.IsPagePrinted(page)) << page;
  // A negative count is kept as it is and not used as an array length, which is why a null array
  // may go with it.
  printer_.SetJobRanges(-2, nullptr);
  EXPECT_EQ(printer_.GetJobRangeCount(), -2);
  EXPECT_TRUE(printer_.IsPagePrinted(9));
}

TEST_F(PrinterTest, ANestedOpenStartsNoNewDocumentAndTheLastCloseEndsIt) {
  printer_.OpenPrinting();
  printer_.OpenPrinting();
  EXPECT_EQ(printer_.GetOpenCount(), 2u);
  printer_.ClosePrinting();
  EXPECT_EQ(calls_, std::vector<std::string>{"open "});
  printer_.ClosePrinting();
  EXPECT_EQ(calls_, (std::vector<std::string>{"open ", "close"}));
  // One close too many is harmless: the unsigned count stays at 0 and does not wrap.
  printer_.ClosePrinting();
  EXPECT_EQ(printer_.GetOpenCount(), 0u);
}

TEST_F(PrinterTest, CancelThenCloseLeavesCancelInTheResult) {
  printer_.OpenPrinting();
  printer_.CancelPrinting();
  EXPECT_EQ(g_result, "Cancel");
  // Cancelling does not undo the open. The script still owes a close, and only that brings the
  // count down.
  EXPECT_EQ(printer_.GetOpenCount(), 1u);
  // Nothing reaches the device after the cancel.
  printer_.PrintAnchor("late", 0, 0);
  printer_.ClosePrinting();
  EXPECT_EQ(g_result, "Cancel");
  EXPECT_EQ(calls_, (std::vector<std::string>{"open ", "cancel", "close"}));
  // The next job starts clean.
  printer_.OpenPrinting();
  // Opening a job clears the result, so "Cancel" from the job before is not taken for this one's.
  EXPECT_EQ(g_result, "");
  printer_.ClosePrinting();
}

// A failure at the start ends the document at once, inside the open, but the nesting count still
// waits for the script's close. That close reports the failure again and sets the status back to
// ok.
TEST_F(PrinterTest, ADeviceFailureEndsTheDocumentAndClosingReportsIt) {
  printer_.begin_result = kZnPrinterResultError;
  printer_.OpenPrinting();
  EXPECT_EQ(calls_, (std::vector<std::string>{"open ", "close"}));
  EXPECT_EQ(g_result, "printing failed");
  printer_.PrintBreak();
  printer_.ClosePrinting();
  EXPECT_EQ(g_result, "printing failed");
  EXPECT_EQ(printer_.GetJobStatus(), kZnPrintJobOk);
  printer_.begin_result = 0;
  // Here the open succeeds and the failure first shows when the device is closed.
  printer_.end_result = kZnPrinterResultError;
  printer_.OpenPrinting();
  printer_.ClosePrinting();
  EXPECT_EQ(g_result, "printing failed");
}

// One reset undoes both opens, without a close for each.
TEST_F(PrinterTest, ResetClosesEveryOpenAndRestoresTheDefaults) {
  printer_.SetPageMargins(10, 20, 30, 40);
  printer_.SetJobCopies(4);
  printer_.OpenPrinting();
  printer_.OpenPrinting();
  printer_.ResetPrinting();
  EXPECT_EQ(printer_.GetOpenCount(), 0u);
  EXPECT_EQ(printer_.GetPageLeftMargin(), 72);
  EXPECT_EQ(printer_.GetJobCopies(), 1u);
  EXPECT_EQ(g_result, "");
}

TEST_F(PrinterTest, OnlyChangesTheDeviceMustKnowMarkTheSettingsDirty) {
  // The same size as the default is no change, so the flag stays clear; 595 by 842 below does set
  // it.
  printer_.SetPageSize(612, 792);
  printer_.SetPageMargins(1, 2, 3, 4);
  printer_.SetJobColor(false);
  printer_.SetLayoutSpacing(1, 2);
  EXPECT_FALSE(printer_.AreSettingsDirty());
  printer_.SetPageSize(595, 842);
  EXPECT_TRUE(printer_.AreSettingsDirty());
  // A question to the device first resyncs dirty settings. The next question finds them clean and
  // leaves the count at 1.
  printer_.GetDeviceRectangle();
  EXPECT_EQ(printer_.resyncs, 1);
  EXPECT_FALSE(printer_.AreSettingsDirty());
  printer_.GetDeviceFeatures();
  EXPECT_EQ(printer_.resyncs, 1);
  // The plus turns each lambda into a plain function pointer. Without it every lambda has its own
  // type and the list would not compile.
  for (auto change : {+[](ZnPrinter& p) { p.SetPageOrientation(2); }, +[](ZnPrinter& p) { p.SetPageScale(2); },
                      +[](ZnPrinter& p) { p.SetJobCopies(3); }, +[](ZnPrinter& p) { p.SetJobCollate(true); },
                      +[](ZnPrinter& p) { p.SetJobDuplex(1); }}) {
    // Clears the flag between changes, so each one has to set it by itself.
    printer_.ResyncSettings();
    change(printer_);
    EXPECT_TRUE(printer_.AreSettingsDirty());
  }
}

TEST_F(PrinterTest, AnUnknownPrinterLeavesTheResultAndTheDevice) {
  EXPECT_TRUE(printer_.SetDeviceName("known"));
  EXPECT_FALSE(printer_.SetDeviceName("other"));
  EXPECT_EQ(g_result, "unknown printer");
  const uint8_t bytes[] = {1, 2, 3};
  // Emptied so that the message checked next must come from the settings call and not from the
  // name before it.
  g_result.clear();
  EXPECT_FALSE(printer_.SetDeviceSettings(bytes, 3));
  EXPECT_EQ(g_result, "unknown printer");
  // No bytes at all is accepted, although this printer refuses every settings block it is given.
  EXPECT_TRUE(printer_.SetDeviceSettings(nullptr, 0));
}

TEST_F(PrinterTest, ThePageInCardSpaceIsScaledAndTurnedForLandscape) {
  ZnRectangle page = printer_.ComputePageRectangle();
  EXPECT_EQ(page.width, 612);
  EXPECT_EQ(page.height, 792);
  // Dividing by the scale makes the page larger in card space as the scale shrinks. Orientation 3
  // swaps the sides, so the width comes from 792.
  printer_.SetPageScale(0.7);
  printer_.SetPageOrientation(3);
  page = printer_.ComputePageRectangle();
  EXPECT_EQ(page.width, 1132);  // ceil(792 / 0.7)
  EXPECT_EQ(page.height, 875);  // ceil(612 / 0.7)
}

TEST_F(PrinterTest, TheNullPrinterAnswersThatItHasNoDevice) {
  ZnNullPrinter printer;
  printer.ResetToDefaults();
  printer.OpenPrinting();
  EXPECT_EQ(g_result, "printing failed");
  // A failed open still counts, so it takes its close like any other.
  printer.ClosePrinting();
  EXPECT_EQ(printer.GetOpenCount(), 0u);
}

}  // namespace
