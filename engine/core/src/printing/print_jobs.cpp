// Print jobs: opening and closing (jobs nest), cancelling and resetting,
// the device's results, page breaks, anchors, links and bookmarks, and
// cards laid out on pages in rows or columns.
#include <algorithm>
#include <cmath>

#include "engine/printer.h"
#include "foundation/foundation.h"

// Runs a print job as a bracket of nested opens and closes around each print call: the outermost
// open begins the device and the outermost close ends it. Device results go through one handler,
// which records a cancel or error and gives up the device; further drawing is then skipped until
// the outermost close clears the status. Cards are found, visited and rendered through a table of
// optional hooks, and a layout cursor kept in the printer places them page by page.
void ZnPrinterSetResultText(const char* text);

namespace {

// The pointer is kept, not a copy, so the table must stay alive while it is set.
const ZnEnginePrintingHooks* g_hooks = nullptr;

// Falls back to a table without hooks, so callers need only test the single member they want.
const ZnEnginePrintingHooks& Hooks() {
  static const ZnEnginePrintingHooks kNone{};
  return g_hooks != nullptr ? *g_hooks : kNone;
}

// The device takes edges, not a size: x 10 with width 5 becomes 10 to 15.
ZnPrinterRectangle Doubles(const ZnRectangle& r) {
  return {double(r.x), double(r.y), double(r.x) + r.width, double(r.y) + r.height};
}

}  // namespace

void ZnEngineSetPrintingHooks(const ZnEnginePrintingHooks* hooks) { g_hooks = hooks; }

// Without a hook to ask, every object counts as open.
bool ZnEnginePrintingIsOpen(ZnObjectBase* object) {
  return g_hooks == nullptr || g_hooks->is_open == nullptr || g_hooks->is_open(object);
}

ZnObjectBase* ZnEnginePrintingCurrentCard(ZnObjectBase* stack) {
  return Hooks().current_card != nullptr ? Hooks().current_card(stack) : nullptr;
}

ZnRectangle ZnEnginePrintingCardRectangle(ZnObjectBase* card) {
  return Hooks().card_rect != nullptr && card != nullptr ? Hooks().card_rect(card) : ZnRectangle{0, 0, 0, 0};
}

namespace {
ZnCustomPrinterFactory g_custom_printer_factory = nullptr;
}  // namespace

void ZnEngineSetCustomPrinterFactory(ZnCustomPrinterFactory factory) { g_custom_printer_factory = factory; }

ZnPrinter* ZnEngineCreateCustomPrinter(const char* destination, const char* file, ZnArrayRef options) {
  return g_custom_printer_factory != nullptr ? g_custom_printer_factory(destination, file, options) : nullptr;
}

// Any code but success ends the device. A code that is neither cancel nor error leaves the status
// alone, so an ok status does not prove there is a device; callers test job_device_ as well.
void ZnPrinter::HandleDeviceResult(int32_t code) {
  if (code == kZnPrinterResultSuccess) return;
  if (code == kZnPrinterResultCancelled) {
    job_status_ = kZnPrintJobCancelled;
    ZnMemoryDeallocate(job_error_);
    job_error_ = nullptr;
  } else if (code == kZnPrinterResultError) {
    job_status_ = kZnPrintJobError;
    SetJobError("printing failed");
  }
  if (job_device_ != nullptr) {
    // The field is cleared before the device is ended, so nothing can reach or end it a second
    // time through the printer. The result of this end is dropped, which keeps the first failure
    // as the one reported.
    ZnPrinterDevice* device = job_device_;
    job_device_ = nullptr;
    EndPrinting(device);
  }
}

void ZnPrinter::ReportStatus() {
  switch (job_status_) {
    case kZnPrintJobOk: ZnPrinterSetResultText(nullptr); break;
    case kZnPrintJobCancelled: ZnPrinterSetResultText("Cancel"); break;
    default: ZnPrinterSetResultText(job_error_ != nullptr ? job_error_ : "printing failed"); break;
  }
}

