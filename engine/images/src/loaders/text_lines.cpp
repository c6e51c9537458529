// The text formats' line and byte reader.
#include "loaders/text_lines.h"

#include <cstring>

#include "loaders/stream_bytes.h"

// Serves text lines, single bytes and raw blocks from one stream through a buffer of at most 256
// bytes. Fill reads the stream only once at_ has reached the buffer's end, so no unread byte is
// dropped. ReadLine, Peek and Get go through Fill, while ReadBytes drains the buffer and then
// reads the stream directly.
bool ZnImageTextReader::Fill() {
  if (at_ < buffer_.size()) return true;
  if (ended_) return false;
  // The spent bytes go: the buffer is compacted to what comes next.
  buffer_.resize(256);
  at_ = 0;
  uint32_t count = 0;
  int32_t status = ZnSHandleRead(buffer_.data(), uint32_t(buffer_.size()), stream_, &count);
  buffer_.resize(count);
  if (status != kZnSHandleStatusOk) ended_ = true;
  return count > 0;
}

int ZnImageTextReader::Peek() { return Fill() ? buffer_[at_] : -1; }

int ZnImageTextReader::Get() { return Fill() ? buffer_[at_++] : -1; }

bool ZnImageTextReader::ReadLine(std::string* r_line, size_t limit) {
  r_line->clear();
  if (!Fill()) return false;
  // Goes round again when a line crosses the buffer's end; data that ends without a line feed
  // still gives its last line.
  while (r_line->size() < limit && Fill()) {
    const uint8_t* start = buffer_.data() + at_;
    const size_t available = buffer_.size() - at_;
    const size_t room = limit - r_line->size();
    const size_t scan = available < room ? available : room;
    const void* end = std::memchr(start, '\n', scan);
    if (end != nullptr) {
      size_t count = size_t(static_cast<const uint8_t*>(end) - start);
      r_line->append(reinterpret_cast<const char*>(start), count);
      // The line feed is not in count, so it is stepped over here.
      at_ += count + 1;
      // Tested on the collected line, so a carriage return that ended the previous buffer is
      // removed too.
      if (!r_line->empty() && r_line->back() == '\r') r_line->pop_back();
      return true;
    }
    r_line->append(reinterpret_cast<const char*>(start), scan);
    at_ += scan;
  }
  return true;
}

uint64_t ZnImageTextReader::Remaining() {
  uint64_t rest = ZnImageStreamRemaining(stream_);
  uint64_t buffered = buffer_.size() - at_;
  return rest == UINT64_MAX ? UINT64_MAX : rest + buffered;
}

bool ZnImageTextReader::ReadBytes(uint8_t* bytes, size_t count) {
  size_t buffered = buffer_.size() - at_;
  size_t first = buffered < count ? buffered : count;
  std::memcpy(bytes, buffer_.data() + at_, first);
  at_ += first;
  if (first == count) return true;
  const size_t rest = count - first;
  return rest <= UINT32_MAX && ZnImageReadBytes(stream_, bytes + first, uint32_t(rest));
}
