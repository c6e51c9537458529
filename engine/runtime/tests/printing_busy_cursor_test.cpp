// The print statements show the busy cursor for the running object's stack
// while the cards print and give that stack its own cursor back afterwards,
// also when the printer fails; a statement refused before it prints leaves
// the cursor alone, and a locked cursor stays as it is. The corners of an
// area reach the printer as origin and size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/object_handle.h"
#include "engine/printer.h"
#include "runtime_test_support.h"

// Declared by hand, so these signatures have to follow the definitions; a parameter type that
// differs names another overload and fails to link.
void ZnPrintingExecPrintBreak(ZnExecContext& context);
void ZnPrintingExecPrintCard(ZnExecContext& context, ZnObjectBase* card);
void ZnPrintingExecPrintAllCards(ZnExecContext& context, ZnObjectBase* stack, bool marked_only);
void ZnPrintingExecPrintSomeCards(ZnExecContext& context, int32_t count);
// The area to print is given by two corners, while the destination in the Into forms is a
// ZnRectangle with origin and size: {100, 200, 300, 100} ends at 400,300.
void ZnPrintingExecPrintRectOfCard(ZnExecContext& context, ZnObjectBase* card, ZnPoint top_left, ZnPoint bottom_right);
void ZnPrintingExecPrintCardIntoRect(ZnExecContext& context, ZnObjectBase* card, ZnRectangle destination);
void ZnPrintingExecPrintRectOfCardIntoRect(ZnExecContext& context, ZnObjectBase* card, ZnPoint top_left,
                                           ZnPoint bottom_right, ZnRectangle destination);
void ZnPrintingExecPrintRectOfAllCards(ZnExecContext& context, ZnObjectBase* stack, bool marked_only,
                                       ZnPoint top_left, ZnPoint bottom_right);
void ZnPrintingExecPrintRectOfSomeCards(ZnExecContext& context, int32_t count, ZnPoint top_left,
                                        ZnPoint bottom_right);

namespace {

// What the cursor resets and the device saw, in order.
std::vector<std::string>* g_notes = nullptr;
// The source and destination of each card the device drew, as left, top,
// right, bottom.
std::vector<std::string>* g_areas = nullptr;

std::string Corners(const ZnPrinterRectangle& r) {
  // %g writes whole coordinates without a decimal point, so the expected texts can be as plain as
  // "10,20,110,70".
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
  return text;
}

class StackDouble : public ZnObjectBase {
 public:
  uint32_t GetType() const override { return 41; }
  ZnObjectHandle* GetStack() override {
    // The caller receives a reference of its own, so the handle is retained before it is returned.
    GetHandle()->Retain();
    return GetHandle();
  }
};

// Answers with the handle of the stack it was given, which lets a statement that runs in the card
// find that stack. The pointer is not owned, so the stack has to outlive the card.
class CardDouble : public ZnObjectBase {
 public:
  explicit CardDouble(StackDouble* stack) : stack_(stack) {}
  uint32_t GetType() const override { return 46; }
  ZnObjectHandle* GetStack() override { return stack_->GetStack(); }

