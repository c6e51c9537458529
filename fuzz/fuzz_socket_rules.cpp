// Socket names, ports and the read-queue matcher: any name splits into
// parts that make it up again; a port that parses is at most 65535; a read
// rule (its until text, count and byte 4 from the input) over any buffered
// bytes, fed whole or split at every offset, never takes more than there is
// and hands over no more than it takes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sockets/socket_names.h"
#include "sockets/socket_reads.h"

namespace {

void CheckRule(const ZnSocketReadRule& rule, const std::string& buffered, bool open) {
  ZnSocketReadTake take;
  if (!ZnSocketReadSatisfied(rule, buffered, open, false, &take)) return;
  FuzzCheck(take.consumed <= buffered.size(), "a read takes no more than is buffered");
  FuzzCheck(take.handed <= take.consumed, "a read hands over no more than it takes");
  if (take.eof) FuzzCheck(!open, "the end of the stream only once it is closed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
  std::string host, port, id;
  ZnSocketNameSplit(text, &host, &port, &id);
  std::string whole = host + (ZnSocketNameHasPort(text) ? ":" + port : "") +
                      (text.find('|') != std::string::npos ? "|" + id : "");
  FuzzCheck(whole == text, "the parts of a name make it up again");
  uint32_t number = 0;
  if (ZnSocketParsePort(port, &number)) FuzzCheck(number <= 65535, "a port is at most 65535");

  if (text.size() < 2) return 0;
  // The first byte picks the rule, the next few its until text.
  ZnSocketReadRule rule;
  uint8_t shape = static_cast<uint8_t>(text[0]);
  size_t until_length = (shape >> 2) & 3;
  if (until_length + 1 > text.size()) until_length = text.size() - 1;
  rule.has_until = (shape & 1) != 0;
  rule.count = (shape & 2) != 0 ? shape >> 4 : 0;
  if (rule.has_until) rule.until = text.substr(1, until_length);
  if ((shape & 0x80) != 0 && rule.has_until) rule.until.insert(0, 1, '\x04');
  std::string buffered = text.substr(1 + until_length);
  for (size_t cut = 0; cut <= buffered.size(); ++cut) {
    CheckRule(rule, buffered.substr(0, cut), true);
    CheckRule(rule, buffered.substr(0, cut), false);
  }
  return 0;
}
