// The project stream's section side: the section headers, the section loop
// with its buffering and streaming passes, and the section stream a
// streaming pass hands to the handler, which inflates the body as it is
// read.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "objects/io_handle_standin.h"
#include "project/project_stream_private.h"

namespace {

constexpr uint32_t kExtendedHeaderBit = 0x80000000u;
constexpr uint32_t kPlainHeaderSize = 4;
constexpr int kRawDeflateWindowBits = -15;

uint32_t ReadBigEndian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void WriteBigEndian(uint32_t value, uint8_t* r_bytes) {
  for (int i = 0; i < 4; ++i) r_bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint64_t RoundUpToFour(uint64_t count) { return (count + 3) & ~uint64_t{3}; }

void EmptyOutput(ZnProjectStream* stream) { stream->output_start = stream->output_fill = 0; }

// ---- The section stream of a streaming pass ---------------------------------

// A stepped-back byte first, then buffered bytes, then bytes inflated
// straight into the caller's buffer; never past the section's end. An
// inflate error shows as a short read.
uint32_t SectionRead(void* context, void* buffer, uint32_t n) {
  auto* stream = static_cast<ZnProjectStream*>(context);
  const uint64_t left = stream->section_length - stream->section_position;
  if (n > left) n = static_cast<uint32_t>(left);
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t delivered = 0;
  if (n > 0 && stream->pending) {
    out[0] = stream->last_byte;
    stream->pending = false;
    delivered = 1;
  }
  const uint32_t from_buffer = std::min(n - delivered, ZnProjectBuffered(stream));
  if (from_buffer > 0) {
    std::memcpy(out + delivered, stream->output + stream->output_start, from_buffer);
    stream->output_start += from_buffer;
    if (stream->output_start == stream->output_fill) EmptyOutput(stream);
    delivered += from_buffer;
  }
  if (delivered < n) {
    uint32_t produced = 0;
    ZnProjectInflate(stream, out + delivered, n - delivered, &produced);
    delivered += produced;
  }
  if (delivered > 0) {
    stream->last_byte = out[delivered - 1];
    stream->section_position += delivered;
  }
  return delivered;
}

int64_t SectionTell(void* context) {
  return static_cast<int64_t>(static_cast<ZnProjectStream*>(context)->section_position);
}

int64_t SectionSize(void* context) {
  return static_cast<int64_t>(static_cast<ZnProjectStream*>(context)->section_length);
}

// Forward only, within the section: the bytes in between are inflated and
// dropped.
bool SectionSeekAbsolute(void* context, int64_t offset) {
  auto* stream = static_cast<ZnProjectStream*>(context);
  if (offset < 0) return false;
  const auto target = static_cast<uint64_t>(offset);
  if (target < stream->section_position) return false;
  if (target > stream->section_length) return false;
  uint8_t scratch[kZnProjectBufferUnit];
  while (stream->section_position < target) {
    const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(sizeof scratch, target - stream->section_position));
    if (SectionRead(stream, scratch, chunk) < chunk) return false;
  }
  return true;
}

// One step back at a time: the last byte delivered becomes pending.
bool SectionSeekRelative(void* context, int64_t offset) {
  auto* stream = static_cast<ZnProjectStream*>(context);
  if (offset != -1 || stream->pending || stream->section_position == 0) return false;
  stream->section_position -= 1;
  stream->pending = true;
  return true;
}

const ZnSHandleCallbacks kSectionStream = {SectionRead, SectionTell, SectionSeekAbsolute, SectionSeekRelative,
                                           SectionSize};

// ---- The section loop --------------------------------------------------------

struct SectionHeader {
  uint32_t type;
  uint32_t length;
  uint32_t size;
};

enum class Next { kSection, kEnd, kFailed };

Next ReadHeader(ZnProjectStream* stream, SectionHeader* r_header) {
  if (!ZnProjectEnsureBuffered(stream, kPlainHeaderSize)) return Next::kFailed;
  if (ZnProjectBuffered(stream) < kPlainHeaderSize) return Next::kEnd;
  const uint8_t* bytes = stream->output + stream->output_start;
  const uint32_t word = ReadBigEndian(bytes);
  r_header->type = word >> 24 & kZnProjectPlainTypeLimit;
  r_header->length = word & kZnProjectPlainLengthLimit;
  r_header->size = kPlainHeaderSize;
  if ((word & kExtendedHeaderBit) == 0) return Next::kSection;
  if (!ZnProjectEnsureBuffered(stream, kZnProjectSectionHeaderMaximumSize)) return Next::kFailed;
  if (ZnProjectBuffered(stream) < kZnProjectSectionHeaderMaximumSize) return Next::kEnd;
  const uint32_t extension = ReadBigEndian(stream->output + stream->output_start + kPlainHeaderSize);
  r_header->type |= (extension >> 8) << 7;
  r_header->length |= (extension & 0xFF) << 24;
  r_header->size = kZnProjectSectionHeaderMaximumSize;
  return Next::kSection;
}

// One section handed over and finished: kEnd when an incremental pass must
// wait for more input.
Next HandSection(ZnProjectStream* stream, const SectionHeader& header) {
  ZnIOHandle* section = nullptr;
  if (!stream->final) {
    // An incremental pass hands over whole sections only.
    if (header.length > kZnProjectBufferedSectionLimit) {
      stream->deferred = true;
      return Next::kEnd;
    }
    const auto whole = static_cast<uint32_t>(header.size + RoundUpToFour(header.length));
    if (!ZnProjectEnsureBuffered(stream, whole)) return Next::kFailed;
    if (ZnProjectBuffered(stream) < whole) return Next::kEnd;
    if (!ZnSHandleCreateForData(stream->output + stream->output_start + header.size, header.length, &section))
      return Next::kFailed;
  } else {
    stream->output_start += header.size;
    if (stream->output_start == stream->output_fill) EmptyOutput(stream);
    stream->section_length = header.length;
    stream->section_position = 0;
    stream->pending = false;
    if (!ZnSHandleCreateWithCallbacks(kSectionStream, stream, &section)) return Next::kFailed;
  }
  bool ok = stream->handler(stream->context, stream->digest, header.type, header.length, section);
  if (ok && stream->final) {
    // Whatever the handler left, padding included, still counts in the
    // digest.
    stream->section_length = RoundUpToFour(header.length);
    ok = ZnSHandleSeekAbsolute(static_cast<int64_t>(stream->section_length), section) == kZnIOStatusOk;
  }
  ZnSHandleClose(section);
  if (!ok) return Next::kFailed;
  // The running digest goes on from a copy.
  ZnMD5Peek(&stream->md5, stream->digest);
  EmptyOutput(stream);
  return Next::kSection;
}

}  // namespace

