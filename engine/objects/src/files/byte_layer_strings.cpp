// The byte layer's strings and names: C strings with 1-, 2- or 4-byte
// lengths, native, UTF-16 big-endian and UTF-8 bodies, and the compact-length
// UTF-8 form of file version 7000 and later.
#include <cstring>

#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "objects/byte_layer.h"

namespace {

// A string's bytes in one encoding, owned until the holder goes.
class EncodedBytes {
 public:
  EncodedBytes() = default;
  // Copying is ruled out because two holders would free the same block.
  EncodedBytes(const EncodedBytes&) = delete;
  EncodedBytes& operator=(const EncodedBytes&) = delete;
  ~EncodedBytes() { ZnMemoryDeallocate(bytes_); }

  // Native bytes ("?" for a character that has none), UTF-8 or UTF-16
  // big-endian; a null string has no bytes.
  bool Encode(ZnStringRef string, uint32_t encoding) {
    // Each holder is good for one call: a second would overwrite bytes_ without freeing the first
    // block.
    if (string == nullptr) return true;
    if (encoding == kZnStringEncodingNative) {
      ZnNativeChar* chars = nullptr;
      if (!ZnStringConvertToNative(string, &chars, &count_)) return false;
      bytes_ = chars;
      return true;
    }
    uint8_t* bytes = nullptr;
    if (!ZnStringConvertToBytes(string, encoding, false, &bytes, &count_)) return false;
    bytes_ = reinterpret_cast<char*>(bytes);
    return true;
  }
  const char* bytes() const { return bytes_; }
  uint32_t count() const { return count_; }

 private:
  char* bytes_ = nullptr;
  uint32_t count_ = 0;
};

// A null string and an empty one are stored alike, as a length of 0.
int32_t WriteEncoded(ZnStringRef string, uint32_t encoding, ZnIOHandle* handle, uint32_t length_size) {
  EncodedBytes encoded;
  if (!encoded.Encode(string, encoding)) return kZnIOStatusError;
  return ZnIOWriteCString(encoded.bytes(), encoded.count(), handle, length_size, true);
}

// Makes a string of the bytes in the encoding, then frees the block.
int32_t CreateStringAndFree(char* bytes, uint32_t count, uint32_t encoding, ZnStringRef* r_string) {
  // The block is gone afterwards whether or not the string was made, so callers must not touch or
  // free it again.
  bool created = ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes), count, encoding, false, r_string);
  ZnMemoryDeallocate(bytes);
  return created ? kZnIOStatusOk : kZnIOStatusError;
}

// Only native text is open to the Mac Roman conversion; changing single bytes would garble UTF-16
// units.
int32_t ReadEncoded(ZnStringRef* r_string, ZnIOHandle* handle, uint32_t encoding, uint32_t length_size) {
  char* bytes = nullptr;
  uint32_t count = 0;
  int32_t status =
      ZnIOReadCStringBlock(&bytes, &count, handle, length_size, true, encoding == kZnStringEncodingNative);
  if (status != kZnIOStatusOk) return status;
  // UTF-16 comes in whole units; a stray last byte is dropped.
  if (encoding == kZnStringEncodingUTF16BE) count &= ~uint32_t{1};
  return CreateStringAndFree(bytes, count, encoding, r_string);
}

// Takes over the string: making the name consumes it, and a failure releases it. A failed status
// is passed on without touching the string, so that readers can hand over their result unchecked.
int32_t NameFromString(int32_t status, ZnStringRef string, ZnNameRef* r_name) {
  if (status != kZnIOStatusOk) return status;
  if (ZnNameCreateAndRelease(string, r_name)) return kZnIOStatusOk;
  ZnValueRelease(string);
  return kZnIOStatusError;
}

}  // namespace

// The length field counts the NUL, so "abc" with a 1-byte length is 04 61 62 63 00, while an empty
// text is a bare 0 with no NUL. Text too long for the field is cut and still reports success: 300
// bytes with a 1-byte length store 255, which is 254 bytes and the NUL.
int32_t ZnIOWriteCString(const char* bytes, uint32_t length, ZnIOHandle* handle, uint32_t length_size,
                         bool with_nul) {
  uint32_t nul = with_nul ? 1 : 0;
  // Summed in 64 bits, so that the extra NUL cannot wrap a length of UINT32_MAX to 0.
  uint64_t wanted = length == 0 ? 0 : uint64_t{length} + nul;
  uint32_t stored;
  int32_t status;
  switch (length_size) {
    case 1:
      stored = wanted > 255 ? 255 : static_cast<uint32_t>(wanted);
      status = ZnIOWriteUInt8(static_cast<uint8_t>(stored), handle);
      break;
    case 2:
      stored = wanted > 65535 ? 65535 : static_cast<uint32_t>(wanted);
      status = ZnIOWriteUInt16(static_cast<uint16_t>(stored), handle);
      break;
    case 4:
      stored = wanted > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(wanted);
      status = ZnIOWriteUInt32(stored, handle);
      break;
    default:
      // Any other length size writes nothing, which matches ZnIOReadCStringBlock: it then reads
      // nothing and gives an empty result.
      return kZnIOStatusOk;
  }
  if (status != kZnIOStatusOk || stored == 0) return status;
  // The NUL is written separately, because the caller's bytes need not end in one and may have
  // been cut.
  status = ZnIOWriteBlock(bytes, stored - nul, 1, handle);
  if (status == kZnIOStatusOk && nul == 1) status = ZnIOWriteUInt8(0, handle);
  return status;
}

