// The Filters module's whole-value conversions: gzip compression, Base64,
// the MD5 and SHA-1 digests, the two byte translations between the native
// character set and Mac OS Roman, URL encoding, and UTF-16 by language.
// The binary encoder and decoder are in filters_binary.h.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Execution errors of these operations.
enum : uint16_t {
  kZnExecErrorCompressFailed = 115,
  kZnExecErrorNotGzipData = 141,
  kZnExecErrorDecompressFailed = 142,
};

// Gzip data of the bytes; 115 when the compressor cannot finish.
void ZnFiltersEvalCompress(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);
// 141 for data that does not begin like gzip data (at least 10 bytes, 1F 8B
// 08, a flag byte below 32); 142 when inflating it fails.
void ZnFiltersEvalDecompress(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);

// Base64 with a line feed after every 72 characters; the decoder skips what
// is not in the alphabet and stops at "=".
void ZnFiltersEvalBase64Encode(ZnExecContext& context, ZnDataRef data, ZnStringRef* r_result);
void ZnFiltersEvalBase64Decode(ZnExecContext& context, ZnStringRef text, ZnDataRef* r_result);

// The raw 16 or 20 bytes of the digest of the whole data; the forms without
// a context are for the engine's own callers.
void ZnFiltersEvalMD5Digest(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);
void ZnFiltersEvalSHA1Digest(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);
bool ZnFiltersMD5Digest(ZnDataRef data, ZnDataRef* r_digest);
bool ZnFiltersSHA1Digest(ZnDataRef data, ZnDataRef* r_digest);

// Each byte through the native-to-Mac-Roman table, or the other way.
void ZnFiltersEvalIsoToMac(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);
void ZnFiltersEvalMacToIso(ZnExecContext& context, ZnDataRef data, ZnDataRef* r_result);

// URL encoding of the string's native bytes, or of its UTF-8 bytes with
// use_utf8: letters, digits and "*-._" stand for themselves, a space
// becomes "+", a line feed "%0D%0A", every other byte "%" and two upper-case
// hexadecimal digits. The result is a native string.
bool ZnUrlEncode(ZnStringRef string, bool use_utf8, ZnStringRef* r_string);
// The reverse, over the string's native characters: "%" and two characters
// read as hexadecimal digits (one that is not counts 0; an encoded carriage
// return is dropped; a "%" that two characters do not follow is taken as it
// stands), "+" a space, a carriage return (with a line feed after it) a line
// feed. The bytes are read as UTF-8 with use_utf8, else as native text.
bool ZnUrlDecode(ZnStringRef string, bool use_utf8, ZnStringRef* r_string);
// The script functions: native bytes.
void ZnFiltersEvalUrlEncode(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);
void ZnFiltersEvalUrlDecode(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_result);

// Without a language: the text as UTF-16 in host order, and such data as a
// string.
void ZnFiltersEvalUniEncode(ZnExecContext& context, ZnStringRef text, ZnDataRef* r_result);
void ZnFiltersEvalUniDecode(ZnExecContext& context, ZnDataRef data, ZnStringRef* r_result);
// With a language (a name of the engine's character-set table; one it does
// not hold stands for "ansi"): the data's bytes as text in the language's
// character set converted to UTF-16 data, and UTF-16 data converted to
// bytes in the character set.
void ZnFiltersEvalUniEncodeFromEncoding(ZnExecContext& context, ZnDataRef data, ZnNameRef language,
                                        ZnDataRef* r_result);
void ZnFiltersEvalUniDecodeFromEncoding(ZnExecContext& context, ZnDataRef data, ZnNameRef language,
                                        ZnDataRef* r_result);
