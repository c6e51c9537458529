// The read requests' rules over the buffered bytes.
#include "sockets/socket_reads.h"

bool ZnSocketReadSatisfied(const ZnSocketReadRule& rule, const std::string& buffered, bool open, bool has_error,
                           ZnSocketReadTake* r_take) {
  *r_take = ZnSocketReadTake{};
  uint32_t length = static_cast<uint32_t>(buffered.size());
  auto take = [&](uint32_t count, bool eof) {
    r_take->consumed = count;
    r_take->handed = count;
    r_take->eof = eof;
    return true;
  };
  if (rule.has_until) {
    if (rule.until.empty()) return take(length, !open);
    if (rule.until[0] != '\x04') {
      size_t found = buffered.find(rule.until);
      if (found != std::string::npos) return take(static_cast<uint32_t>(found + rule.until.size()), false);
    }
  } else if (rule.count > 0) {
    if (length >= rule.count) return take(rule.count, false);
  } else {
    if (length > 0) return take(length, !open);
    // Nothing buffered: this one waits even at the end of the stream.
    return false;
  }
  // The end of the stream satisfies every other request with what is left.
  if (open || has_error) return false;
  take(length, true);
  // A line that the stream cut after a return is handed over without it.
  if (rule.has_until && rule.until == "\n" && length > 0 && buffered[length - 1] == '\r') r_take->handed -= 1;
  return true;
}
