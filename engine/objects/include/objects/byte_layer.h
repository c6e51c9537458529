// The byte layer of stack files: one typed field read or written directly on
// a stream handle. Every object record (the common object record, the stack,
// card and group records, the controls) is written field by field with these
// functions, and the same fields travel in clipboard blobs.
//
// Every function answers a status of io_status.h: 0, or 2 on a failure (a
// short read, a failed write, memory that ran out); a failure leaves the
// handle wherever the failing read or write stopped. Reads deliver into an
// out-parameter, which is left alone on failure. Every length read from the
// data is checked against the bytes that remain in the handle before
// anything is allocated for it.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/mac_roman.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "objects/io_status.h"


// The two process-wide switches of the byte layer.
//
// Swap bytes: while on (the setting for this little-endian host), the 2- and
// 4-byte integers, lengths and colour channels of the handle layer are
// big-endian on the handle; code that embeds data of its own in host order
// turns it off around that data.
extern bool Znswapbytes;
// Foreign character set: while on, native strings read with conversion are
// translated from Mac OS Roman (a file written on the other platform). The
// stack-file reader sets it from the first prologue byte.
extern bool Znforeigncharset;

// The bytes that remain between the handle's position and its end.
uint64_t ZnIOGetRemaining(ZnIOHandle* handle);

// ---- Integers, reals, colours, lengths and blocks ------------------------

int32_t ZnIOReadBlock(void* buffer, uint32_t n, ZnIOHandle* handle);
// A block after its u32 length, in memory of the C library's malloc (null
// when empty); a length past the bytes that remain fails before allocating.
int32_t ZnIOReadSizedBlock(uint8_t** r_data, uint32_t* r_size, ZnIOHandle* handle);
int32_t ZnIOWriteBlock(const void* buffer, uint32_t size, uint32_t count, ZnIOHandle* handle);
int32_t ZnIOReadUInt32(uint32_t* r_value, ZnIOHandle* handle);
int32_t ZnIOReadInt32(int32_t* r_value, ZnIOHandle* handle);
int32_t ZnIOReadUInt16(uint16_t* r_value, ZnIOHandle* handle);
int32_t ZnIOReadInt16(int16_t* r_value, ZnIOHandle* handle);
int32_t ZnIOReadUInt8(uint8_t* r_value, ZnIOHandle* handle);
int32_t ZnIOReadInt8(int8_t* r_value, ZnIOHandle* handle);
int32_t ZnIOWriteUInt32(uint32_t value, ZnIOHandle* handle);
int32_t ZnIOWriteInt32(int32_t value, ZnIOHandle* handle);
int32_t ZnIOWriteUInt16(uint16_t value, ZnIOHandle* handle);
int32_t ZnIOWriteInt16(int16_t value, ZnIOHandle* handle);
int32_t ZnIOWriteUInt8(uint8_t value, ZnIOHandle* handle);
int32_t ZnIOWriteInt8(int8_t value, ZnIOHandle* handle);
// Writes a u32 at an absolute offset (a length patched in once known) and
// moves back to where the handle was.
int32_t ZnIOWriteUInt32At(uint32_t value, int64_t offset, ZnIOHandle* handle);
// IEEE 754 doubles and floats, least significant byte first whatever the
// swap-bytes switch says: stored files hold them so.
int32_t ZnIOReadReal(double* r_value, ZnIOHandle* handle);
int32_t ZnIOWriteReal(double value, ZnIOHandle* handle);
int32_t ZnIOReadFloat(float* r_value, ZnIOHandle* handle);
int32_t ZnIOWriteFloat(float value, ZnIOHandle* handle);
// Three u16 channels: red, green, blue (the colour's flags are not stored).
int32_t ZnIOReadColor(ZnColor* r_color, ZnIOHandle* handle);
int32_t ZnIOWriteColor(const ZnColor& color, ZnIOHandle* handle);
// The compact length of UTF-8 strings: up to 16383 one u16; longer, a u16
// of the low 15 bits with bit 15 set, then a u16 of the length >> 15. The
// reader takes the two-word form for any length.
int32_t ZnIOReadCompactLength(uint32_t* r_length, ZnIOHandle* handle);
int32_t ZnIOWriteCompactLength(uint32_t length, ZnIOHandle* handle);
// Reads up to capacity bytes, ends the text at the first line feed that
// follows some other character (the 0 goes over the last byte read when there
// is none) and moves the handle back to just after that line feed. 2 when
// nothing could be read (the buffer untouched) or the move fails.
int32_t ZnIOReadLine(char* buffer, uint32_t capacity, ZnIOHandle* handle);
// The bytes from the position to the end of the handle as a data value.
int32_t ZnIOReadRemainingAsData(ZnIOHandle* handle, ZnDataRef* r_data);

// ---- Strings and names ----------------------------------------------------

