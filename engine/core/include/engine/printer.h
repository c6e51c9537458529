// The engine's printer: the print settings (paper, margins, orientation,
// copies, ranges, card layout, all lengths in points), the device a
// subclass prints to, and print jobs that nest, lay cards out on pages and
// send anchors, links and bookmarks. Outcomes reach scripts through the
// result: empty, "Cancel" or the job's error text.
//
// A subclass supplies the device: the system printer, the PDF printer, or
// the null printer of a screen without a user interface. Cards are drawn
// through the object model's printing hooks (ZnEnginePrintingHooks).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "foundation/api.h"

class ZnDrawingContext;
class ZnObjectBase;
struct ZnWindowRecord;

// Device results: 0 success, 2 cancelled, 3 error; any other non-zero
// value fails without changing the status.
enum : int32_t {
  kZnPrinterResultSuccess = 0,
  kZnPrinterResultCancelled = 2,
  kZnPrinterResultError = 3,
};

// The results of the printer dialogs and devices of a printer that has
// none.
constexpr int32_t kZnPrinterNoSettings = 2;
constexpr int32_t kZnPrinterNoDevice = 3;

enum : uint32_t {
  kZnPrinterOutputPreview = 0,
  kZnPrinterOutputDevice = 1,
  kZnPrinterOutputFile = 2,
  kZnPrinterOutputSystem = 4,
};

enum : uint32_t {
  kZnPrinterFeatureCollate = 1,
  kZnPrinterFeatureCopies = 2,
  kZnPrinterFeatureColor = 4,
  kZnPrinterFeatureDuplex = 8,
};

enum : uint32_t { kZnPrintJobOk = 0, kZnPrintJobCancelled = 1, kZnPrintJobError = 2 };

struct ZnPrinterRectangle {
  double left, top, right, bottom;
};

struct ZnPrintRange {
  int32_t from;
  int32_t to;
};

// The device of one open job.
class ZnPrinterDevice {
 public:
  virtual ~ZnPrinterDevice() = default;
  virtual const char* GetError() = 0;
  virtual int32_t Cancel() = 0;
  virtual int32_t ShowPage() = 0;
  // The source is the card's area (card coordinates), the destination the
  // area on the page (points); the device makes a recording context over
  // the source.
  virtual int32_t Begin(const ZnPrinterRectangle& source, const ZnPrinterRectangle& destination,
                        ZnDrawingContext** r_context) = 0;
  // Renders what was recorded into the destination and destroys the context.
  virtual int32_t End(ZnDrawingContext* context) = 0;
  virtual int32_t MakeAnchor(const char* name, double x, double y) = 0;
  virtual int32_t MakeLink(const char* target, const ZnPrinterRectangle& area, uint32_t type) = 0;
  virtual int32_t MakeBookmark(const char* title, double x, double y, uint32_t depth, bool closed) = 0;
};

// What printing asks of the object model: the cards and their drawing.
struct ZnEnginePrintingHooks {
  // The document name of a job: the default stack's title, else its name (a
  // new UTF-8 C string of ZnMemoryAllocate, or null).
  char* (*document_name)() = nullptr;
  // The current card of the stack (or of the card's stack), and making a
  // card its stack's current one with messages locked.
  ZnObjectBase* (*current_card)(ZnObjectBase* stack) = nullptr;
  void (*go_to_card)(ZnObjectBase* card) = nullptr;
  // The next card of the card's stack (circularly) that is marked, or any.
  ZnObjectBase* (*next_card)(ZnObjectBase* card, bool marked_only) = nullptr;
  // Whether the card is marked.
  bool (*is_marked)(ZnObjectBase* card) = nullptr;
  // The area of a card that prints when none is given: its rectangle moved
  // down and shortened by the default stack's vertical scroll.
  ZnRectangle (*card_rect)(ZnObjectBase* card) = nullptr;
  // The card draws itself into the context, with its border of width 1 when
  // asked.
  void (*render_card)(ZnObjectBase* card, ZnDrawingContext* context, bool border) = nullptr;
  // Locks and unlocks messages around a run of cards.
  void (*lock_messages)(bool lock) = nullptr;
  // Whether the stack (or the card's stack) is open.
  bool (*is_open)(ZnObjectBase* object) = nullptr;
};

void ZnEngineSetPrintingHooks(const ZnEnginePrintingHooks* hooks);
// Whether cards of the stack (or of the card's stack) can print: true
// without the hooks.
bool ZnEnginePrintingIsOpen(ZnObjectBase* object);
// The current card of the stack (or of the card's stack): null without the
// hooks.
ZnObjectBase* ZnEnginePrintingCurrentCard(ZnObjectBase* stack);
// The area of the card that prints when none is given: empty without the
// hooks.
ZnRectangle ZnEnginePrintingCardRectangle(ZnObjectBase* card);

