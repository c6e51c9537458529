#include "image/installer_image.h"

#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "installer/executable_section.h"
#include "installer/replacement_file.h"

extern char** environ;

namespace {

// Runs objcopy with the arguments (no shell); true when it exits with 0.
bool RunObjcopy(const std::vector<std::string>& arguments, std::string* r_error) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    *r_error = "cannot run objcopy (package binutils)";
    return false;
  }
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *r_error = "objcopy did not finish";
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *r_error = "objcopy failed";
    return false;
  }
  return true;
}

}  // namespace

bool WriteInstaller(const std::string& engine, const std::string& out, const std::vector<SectionFile>& sections,
                    std::string* r_error) {
  struct stat engine_status;
  if (stat(engine.c_str(), &engine_status) != 0 || !S_ISREG(engine_status.st_mode)) {
    *r_error = engine + ": no engine there";
    return false;
  }
  ZnReplacementFile file;
  if (!file.Open(out.c_str())) {
    *r_error = out + ": cannot write there";
    return false;
  }
  std::vector<std::string> arguments{"objcopy"};
  for (const char* name : {".project", ".payload"}) arguments.push_back(std::string("--remove-section=") + name);
  for (const SectionFile& section : sections) {
    arguments.push_back("--add-section");
    arguments.push_back(section.name + "=" + section.path);
    // Without "alloc" the section is not loaded; its bytes stay in the file.
    arguments.push_back("--set-section-flags");
    arguments.push_back(section.name + "=readonly");
  }
  arguments.push_back(engine);
  arguments.push_back(file.temporary_path());
  if (!RunObjcopy(arguments, r_error)) return false;
  // The installer runs as the engine does.
  if (chmod(file.temporary_path().c_str(), engine_status.st_mode & 07777) != 0 || !file.Commit()) {
    *r_error = out + ": cannot write there";
    return false;
  }
  return true;
}

InstallerImage::~InstallerImage() {
  if (bytes_ != nullptr) munmap(const_cast<uint8_t*>(bytes_), size_);
}

bool InstallerImage::Open(const std::string& path, std::string* r_error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) close(fd);
    *r_error = path + ": cannot read it";
    return false;
  }
  if (status.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      close(fd);
      *r_error = path + ": cannot read it";
      return false;
    }
    bytes_ = static_cast<const uint8_t*>(mapped);
    size_ = static_cast<uint64_t>(status.st_size);
  }
  close(fd);
  return true;
}

bool InstallerImage::FindSection(const char* name, const uint8_t** r_bytes, uint64_t* r_size) const {
  return ZnElfFindSection(bytes_, size_, name, r_bytes, r_size);
}

bool InstallerImage::IsElf() const { return size_ >= SELFMAG && std::memcmp(bytes_, ELFMAG, SELFMAG) == 0; }