int32_t ZnIOWriteCharString(const char* chars, ZnIOHandle* handle, uint32_t length_size) {
  uint32_t length = chars == nullptr ? 0 : static_cast<uint32_t>(std::strlen(chars));
  return ZnIOWriteCString(chars, length, handle, length_size, true);
}

// The caller frees the block with ZnMemoryDeallocate. A stored length of 0 succeeds with a null
// block, so callers must allow for null. The length given back leaves out the NUL.
int32_t ZnIOReadCStringBlock(char** r_bytes, uint32_t* r_length, ZnIOHandle* handle, uint32_t length_size,
                             bool with_nul, bool convert) {
  uint32_t stored = 0;
  int32_t status = kZnIOStatusOk;
  switch (length_size) {
    case 1: {
      uint8_t value;
      status = ZnIOReadUInt8(&value, handle);
      stored = value;
      break;
    }
    case 2: {
      uint16_t value;
      status = ZnIOReadUInt16(&value, handle);
      stored = value;
      break;
    }
    case 4:
      status = ZnIOReadUInt32(&stored, handle);
      break;
    default:
      break;
  }
  if (status != kZnIOStatusOk) return status;
  if (stored == 0) {
    *r_bytes = nullptr;
    *r_length = 0;
    return kZnIOStatusOk;
  }
  // A length beyond the rest of the handle is refused before any memory is taken for it.
  if (stored > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  uint32_t nul = with_nul ? 1 : 0;
  // Cannot wrap, since stored is at least 1 here. A stored 1 with a NUL gives a count of 0 and a
  // block that is not null.
  uint32_t count = stored - nul;
  void* block;
  // The extra byte holds the closing 0, also for text stored without one.
  if (!ZnMemoryAllocate(size_t{count} + 1, &block)) return kZnIOStatusError;
  char* bytes = static_cast<char*>(block);
  status = ZnIOReadBlock(bytes, count, handle);
  // The stored terminator is consumed; the block ends in a 0 whatever it
  // held, so that no reader runs past the text.
  uint8_t terminator;
  if (status == kZnIOStatusOk && nul == 1) status = ZnIOReadUInt8(&terminator, handle);
  if (status != kZnIOStatusOk) {
    ZnMemoryDeallocate(bytes);
    return status;
  }
  bytes[count] = 0;
  // The conversion replaces byte for byte, so count still holds afterwards.
  if (convert && Znforeigncharset) ZnMacRomanToNativeInPlace(bytes, count);
  *r_bytes = bytes;
  *r_length = count;
  return kZnIOStatusOk;
}

// The length is dropped, so a caller sees the text only up to its first NUL. The result is null
// when the stored length is 0.
int32_t ZnIOReadCString(char** r_chars, ZnIOHandle* handle, uint32_t length_size) {
  uint32_t length;
  return ZnIOReadCStringBlock(r_chars, &length, handle, length_size, true, true);
}

// Gives the bytes as stored, whatever Znforeigncharset says.
int32_t ZnIOReadCStringBytes(char** r_chars, ZnIOHandle* handle, uint32_t length_size) {
  uint32_t length;
  return ZnIOReadCStringBlock(r_chars, &length, handle, length_size, true, false);
}

// The length counts bytes and not characters, and a single NUL byte follows even UTF-16: "AB" with
// a 2-byte length stores 5, then 00 41 00 42 00.
int32_t ZnIOWriteStringAsBytes(ZnStringRef string, ZnIOHandle* handle, bool utf16, uint32_t length_size) {
  return WriteEncoded(string, utf16 ? kZnStringEncodingUTF16BE : kZnStringEncodingNative, handle, length_size);
}

int32_t ZnIOReadStringFromBytes(ZnStringRef* r_string, ZnIOHandle* handle, bool utf16, uint32_t length_size) {
  return ReadEncoded(r_string, handle, utf16 ? kZnStringEncodingUTF16BE : kZnStringEncodingNative, length_size);
}

int32_t ZnIOWriteUTF8CString(ZnStringRef string, ZnIOHandle* handle, uint32_t length_size) {
  return WriteEncoded(string, kZnStringEncodingUTF8, handle, length_size);
}

int32_t ZnIOReadUTF8CString(ZnStringRef* r_string, ZnIOHandle* handle, uint32_t length_size) {
  char* bytes = nullptr;
  uint32_t count = 0;
  int32_t status = ZnIOReadCStringBlock(&bytes, &count, handle, length_size, true, false);
  if (status != kZnIOStatusOk) return status;
  // The block ends in a 0, so strlen stays inside it; text after an earlier NUL is dropped.
  uint32_t text = bytes == nullptr ? 0 : static_cast<uint32_t>(std::strlen(bytes));
  ZnStringRef string = nullptr;
  status = CreateStringAndFree(bytes, text, kZnStringEncodingUTF8, &string);
  if (status != kZnIOStatusOk) return status;
  // A NUL in a longer form (C0 80) ends the text as the NUL byte does, so
  // that the text written back reads back the same.
  const uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; ++i) {
    if (ZnStringGetCharAtIndex(string, i) != 0) continue;
    // Making the substring consumes the string only on success, hence the release below.
    if (ZnStringCopySubstringAndRelease(string, 0, i, r_string)) return kZnIOStatusOk;
    ZnValueRelease(string);
    return kZnIOStatusError;
  }
  *r_string = string;
  return kZnIOStatusOk;
}