// Only the outermost call begins a job. The count rises even when that fails, so every open needs
// its ClosePrinting.
void ZnPrinter::OpenPrinting() {
  if (open_count_ == 0 && job_status_ == kZnPrintJobOk) {
    char* stack_name = nullptr;
    // The hook is asked only when no title is set. The name it returns is owned here and freed
    // once BeginPrinting has returned.
    if (job_title_ == nullptr && Hooks().document_name != nullptr) stack_name = Hooks().document_name();
    const char* document = job_title_ != nullptr ? job_title_ : stack_name != nullptr ? stack_name : "";
    ZnPrinterDevice* device = nullptr;
    const int32_t result = BeginPrinting(document, &device);
    ZnMemoryDeallocate(stack_name);
    // Stored before the result is handled, so that a failed begin still ends a device it has
    // handed out.
    job_device_ = device;
    HandleDeviceResult(result);
    ResetLayout();
    job_page_ = 1;
  }
  open_count_ += 1;
  ReportStatus();
}

// A close without an open is ignored. After three opens, only the third close ends the device.
void ZnPrinter::ClosePrinting() {
  if (open_count_ == 0) return;
  open_count_ -= 1;
  if (open_count_ > 0) {
    ReportStatus();
    return;
  }
  if (job_status_ == kZnPrintJobOk && job_device_ != nullptr) {
    ZnPrinterDevice* device = job_device_;
    job_device_ = nullptr;
    HandleDeviceResult(EndPrinting(device));
  }
  // Must come before the reset below, or a failed job would be reported as a success.
  ReportStatus();
  job_status_ = kZnPrintJobOk;
  ZnMemoryDeallocate(job_error_);
  job_error_ = nullptr;
}

// Leaves the open count alone: whoever opened the job still has to close it.
void ZnPrinter::CancelPrinting() {
  if (open_count_ > 0 && job_status_ == kZnPrintJobOk && job_device_ != nullptr)
    HandleDeviceResult(job_device_->Cancel());
  ReportStatus();
}

void ZnPrinter::ResetPrinting() {
  if (open_count_ > 0) {
    // Cancelling first lets the closes that follow find the job already given up; the last of them
    // returns the status to ok.
    CancelPrinting();
    ReportStatus();
    while (open_count_ > 0) ClosePrinting();
  }
  ResetSettings();
  ResetToDefaults();
  ReportStatus();
}

// Outside an open job this bracket makes a job of its own.
void ZnPrinter::PrintBreak() {
  OpenPrinting();
  if (IsJobOk()) {
    // A page left out of the printed range is not shown but still counts, so page numbers stay
    // true to the document.
    if (IsPagePrinted(job_page_) && job_device_ != nullptr) HandleDeviceResult(job_device_->ShowPage());
    job_page_ += 1;
    if (job_status_ == kZnPrintJobOk) ResetLayout();
  }
  ClosePrinting();
}

void ZnPrinter::PrintAnchor(const char* name, int32_t x, int32_t y) {
  OpenPrinting();
  if (IsJobOk() && job_device_ != nullptr && IsPagePrinted(job_page_))
    HandleDeviceResult(job_device_->MakeAnchor(name != nullptr ? name : "", x, y));
  ClosePrinting();
}

void ZnPrinter::PrintLink(const char* target, const ZnRectangle& area, uint32_t type) {
  OpenPrinting();
  if (IsJobOk() && job_device_ != nullptr && IsPagePrinted(job_page_))
    HandleDeviceResult(job_device_->MakeLink(target != nullptr ? target : "", Doubles(area), type));
  ClosePrinting();
}

void ZnPrinter::PrintBookmark(const char* title, int32_t x, int32_t y, uint32_t depth, bool closed) {
  OpenPrinting();
  if (IsJobOk() && job_device_ != nullptr && IsPagePrinted(job_page_))
    HandleDeviceResult(job_device_->MakeBookmark(title != nullptr ? title : "", x, y, depth, closed));
  ClosePrinting();
}

