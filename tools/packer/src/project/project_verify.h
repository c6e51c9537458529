// Checking an installer's project: the ".project" section's length word,
// then the whole stream read as the installer reads it (inflating it and
// comparing every digest, with the installer's own failure texts), and the
// shape the packer gives it.
#pragma once

#include <cstdint>
#include <string>

struct ProjectSummary {
  uint32_t sections = 0;
  uint32_t digests = 0;
  // The stream came from "<installer>.dat".
  bool side_file = false;
};

bool VerifyProjectSection(const uint8_t* bytes, uint64_t size, const std::string& installer_path,
                          ProjectSummary* r_summary, std::string* r_error);