// The unicode form stores a compact length and UTF-8 without a NUL, and ignores length_size: "abc"
// is 00 03 61 62 63 in big-endian order.
int32_t ZnIOWriteString(ZnStringRef string, ZnIOHandle* handle, bool unicode, uint32_t length_size) {
  if (!unicode) return WriteEncoded(string, kZnStringEncodingNative, handle, length_size);
  EncodedBytes encoded;
  if (!encoded.Encode(string, kZnStringEncodingUTF8)) return kZnIOStatusError;
  int32_t status = ZnIOWriteCompactLength(encoded.count(), handle);
  if (status == kZnIOStatusOk && encoded.count() > 0) status = ZnIOWriteBlock(encoded.bytes(), encoded.count(), 1, handle);
  return status;
}

// Has to agree with ZnIOWriteString to the byte. "abc" gives 2 + 3 = 5 in the unicode form and 2 +
// 4 = 6 as a C string with a 2-byte length. A string that cannot be encoded gives 0.
uint32_t ZnIOStringWrittenSize(ZnStringRef string, bool unicode, uint32_t length_size) {
  EncodedBytes encoded;
  if (!encoded.Encode(string, unicode ? kZnStringEncodingUTF8 : kZnStringEncodingNative)) return 0;
  const uint64_t count = encoded.count();
  // The compact length takes 2 bytes below 16384, else 4.
  if (unicode) return static_cast<uint32_t>(count + (count < 16384 ? 2 : 4));
  // A C string: the length field, then the bytes and the NUL, as many as
  // the field can count.
  const uint64_t wanted = count == 0 ? 0 : count + 1;
  const uint64_t limit = length_size == 1 ? 255 : length_size == 2 ? 65535 : UINT32_MAX;
  // Other length sizes write nothing, so their size is 0.
  if (length_size != 1 && length_size != 2 && length_size != 4) return 0;
  return static_cast<uint32_t>(length_size + (wanted < limit ? wanted : limit));
}

// The unicode form uses the whole stored length and does not stop at a NUL, unlike
// ZnIOReadUTF8CString.
int32_t ZnIOReadString(ZnStringRef* r_string, ZnIOHandle* handle, bool unicode, uint32_t length_size) {
  if (!unicode) return ReadEncoded(r_string, handle, kZnStringEncodingNative, length_size);
  uint32_t length;
  int32_t status = ZnIOReadCompactLength(&length, handle);
  if (status != kZnIOStatusOk) return status;
  if (length > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  void* block = nullptr;
  // An empty string needs no block; the null pointer goes on with a count of 0.
  if (length > 0 && !ZnMemoryAllocate(length, &block)) return kZnIOStatusError;
  char* bytes = static_cast<char*>(block);
  status = ZnIOReadBlock(bytes, length, handle);
  if (status != kZnIOStatusOk) {
    ZnMemoryDeallocate(bytes);
    return status;
  }
  return CreateStringAndFree(bytes, length, kZnStringEncodingUTF8, r_string);
}

int32_t ZnIOWriteName(ZnNameRef name, ZnIOHandle* handle, bool unicode, uint32_t length_size) {
  return ZnIOWriteString(ZnNameGetString(name), handle, unicode, length_size);
}

// Nothing stored tells the form, so unicode and length_size must be those the name was written
// with.
int32_t ZnIOReadName(ZnNameRef* r_name, ZnIOHandle* handle, bool unicode, uint32_t length_size) {
  ZnStringRef string = nullptr;
  int32_t status = ZnIOReadString(&string, handle, unicode, length_size);
  return NameFromString(status, string, r_name);
}

int32_t ZnIOWriteNameAsBytes(ZnNameRef name, ZnIOHandle* handle, bool utf16, uint32_t length_size) {
  return ZnIOWriteStringAsBytes(ZnNameGetString(name), handle, utf16, length_size);
}

// Reads what ZnIOWriteNameAsBytes wrote, given the same utf16 and length_size.
int32_t ZnIOReadNameFromBytes(ZnNameRef* r_name, ZnIOHandle* handle, bool utf16, uint32_t length_size) {
  ZnStringRef string = nullptr;
  int32_t status = ZnIOReadStringFromBytes(&string, handle, utf16, length_size);
  return NameFromString(status, string, r_name);
}
