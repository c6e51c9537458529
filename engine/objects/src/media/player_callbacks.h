// The callbacks text of players: one "time,message [parameter]" per line.
// A line without a comma ends the parse; the search for the comma runs on
// across line ends, so an empty line before a later callback takes that
// callback's time text from the empty line on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZnPlayerCallback {
  uint64_t time = 0;
  std::string message;
  std::string parameter;
};

// True when the whole text was read; false when a line without a comma
// stopped it (the entries read until then are kept).
bool ZnPlayerParseCallbacks(const char* text, size_t length, std::vector<ZnPlayerCallback>* r_entries);
