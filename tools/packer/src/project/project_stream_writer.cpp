#include "project/project_stream_writer.h"

#include <algorithm>

#include "installer/project_stream.h"

namespace {

constexpr int kRawDeflateWindowBits = -15;
// Deflate in pieces of at most this much, so that sizes fit zlib's counts.
constexpr size_t kDeflatePiece = 1 << 20;

}  // namespace

ProjectStreamWriter::ProjectStreamWriter(Sink sink) : sink_(std::move(sink)) {
  started_ =
      deflateInit2(&deflater_, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, 9, Z_DEFAULT_STRATEGY) == Z_OK;
  ZnMD5Init(&md5_);
}

ProjectStreamWriter::~ProjectStreamWriter() {
  if (started_) deflateEnd(&deflater_);
}

bool ProjectStreamWriter::Emit(const uint8_t* bytes, size_t count) {
  written_ += count;
  return count == 0 || sink_(bytes, count);
}

bool ProjectStreamWriter::Deflate(int flush) {
  for (;;) {
    deflater_.next_out = out_;
    deflater_.avail_out = sizeof out_;
    const int result = deflate(&deflater_, flush);
    if (result == Z_STREAM_ERROR) return false;
    if (!Emit(out_, sizeof out_ - deflater_.avail_out)) return false;
    if (flush == Z_FINISH ? result == Z_STREAM_END : deflater_.avail_out != 0) return true;
  }
}

bool ProjectStreamWriter::Write(const void* bytes, size_t count) {
  if (!started_) return false;
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const size_t piece = std::min(count, kDeflatePiece);
    ZnMD5Update(&md5_, at, static_cast<uint32_t>(piece));
    deflater_.next_in = const_cast<Bytef*>(at);
    deflater_.avail_in = static_cast<uInt>(piece);
    if (!Deflate(Z_NO_FLUSH)) return false;
    at += piece;
    count -= piece;
  }
  return true;
}

bool ProjectStreamWriter::BeginSection(uint32_t type, uint32_t length) {
  uint8_t header[kZnProjectSectionHeaderMaximumSize];
  const uint32_t size = ZnProjectEncodeSectionHeader(type, length, header);
  body_left_ = body_length_ = length;
  return Write(header, size);
}

bool ProjectStreamWriter::WriteBody(const void* bytes, size_t count) {
  if (count > body_left_) return false;
  body_left_ -= count;
  return Write(bytes, count);
}

bool ProjectStreamWriter::EndSection() {
  static const uint8_t kZeros[3] = {};
  return body_left_ == 0 && Write(kZeros, (4 - body_length_ % 4) % 4);
}

bool ProjectStreamWriter::WriteSection(uint32_t type, const std::string& body) {
  return BeginSection(type, static_cast<uint32_t>(body.size())) && WriteBody(body.data(), body.size()) && EndSection();
}

bool ProjectStreamWriter::WriteDigest() {
  uint8_t digest[kZnMD5DigestSize];
  ZnMD5Peek(&md5_, digest);
  return WriteSection(kZnProjectSectionDigest, std::string(reinterpret_cast<char*>(digest), sizeof digest));
}

bool ProjectStreamWriter::Finish(uint64_t* r_size) {
  if (!started_) return false;
  deflater_.next_in = nullptr;
  deflater_.avail_in = 0;
  if (!Deflate(Z_FINISH)) return false;
  // Zero bytes to a multiple of four, then the word the reader never
  // hands to its inflater.
  static const uint8_t kZeros[7] = {};
  if (!Emit(kZeros, (4 - written_ % 4) % 4 + 4)) return false;
  *r_size = written_;
  return true;
}
