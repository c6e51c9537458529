// The printer's settings: defaults, the setters that tell the device a
// setting changed, the job ranges and the page in card space.
#include "engine/printer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/script_hooks.h"
#include "foundation/foundation.h"

namespace {

// Holds the printer's settings as plain fields and heap-allocated C strings that the object owns.
// Setters that change the page or job setup raise settings_dirty_, and the two device getters call
// ResyncSettings while it is up, so several changes cost one resync at the next read. Job ranges
// are kept sorted and disjoint, which IsPagePrinted relies on for its binary search. Failures to
// select a printer are reported to the script through its result text.
char* Duplicate(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = strlen(text);
  void* block = nullptr;
  if (!ZnMemoryAllocate(length + 1, &block)) return nullptr;
  auto* copy = static_cast<char*>(block);
  memcpy(copy, text, length + 1);
  return copy;
}

// The copy is made before the old block goes, so text may point into the slot's own string. A null
// text, or a failed allocation, leaves the slot null.
void Replace(char*& slot, const char* text) {
  char* copy = Duplicate(text);
  ZnMemoryDeallocate(slot);
  slot = copy;
}

void Free(char*& slot) {
  ZnMemoryDeallocate(slot);
  slot = nullptr;
}

}  // namespace

void ZnPrinterSetResultText(const char* text) {
  ZnStringRef string = nullptr;
  if (text == nullptr || *text == '\0') {
    ZnEngineScriptSetResult(nullptr);
    return;
  }
  if (!ZnStringCreateWithCString(text, &string)) {
    // The result text is only informative, so a failure to make the string is swallowed: the
    // pending error is caught and released, and the previous result stays.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  ZnEngineScriptSetResult(string);
  ZnValueRelease(string);
}

ZnPrinter::ZnPrinter() = default;

ZnPrinter::~ZnPrinter() {
  delete job_device_;
  Free(output_location_);
  Free(command_);
  Free(font_table_);
  Free(job_title_);
  Free(job_error_);
}

void ZnPrinter::ResetToDefaults() {
  open_count_ = 0;
  settings_dirty_ = false;
  output_type_ = kZnPrinterOutputDevice;
  Free(output_location_);
  Free(command_);
  Free(font_table_);
  device_rectangle_ = {0, 0, 612, 792};
  device_features_ = 0;
  page_width_ = 612;
  page_height_ = 792;
  page_orientation_ = 0;
  std::fill(std::begin(margins_), std::end(margins_), 72);
  page_scale_ = 1.0;
  job_copies_ = 1;
  job_collate_ = false;
  Free(job_title_);
  job_duplex_ = 0;
  job_color_ = true;
  job_range_count_ = 0;
  job_ranges_.clear();
  layout_show_borders_ = false;
  layout_row_spacing_ = 36;
  layout_column_spacing_ = 36;
  layout_scale_ = 1.0;
  layout_rows_first_ = true;
  // Reads margins_, so it must come after they are filled: the layout position starts at 72, 72.
  ResetLayout();
  Free(job_error_);
  job_status_ = kZnPrintJobOk;
  job_page_ = 0;
  delete job_device_;
  job_device_ = nullptr;
  // Last, so that Initialize finds every default in place and can override it.
  Initialize();
}

void ZnPrinter::ResetSettings() {
  // Finalize runs while the strings and ranges still exist; they are freed only afterwards.
  Finalize();
  Free(output_location_);
  Free(command_);
  Free(font_table_);
  Free(job_title_);
  job_ranges_.clear();
  job_range_count_ = 0;
  Free(job_error_);
}

bool ZnPrinter::SetDeviceName(const char* name) {
  if (ResetToPrinter(name != nullptr ? name : "")) return true;
  ZnPrinterSetResultText("unknown printer");
  return false;
}

bool ZnPrinter::SetDeviceSettings(const uint8_t* bytes, uint32_t length) {
  // Empty settings select the printer with the empty name, as a null name does in SetDeviceName.
  const bool selected = length == 0 ? ResetToPrinter("") : ResetToSettings(bytes, length);
  if (!selected) ZnPrinterSetResultText("unknown printer");
  return selected;
}

void ZnPrinter::SetDeviceOutput(uint32_t type, const char* location) {
  output_type_ = type;
  Replace(output_location_, location);
}

void ZnPrinter::SetDeviceCommand(const char* command) {
  // An empty command is stored as null, so there is one form for "no command".
  Replace(command_, command != nullptr && *command != '\0' ? command : nullptr);
}

void ZnPrinter::SetDeviceFontTable(const char* table) { Replace(font_table_, table); }

ZnRectangle ZnPrinter::GetDeviceRectangle() {
  if (settings_dirty_) ResyncSettings();
  return device_rectangle_;
}

uint32_t ZnPrinter::GetDeviceFeatures() {
  if (settings_dirty_) ResyncSettings();
  return device_features_;
}

void ZnPrinter::SetPageSize(int32_t width, int32_t height) {
  if (width == page_width_ && height == page_height_) return;
  page_width_ = width;
  page_height_ = height;
  settings_dirty_ = true;
}

void ZnPrinter::SetPageOrientation(uint32_t orientation) {
  if (orientation == page_orientation_) return;
  page_orientation_ = orientation;
  settings_dirty_ = true;
}

// Does not mark the settings dirty, and the layout position keeps its old value until ResetLayout
// reads the new margins.
void ZnPrinter::SetPageMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
}

