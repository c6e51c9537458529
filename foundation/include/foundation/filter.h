// Whole-value filters: gzip members around raw deflate data, base64 with a
// line feed after every 72 characters, and form-style URL encoding. Each
// takes one value and makes a new one; none keeps state.
//
// All return true on success. On failure they return false, with an error
// pending only when memory ran out; data that is not a sound gzip member,
// and compression that cannot finish, fail with nothing pending.
#pragma once

#include "foundation/api.h"

// True when the data looks like a gzip member: at least 10 bytes, starting
// 1F 8B 08, with a flags byte below 32.
ZN_API bool ZnGzipIsCompressed(ZnDataRef data);
// One gzip member: the fixed header 1F 8B 08 00 00000000 00 03, the raw
// deflate data, the CRC-32 and the length of the input.
ZN_API bool ZnGzipCompress(ZnDataRef data, ZnDataRef* r_data);
// The bytes of one gzip member that fills the data exactly; the header
// fields, the deflate stream and the trailer's CRC-32 and size must all be
// sound.
ZN_API bool ZnGzipDecompress(ZnDataRef data, ZnDataRef* r_data);

// A native string of the base64 text of the bytes.
ZN_API bool ZnBase64Encode(ZnDataRef data, ZnStringRef* r_string);
// The bytes of the base64 text; characters outside the alphabet are
// skipped, and decoding stops after the first padded group.
ZN_API bool ZnBase64Decode(ZnStringRef string, ZnDataRef* r_data);

// A native string of the URL-encoded UTF-8 bytes of the text.
ZN_API bool ZnUrlEncode(ZnStringRef string, ZnStringRef* r_string);
// The text of the URL-encoded characters, their bytes read as UTF-8.
ZN_API bool ZnUrlDecode(ZnStringRef string, ZnStringRef* r_string);

// Internal to the program: the byte-level halves of the two, which the
// engine's URL encoding of native text shares. The bytes' URL encoding as a
// native string; and the bytes of a URL-encoded native text, in a block the
// caller frees with ZnMemoryDeallocate (never longer than the text). With
// keep_short_escapes a "%" that two characters do not follow is copied as
// it stands; without it the missing digits count as 0.
bool ZnUrlEncodeBytes(const uint8_t* bytes, uint32_t count, ZnStringRef* r_string);
bool ZnUrlDecodeBytes(const ZnNativeChar* chars, uint32_t length, bool keep_short_escapes, char** r_bytes,
                      uint32_t* r_count);