class ZnPrinter {
 public:
  ZnPrinter();
  virtual ~ZnPrinter();
  ZnPrinter(const ZnPrinter&) = delete;
  ZnPrinter& operator=(const ZnPrinter&) = delete;

  // ---- What a subclass supplies ----
  virtual void Initialize() = 0;
  virtual void Finalize() = 0;
  virtual bool ResetToPrinter(const char* name) = 0;
  virtual bool ResetToSettings(const uint8_t* bytes, uint32_t length) = 0;
  virtual const char* GetName() = 0;
  // The device settings in the subclass's format, allocated with
  // ZnMemoryAllocate and handed over (null and 0 for none).
  virtual void GetSettings(uint8_t** r_bytes, uint32_t* r_length) = 0;
  virtual void ResyncSettings() = 0;
  virtual int32_t ShowPrinterSetupDialog(ZnWindowRecord* owner) = 0;
  virtual int32_t ShowPageSetupDialog(ZnWindowRecord* owner) = 0;
  virtual int32_t BeginPrinting(const char* document, ZnPrinterDevice** r_device) = 0;
  // Ends the job on the device; the printer destroys the device.
  virtual int32_t EndPrinting(ZnPrinterDevice* device) = 0;

  // ---- Settings ----
  void ResetToDefaults();
  void ResetSettings();
  // False (the result "unknown printer") when the device is unknown.
  bool SetDeviceName(const char* name);
  const char* GetDeviceName() { return GetName(); }
  bool SetDeviceSettings(const uint8_t* bytes, uint32_t length);
  void GetDeviceSettings(uint8_t** r_bytes, uint32_t* r_length) { GetSettings(r_bytes, r_length); }
  void SetDeviceOutput(uint32_t type, const char* location);
  uint32_t GetDeviceOutputType() const { return output_type_; }
  const char* GetDeviceOutputLocation() const { return output_location_; }
  void SetDeviceCommand(const char* command);
  const char* GetDeviceCommand() const { return command_; }
  void SetDeviceFontTable(const char* table);
  const char* GetDeviceFontTable() const { return font_table_; }
  void SetDeviceRectangle(const ZnRectangle& rectangle) { device_rectangle_ = rectangle; }
  ZnRectangle GetDeviceRectangle();
  void SetDeviceFeatures(uint32_t features) { device_features_ = features; }
  uint32_t GetDeviceFeatures();

  void SetPageSize(int32_t width, int32_t height);
  int32_t GetPageWidth() const { return page_width_; }
  int32_t GetPageHeight() const { return page_height_; }
  void SetPageOrientation(uint32_t orientation);
  uint32_t GetPageOrientation() const { return page_orientation_; }
  void SetPageMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  int32_t GetPageLeftMargin() const { return margins_[0]; }
  int32_t GetPageTopMargin() const { return margins_[1]; }
  int32_t GetPageRightMargin() const { return margins_[2]; }
  int32_t GetPageBottomMargin() const { return margins_[3]; }
  void SetPageScale(double scale);
  double GetPageScale() const { return page_scale_; }
  void SetJobCopies(uint32_t copies);
  uint32_t GetJobCopies() const { return job_copies_; }
  void SetJobCollate(bool collate);
  bool GetJobCollate() const { return job_collate_; }
  void SetJobDuplex(uint32_t duplex);
  uint32_t GetJobDuplex() const { return job_duplex_; }
  void SetJobColor(bool color) { job_color_ = color; }
  bool GetJobColor() const { return job_color_; }
  void SetJobTitle(const char* title);
  const char* GetJobTitle() const { return job_title_; }
  // 0 all pages, -1 the current page, -2 the selection; ranges are kept
  // sorted and merged (touching or overlapping ranges are joined).
  void SetJobRanges(int32_t count, const ZnPrintRange* ranges);
  int32_t GetJobRangeCount() const { return job_range_count_; }
  const std::vector<ZnPrintRange>& GetJobRanges() const { return job_ranges_; }
  void SetLayoutShowBorders(bool show) { layout_show_borders_ = show; }
  bool GetLayoutShowBorders() const { return layout_show_borders_; }
  void SetLayoutSpacing(int32_t rows, int32_t columns);
  int32_t GetLayoutRowSpacing() const { return layout_row_spacing_; }
  int32_t GetLayoutColumnSpacing() const { return layout_column_spacing_; }
  // A negative scale is ignored.
  void SetLayoutScale(double scale);
  double GetLayoutScale() const { return layout_scale_; }
  void SetLayoutRowsFirst(bool rows_first) { layout_rows_first_ = rows_first; }
  bool GetLayoutRowsFirst() const { return layout_rows_first_; }
  bool AreSettingsDirty() const { return settings_dirty_; }
  // The card-space size of one page.
  ZnRectangle ComputePageRectangle() const;

