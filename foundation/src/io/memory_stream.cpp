// The memory input stream over a borrowed block and the growing memory
// output stream. Both report their own failures (short data, a seek out of
// range, failed growth) by returning false with nothing pending.
#include <cstdlib>
#include <cstring>

#include "foundation/stream.h"
#include "value/value_private.h"

namespace {

// Serves byte streams straight from memory through two tables of callbacks. The input side moves a
// cursor over a block it does not own, so that block must outlive the stream; the output side
// appends to a heap buffer until ZnMemoryOutputStreamFinish hands it to the caller. Both keep
// their state in the stream's extra bytes, which Input and Output cast to the matching struct. On
// the input side position stays at or below length: read, skip and seek check this before they
// move.
struct ZnMemoryInputStream {
  const uint8_t* bytes;
  uint32_t length;
  uint32_t position;
  uint32_t mark;
};

struct ZnMemoryOutputStream {
  // From the C run-time allocator: the caller of Finish frees it with free().
  uint8_t* buffer;
  uint32_t length;
  // Bytes allocated, while length counts the bytes written; length never exceeds it.
  uint32_t capacity;
};

constexpr uint32_t kZnOutputGrowthStep = 65536;

// The cast is unchecked, so this may be used only on streams created with the input table.
ZnMemoryInputStream* Input(ZnStreamRef stream) {
  return static_cast<ZnMemoryInputStream*>(ZnStreamGetExtraBytesPtr(stream));
}

ZnMemoryOutputStream* Output(ZnStreamRef stream) {
  return static_cast<ZnMemoryOutputStream*>(ZnStreamGetExtraBytesPtr(stream));
}

// The block is borrowed: nothing to free.
void InputDestroy(ZnStreamRef) {}

bool InputIsFinished(ZnStreamRef stream, bool* r_finished) {
  const ZnMemoryInputStream* input = Input(stream);
  *r_finished = input->position == input->length;
  return true;
}

bool InputGetAvailableForRead(ZnStreamRef stream, uint32_t* r_amount) {
  const ZnMemoryInputStream* input = Input(stream);
  *r_amount = input->length - input->position;
  return true;
}

bool InputRead(ZnStreamRef stream, void* r_buffer, uint32_t size) {
  ZnMemoryInputStream* input = Input(stream);
  // The subtraction cannot wrap because position never passes length, whereas position + size
  // could. With length 10 and position 8, a read of 3 fails without copying or moving, so no
  // partial data is delivered.
  if (input->length - input->position < size) return false;
  if (size > 0) std::memcpy(r_buffer, input->bytes + input->position, size);
  input->position += size;
  return true;
}

bool InputSkip(ZnStreamRef stream, uint32_t amount) {
  ZnMemoryInputStream* input = Input(stream);
  if (input->length - input->position < amount) return false;
  input->position += amount;
  return true;
}

// The limit is not needed: the whole block stays available.
bool InputMark(ZnStreamRef stream, int32_t) {
  ZnMemoryInputStream* input = Input(stream);
  input->mark = input->position;
  return true;
}

bool InputReset(ZnStreamRef stream) {
  ZnMemoryInputStream* input = Input(stream);
  input->position = input->mark;
  return true;
}

bool InputTell(ZnStreamRef stream, uint64_t* r_position) {
  *r_position = Input(stream)->position;
  return true;
}

bool InputSeek(ZnStreamRef stream, uint64_t position) {
  ZnMemoryInputStream* input = Input(stream);
  // A position equal to length is allowed and leaves the stream finished. The test must come
  // before the narrowing cast, which would turn 4294967296 into 0.
  if (position > input->length) return false;
  input->position = static_cast<uint32_t>(position);
  return true;
}

constexpr ZnStreamCallbacks kZnMemoryInputStreamCallbacks = {
    InputDestroy, InputIsFinished, InputGetAvailableForRead, InputRead, nullptr, nullptr,
    InputSkip,    InputMark,       InputReset,               InputTell, InputSeek,
};

void OutputDestroy(ZnStreamRef stream) {
  std::free(Output(stream)->buffer);
  Output(stream)->buffer = nullptr;
}

bool OutputIsFinished(ZnStreamRef, bool* r_finished) {
  *r_finished = false;
  return true;
}

bool OutputGetAvailableForWrite(ZnStreamRef, uint32_t* r_amount) {
  *r_amount = UINT32_MAX;
  return true;
}

bool OutputWrite(ZnStreamRef stream, const void* bytes, uint32_t size) {
  ZnMemoryOutputStream* output = Output(stream);
  if (output->capacity - output->length < size) {
    // Grow in whole steps, always leaving spare room past the new length.
    const uint64_t wanted = uint64_t{output->length} + size + kZnOutputGrowthStep;
    // Rounds down after a full step was added: 10 bytes into an empty stream give 65546, cut to
    // 65536, while a total of exactly 65536 gives 131072.
    const uint64_t capacity = wanted - wanted % kZnOutputGrowthStep;
    if (capacity > UINT32_MAX) return false;
    // A null buffer makes this a plain allocation. On failure the old block stays valid and in
    // place, so earlier output is kept.
    void* grown = std::realloc(output->buffer, capacity);
    if (grown == nullptr) return false;
    output->buffer = static_cast<uint8_t*>(grown);
    output->capacity = static_cast<uint32_t>(capacity);
  }
  if (size > 0) std::memcpy(output->buffer + output->length, bytes, size);
  output->length += size;
  return true;
}

constexpr ZnStreamCallbacks kZnMemoryOutputStreamCallbacks = {
    OutputDestroy, OutputIsFinished, nullptr, nullptr, OutputGetAvailableForWrite, OutputWrite,
    nullptr,       nullptr,          nullptr, nullptr, nullptr,
};

}  // namespace

bool ZnMemoryInputStreamCreate(const void* bytes, uint32_t length, ZnStreamRef* r_stream) {
  ZnStreamRef stream;
  if (!ZnStreamCreate(&kZnMemoryInputStreamCallbacks, sizeof(ZnMemoryInputStream), &stream)) return false;
  // position and mark are not assigned here; the stream relies on its extra bytes starting out as
  // zero.
  ZnMemoryInputStream* input = Input(stream);
  input->bytes = static_cast<const uint8_t*>(bytes);
  input->length = length;
  *r_stream = stream;
  return true;
}

bool ZnMemoryOutputStreamCreate(ZnStreamRef* r_stream) {
  return ZnStreamCreate(&kZnMemoryOutputStreamCallbacks, sizeof(ZnMemoryOutputStream), r_stream);
}

bool ZnMemoryOutputStreamFinish(ZnStreamRef stream, void** r_bytes, uint32_t* r_length) {
  ZnMemoryOutputStream* output = Output(stream);
  uint8_t* buffer = output->buffer;
  // Nothing written gives a null block and length 0. This also keeps a size of zero away from
  // realloc, whose result for it varies between platforms.
  if (output->length == 0) {
    std::free(buffer);
    buffer = nullptr;
  } else if (output->length < output->capacity) {
    // A failed shrink keeps the larger block, which is just as good.
    void* shrunk = std::realloc(buffer, output->length);
    if (shrunk != nullptr) buffer = static_cast<uint8_t*>(shrunk);
  }
  *r_bytes = buffer;
  *r_length = output->length;
  // Ownership has passed to the caller, so the pointer is cleared to keep OutputDestroy from
  // freeing the block. A later write would start a new buffer.
  output->buffer = nullptr;
  output->length = 0;
  output->capacity = 0;
  return true;
}
