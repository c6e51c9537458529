// The project stream reader: turns the embedded project (raw deflate data)
// into typed sections and hands each one, as a readable stream handle, to
// the creator's section handler, together with the MD5 digest of every
// decompressed byte before the section's header.
//
// The compressed container is the raw deflate data, zero bytes up to a
// multiple of four, and one more four-byte word. Input is consumed in whole
// four-byte units and its last four bytes never reach the inflater.
//
// The decompressed stream is a series of sections, each a big-endian header
// word (bit 31: an extension word follows; bits 24-30: the low seven bits
// of the type; bits 0-23: the low 24 bits of the body length), the optional
// extension word (bits 8-31: type bits 7-30; bits 0-7: length bits 24-31),
// the body, and zero bytes up to the next multiple of four.
//
// Fed with blocks that are not final, the reader buffers whole sections of
// up to 1,048,576 bytes and defers on a longer one; once the final block is
// queued it streams: each body is inflated as the handler reads it. The
// reader knows nothing of what the sections hold. Main thread only.
#pragma once

#include <cstdint>

#include "engine/digest.h"
#include "foundation/api.h"

class ZnIOHandle;
struct ZnProjectStream;

// The section types of an installer's project.
enum : uint32_t {
  kZnProjectSectionEpilogue = 0,
  kZnProjectSectionPrologue = 1,
  kZnProjectSectionDigest = 2,
  kZnProjectSectionMainStack = 3,
  kZnProjectSectionMainScriptOnlyStack = 4,
  kZnProjectSectionAuxiliaryStack = 7,
  kZnProjectSectionAuxiliaryScriptOnlyStack = 8,
  kZnProjectSectionStartupScript = 10,
};

// A plain header holds types up to 127 and lengths up to 16,777,215.
constexpr uint32_t kZnProjectPlainTypeLimit = 0x7F;
constexpr uint32_t kZnProjectPlainLengthLimit = 0xFFFFFF;
constexpr uint32_t kZnProjectSectionHeaderMaximumSize = 8;
// The largest section an incremental pass buffers whole.
constexpr uint32_t kZnProjectBufferedSectionLimit = 0x100000;

// Writes the header of a section (types below 2^31) into `r_header`: four
// bytes, or eight when the type or the length needs the extension word.
// Answers the header's size.
uint32_t ZnProjectEncodeSectionHeader(uint32_t type, uint32_t length,
                                      uint8_t r_header[kZnProjectSectionHeaderMaximumSize]);

// Called with each section: `digest` is the MD5 of every decompressed byte
// before the section's header (16 zero bytes for the first section), and
// `stream` delivers at most `length` bytes of the body. The handler may read
// any part of the body; the rest is skipped. False stops processing with
// failure.
typedef bool (*ZnProjectSectionHandler)(void* context, const uint8_t digest[kZnMD5DigestSize], uint32_t type,
                                        uint32_t length, ZnIOHandle* stream);

// False when memory runs out.
bool ZnProjectStreamCreate(ZnProjectSectionHandler handler, void* context, ZnProjectStream** r_stream);
// A null stream is allowed. Frees every queued block (its bytes or its file,
// unless borrowed).
void ZnProjectStreamDestroy(ZnProjectStream* stream);

// Queue input; `final` says whether this is the last of it. A borrowed
// block's bytes stay the caller's and must outlive the stream; a copied
// block keeps its own copy. False when memory runs out or the queued bytes
// would pass 2^32 - 1.
bool ZnProjectStreamAddBorrowedBlock(ZnProjectStream* stream, const void* bytes, uint32_t length, bool final);
bool ZnProjectStreamAddCopiedBlock(ZnProjectStream* stream, const void* bytes, uint32_t length, bool final);
// Queues the file at the path (engine form) from `offset` to its end; the
// stream owns the open file. False when it cannot be opened, when the
// offset lies past its end, or when it holds 4 GiB or more.
bool ZnProjectStreamAddFile(ZnProjectStream* stream, ZnStringRef path, uint32_t offset, bool final);

// Hands over every section that can be processed now. Once the final input
// is queued, it fails when the data ends inside a header, when input
// remains after the deflate data ended, on an inflate or file error, and
// when the handler answers false.
bool ZnProjectStreamProcess(ZnProjectStream* stream);
// An incremental pass met a section longer than 1,048,576 bytes: nothing
// more happens until the final input is queued.
bool ZnProjectStreamIsDeferred(const ZnProjectStream* stream);