  // ---- Jobs ----
  void OpenPrinting();
  void ClosePrinting();
  void CancelPrinting();
  void ResetPrinting();
  void PrintBreak();
  void PrintAnchor(const char* name, int32_t x, int32_t y);
  void PrintLink(const char* target, const ZnRectangle& area, uint32_t type);
  void PrintBookmark(const char* title, int32_t x, int32_t y, uint32_t depth, bool closed);
  void PrintRectOfCardIntoRect(ZnObjectBase* card, const ZnRectangle& source, const ZnRectangle& destination);
  // The card's rectangle when none is given.
  void PrintCard(ZnObjectBase* card, const ZnRectangle* rectangle);
  void PrintSomeCards(ZnObjectBase* stack, uint32_t count, const ZnRectangle* rectangle);
  // Every card of the stack (or only the marked ones) from the current one
  // (or the first marked one at or after it), in the start card's area
  // when none is given.
  void PrintAllCards(ZnObjectBase* stack, bool marked_only, const ZnRectangle* rectangle);
  uint32_t GetOpenCount() const { return open_count_; }
  uint32_t GetJobStatus() const { return job_status_; }
  int32_t GetJobPage() const { return job_page_; }
  const char* GetJobError() const { return job_error_; }
  bool IsPagePrinted(int32_t page) const;

  // Where the next card goes and whether a new page comes first.
  ZnRectangle LayoutCard(const ZnRectangle& card_rectangle, bool* r_new_page);

 protected:
  void SetJobError(const char* text);
  void SetDirty() { settings_dirty_ = true; }
  void ClearDirty() { settings_dirty_ = false; }

 private:
  void HandleDeviceResult(int32_t code);
  void ReportStatus();
  bool IsJobOk() const { return open_count_ > 0 && job_status_ == kZnPrintJobOk; }
  void DoPrintCards(ZnObjectBase* first, uint32_t count, const ZnRectangle& rectangle, bool marked_only);
  void DoPrintCard(ZnObjectBase* card, const ZnRectangle& source, const ZnRectangle& destination);
  void ResetLayout();

  uint32_t open_count_ = 0;
  bool settings_dirty_ = false;
  uint32_t output_type_ = kZnPrinterOutputDevice;
  char* output_location_ = nullptr;
  char* command_ = nullptr;
  char* font_table_ = nullptr;
  ZnRectangle device_rectangle_ = {0, 0, 612, 792};
  uint32_t device_features_ = 0;
  int32_t page_width_ = 612;
  int32_t page_height_ = 792;
  uint32_t page_orientation_ = 0;
  int32_t margins_[4] = {72, 72, 72, 72};
  double page_scale_ = 1.0;
  uint32_t job_copies_ = 1;
  bool job_collate_ = false;
  char* job_title_ = nullptr;
  uint32_t job_duplex_ = 0;
  bool job_color_ = true;
  int32_t job_range_count_ = 0;
  std::vector<ZnPrintRange> job_ranges_;
  bool layout_show_borders_ = false;
  int32_t layout_row_spacing_ = 36;
  int32_t layout_column_spacing_ = 36;
  double layout_scale_ = 1.0;
  bool layout_rows_first_ = true;
  int32_t layout_x_ = 72;
  int32_t layout_y_ = 72;
  int32_t layout_extent_ = 0;
  char* job_error_ = nullptr;
  uint32_t job_status_ = kZnPrintJobOk;
  int32_t job_page_ = 0;
  ZnPrinterDevice* job_device_ = nullptr;
};

// The printers of destinations (a PDF file): the platform installs the
// factory at start. It answers a new printer for the destination (compared
// without regard to case) writing to the file (none for its default),
// already set up from the current printer's settings, or null when the
// destination is unknown or cannot be served.
using ZnCustomPrinterFactory = ZnPrinter* (*)(const char* destination, const char* file, ZnArrayRef options);
void ZnEngineSetCustomPrinterFactory(ZnCustomPrinterFactory factory);
// Null without a factory.
ZnPrinter* ZnEngineCreateCustomPrinter(const char* destination, const char* file, ZnArrayRef options);

// The printer of a screen without a user interface: it has no printers,
// no name and no settings; its dialogs answer kZnPrinterNoSettings and its
// jobs kZnPrinterNoDevice.
class ZnNullPrinter final : public ZnPrinter {
 public:
  void Initialize() override {}
  void Finalize() override {}
  bool ResetToPrinter(const char*) override { return false; }
  bool ResetToSettings(const uint8_t*, uint32_t) override { return false; }
  const char* GetName() override { return ""; }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  void ResyncSettings() override { ClearDirty(); }
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }
  int32_t BeginPrinting(const char*, ZnPrinterDevice** r_device) override {
    *r_device = nullptr;
    return kZnPrinterNoDevice;
  }
  int32_t EndPrinting(ZnPrinterDevice* device) override {
    delete device;
    return kZnPrinterNoDevice;
  }
};
