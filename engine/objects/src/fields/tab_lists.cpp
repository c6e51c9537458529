// Tab stops from numbers and the comma-list text form of tab stops: as
// stops (each absolute, a smaller number adding to the stop before it) or
// as widths (each adding to the stop before it).
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "script/exec_context_ops.h"
#include "script/property_values.h"

namespace {

// Stops are kept as 16-bit unsigned numbers, so this is the largest that fits.
constexpr uint32_t kLargestStop = 65535;

}  // namespace

// Turns 100, 50, 50 into 100, 150, 200 in either mode, while 100, 150 stays as it is for stops but
// gives 100, 250 for widths. The output is replaced only on success.
bool ZnInterfaceMakeTabStops(ZnExecContext& context, bool widths, const int32_t* numbers, uint32_t count,
                             std::vector<uint16_t>* r_stops) {
  std::vector<uint16_t> stops;
  stops.reserve(count);
  int64_t previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    int64_t stop = numbers[i];
    // Checks the number as given; the sum is checked again after the previous stop is added. The
    // 64-bit type keeps that sum from overflowing.
    if (stop < 0 || stop > kLargestStop) {
      ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
      return false;
    }
    // A stop equal to the one before it is not added to it, so the stops can repeat but not
    // decrease.
    if (widths || (i > 0 && stop < previous)) stop += previous;
    if (stop > kLargestStop) {
      ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
      return false;
    }
    stops.push_back(static_cast<uint16_t>(stop));
    previous = stop;
  }
  r_stops->swap(stops);
  return true;
}

// A null or empty text gives an empty list and succeeds. One item that is not a number rejects the
// whole text.
bool ZnFieldParseTabList(ZnExecContext& context, bool widths, ZnStringRef text, std::vector<uint16_t>* r_stops) {
  std::vector<int32_t> numbers;
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  uint32_t from = 0;
  while (from < length) {
    uint32_t to = from;
    while (to < length && ZnStringGetCharAtIndex(text, to) != ',') to += 1;
    ZnStringRef item = nullptr;
    if (!ZnStringCopySubstring(text, from, to - from, &item)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return false;
    }
    int32_t number = 0;
    const bool parsed = ZnUtilStringToInt32(item, &number);
    ZnValueRelease(item);
    if (!parsed) {
      ZnExecContextThrow(context, kZnExecErrorTabList, text);
      return false;
    }
    numbers.push_back(number);
    // Skips the comma. After a trailing comma this reaches the length and the loop ends, so
    // "10,20," has two items.
    from = to + 1;
  }
  return ZnInterfaceMakeTabStops(context, widths, numbers.data(), static_cast<uint32_t>(numbers.size()), r_stops);
}

bool ZnFieldFormatTabList(bool widths, const uint16_t* stops, uint16_t count, ZnStringRef* r_text) {
  std::vector<int32_t> numbers(count);
  int32_t previous = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // Widths are the differences between neighbors: stops 100, 150, 200 give 100, 50, 50.
    numbers[i] = widths ? stops[i] - previous : stops[i];
    previous = stops[i];
  }
  return ZnExecFormatIntegerList(numbers.data(), count, ',', r_text);
}
