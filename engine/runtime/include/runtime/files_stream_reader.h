// Reading from a stream handle the way the read command does: a count of
// units (bytes, characters, code points, binary numbers, or lines, items
// and words), or up to a terminator, in the stream's file encoding. Reads of
// a child process wait for more while the process lives; every other read
// ends with what the stream holds.
//
// The reader takes bytes from the handle in blocks where the handle can
// seek (files, memory) and gives back what it did not use, so the handle's
// position is always just after what was read; from pipes and devices it
// takes one byte at a time, never more than it uses.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"

// Units of the read and write commands (the unit keywords' ids).
enum : uint32_t {
  kZnFilesUnitByte = 1,
  kZnFilesUnitChar = 2,
  kZnFilesUnitCodepoint = 3,
  kZnFilesUnitCodeunit = 4,
  kZnFilesUnitInt1 = 5,
  kZnFilesUnitInt2 = 6,
  kZnFilesUnitInt4 = 7,
  kZnFilesUnitInt8 = 8,
  kZnFilesUnitItem = 9,
  kZnFilesUnitLine = 10,
  kZnFilesUnitParagraph = 11,
  kZnFilesUnitReal4 = 12,
  kZnFilesUnitReal8 = 13,
  kZnFilesUnitToken = 14,
  kZnFilesUnitSentence = 15,
  kZnFilesUnitWord = 16,
  kZnFilesUnitTrueWord = 17,
  kZnFilesUnitUInt1 = 18,
  kZnFilesUnitUInt2 = 19,
  kZnFilesUnitUInt4 = 20,
  kZnFilesUnitUInt8 = 21,
};

// How a read ends.
enum : int32_t {
  kZnFilesReadOk = 0,
  kZnFilesReadError = 2,
  kZnFilesReadEnd = 3,
  kZnFilesReadTimedOut = 4,
};

// The stream and its state for one read.
struct ZnFilesReadSource {
  ZnSystemFileHandle* handle = nullptr;
  // The file encoding (kZnFileEncodingNative to kZnFileEncodingBinary).
  uint32_t encoding = kZnFileEncodingNative;
  // Native text as the system writes it (a process opened without an
  // encoding): characters, lines, items, words and terminators are read as
  // UTF-8, a byte that begins no UTF-8 sequence as its native character
  // (runtime/files_system_text.h); bytes and numbers as on a native stream.
  bool system_text = false;
  // A child process: a short read waits while alive() says it runs.
  bool process = false;
  // A device: never read ahead, even when the handle can seek.
  bool device = false;
  // The engine's standard input (the end-of-file character terminates like
  // any other there).
  bool standard_input = false;
  // A code point that an earlier read took but did not use (-1 none),
  // delivered first and updated by this read.
  int32_t* pending = nullptr;
  // For processes: polls the process, true while it runs; and waits the
  // seconds, true when the wait was interrupted.
  bool (*alive)(void* context) = nullptr;
  bool (*wait)(void* context, double seconds) = nullptr;
  void* context = nullptr;
};

// What a read delivers: the text (a string, or data for binary streams and
// the bytes of byte units on them), possibly empty, and how it ended. The
// caller owns the value. An interrupted wait sets interrupted.
struct ZnFilesReadResult {
  ZnValueRef value = nullptr;
  int32_t status = kZnFilesReadOk;
  bool interrupted = false;
};

// Reads count units. Lines, items and words are terminator reads ("\n",
// "," and word mode); numbers come as a comma-separated list in host byte
// order; a unit that cannot be read gives status 2. The time-out counts
// seconds of waiting for a process. False when memory ran out (error
// pending).
bool ZnFilesReadFor(ZnFilesReadSource& source, uint32_t count, uint32_t unit, double timeout,
                    ZnFilesReadResult* r_result);
// Reads up to and including the count-th terminator (the text "\x04" on a
// file or device: everything to the end; the empty terminator: to the end).
bool ZnFilesReadUntil(ZnFilesReadSource& source, ZnStringRef terminator, uint32_t count, double timeout,
                      ZnFilesReadResult* r_result);