uint32_t ZnProjectEncodeSectionHeader(uint32_t type, uint32_t length,
                                      uint8_t r_header[kZnProjectSectionHeaderMaximumSize]) {
  type &= ~kExtendedHeaderBit;
  const bool extended = type > kZnProjectPlainTypeLimit || length > kZnProjectPlainLengthLimit;
  WriteBigEndian((extended ? kExtendedHeaderBit : 0) | (type & kZnProjectPlainTypeLimit) << 24 |
                     (length & kZnProjectPlainLengthLimit),
                 r_header);
  if (!extended) return kPlainHeaderSize;
  WriteBigEndian((type >> 7) << 8 | length >> 24, r_header + kPlainHeaderSize);
  return kZnProjectSectionHeaderMaximumSize;
}

bool ZnProjectStreamCreate(ZnProjectSectionHandler handler, void* context, ZnProjectStream** r_stream) {
  void* memory = std::calloc(1, sizeof(ZnProjectStream));
  if (memory == nullptr) return false;
  auto* stream = new (memory) ZnProjectStream();
  stream->handler = handler;
  stream->context = context;
  stream->input = static_cast<uint8_t*>(std::malloc(kZnProjectBufferUnit));
  stream->output = static_cast<uint8_t*>(std::malloc(kZnProjectBufferUnit));
  stream->output_capacity = kZnProjectBufferUnit;
  stream->inflater_started = stream->input != nullptr && stream->output != nullptr &&
                             inflateInit2(&stream->inflater, kRawDeflateWindowBits) == Z_OK;
  if (!stream->inflater_started) {
    ZnProjectStreamDestroy(stream);
    return false;
  }
  ZnMD5Init(&stream->md5);
  *r_stream = stream;
  return true;
}

void ZnProjectStreamDestroy(ZnProjectStream* stream) {
  if (stream == nullptr) return;
  while (stream->first_block != nullptr) {
    ZnProjectInputBlock* block = stream->first_block;
    stream->first_block = block->next;
    ZnProjectFreeBlock(block);
  }
  if (stream->inflater_started) inflateEnd(&stream->inflater);
  std::free(stream->input);
  std::free(stream->output);
  stream->~ZnProjectStream();
  std::free(stream);
}

bool ZnProjectStreamIsDeferred(const ZnProjectStream* stream) { return stream->deferred; }

bool ZnProjectStreamProcess(ZnProjectStream* stream) {
  // A deferred stream waits for its final input.
  if (!stream->final && stream->deferred) return true;
  Next next = Next::kSection;
  while (next == Next::kSection) {
    SectionHeader header;
    next = ReadHeader(stream, &header);
    if (next == Next::kSection) next = HandSection(stream, header);
  }
  if (next == Next::kFailed) return false;
  // A streaming pass must end between sections with all input used.
  return !stream->final || (ZnProjectBuffered(stream) == 0 && stream->first_block == nullptr);
}
