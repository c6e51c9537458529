/*
 * Turns a player's callback text, one time, comma and message to a line, into entries. The parser
 * cuts at the comma and leaves the part before it to TimeOf. Entries keep the order of the text
 * and own their strings.
 */
#include "media/player_callbacks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The time text as a whole number; 0 when it is no number.
uint64_t TimeOf(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return 0;
  while (*end != '\0' && IsSpace(*end)) ++end;
  if (*end != '\0' || !std::isfinite(value)) return 0;
  // Cut toward zero, so 90.7 gives 90, while -1 ends as 18446744073709551615. A number outside the
  // range gives 0.
  const double whole = std::trunc(value);
  // Negative times wrap as unsigned movie times do.
  if (whole >= 0) return whole < 18446744073709551616.0 ? static_cast<uint64_t>(whole) : 0;
  return whole >= -9223372036854775808.0 ? static_cast<uint64_t>(static_cast<int64_t>(whole)) : 0;
}

}  // namespace

bool ZnPlayerParseCallbacks(const char* text, size_t length, std::vector<ZnPlayerCallback>* r_entries) {
  r_entries->clear();
  size_t p = 0;
  while (p < length) {
    const void* found = std::memchr(text + p, ',', length - p);
    // Without a further comma the parse ends in false, but the entries already read stay in
    // r_entries.
    if (found == nullptr) return false;
    const size_t comma = static_cast<size_t>(static_cast<const char*>(found) - text);
    const void* feed = std::memchr(text + comma, '\n', length - comma);
    const size_t line_end = feed == nullptr ? length : static_cast<size_t>(static_cast<const char*>(feed) - text);
    ZnPlayerCallback entry;
    const std::string time_text(text + p, comma - p);
    entry.time = TimeOf(time_text);
    size_t name = comma + 1;
    while (name < line_end && IsSpace(text[name])) ++name;
    size_t name_end = name;
    while (name_end < line_end && !IsSpace(text[name_end])) ++name_end;
    entry.message.assign(text + name, name_end - name);
    // A line without a parameter passes its time text instead: "100,beep" gives the message beep
    // and the parameter "100".
    if (name_end < line_end)
      entry.parameter.assign(text + name_end, line_end - name_end);
    else
      entry.parameter = time_text;
    r_entries->push_back(std::move(entry));
    p = line_end < length ? line_end + 1 : length;
  }
  return true;
}
