// installer-payload-probe: opens the payload of its own executable in
// place, as the installer does, and lists it ("list": name, size and
// CRC-32 of each member), extracts every member into a folder ("extract
// FOLDER"), or applies a patch member to a base member ("patch PATCH BASE
// FILE"). Exit status 2 when there is no payload, 3 when it does not open,
// 4 when a member or the patch fails.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/patch.h"
#include "installer/payload.h"
#include "payload/member_names.h"

namespace {

std::string Utf8Name(ZnStringRef name) {
  uint32_t length;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(name, &length);
  return MemberNameToUtf8(std::string(chars, length));
}

// Makes the folders above a member's file.
void MakeParents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0777);
}

// Extracts both members into memory and writes the patched result, as the
// installer's patch verb does.
int ApplyPatch(ZnPayloadRef archive, const char* patch_name, const char* base_name, const char* path) {
  uint8_t* bytes[2] = {nullptr, nullptr};
  uint32_t counts[2] = {0, 0};
  bool ok = true;
  const char* names[2] = {patch_name, base_name};
  for (int i = 0; i < 2 && ok; ++i) {
    ZnStringRef name = nullptr;
    ok = ZnStringCreateWithCString(names[i], &name);
    ok = ok && ZnPayloadExtractToMemory(archive, name, &bytes[i], &counts[i]);
    if (name != nullptr) ZnValueRelease(name);
  }
  ok = ok && ZnPatchApplyToFile(bytes[0], counts[0], bytes[1], counts[1], path);
  std::free(bytes[0]);
  std::free(bytes[1]);
  if (!ok) std::fprintf(stderr, "patch failed\n");
  return ok ? 0 : 4;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command != "list" && !(command == "extract" && argc == 3) && !(command == "patch" && argc == 5)) {
    std::fprintf(stderr, "usage: %s list | extract FOLDER | patch PATCH BASE FILE\n", argv[0]);
    return 1;
  }
  const uint8_t* data;
  uint32_t size;
  if (!ZnPayloadFindInExecutable(&data, &size)) {
    std::fprintf(stderr, "could not find payload\n");
    return 2;
  }
  ZnPayloadRef archive;
  if (!ZnPayloadOpen(data, size, &archive)) {
    std::fprintf(stderr, "could not open payload: code %d\n", ZnPayloadGetLastError());
    return 3;
  }
  int status = 0;
  if (command == "patch") {
    status = ApplyPatch(archive, argv[2], argv[3], argv[4]);
    ZnPayloadClose(archive);
    return status;
  }
  for (uint32_t i = 0; i < ZnPayloadGetEntryCount(archive) && status == 0; ++i) {
    ZnStringRef name;
    ZnPayloadDescription description;
    ZnPayloadGetEntry(archive, i, &name, &description);
    if (command == "list") {
      std::printf("%s\t%u\t%u\n", Utf8Name(name).c_str(), description.uncompressed_size, description.crc32);
      continue;
    }
    const std::string path = std::string(argv[2]) + "/" + Utf8Name(name);
    MakeParents(path);
    if (!ZnPayloadExtractToFile(archive, name, path.c_str(), nullptr, nullptr)) {
      std::fprintf(stderr, "%s: extract failed: code %d\n", Utf8Name(name).c_str(), ZnPayloadGetLastError());
      status = 4;
    }
  }
  ZnPayloadClose(archive);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ZnInitialize()) return 1;
  const int status = Run(argc, argv);
  ZnFinalize();
  return status;
}