void ZnPrinter::SetPageScale(double scale) {
  if (scale == page_scale_) return;
  page_scale_ = scale;
  settings_dirty_ = true;
}

void ZnPrinter::SetJobCopies(uint32_t copies) {
  if (copies == job_copies_) return;
  job_copies_ = copies;
  settings_dirty_ = true;
}

void ZnPrinter::SetJobCollate(bool collate) {
  if (collate == job_collate_) return;
  job_collate_ = collate;
  settings_dirty_ = true;
}

void ZnPrinter::SetJobDuplex(uint32_t duplex) {
  if (duplex == job_duplex_) return;
  job_duplex_ = duplex;
  settings_dirty_ = true;
}

void ZnPrinter::SetJobTitle(const char* title) { Replace(job_title_, title); }

void ZnPrinter::SetJobRanges(int32_t count, const ZnPrintRange* ranges) {
  job_ranges_.clear();
  if (count <= 0) {
    // A count of zero or less is kept as given, with no ranges; IsPagePrinted then accepts every
    // page.
    job_range_count_ = count;
    return;
  }
  // Each range goes in order; those that overlap or touch are joined.
  for (int32_t i = 0; i < count; ++i) {
    ZnPrintRange range = ranges[i];
    if (range.from > range.to) std::swap(range.from, range.to);
    auto at = std::lower_bound(job_ranges_.begin(), job_ranges_.end(), range,
                               [](const ZnPrintRange& a, const ZnPrintRange& b) { return a.from < b.from; });
    at = job_ranges_.insert(at, range);
    size_t index = static_cast<size_t>(at - job_ranges_.begin());
    // Widened to 64 bits, since adding 1 to a range ending at INT32_MAX would overflow. With 1-2
    // and 5-7 stored, adding 3-4 steps back to 1-2, which the loop grows to 1-4 and then to 1-7.
    if (index > 0 && static_cast<int64_t>(job_ranges_[index - 1].to) + 1 >= range.from) index -= 1;
    while (index + 1 < job_ranges_.size() &&
           static_cast<int64_t>(job_ranges_[index].to) + 1 >= job_ranges_[index + 1].from) {
      job_ranges_[index].to = std::max(job_ranges_[index].to, job_ranges_[index + 1].to);
      job_ranges_.erase(job_ranges_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
  }
  job_range_count_ = static_cast<int32_t>(job_ranges_.size());
}

void ZnPrinter::SetLayoutSpacing(int32_t rows, int32_t columns) {
  layout_row_spacing_ = rows;
  layout_column_spacing_ = columns;
}

void ZnPrinter::SetLayoutScale(double scale) {
  // A NaN fails this comparison too, so it is ignored like a negative scale.
  if (scale >= 0) layout_scale_ = scale;
}

// Divides the paper size by the scale, rounding up and capping at 65535 to fit 16 bits: 612 by 792
// at scale 0.5 gives 1224 by 1584. Orientations 2 and 3 swap the sides.
ZnRectangle ZnPrinter::ComputePageRectangle() const {
  const double scale = page_scale_ > 0 ? page_scale_ : 1.0;
  auto width = static_cast<uint16_t>(std::min(65535.0, std::ceil(page_width_ / scale)));
  auto height = static_cast<uint16_t>(std::min(65535.0, std::ceil(page_height_ / scale)));
  if (page_orientation_ == 2 || page_orientation_ == 3) std::swap(width, height);
  return ZnRectangle{0, 0, width, height};
}

bool ZnPrinter::IsPagePrinted(int32_t page) const {
  if (job_range_count_ <= 0) return true;
  // Finds the first range starting after the page; only the one before it can hold the page. With
  // 1-3 and 7-9, page 5 finds 7-9, steps back to 1-3 and fails.
  auto at = std::upper_bound(job_ranges_.begin(), job_ranges_.end(), page,
                             [](int32_t value, const ZnPrintRange& range) { return value < range.from; });
  return at != job_ranges_.begin() && page <= (at - 1)->to;
}

void ZnPrinter::SetJobError(const char* text) { Replace(job_error_, text); }

void ZnPrinter::ResetLayout() {
  layout_x_ = margins_[0];
  layout_y_ = margins_[1];
  layout_extent_ = 0;
}