 private:
  StackDouble* stack_;
};

// The hooks are plain function pointers and cannot carry the fixture, so they reach its objects
// through globals that SetUp fills and TearDown clears.
StackDouble* g_stack = nullptr;

void NoteReset(ZnObjectBase* stack, bool) {
  // Reads the busy flag at the moment of the reset. The flag therefore has to be changed before
  // the hook is called, both when printing starts and when it ends; the other order would swap
  // "busy" and "own".
  g_notes->push_back(std::string(Znbusycursor ? "busy" : "own") + (stack == g_stack ? " for the stack" : " elsewhere"));
}

class BusyNotingDevice : public ZnPrinterDevice {
 public:
  int32_t begin_result = 0;
  const char* GetError() override { return "the device failed"; }
  int32_t Cancel() override { return kZnPrinterResultCancelled; }
  int32_t ShowPage() override { return 0; }
  int32_t Begin(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                ZnDrawingContext** r_context) override {
    // The note is written before the result is returned, so a device set to fail still shows that
    // the card reached it.
    g_notes->push_back(Znbusycursor ? "card printed busy" : "card printed idle");
    // Areas are collected only by the test that sets g_areas; in the others it is null.
    if (g_areas != nullptr) g_areas->push_back(Corners(source) + " to " + Corners(destination));
    *r_context = nullptr;
    return begin_result;
  }
  int32_t End(ZnDrawingContext*) override { return 0; }
  int32_t MakeAnchor(const char*, double, double) override { return 0; }
  int32_t MakeLink(const char*, const ZnPrinterRectangle&, uint32_t) override { return 0; }
  int32_t MakeBookmark(const char*, double, double, uint32_t, bool) override { return 0; }
};

class BusyNotingPrinter : public ZnPrinter {
 public:
  // Makes opening the job fail, while device_result lets the job open and makes the device fail
  // when a card begins.
  int32_t begin_result = 0;
  int32_t device_result = 0;
  void Initialize() override {}
  void Finalize() override {}
  bool ResetToPrinter(const char*) override { return true; }
  bool ResetToSettings(const uint8_t*, uint32_t) override { return false; }
  const char* GetName() override { return "noting"; }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  void ResyncSettings() override { ClearDirty(); }
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t BeginPrinting(const char*, ZnPrinterDevice** r_device) override {
    g_notes->push_back(Znbusycursor ? "job opened busy" : "job opened idle");
    BusyNotingDevice* device = new BusyNotingDevice();
    // Each job gets a new device, so the result wanted by the test is handed on here.
    device->begin_result = device_result;
    *r_device = device;
    return begin_result;
  }
  int32_t EndPrinting(ZnPrinterDevice* device) override {
    // Ends the life of the device allocated in BeginPrinting.
    delete device;
    return 0;
  }
};

ZnObjectBase* g_card = nullptr;
bool g_open = true;
ZnObjectBase* CurrentCard(ZnObjectBase*) { return g_card; }
void GoToCard(ZnObjectBase*) {}
// The stack has a single card, so the next card is the same one again and printing all cards draws
// just one.
ZnObjectBase* NextCard(ZnObjectBase* card, bool) { return card; }
// The whole card, 300 by 200, is the source when a statement names no area.
ZnRectangle CardRect(ZnObjectBase*) { return ZnRectangle{0, 0, 300, 200}; }
bool IsOpen(ZnObjectBase*) { return g_open; }

class PrintingBusyCursorTest : public RuntimeTest {
 protected:
  // Points the engine's global hooks and printer at members of the fixture. The base class goes
  // first, before the context is given its object, and the engine's own printer is remembered so
  // that it can be put back.
  void SetUp() override {
    RuntimeTest::SetUp();
    g_notes = &notes_;
    g_stack = &stack_;
    g_card = &card_;
    g_open = true;
    objects_hooks_.reset_cursor = NoteReset;
    ZnEngineSetObjectsHooks(&objects_hooks_);
    printing_hooks_.current_card = CurrentCard;
    printing_hooks_.go_to_card = GoToCard;
    printing_hooks_.next_card = NextCard;
    printing_hooks_.card_rect = CardRect;
    printing_hooks_.is_open = IsOpen;
    ZnEngineSetPrintingHooks(&printing_hooks_);
    saved_printer_ = Znprinter;
    Znprinter = &printer_;
    printer_.ResetToDefaults();
    // The card is the running object. Its GetStack leads to stack_, the stack whose cursor the
    // tests expect to be reset.
    context.object = &card_;
  }
  // Everything global that points into the fixture is undone before the members are destroyed, or
  // the next test would find dangling hooks and a dangling printer. The two cursor flags are
  // global as well: a test that locks the cursor relies on this to unlock it.
  void TearDown() override {
    Znprinter = saved_printer_;
    ZnEngineSetPrintingHooks(nullptr);
    ZnEngineSetObjectsHooks(nullptr);
    Znbusycursor = false;
    Znlockcursor = false;
    g_notes = nullptr;
    g_areas = nullptr;
    g_stack = nullptr;
    g_card = nullptr;
    RuntimeTest::TearDown();
  }

