// The project stream reader's record, shared by its input side (blocks,
// pulling, inflating) and its section side (the section loop and the
// section stream).
#pragma once

#include <zlib.h>

#include <cstdint>

#include "engine/digest.h"
#include "installer/project_stream.h"

// One queued piece of input: bytes in memory or a region of an open file.
struct ZnProjectInputBlock {
  ZnProjectInputBlock* next = nullptr;
  uint32_t unread = 0;
  const uint8_t* bytes = nullptr;
  ZnIOHandle* file = nullptr;
  // The caller keeps the bytes; otherwise the block frees them (and closes
  // its file) when it is used up or the stream goes.
  bool borrowed = false;
  // The next unread byte, within the bytes or the file.
  uint32_t position = 0;
};

constexpr uint32_t kZnProjectBufferUnit = 4096;

struct ZnProjectStream {
  ZnProjectSectionHandler handler = nullptr;
  void* context = nullptr;

  ZnProjectInputBlock* first_block = nullptr;
  ZnProjectInputBlock* last_block = nullptr;
  // The creator said that the block just added is the last input.
  bool final = false;
  uint32_t queued = 0;
  bool deferred = false;
  // The deflate data ended, or a pull of the final input came back short.
  bool input_ended = false;

  // Compressed bytes; the inflater reads from inside it.
  uint8_t* input = nullptr;
  uint32_t input_fill = 0;
  // Decompressed bytes not yet handed on: [output_start, output_fill).
  uint8_t* output = nullptr;
  uint32_t output_start = 0;
  uint32_t output_fill = 0;
  uint32_t output_capacity = 0;

  z_stream inflater{};
  bool inflater_started = false;
  // Every decompressed byte so far; `digest` is its value before the
  // current section's header.
  ZnMD5Context md5{};
  uint8_t digest[kZnMD5DigestSize] = {};

  // The section stream of a streaming pass. Lengths are 64-bit because the
  // body rounded up to four may pass 2^32 - 1.
  bool pending = false;
  uint8_t last_byte = 0;
  uint64_t section_length = 0;
  uint64_t section_position = 0;
};

// Buffered decompressed bytes.
inline uint32_t ZnProjectBuffered(const ZnProjectStream* stream) { return stream->output_fill - stream->output_start; }

// Inflates up to `wanted` bytes into `destination`, adding each to the
// running MD5; `r_produced` may come back short (end of data, or input
// still to come). False on an inflate error or a file that cannot be read.
bool ZnProjectInflate(ZnProjectStream* stream, uint8_t* destination, uint32_t wanted, uint32_t* r_produced);
// Makes `count` bytes buffered when the data holds them (fewer at its end,
// or before more input comes). False on growth, inflate or file failure.
bool ZnProjectEnsureBuffered(ZnProjectStream* stream, uint32_t count);
// Frees the block with its bytes and file, unless borrowed.
void ZnProjectFreeBlock(ZnProjectInputBlock* block);
