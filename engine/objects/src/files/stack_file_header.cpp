// The stack-file header and prologue, and the version a save writes.
#include <array>
#include <cstring>

#include "foundation/value.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/stack_file.h"

// The readers hand these out through r_message, which also tells a damaged or newer stack from a
// file that is no stack: when the header cannot be read and no message is set,
// ZnStackFileReadStart succeeds with version 0.
const char kZnStackFileMessageNewerVersion[] = "stack was produced by a newer version";
const char kZnStackFileMessageNonBinaryTransfer[] = "stack was corrupted by a non-binary file transfer";
const char kZnStackFileMessageCorrupted[] = "stack is corrupted, check for ~ backup file";

namespace {

// Must fit in kZnStackFileLegacyHeaderSize bytes: it is copied into an array of that size at
// compile time, and a longer text would not compile.
constexpr char kLegacyHeaderText[] =
    "#!/bin/sh\n# Orbatine 2.4 stack\n# The following is not ASCII text,\n"
    "# so now would be a good time to q out of more\f\nexec zn $0 \"$@\"\n";
// What the legacy header is recognised by, and where its version digits
// stand after it ("# Orbatine 2.4").
constexpr char kLegacyMark[] = "# Orbatine ";
constexpr uint32_t kLegacyMarkLength = sizeof(kLegacyMark) - 1;
// Counted from the mark's first character: the mark fills 0 to 10, the major digit is at 11, the
// point at 12 and the minor digit at 13.
constexpr uint32_t kLegacyMajorOffset = 11;
constexpr uint32_t kLegacyMinorOffset = 13;

constexpr uint32_t kHeaderSize = 8;

struct VersionHeader {
  uint32_t least;
  uint8_t bytes[kHeaderSize];
};

// Newest first: the first row whose least version the save reaches.
constexpr VersionHeader kVersionHeaders[] = {
    {kZnStackFileVersionNewest, {'Q', 'U', 'O', 'R', '8', '1', '0', '0'}},
    {kZnStackFileVersion8000, {'Q', 'U', 'O', 'R', '8', '0', '0', '0'}},
    {kZnStackFileVersionUnicode, {'Q', 'U', 'O', 'R', '7', '0', '0', '0'}},
    {kZnStackFileVersion5500, {'Q', 'U', 'O', 'R', '5', '5', '0', '0'}},
    {kZnStackFileVersion2700, {'Q', 'U', 'O', 'R', '2', '7', '0', '0'}},
};

// Letters carry on from the digits, A to Z as 10 to 35 and a to z as 36 to 61; -1 stands for any
// other byte.
int32_t VersionDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

// Relies on the rows standing in falling order: 6000 passes the newer rows and stops at 5500,
// while 2400 reaches no row and gives null, which the callers must handle.
const VersionHeader* HeaderRowFor(uint32_t version) {
  for (const VersionHeader& row : kVersionHeaders) {
    if (version >= row.least) return &row;
  }
  return nullptr;
}

// Finds the legacy header's mark in the 255 bytes read and takes the version
// from it; a mark preceded by a carriage return and line feed, or by no line
// feed, means the text's line ends were changed.
int32_t ParseLegacyHeader(const uint8_t* bytes, uint32_t* r_version, const char** r_message) {
  // Leaves room for the minor digit: with 255 bytes the last start is 241, whose minor digit is
  // byte 254, the last one.
  const uint32_t last_start = kZnStackFileLegacyHeaderSize - (kLegacyMinorOffset + 1);
  for (uint32_t at = 0; at <= last_start; ++at) {
    if (std::memcmp(bytes + at, kLegacyMark, kLegacyMarkLength) != 0) continue;
    if (at >= 1 && bytes[at - 1] == '\n' && (at < 2 || bytes[at - 2] != '\r')) {
      // For 2.4 the digits give 2 * 1000 + 4 * 100 = 2400.
      int32_t major = bytes[at + kLegacyMajorOffset] - '0';
      int32_t minor = bytes[at + kLegacyMinorOffset] - '0';
      *r_version = static_cast<uint32_t>(major * 1000 + minor * 100);
      return kZnIOStatusOk;
    }
    *r_message = kZnStackFileMessageNonBinaryTransfer;
    return kZnIOStatusError;
  }
  // No mark was found. The message is left alone, so ZnStackFileReadStart takes the file as no
  // stack and not as a damaged one.
  return kZnIOStatusError;
}

}  // namespace

// The text followed by zeros, made while compiling.
constexpr std::array<uint8_t, kZnStackFileLegacyHeaderSize> kZnStackFileLegacyHeader = [] {
  std::array<uint8_t, kZnStackFileLegacyHeaderSize> bytes{};
  for (size_t i = 0; i < sizeof(kLegacyHeaderText) - 1; ++i) bytes[i] = static_cast<uint8_t>(kLegacyHeaderText[i]);
  return bytes;
}();

