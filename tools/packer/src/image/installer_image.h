// Installer files: a copy of the engine with the installer's sections
// added by objcopy, and reading those sections back from a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SectionFile {
  // ".project" or ".payload".
  std::string name;
  // A file holding the section's whole content, length word first.
  std::string path;
};

// Writes `out` as a copy of `engine` with the sections added (non-loaded,
// read-only), replacing any sections of those names the engine already
// has. `out` takes its place only once objcopy succeeded.
bool WriteInstaller(const std::string& engine, const std::string& out, const std::vector<SectionFile>& sections,
                    std::string* r_error);

// An installer file mapped read-only.
class InstallerImage {
 public:
  InstallerImage() = default;
  InstallerImage(const InstallerImage&) = delete;
  InstallerImage& operator=(const InstallerImage&) = delete;
  ~InstallerImage();

  bool Open(const std::string& path, std::string* r_error);
  // False when the file has no such section.
  bool FindSection(const char* name, const uint8_t** r_bytes, uint64_t* r_size) const;
  bool IsElf() const;

 private:
  const uint8_t* bytes_ = nullptr;
  uint64_t size_ = 0;
};
