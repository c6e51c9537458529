// kestrova-pack list: the payload's members in archive order, each with
// its uncompressed size.
#include <cstdio>

#include "commands/commands.h"
#include "commands/installer_payload.h"

int RunList(const Arguments& arguments) {
  if (arguments.size() != 1) return Fail("list: needs exactly one installer (try --help)");
  InstallerImage image;
  std::string error;
  ZnPayloadRef archive;
  if (!image.Open(arguments[0], &error)) return Fail("list: " + error);
  if (!OpenInstallerPayload(image, &archive, &error)) return Fail("list: " + arguments[0] + ": " + error);
  for (uint32_t i = 0; i < ZnPayloadGetEntryCount(archive); ++i) {
    ZnPayloadDescription description;
    ZnPayloadGetEntry(archive, i, nullptr, &description);
    std::printf("%12u  %s\n", description.uncompressed_size, EntryName(archive, i).c_str());
  }
  ZnPayloadClose(archive);
  return 0;
}
