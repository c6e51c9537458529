// kestrova-pack verify: the sections, the project stream with every digest,
// the ZIP directory, the manifest and every member's CRC-32; the first
// fault ends the check.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "commands/commands.h"
#include "commands/installer_payload.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "payload/payload_folder.h"
#include "project/project_verify.h"

namespace {

bool Discard(void*, const uint8_t*, uint32_t, uint32_t, uint32_t) { return true; }

// The manifest lists every other member in archive order: name, size and
// CRC-32, tab-separated.
bool CheckManifest(ZnPayloadRef archive, std::string* r_error) {
  ZnStringRef name;
  ZnPayloadGetEntry(archive, 0, &name, nullptr);
  uint8_t* bytes;
  uint32_t count;
  if (!ZnPayloadExtractToMemory(archive, name, &bytes, &count)) {
    *r_error = std::string(kManifestName) + ": " + PayloadErrorText(ZnPayloadGetLastError());
    return false;
  }
  std::istringstream lines(std::string(reinterpret_cast<char*>(bytes), count));
  std::free(bytes);
  std::string line;
  uint32_t index = 1;
  for (; std::getline(lines, line); ++index) {
    ZnPayloadDescription description;
    ZnStringRef member;
    const std::string where = std::string(kManifestName) + " line " + std::to_string(index);
    if (!ZnPayloadGetEntry(archive, index, &member, &description)) {
      *r_error = where + ": no member for it";
      return false;
    }
    uint32_t length;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(member, &length);
    const std::string expected = std::string(chars, length) + "\t" + std::to_string(description.uncompressed_size) +
                                 "\t" + std::to_string(description.crc32);
    if (line != expected) {
      *r_error = where + " does not describe member \"" + EntryName(archive, index) + "\"";
      return false;
    }
  }
  if (index != ZnPayloadGetEntryCount(archive)) {
    *r_error = std::string(kManifestName) + " does not list member \"" + EntryName(archive, index) + "\"";
    return false;
  }
  return true;
}

bool CheckPayload(const InstallerImage& image, uint32_t* r_members, std::string* r_error) {
  ZnPayloadRef archive;
  if (!OpenInstallerPayload(image, &archive, r_error)) return false;
  bool ok = true;
  const uint32_t count = ZnPayloadGetEntryCount(archive);
  if (count == 0 || EntryName(archive, 0) != kManifestName) {
    *r_error = std::string("payload: the first member is not ") + kManifestName;
    ok = false;
  }
  for (uint32_t i = 0; ok && i < count; ++i) {
    if (!ZnPayloadExtractEntry(archive, i, Discard, nullptr)) {
      *r_error = "payload: \"" + EntryName(archive, i) + "\": " + PayloadErrorText(ZnPayloadGetLastError());
      ok = false;
    }
  }
  ok = ok && CheckManifest(archive, r_error);
  *r_members = count;
  ZnPayloadClose(archive);
  return ok;
}

}  // namespace

int RunVerify(const Arguments& arguments) {
  if (arguments.size() != 1) return Fail("verify: needs exactly one installer (try --help)");
  const std::string& path = arguments[0];
  InstallerImage image;
  std::string error;
  if (!image.Open(path, &error)) return Fail("verify: " + error);
  if (!image.IsElf()) return Fail("verify: " + path + ": not an ELF file");
  const uint8_t* bytes;
  uint64_t size;
  const bool has_project = image.FindSection(".project", &bytes, &size);
  ProjectSummary project;
  if (has_project && !VerifyProjectSection(bytes, size, path, &project, &error))
    return Fail("verify: " + path + ": " + error);
  uint32_t members = 0;
  const bool has_payload = image.FindSection(".payload", &bytes, &size);
  if (has_payload && !CheckPayload(image, &members, &error)) return Fail("verify: " + path + ": " + error);
  if (!has_project && !has_payload) return Fail("verify: " + path + ": no .project or .payload section");
  std::printf("%s: ok", path.c_str());
  if (has_project) {
    std::printf(", project of %u sections with %u digests%s", project.sections, project.digests,
                project.side_file ? (" in " + path + ".dat").c_str() : "");
  }
  if (has_payload) std::printf(", payload of %u members", members);
  std::printf("\n");
  return 0;
}
