// String conversions: buffers of the kinds the rest of the system needs
// (ASCII, native, C strings, UTF-16, UTF-8, UTF-32, zero-terminated UTF-16
// for the system, terminal text), encoding to and decoding from bytes in the
// encodings below, the four normalisation forms, and copies in a chosen
// storage form.
//
// Every buffer handed out belongs to the caller, who frees it with
// ZnMemoryDeallocate.
#pragma once

#include "foundation/api.h"

// Encoding codes.
enum : uint32_t {
  kZnStringEncodingASCII = 0,
  kZnStringEncodingNative = 1,
  kZnStringEncodingMacRoman = 2,   // recognised, not converted
  kZnStringEncodingISO8859_1 = 3,  // recognised, not converted
  kZnStringEncodingUTF8 = 4,
  kZnStringEncodingUTF16LE = 5,
  kZnStringEncodingUTF16BE = 6,
  kZnStringEncodingUTF32LE = 7,
  kZnStringEncodingUTF32BE = 8,
  kZnStringEncodingUTF16 = 9,   // machine order, no byte-order mark
  kZnStringEncodingUTF32 = 10,  // machine order, no byte-order mark
};

// Conversions to buffers. Each buffer has one element more than the count,
// zero-filled, so every result is zero-terminated.

// Native characters, "?" for a unit without one, then "?" for every byte of
// 0x80 and above.
ZN_API bool ZnStringConvertToAscii(ZnStringRef string, char** r_chars, uint32_t* r_count);
// Native characters, "?" for a unit without one.
ZN_API bool ZnStringConvertToNative(ZnStringRef string, ZnNativeChar** r_chars, uint32_t* r_count);
ZN_API bool ZnStringConvertToCString(ZnStringRef string, char** r_cstring);
ZN_API bool ZnStringConvertToUnicode(ZnStringRef string, ZnChar** r_chars, uint32_t* r_count);
ZN_API bool ZnStringConvertToWString(ZnStringRef string, ZnChar** r_wstring);
ZN_API bool ZnStringConvertToUTF8(ZnStringRef string, char** r_bytes, uint32_t* r_count);
ZN_API bool ZnStringConvertToUTF8String(ZnStringRef string, char** r_bytes);
// Code points; fails with nothing pending at a high surrogate followed by
// anything but a low surrogate (the last unit is always copied as it is).
ZN_API bool ZnStringConvertToUTF32(ZnStringRef string, ZnCodepoint** r_codepoints, uint32_t* r_count);
// The system string: the UTF-16 units up to the first zero unit, in a
// zero-terminated buffer of the foundation's (there is no COM string on this
// platform; the caller frees it with ZnMemoryDeallocate).
ZN_API bool ZnStringConvertToBSTR(ZnStringRef string, ZnChar** r_bstr);
// Text for the terminal: UTF-8, zero-terminated; the count excludes the
// terminator.
ZN_API bool ZnStringConvertToSysString(ZnStringRef string, char** r_bytes, uint32_t* r_count);
// The string's bytes in the encoding; false with nothing pending for Mac
// Roman, ISO-8859-1 and unknown codes. The external-representation flag has
// no effect.
ZN_API bool ZnStringConvertToBytes(ZnStringRef string, uint32_t encoding, bool external, uint8_t** r_bytes,
                                   uint32_t* r_count);

// Normalised and converted copies. NFC and NFKC return a native string as
// ZnStringCopy does; NFD and NFKD decompose native text too (the source keeps
// its storage).
ZN_API bool ZnStringNormalizedCopyNFC(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringNormalizedCopyNFD(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringNormalizedCopyNFKC(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringNormalizedCopyNFKD(ZnStringRef string, ZnStringRef* r_copy);
ZN_API bool ZnStringNormalizeAndConvertToNative(ZnStringRef string, ZnNativeChar** r_chars, uint32_t* r_count);
ZN_API bool ZnStringNormalizeAndConvertToCString(ZnStringRef string, char** r_cstring);
// An immutable native string (lossy for text without native characters).
ZN_API bool ZnStringNativeCopy(ZnStringRef string, ZnStringRef* r_copy);
// An immutable UTF-16 string with the same text.
ZN_API bool ZnStringUnicodeCopy(ZnStringRef string, ZnStringRef* r_copy);
// Gives the string its native form. A mutable string is nativized in place
// (lossy). An immutable string changes storage in place only when no text is
// lost; otherwise its text stays and the lossy native form is kept beside it
// for the native pointer operations. False only when memory runs out.
ZN_API bool ZnStringNativize(ZnStringRef string);

// Decoding and encoding. A byte count of 0 gives kZnEmptyString; false with
// nothing pending for Mac Roman, ISO-8859-1 and unknown codes.
ZN_API bool ZnStringCreateWithBytes(const uint8_t* bytes, uint32_t count, uint32_t encoding, bool external,
                                    ZnStringRef* r_string);
// Takes over a block from ZnMemoryAllocate on success (codes 0 and 1 adopt
// it as the string's buffer); on failure the caller keeps it.
ZN_API bool ZnStringCreateWithBytesAndRelease(uint8_t* bytes, uint32_t count, uint32_t encoding, bool external,
                                              ZnStringRef* r_string);
ZN_API bool ZnStringDecode(ZnDataRef data, uint32_t encoding, bool external, ZnStringRef* r_string);
ZN_API bool ZnStringDecodeAndRelease(ZnDataRef data, uint32_t encoding, bool external, ZnStringRef* r_string);
ZN_API bool ZnStringEncode(ZnStringRef string, uint32_t encoding, bool external, ZnDataRef* r_data);
ZN_API bool ZnStringEncodeAndRelease(ZnStringRef string, uint32_t encoding, bool external, ZnDataRef* r_data);
// Each byte becomes the UTF-16 unit of the same value; the result is a UTF-16
// string (empty data gives kZnEmptyString).
ZN_API bool ZnStringCreateWithDataAsChars(ZnDataRef data, ZnStringRef* r_string);