  std::vector<std::string> notes_;
  StackDouble stack_;
  // Declared after stack_, so it is destroyed first and its pointer never outlasts the stack.
  CardDouble card_{&stack_};
  ZnEngineObjectsHooks objects_hooks_;
  ZnEnginePrintingHooks printing_hooks_;
  BusyNotingPrinter printer_;
  ZnPrinter* saved_printer_ = nullptr;
};

// The order is the point: the busy cursor is up before the job opens, stays through the card and
// is taken back last, with one reset at either end.
const std::vector<std::string> kBusyAroundOneCard = {"busy for the stack", "job opened busy", "card printed busy",
                                                     "own for the stack"};

TEST_F(PrintingBusyCursorTest, EachFormOfPrintingCardsIsBusyWhileItPrints) {
  struct Case {
    const char* form;
    // The lambdas capture nothing, so they convert to this plain pointer; a form that needs the
    // card reads g_card when it runs.
    void (*run)(ZnExecContext&);
  };
  const Case cases[] = {
      {"print card", [](ZnExecContext& c) { ZnPrintingExecPrintCard(c, nullptr); }},
      {"print card 1", [](ZnExecContext& c) { ZnPrintingExecPrintCard(c, g_card); }},
      {"print all cards", [](ZnExecContext& c) { ZnPrintingExecPrintAllCards(c, nullptr, false); }},
      {"print 1 card", [](ZnExecContext& c) { ZnPrintingExecPrintSomeCards(c, 1); }},
      {"print card from", [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCard(c, nullptr, {0, 0}, {5, 5}); }},
      {"print card into", [](ZnExecContext& c) { ZnPrintingExecPrintCardIntoRect(c, g_card, {0, 0, 5, 5}); }},
      {"print card from into",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCardIntoRect(c, nullptr, {0, 0}, {5, 5}, {0, 0, 5, 5}); }},
      {"print all cards from",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfAllCards(c, nullptr, false, {0, 0}, {5, 5}); }},
      {"print 1 card from", [](ZnExecContext& c) { ZnPrintingExecPrintRectOfSomeCards(c, 1, {0, 0}, {5, 5}); }},
  };
  for (const Case& one : cases) {
    // The notes would otherwise pile up, and each form is compared with a complete sequence.
    notes_.clear();
    one.run(context);
    // Comparing the whole list also catches a second reset or a card printed twice.
    EXPECT_EQ(notes_, kBusyAroundOneCard) << one.form;
    EXPECT_FALSE(Znbusycursor) << one.form;
    EXPECT_EQ(context.status, kZnExecStatusNormal) << one.form;
  }
}

// Follows two corners through to the device. From 10,20 to 110,70 is an area of 100 by 50, so at
// the margins it ends at 72 + 100 = 172 and 72 + 50 = 122. From 50,50 to 10,10 the size would be
// negative; it becomes zero and the source is 50,50,50,50.
TEST_F(PrintingBusyCursorTest, TheCornersOfAnAreaReachThePrinterAsOriginAndSize) {
  std::vector<std::string> areas;
  g_areas = &areas;
  struct Case {
    const char* form;
    void (*run)(ZnExecContext&);
    // The source and then the destination, each written as left, top, right, bottom in the form
    // Corners gives.
    const char* drawn;
  };
  // The layout puts a card at the margins (72, 72), its size the area's.
  const Case cases[] = {
      {"print card from 10,20 to 110,70", [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCard(c, g_card, {10, 20}, {110, 70}); },
       "10,20,110,70 to 72,72,172,122"},
      {"print card from 10,20 to 110,70 (the current card)",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCard(c, nullptr, {10, 20}, {110, 70}); },
       "10,20,110,70 to 72,72,172,122"},
      {"print all cards from 0,0 to 30,40",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfAllCards(c, nullptr, true, {0, 0}, {30, 40}); },
       "0,0,30,40 to 72,72,102,112"},
      {"print 1 card from 5,5 to 6,7", [](ZnExecContext& c) { ZnPrintingExecPrintRectOfSomeCards(c, 1, {5, 5}, {6, 7}); },
       "5,5,6,7 to 72,72,73,74"},
      // Into a rectangle: the page rectangle as given, outside the layout.
      {"print card into 100,200,400,300 (as origin and size)",
       [](ZnExecContext& c) { ZnPrintingExecPrintCardIntoRect(c, nullptr, {100, 200, 300, 100}); },
       "0,0,300,200 to 100,200,400,300"},
      {"print card from 10,10 to 20,30 into 0,0,50,50",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCardIntoRect(c, g_card, {10, 10}, {20, 30}, {0, 0, 50, 50}); },
       "10,10,20,30 to 0,0,50,50"},
      // Corners the wrong way round make an empty area.
      {"print card from 50,50 to 10,10",
       [](ZnExecContext& c) { ZnPrintingExecPrintRectOfCardIntoRect(c, g_card, {50, 50}, {10, 10}, {0, 0, 50, 50}); },
       "50,50,50,50 to 0,0,50,50"},
  };
  for (const Case& one : cases) {
    areas.clear();
    one.run(context);
    // Exactly one area is expected, so a form that draws more than one card fails as well.
    EXPECT_EQ(areas, std::vector<std::string>{one.drawn}) << one.form;
    EXPECT_EQ(context.status, kZnExecStatusNormal) << one.form;
  }
  // The list is local to this test, so the global must not keep its address.
  g_areas = nullptr;
}

