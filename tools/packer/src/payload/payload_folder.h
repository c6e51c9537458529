// The files that go into a payload: every regular file under the payload
// folder, in sorted path order, with the names the archive gives them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct PayloadFile {
  // The member name (Windows-1252, "/" between folders).
  std::string name;
  // Where the packer reads it.
  std::string path;
  uint64_t size;
  time_t modified;
};

// The first member of every payload.
extern const char kManifestName[];

// Lists the folder's files (following symbolic links that stay inside the
// folder). False with a one-line reason for a name the archive cannot hold
// (see member_names.h), two names that differ only in case, a file that
// the installer would take for the manifest (manifest.txt in any case: the
// packer writes that itself), a symbolic link that leaves the folder or
// loops, and
// a folder that would need ZIP64 (a file of 4 GiB or more, or 65,535
// members or more with the manifest).
bool ListPayloadFolder(const std::string& folder, std::vector<PayloadFile>* r_files, std::string* r_error);
