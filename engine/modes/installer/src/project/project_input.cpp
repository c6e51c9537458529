// The project stream's input side: queued blocks, pulling them into the
// input buffer in four-byte units, and inflating from it with the last four
// bytes of the input held back from the inflater.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "objects/io_handle_standin.h"
#include "project/project_stream_private.h"

namespace {

constexpr uint32_t kUnit = 4;
// Never handed to the inflater: the word after the deflate data.
constexpr uint32_t kHeldBack = 4;

uint32_t RoundDownToUnit(uint32_t count) { return count & ~(kUnit - 1); }

bool Enqueue(ZnProjectStream* stream, ZnProjectInputBlock* block, bool final) {
  block->next = nullptr;
  if (stream->last_block != nullptr)
    stream->last_block->next = block;
  else
    stream->first_block = block;
  stream->last_block = block;
  stream->queued += block->unread;
  stream->final = final;
  return true;
}

// The queued count must stay a u32.
bool Fits(const ZnProjectStream* stream, uint64_t length) { return stream->queued + length <= UINT32_MAX; }

ZnProjectInputBlock* NewBlock() {
  void* memory = std::calloc(1, sizeof(ZnProjectInputBlock));
  return memory == nullptr ? nullptr : new (memory) ZnProjectInputBlock();
}

bool AddMemoryBlock(ZnProjectStream* stream, const void* bytes, uint32_t length, bool final, bool borrowed) {
  if (!Fits(stream, length)) return false;
  // An empty block would stay queued for ever: only the final flag changes.
  if (length == 0) {
    stream->final = final;
    return true;
  }
  ZnProjectInputBlock* block = NewBlock();
  if (block == nullptr) return false;
  block->borrowed = borrowed;
  block->unread = length;
  if (borrowed) {
    block->bytes = static_cast<const uint8_t*>(bytes);
  } else {
    void* copy = std::malloc(length);
    if (copy == nullptr) {
      ZnProjectFreeBlock(block);
      return false;
    }
    std::memcpy(copy, bytes, length);
    block->bytes = static_cast<const uint8_t*>(copy);
  }
  return Enqueue(stream, block, final);
}

// Takes up to n bytes from the oldest blocks; n beyond the queued count is
// cut to the queued count rounded down to four. Used-up blocks are freed.
bool Pull(ZnProjectStream* stream, uint8_t* destination, uint32_t n, uint32_t* r_count) {
  if (n > stream->queued) n = RoundDownToUnit(stream->queued);
  uint32_t done = 0;
  while (done < n && stream->first_block != nullptr) {
    ZnProjectInputBlock* block = stream->first_block;
    const uint32_t take = std::min(block->unread, n - done);
    if (block->file != nullptr) {
      if (ZnSHandleSeekAbsolute(block->position, block->file) != kZnIOStatusOk ||
          ZnSHandleReadExactly(destination + done, take, block->file) != kZnIOStatusOk)
        return false;
    } else {
      std::memcpy(destination + done, block->bytes + block->position, take);
    }
    block->position += take;
    block->unread -= take;
    stream->queued -= take;
    done += take;
    if (block->unread == 0) {
      stream->first_block = block->next;
      if (stream->first_block == nullptr) stream->last_block = nullptr;
      ZnProjectFreeBlock(block);
    }
  }
  *r_count = done;
  return true;
}

// Drops the input the inflater has consumed, in whole units, pulls more,
// and gives the inflater everything after its read position but the last
// four bytes.
bool Refill(ZnProjectStream* stream) {
  z_stream& inflater = stream->inflater;
  const uint32_t read_position =
      inflater.next_in == nullptr ? 0 : static_cast<uint32_t>(inflater.next_in - stream->input);
  const uint32_t discard = RoundDownToUnit(read_position);
  std::memmove(stream->input, stream->input + discard, stream->input_fill - discard);
  stream->input_fill -= discard;
  const uint32_t asked = kZnProjectBufferUnit - stream->input_fill;
  uint32_t pulled = 0;
  if (!Pull(stream, stream->input + stream->input_fill, asked, &pulled)) return false;
  stream->input_fill += pulled;
  if (stream->final && pulled < asked) stream->input_ended = true;
  const uint32_t start = read_position - discard;
  inflater.next_in = stream->input + start;
  inflater.avail_in = stream->input_fill >= start + kHeldBack ? stream->input_fill - start - kHeldBack : 0;
  return true;
}

}  // namespace

