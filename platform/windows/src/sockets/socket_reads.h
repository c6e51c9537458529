// When a read request on a socket is satisfied by what is buffered.
#pragma once

#include <cstdint>
#include <string>

struct ZnSocketReadRule {
  // Bytes wanted when there is no until text (0: whatever is there).
  uint32_t count = 0;
  bool has_until = false;
  // Empty: everything there is; a first byte 4: up to the end of the
  // stream; anything else: up to and including that text.
  std::string until;
};

struct ZnSocketReadTake {
  // Bytes taken from the buffer, and how many of them are handed over
  // (one fewer for a line that the end of the stream cut after a return).
  uint32_t consumed = 0;
  uint32_t handed = 0;
  // The result becomes "eof".
  bool eof = false;
};

// Whether the request is satisfied by the buffered bytes of a socket whose
// descriptor is open or not and which has an error or not.
bool ZnSocketReadSatisfied(const ZnSocketReadRule& rule, const std::string& buffered, bool open, bool has_error,
                           ZnSocketReadTake* r_take);