// C strings: a length field of 1, 2 or 4 bytes (any other size writes and
// reads nothing), the bytes, and a NUL counted in the length when with_nul
// is set. A zero length is written for an empty text (no NUL follows it); a
// text longer than the field can count is cut to fit.
int32_t ZnIOWriteCString(const char* bytes, uint32_t length, ZnIOHandle* handle, uint32_t length_size,
                         bool with_nul);
// A NUL-terminated text with its NUL.
int32_t ZnIOWriteCharString(const char* chars, ZnIOHandle* handle, uint32_t length_size);
// Reads what ZnIOWriteCString wrote: a block from ZnMemoryAllocate holding
// the bytes and a 0 after them, and their count (without the NUL). An empty
// block delivers null and 0. With convert, while the foreign-character-set
// switch is on, the bytes are translated from Mac OS Roman.
int32_t ZnIOReadCStringBlock(char** r_bytes, uint32_t* r_length, ZnIOHandle* handle, uint32_t length_size,
                             bool with_nul, bool convert);
// The block with NUL and conversion, and without it: null for an empty text.
int32_t ZnIOReadCString(char** r_chars, ZnIOHandle* handle, uint32_t length_size);
int32_t ZnIOReadCStringBytes(char** r_chars, ZnIOHandle* handle, uint32_t length_size);
// The string as native bytes, or UTF-16 big-endian with utf16 set, written
// as a C string with a one-byte NUL.
int32_t ZnIOWriteStringAsBytes(ZnStringRef string, ZnIOHandle* handle, bool utf16, uint32_t length_size);
int32_t ZnIOReadStringFromBytes(ZnStringRef* r_string, ZnIOHandle* handle, bool utf16, uint32_t length_size);
// UTF-8 bytes as a C string with NUL; the reader ends the text at the first
// NUL.
int32_t ZnIOWriteUTF8CString(ZnStringRef string, ZnIOHandle* handle, uint32_t length_size);
int32_t ZnIOReadUTF8CString(ZnStringRef* r_string, ZnIOHandle* handle, uint32_t length_size);
// With unicode set (file version 7000 and later): a compact length and the
// UTF-8 bytes, no NUL, the length size unused. Without: a native C string
// with NUL and the given length size (read with conversion).
int32_t ZnIOWriteString(ZnStringRef string, ZnIOHandle* handle, bool unicode, uint32_t length_size);
// The exact byte count ZnIOWriteString writes for the string (its length
// field included); 0 when the string cannot be encoded.
uint32_t ZnIOStringWrittenSize(ZnStringRef string, bool unicode, uint32_t length_size);
int32_t ZnIOReadString(ZnStringRef* r_string, ZnIOHandle* handle, bool unicode, uint32_t length_size);
int32_t ZnIOWriteName(ZnNameRef name, ZnIOHandle* handle, bool unicode, uint32_t length_size);
int32_t ZnIOReadName(ZnNameRef* r_name, ZnIOHandle* handle, bool unicode, uint32_t length_size);
int32_t ZnIOWriteNameAsBytes(ZnNameRef name, ZnIOHandle* handle, bool utf16, uint32_t length_size);
int32_t ZnIOReadNameFromBytes(ZnNameRef* r_name, ZnIOHandle* handle, bool utf16, uint32_t length_size);

// ---- Tagged values ----------------------------------------------------------

// Tag bytes of a value written by ZnIOWriteValue.
enum : uint8_t {
  kZnIOValueTagNull = 0,
  kZnIOValueTagFalse = 1,
  kZnIOValueTagTrue = 2,
  kZnIOValueTagInteger = 3,
  kZnIOValueTagReal = 4,
  kZnIOValueTagEmptyName = 5,
  kZnIOValueTagName = 6,
  kZnIOValueTagEmptyString = 7,
  kZnIOValueTagString = 8,
  kZnIOValueTagEmptyData = 9,
  kZnIOValueTagData = 10,
  kZnIOValueTagEmptyArray = 11,
  // Keys exactly 1 to the count: the values in key order.
  kZnIOValueTagSequence = 12,
  kZnIOValueTagArray = 13,
  kZnIOValueTagEmptyProperList = 14,
  kZnIOValueTagProperList = 15,
};
// The deepest nesting of arrays and lists a reader accepts.
constexpr uint32_t kZnIOValueDepthLimit = 64;

// A script value as a tag byte and its body (arrays and lists recursively).
// A value of any other type (sets, records, custom and foreign values,
// handlers, errors) fails with 2 before anything is written for it.
int32_t ZnIOWriteValue(ZnValueRef value, ZnIOHandle* handle);
// Reads it back (immutable values); an unknown tag, a short read or nesting
// deeper than the limit gives 2 and releases what was built.
int32_t ZnIOReadValue(ZnValueRef* r_value, ZnIOHandle* handle);
