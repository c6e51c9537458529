#include "commands/installer_payload.h"

#include "foundation/string.h"
#include "payload/member_names.h"

std::string PayloadErrorText(int32_t code) {
  static const char* const kTexts[] = {
      "no error",
      "out of memory",
      "the archive is empty",
      "no acceptable end of central directory record",
      "a central entry does not fit before the end record",
      "a central entry's signature does not match",
      "a central entry's name, extra field or comment does not fit before the end record",
      "a member's local header offset or compressed size lies beyond the central directory",
      "no member of that name",
      "a local header is missing or its signature does not match",
      "a member's data runs past the end of the archive, or its sizes disagree",
      "CRC-32 mismatch",
      "the data does not inflate to the member's declared size",
  };
  if (code < 0 || code >= static_cast<int32_t>(sizeof kTexts / sizeof kTexts[0]))
    return "error " + std::to_string(code);
  return kTexts[code];
}

bool OpenInstallerPayload(const InstallerImage& image, ZnPayloadRef* r_archive, std::string* r_error) {
  const uint8_t* section;
  uint64_t section_size;
  if (!image.FindSection(".payload", &section, &section_size)) {
    *r_error = "no .payload section";
    return false;
  }
  const uint8_t* data;
  uint32_t size;
  if (!ZnPayloadFindInSection(section, section_size, &data, &size)) {
    *r_error = "the .payload section's length word is 16 or less, or claims more than the section's " +
               std::to_string(section_size) + " bytes";
    return false;
  }
  if (!ZnPayloadOpen(data, size, r_archive)) {
    *r_error = "payload: " + PayloadErrorText(ZnPayloadGetLastError());
    return false;
  }
  return true;
}

std::string EntryName(ZnPayloadRef archive, uint32_t index) {
  ZnStringRef name;
  if (!ZnPayloadGetEntry(archive, index, &name, nullptr)) return {};
  uint32_t length;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(name, &length);
  return MemberNameToUtf8(std::string(chars, length));
}
