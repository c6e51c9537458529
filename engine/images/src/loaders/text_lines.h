// Lines and tokens of the text formats (XBM, XPM, netpbm headers) read
// through a look-ahead buffer of their own over the loader's stream, so
// that no stream has to move back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/stream_handle.h"

class ZnImageTextReader {
 public:
  explicit ZnImageTextReader(ZnSystemFileHandle* stream) : stream_(stream) { buffer_.reserve(256); }

  // The next line without its line feed (and without a carriage return
  // before it); at most limit characters, a longer line coming in pieces.
  // False at the end of the data (or on a read error).
  bool ReadLine(std::string* r_line, size_t limit = SIZE_MAX);
  // The next byte, or -1 at the end.
  int Peek();
  int Get();
  // The bytes that remain in the buffer and the stream, when known.
  uint64_t Remaining();
  // Hands over up to count bytes: the buffered ones first, then the
  // stream's; false when fewer came.
  bool ReadBytes(uint8_t* bytes, size_t count);

 private:
  // Refills the buffer once it is spent; false when nothing more came.
  bool Fill();

  ZnSystemFileHandle* stream_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  bool ended_ = false;
};
