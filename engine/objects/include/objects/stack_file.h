// The stack-file container: the header with its version, the prologue, the
// tag bytes that introduce object records, the end byte and the choice of
// the version a save writes.
//
// A stack file is: the header ("QUOR" and four version characters, or the
// 255-byte legacy text header below version 2700), the foreign-character-set
// byte, the prologue kind (2), the creator text (a C string with a 2-byte
// length, written empty), the main stack (tag 3 and its record), any
// substacks (tag 3 each) and the end byte 0. Every record in it is written
// with the version chosen for the save, not with the version its header
// stands for.
#pragma once

#include <array>
#include <cstdint>

#include "objects/io_status.h"

class ZnIOHandle;

// The tag byte that introduces each object record, in stack files and in
// clipboard blobs.
enum : uint8_t {
  kZnStackFileTagStack = 3,
  kZnStackFileTagCard = 4,
  kZnStackFileTagGroup = 5,
  kZnStackFileTagGroupEnd = 6,
  kZnStackFileTagObjectPointer = 7,
  kZnStackFileTagButton = 8,
  kZnStackFileTagField = 10,
  kZnStackFileTagImage = 14,
  kZnStackFileTagScrollbar = 15,
  kZnStackFileTagMagnifier = 16,
  kZnStackFileTagColorPalette = 17,
  kZnStackFileTagGraphic = 18,
  kZnStackFileTagEps = 19,
  kZnStackFileTagAudioClip = 20,
  kZnStackFileTagVideoClip = 21,
  kZnStackFileTagPlayer = 23,
  kZnStackFileTagPropertySet = 24,
  kZnStackFileTagStyledText = 25,
  kZnStackFileTagWidget = 28,
  kZnStackFileTagEnd = 0,
};

// File versions that the record layouts are chosen by.
enum : uint32_t {
  // The least version any object needs.
  kZnStackFileVersionLeast = 2400,
  kZnStackFileVersion2700 = 2700,
  kZnStackFileVersion5500 = 5500,
  // Strings in the compact UTF-8 form from here on.
  kZnStackFileVersionUnicode = 7000,
  kZnStackFileVersion8000 = 8000,
  // The newest version this engine reads and writes.
  kZnStackFileVersionNewest = 8100,
};

// The prologue kind that writers use.
constexpr uint8_t kZnStackFilePrologueKind = 2;

// Messages of the readers.
extern const char kZnStackFileMessageNewerVersion[];
extern const char kZnStackFileMessageNonBinaryTransfer[];
extern const char kZnStackFileMessageCorrupted[];

// The 255 bytes of the legacy text header (130 bytes of text, then zeros).
constexpr uint32_t kZnStackFileLegacyHeaderSize = 255;
extern const std::array<uint8_t, kZnStackFileLegacyHeaderSize> kZnStackFileLegacyHeader;

// True with the version when the eight bytes are "QUOR" and four version
// characters: '0'-'9' count 0-9, 'A'-'Z' 10-35 and 'a'-'z' 36-61, each
// character multiplying what came before by ten.
bool ZnStackFileParseHeader(const uint8_t* bytes, uint32_t* r_version);
// The header a save at the version writes, and its length (8, or 255 for the
// legacy header below 2700).
void ZnStackFileHeaderForVersion(uint32_t version, const uint8_t** r_bytes, uint32_t* r_length);
// The version the header of a save at that version stands for.
uint32_t ZnStackFileVersionClamp(uint32_t version);
// The version a save writes: with none asked (-1), 7000 when the stack needs
// no more than 7000, else 8100; an asked version above 7000 is lowered to
// 7000 for a stack that needs no more; any other asked version is used.
uint32_t ZnStackFileChooseSaveVersion(int32_t asked, uint32_t needed);

// Reads the header: 0 with the version; 2 when the data has no stack header.
// A legacy header whose line ends were changed to carriage return and line
// feed gives 2 with the non-binary-transfer message in *r_message (null
// otherwise).
int32_t ZnStackFileReadHeader(ZnIOHandle* handle, uint32_t* r_version, const char** r_message);
// The start of reading a stack file, up to its first tag byte: the header, the
// version check and the prologue, which sets the foreign-character-set switch.
// A prologue of kind 1 carries two more texts, read (and dropped) only when
// read_kind1_texts is set. 0 with the version; 0 with version 0 when the data
// has no stack header (*r_message null); 2 with a message.
int32_t ZnStackFileReadStart(ZnIOHandle* handle, bool read_kind1_texts, uint32_t* r_version,
                             const char** r_message);
// The header for the version and the prologue.
int32_t ZnStackFileWriteStart(ZnIOHandle* handle, uint32_t version);
// Reads the end byte: 2 unless it is there and 0.
int32_t ZnStackFileReadEnd(ZnIOHandle* handle);