bool ZnStackFileParseHeader(const uint8_t* bytes, uint32_t* r_version) {
  if (std::memcmp(bytes, "QUOR", 4) != 0) return false;
  uint32_t version = 0;
  for (uint32_t i = 4; i < kHeaderSize; ++i) {
    int32_t digit = VersionDigit(bytes[i]);
    if (digit < 0) return false;
    // Each place weighs ten times the next, even for letters: 8100 gives 8100, and 81A0 gives 8100
    // + 10 * 10 = 8200.
    version = version * 10 + static_cast<uint32_t>(digit);
  }
  *r_version = version;
  return true;
}

// The bytes handed out are static, so the caller must not free them.
void ZnStackFileHeaderForVersion(uint32_t version, const uint8_t** r_bytes, uint32_t* r_length) {
  const VersionHeader* row = HeaderRowFor(version);
  if (row == nullptr) {
    *r_bytes = kZnStackFileLegacyHeader.data();
    *r_length = kZnStackFileLegacyHeaderSize;
    return;
  }
  *r_bytes = row->bytes;
  *r_length = kHeaderSize;
}

uint32_t ZnStackFileVersionClamp(uint32_t version) {
  const VersionHeader* row = HeaderRowFor(version);
  return row == nullptr ? version : row->least;
}

// A negative asked means that no version was asked for. Asking for 8100 when needed is at most
// 7000 gives 7000, while asking for 5500 gives 5500.
uint32_t ZnStackFileChooseSaveVersion(int32_t asked, uint32_t needed) {
  bool fits_unicode = needed <= kZnStackFileVersionUnicode;
  if (asked < 0) return fits_unicode ? kZnStackFileVersionUnicode : kZnStackFileVersionNewest;
  if (asked > static_cast<int32_t>(kZnStackFileVersionUnicode) && fits_unicode) return kZnStackFileVersionUnicode;
  return static_cast<uint32_t>(asked);
}

int32_t ZnStackFileReadHeader(ZnIOHandle* handle, uint32_t* r_version, const char** r_message) {
  *r_message = nullptr;
  uint8_t bytes[kZnStackFileLegacyHeaderSize];
  // Only 8 bytes are read at first, because a newer header ends there and reading more would eat
  // into the prologue. A legacy header goes on filling the same buffer from byte 8, so its parser
  // sees it whole.
  if (ZnIOReadBlock(bytes, kHeaderSize, handle) != kZnIOStatusOk) return kZnIOStatusError;
  if (ZnStackFileParseHeader(bytes, r_version)) return kZnIOStatusOk;
  if (ZnIOReadBlock(bytes + kHeaderSize, kZnStackFileLegacyHeaderSize - kHeaderSize, handle) != kZnIOStatusOk)
    return kZnIOStatusError;
  return ParseLegacyHeader(bytes, r_version, r_message);
}

int32_t ZnStackFileReadStart(ZnIOHandle* handle, bool read_kind1_texts, uint32_t* r_version,
                             const char** r_message) {
  uint32_t version = 0;
  if (ZnStackFileReadHeader(handle, &version, r_message) != kZnIOStatusOk) {
    *r_version = 0;
    return *r_message == nullptr ? kZnIOStatusOk : kZnIOStatusError;
  }
  // Tested before the prologue is read, so that a newer file gets its own message and not the one
  // for corruption.
  if (version > kZnStackFileVersionNewest) {
    *r_message = kZnStackFileMessageNewerVersion;
    return kZnIOStatusError;
  }
  uint8_t foreign;
  uint8_t kind;
  char* text = nullptr;
  int32_t status = ZnIOReadUInt8(&foreign, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt8(&kind, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadCStringBytes(&text, handle, 2);
  // The text is read only to pass over it, and is freed whether or not the read worked.
  ZnMemoryDeallocate(text);
  if (status == kZnIOStatusOk) {
    Znforeigncharset = foreign != 0;
    for (int i = 0; status == kZnIOStatusOk && kind == 1 && read_kind1_texts && i < 2; ++i) {
      text = nullptr;
      status = ZnIOReadCStringBytes(&text, handle, 2);
      ZnMemoryDeallocate(text);
    }
  }
  if (status != kZnIOStatusOk) {
    *r_message = kZnStackFileMessageCorrupted;
    return kZnIOStatusError;
  }
  *r_version = version;
  return kZnIOStatusOk;
}

// Writes what ZnStackFileReadStart reads back: the header, the foreign byte as 0, the kind, and
// one empty text.
int32_t ZnStackFileWriteStart(ZnIOHandle* handle, uint32_t version) {
  const uint8_t* header;
  uint32_t length;
  ZnStackFileHeaderForVersion(version, &header, &length);
  int32_t status = ZnIOWriteBlock(header, length, 1, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(0, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(kZnStackFilePrologueKind, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteCString(nullptr, 0, handle, 2, true);
  return status;
}

int32_t ZnStackFileReadEnd(ZnIOHandle* handle) {
  uint8_t end;
  if (ZnIOReadUInt8(&end, handle) != kZnIOStatusOk || end != kZnStackFileTagEnd) return kZnIOStatusError;
  return kZnIOStatusOk;
}