void ZnProjectFreeBlock(ZnProjectInputBlock* block) {
  if (block == nullptr) return;
  if (!block->borrowed) {
    std::free(const_cast<uint8_t*>(block->bytes));
    ZnSHandleClose(block->file);
  }
  block->~ZnProjectInputBlock();
  std::free(block);
}

bool ZnProjectStreamAddBorrowedBlock(ZnProjectStream* stream, const void* bytes, uint32_t length, bool final) {
  return AddMemoryBlock(stream, bytes, length, final, true);
}

bool ZnProjectStreamAddCopiedBlock(ZnProjectStream* stream, const void* bytes, uint32_t length, bool final) {
  return AddMemoryBlock(stream, bytes, length, final, false);
}

bool ZnProjectStreamAddFile(ZnProjectStream* stream, ZnStringRef path, uint32_t offset, bool final) {
  ZnIOHandle* file = nullptr;
  if (!ZnSFileOpen(path, kZnSFileModeRead, &file)) return false;
  const int64_t size = ZnSHandleGetFileSize(file);
  // A size past 32 bits cannot be queued whole; an offset past the end
  // leaves nothing to read.
  if (size < 0 || size > UINT32_MAX || offset > size || !Fits(stream, static_cast<uint64_t>(size) - offset)) {
    ZnSHandleClose(file);
    return false;
  }
  if (size == offset) {
    ZnSHandleClose(file);
    if (final) stream->final = true;
    return true;
  }
  ZnProjectInputBlock* block = NewBlock();
  if (block == nullptr) {
    ZnSHandleClose(file);
    return false;
  }
  block->file = file;
  block->position = offset;
  block->unread = static_cast<uint32_t>(size - offset);
  return Enqueue(stream, block, final);
}

bool ZnProjectInflate(ZnProjectStream* stream, uint8_t* destination, uint32_t wanted, uint32_t* r_produced) {
  *r_produced = 0;
  if (wanted == 0) return true;
  z_stream& inflater = stream->inflater;
  inflater.next_out = destination;
  inflater.avail_out = wanted;
  bool ok = true;
  for (;;) {
    Bytef* const start = inflater.next_out;
    const int result = inflate(&inflater, Z_NO_FLUSH);
    ZnMD5Update(&stream->md5, start, static_cast<uint32_t>(inflater.next_out - start));
    // Stream, data and memory errors; a raw stream never asks for a
    // dictionary. No progress (Z_BUF_ERROR) is not an error.
    if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_NEED_DICT) {
      ok = false;
      break;
    }
    if (result == Z_STREAM_END) stream->input_ended = true;
    if (inflater.avail_out == 0 || stream->input_ended || stream->queued < kUnit) break;
    if (!Refill(stream)) {
      ok = false;
      break;
    }
  }
  *r_produced = wanted - inflater.avail_out;
  inflater.next_out = nullptr;
  inflater.avail_out = 0;
  return ok;
}

bool ZnProjectEnsureBuffered(ZnProjectStream* stream, uint32_t count) {
  uint32_t buffered = ZnProjectBuffered(stream);
  if (buffered >= count) return true;
  // Bytes already handed on make room first.
  if (stream->output_start > 0) {
    std::memmove(stream->output, stream->output + stream->output_start, buffered);
    stream->output_start = 0;
    stream->output_fill = buffered;
  }
  if (stream->output_capacity < count) {
    const uint64_t capacity =
        (uint64_t{count} + kZnProjectBufferUnit - 1) / kZnProjectBufferUnit * kZnProjectBufferUnit;
    if (capacity > UINT32_MAX) return false;
    void* grown = std::realloc(stream->output, capacity);
    if (grown == nullptr) return false;
    stream->output = static_cast<uint8_t*>(grown);
    stream->output_capacity = static_cast<uint32_t>(capacity);
  }
  uint32_t produced = 0;
  const bool ok = ZnProjectInflate(stream, stream->output + stream->output_fill, count - buffered, &produced);
  stream->output_fill += produced;
  return ok;
}
