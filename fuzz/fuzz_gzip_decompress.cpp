// Gzip decompression: the input is taken as one gzip member. Checks that a
// failure leaves nothing pending, that the result agrees with zlib's own
// gzip mode (which also checks header, CRC-32 and size) in both directions,
// that accepted data also passes the header test, and that the bytes
// survive compressing and decompressing again.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/data.h"
#include "foundation/filter.h"
#include "fuzz_support.h"

namespace {

// Deflate expands at most about 1032 to 1: this keeps every output small.
constexpr size_t kMaximumInput = 1 << 14;

// zlib's gzip mode over the whole input: true when exactly one member fills
// it.
bool ZlibGunzip(const uint8_t* data, size_t size, std::vector<uint8_t>* r_output) {
  z_stream stream{};
  if (inflateInit2(&stream, 31) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  unsigned char chunk[16384];
  int status;
  do {
    stream.next_out = chunk;
    stream.avail_out = sizeof(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    r_output->insert(r_output->end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
  } while (status == Z_OK);
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole;
}

std::vector<uint8_t> BytesOf(ZnDataRef data) {
  const uint32_t length = ZnDataGetLength(data);
  if (length == 0) return {};
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  return std::vector<uint8_t>(bytes, bytes + length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  ZnDataRef input;
  FuzzCheck(ZnDataCreateWithBytes(data, static_cast<uint32_t>(size), &input), "ZnDataCreateWithBytes");

  ZnDataRef output;
  const bool decompressed = ZnGzipDecompress(input, &output);
  std::vector<uint8_t> expected;
  const bool zlib_accepts = ZlibGunzip(data, size, &expected);
  if (!decompressed) {
    FuzzCheckNoPendingError("a failed decompression leaves nothing pending");
    FuzzCheck(!zlib_accepts, "what zlib's gzip mode accepts is accepted");
    ZnValueRelease(input);
    return 0;
  }
  FuzzCheck(zlib_accepts, "only what zlib's gzip mode accepts is accepted");
  FuzzCheck(ZnGzipIsCompressed(input), "accepted data passes the header test");
  const std::vector<uint8_t> bytes = BytesOf(output);
  FuzzCheck(bytes == expected, "the bytes agree with zlib's gzip mode");

  ZnDataRef again;
  FuzzCheck(ZnGzipCompress(output, &again), "ZnGzipCompress");
  ZnDataRef back;
  FuzzCheck(ZnGzipDecompress(again, &back), "a fresh member decompresses");
  FuzzCheck(BytesOf(back) == bytes, "compressing and decompressing loses nothing");
  ZnValueRelease(back);
  ZnValueRelease(again);
  ZnValueRelease(output);
  ZnValueRelease(input);
  return 0;
}
