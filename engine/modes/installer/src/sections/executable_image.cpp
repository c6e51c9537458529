// The running executable's own file, mapped read-only so that its sections
// can be read in place. Writing to or truncating a running executable fails
// (ETXTBSY), so the mapping stays whole for as long as the process runs.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/executable_section.h"

namespace {

struct ExecutableImage {
  bool tried = false;
  const uint8_t* bytes = nullptr;
  uint64_t size = 0;
};

ExecutableImage& Image() {
  static ExecutableImage image;
  if (image.tried) return image;
  image.tried = true;
  const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return image;
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      image.bytes = static_cast<const uint8_t*>(mapped);
      image.size = static_cast<uint64_t>(status.st_size);
    }
  }
  close(fd);
  return image;
}

}  // namespace

bool ZnModeFindExecutableSection(const char* name, const uint8_t** r_bytes, uint64_t* r_size) {
  const ExecutableImage& image = Image();
  return image.bytes != nullptr && ZnElfFindSection(image.bytes, image.size, name, r_bytes, r_size);
}