// Returns the card's place and moves the cursor past it. By rows, with no margins, a page 500
// wide, cards of 200 by 100 at scale 1 and spacings of 10, cards land at x 0 and 210; the third
// would end at 620, so it wraps to x 0, y 110.
ZnRectangle ZnPrinter::LayoutCard(const ZnRectangle& card_rectangle, bool* r_new_page) {
  *r_new_page = false;
  // Rounded up, so width 101 at scale 0.5 takes 51.
  const auto w = static_cast<int32_t>(static_cast<uint16_t>(std::ceil(card_rectangle.width * layout_scale_)));
  const auto h = static_cast<int32_t>(static_cast<uint16_t>(std::ceil(card_rectangle.height * layout_scale_)));
  const int32_t right = page_width_ - margins_[2];
  const int32_t bottom = page_height_ - margins_[3];
  // The first card on a page is placed even if it is too large; without this test it would ask for
  // a new page and leave an empty one behind.
  if (layout_x_ != margins_[0] || layout_y_ != margins_[1]) {
    if (layout_rows_first_) {
      if (layout_x_ + w > right) {
        layout_x_ = margins_[0];
        layout_y_ += layout_row_spacing_ + layout_extent_;
        layout_extent_ = h;
        if (layout_y_ + h > bottom) *r_new_page = true;
      }
    } else if (layout_y_ + h > bottom) {
      layout_y_ = margins_[1];
      layout_x_ += layout_column_spacing_ + layout_extent_;
      layout_extent_ = w;
      if (layout_x_ + w > right) *r_new_page = true;
    }
    if (*r_new_page) {
      // The card that did not fit becomes the first on the new page.
      layout_x_ = margins_[0];
      layout_y_ = margins_[1];
    }
  }
  const ZnRectangle destination = {static_cast<int16_t>(layout_x_), static_cast<int16_t>(layout_y_),
                                   static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  if (layout_rows_first_) {
    // The extent is the largest card of the current row or column, so the next one clears it.
    layout_extent_ = std::max(layout_extent_, h);
    layout_x_ += w + layout_column_spacing_;
  } else {
    layout_extent_ = std::max(layout_extent_, w);
    layout_y_ += h + layout_row_spacing_;
  }
  return destination;
}

// Brings the card to the front of its stack for rendering, if hooks allow, and goes back
// afterwards.
void ZnPrinter::DoPrintCard(ZnObjectBase* card, const ZnRectangle& source, const ZnRectangle& destination) {
  const ZnEnginePrintingHooks& hooks = Hooks();
  if (!IsJobOk() || job_device_ == nullptr || !IsPagePrinted(job_page_) || card == nullptr) return;
  ZnObjectBase* stack_card = nullptr;
  if (hooks.current_card != nullptr && hooks.go_to_card != nullptr) {
    stack_card = hooks.current_card(card);
    // Null from here on means there is no card to return to.
    if (stack_card == card) stack_card = nullptr;
    if (stack_card != nullptr) hooks.go_to_card(card);
  }
  ZnDrawingContext* context = nullptr;
  HandleDeviceResult(job_device_->Begin(Doubles(source), Doubles(destination), &context));
  // Tested again because a failed Begin has already given up the device. A null context skips the
  // rendering but not the End.
  if (IsJobOk() && job_device_ != nullptr) {
    if (hooks.render_card != nullptr && context != nullptr) hooks.render_card(card, context, layout_show_borders_);
    HandleDeviceResult(job_device_->End(context));
  }
  // Outside the test above, so the stack is restored after a device failure too.
  if (stack_card != nullptr) hooks.go_to_card(stack_card);
}

void ZnPrinter::DoPrintCards(ZnObjectBase* first, uint32_t count, const ZnRectangle& rectangle, bool marked_only) {
  const ZnEnginePrintingHooks& hooks = Hooks();
  if (!IsJobOk() || first == nullptr) return;
  ZnObjectBase* remembered = hooks.current_card != nullptr ? hooks.current_card(first) : nullptr;
  // The only early return lies above, so each lock meets its unlock at the end.
  if (hooks.lock_messages != nullptr) hooks.lock_messages(true);
  ZnObjectBase* card = first;
  for (uint32_t i = 0; i < count && IsJobOk() && card != nullptr; ++i) {
    if (hooks.go_to_card != nullptr) hooks.go_to_card(card);
    bool new_page = false;
    const ZnRectangle destination = LayoutCard(rectangle, &new_page);
    // LayoutCard only asks for the page; the turn happens here, before the card is drawn.
    if (new_page && IsJobOk()) {
      if (IsPagePrinted(job_page_) && job_device_ != nullptr) HandleDeviceResult(job_device_->ShowPage());
      job_page_ += 1;
    }
    DoPrintCard(card, rectangle, destination);
    // Without a next_card hook the run ends after one card.
    card = hooks.next_card != nullptr ? hooks.next_card(card, marked_only) : nullptr;
  }
  // Done while messages are still locked.
  if (remembered != nullptr && hooks.go_to_card != nullptr) hooks.go_to_card(remembered);
  if (hooks.lock_messages != nullptr) hooks.lock_messages(false);
}

// Takes the caller's destination as given, without consulting or moving the layout cursor.
void ZnPrinter::PrintRectOfCardIntoRect(ZnObjectBase* card, const ZnRectangle& source,
                                        const ZnRectangle& destination) {
  OpenPrinting();
  DoPrintCard(card, source, destination);
  ClosePrinting();
}

// Goes through the layout, so several calls inside one open job follow each other on the page.
void ZnPrinter::PrintCard(ZnObjectBase* card, const ZnRectangle* rectangle) {
  OpenPrinting();
  const ZnEnginePrintingHooks& hooks = Hooks();
  const ZnRectangle area =
      rectangle != nullptr ? *rectangle : hooks.card_rect != nullptr ? hooks.card_rect(card) : ZnRectangle{0, 0, 0, 0};
  DoPrintCards(card, 1, area, false);
  ClosePrinting();
}

void ZnPrinter::PrintSomeCards(ZnObjectBase* stack, uint32_t count, const ZnRectangle* rectangle) {
  OpenPrinting();
  const ZnEnginePrintingHooks& hooks = Hooks();
  if (IsJobOk() && hooks.current_card != nullptr) {
    ZnObjectBase* first = hooks.current_card(stack);
    const ZnRectangle area = rectangle != nullptr                    ? *rectangle
                             : hooks.card_rect != nullptr && first    ? hooks.card_rect(first)
                                                                      : ZnRectangle{0, 0, 0, 0};
    DoPrintCards(first, count, area, false);
  }
  ClosePrinting();
}

// Walks the cards twice: once to count them, once to print. The first card's rectangle serves for
// all when none is given.
void ZnPrinter::PrintAllCards(ZnObjectBase* stack, bool marked_only, const ZnRectangle* rectangle) {
  OpenPrinting();
  const ZnEnginePrintingHooks& hooks = Hooks();
  if (IsJobOk() && hooks.current_card != nullptr && hooks.next_card != nullptr) {
    ZnObjectBase* start = hooks.current_card(stack);
    // The walk must begin on a marked card, or the unmarked current card would be printed too.
    if (start != nullptr && marked_only && (hooks.is_marked == nullptr || !hooks.is_marked(start)))
      start = hooks.next_card(start, true);
    uint32_t count = 0;
    if (start != nullptr) {
      ZnObjectBase* card = start;
      // next_card may lead round to the start: beginning at B among A, B and C counts B, C, A and
      // stops at 3. The upper limit keeps the count from wrapping.
      do {
        count += 1;
        card = hooks.next_card(card, marked_only);
      } while (card != nullptr && card != start && count < 0xFFFFFFFFu);
    }
    const ZnRectangle area = rectangle != nullptr                     ? *rectangle
                             : hooks.card_rect != nullptr && start     ? hooks.card_rect(start)
                                                                       : ZnRectangle{0, 0, 0, 0};
    if (start != nullptr) DoPrintCards(start, count, area, marked_only);
  }
  ClosePrinting();
}