TEST_F(PrintingBusyCursorTest, APageBreakIsBusyToo) {
  ZnPrintingExecPrintBreak(context);
  // Has to stop the test when the list is empty, because front and back need at least one element.
  ASSERT_FALSE(notes_.empty());
  // Only the first and last notes are fixed; what the printer does between them is left open.
  EXPECT_EQ(notes_.front(), "busy for the stack");
  EXPECT_EQ(notes_.back(), "own for the stack");
  EXPECT_FALSE(Znbusycursor);
}

TEST_F(PrintingBusyCursorTest, TheCursorComesBackWhenTheJobOrTheDeviceFails) {
  printer_.begin_result = kZnPrinterResultError;
  ZnPrintingExecPrintCard(context, nullptr);
  // The job did not open, so no card is noted, yet the stack's own cursor is still restored.
  EXPECT_EQ(notes_, (std::vector<std::string>{"busy for the stack", "job opened busy", "own for the stack"}));
  EXPECT_FALSE(Znbusycursor);

  notes_.clear();
  // The job opens again this time and the device refuses the card. The notes match a successful
  // print, since the device writes its note before it fails.
  printer_.begin_result = 0;
  printer_.device_result = kZnPrinterResultError;
  ZnPrintingExecPrintSomeCards(context, 1);
  EXPECT_EQ(notes_, kBusyAroundOneCard);
  EXPECT_FALSE(Znbusycursor);
}

TEST_F(PrintingBusyCursorTest, AStackThatIsNotOpenRaises411AndLeavesTheCursorAlone) {
  g_open = false;
  ZnPrintingExecPrintCard(context, nullptr);
  EXPECT_EQ(FirstErrorNumber(), 411);
  // The list also records jobs, so an empty one shows that the refusal came before the printer was
  // asked for anything.
  EXPECT_TRUE(notes_.empty());
}

TEST_F(PrintingBusyCursorTest, ALockedCursorStaysWhatItIs) {
  // With the lock on, neither reset takes place and the busy flag stays off, which is why the job
  // and the card are noted as idle. The card is printed all the same.
  Znlockcursor = true;
  ZnPrintingExecPrintCard(context, nullptr);
  EXPECT_EQ(notes_, (std::vector<std::string>{"job opened idle", "card printed idle"}));
}

TEST_F(PrintingBusyCursorTest, WithoutARunningObjectOrAStackUnderTheMouseNoStackIsReset) {
  // Without a running object there is no stack to ask for, so no reset is noted. The busy flag is
  // still raised for the job and the card and lowered afterwards.
  context.object = nullptr;
  ZnPrintingExecPrintCard(context, nullptr);
  EXPECT_EQ(notes_, (std::vector<std::string>{"job opened busy", "card printed busy"}));
  EXPECT_FALSE(Znbusycursor);
}

}  // namespace
