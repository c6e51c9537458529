#include "project/project_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "installer/project_stream.h"
#include "installer/replacement_file.h"

namespace {

// Enough of the start of a file to tell its kind.
constexpr size_t kKindBytes = 8;
constexpr size_t kReadPiece = 1 << 20;
constexpr uint32_t kPrologueSize = 8;
constexpr uint32_t kSideFileBit = 0x80000000u;
constexpr uint32_t kLengthWordSize = 4;

enum class StackKind { kNone, kStackFile, kScriptOnly };

bool ReadStart(const std::string& path, std::string* r_start) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char bytes[kKindBytes];
  in.read(bytes, sizeof bytes);
  if (in.bad()) return false;
  r_start->assign(bytes, static_cast<size_t>(in.gcount()));
  return true;
}

StackKind KindOf(const std::string& start) {
  if (start.rfind("QUOR", 0) == 0 || start.rfind("#!", 0) == 0) return StackKind::kStackFile;
  if (start.rfind("script \"", 0) == 0) return StackKind::kScriptOnly;
  return StackKind::kNone;
}

bool CheckStack(const std::string& path, StackKind* r_kind, std::string* r_error) {
  std::string start;
  if (!ReadStart(path, &start)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  *r_kind = KindOf(start);
  if (*r_kind != StackKind::kNone) return true;
  *r_error = path + ": neither a stack file nor a script-only stack";
  return false;
}

class InputFile {
 public:
  ~InputFile() {
    if (fd_ >= 0) close(fd_);
  }
  bool Open(const std::string& path, uint64_t* r_size) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    *r_size = static_cast<uint64_t>(status.st_size);
    return true;
  }
  // Up to `count` bytes; 0 at the end, -1 on failure.
  ssize_t Read(uint8_t* bytes, size_t count) { return read(fd_, bytes, count); }

 private:
  int fd_ = -1;
};

// A file as one section's body; with `terminate`, a NUL after it, and a NUL
// inside it refused.
bool WriteFileSection(ProjectStreamWriter& writer, uint32_t type, const std::string& path, bool terminate,
                      std::string* r_error) {
  InputFile file;
  uint64_t size = 0;
  if (!file.Open(path, &size)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  const uint64_t length = size + (terminate ? 1 : 0);
  if (length > UINT32_MAX) {
    *r_error = path + ": 4 GiB or more cannot go into a project";
    return false;
  }
  if (!writer.BeginSection(type, static_cast<uint32_t>(length))) {
    *r_error = "cannot compress the project";
    return false;
  }
  std::vector<uint8_t> piece(kReadPiece);
  uint64_t done = 0;
  for (;;) {
    const ssize_t count = file.Read(piece.data(), piece.size());
    if (count < 0 || done + static_cast<uint64_t>(count) > size) {
      *r_error = path + (count < 0 ? ": cannot read it" : ": changed while it was packed");
      return false;
    }
    if (count == 0) break;
    if (terminate && std::memchr(piece.data(), 0, static_cast<size_t>(count)) != nullptr) {
      *r_error = path + ": holds a NUL byte; the installer would run only the text before it";
      return false;
    }
    if (!writer.WriteBody(piece.data(), static_cast<size_t>(count))) {
      *r_error = "cannot write the project";
      return false;
    }
    done += static_cast<uint64_t>(count);
  }
  const uint8_t nul = 0;
  if (done != size || (terminate && !writer.WriteBody(&nul, 1)) || !writer.EndSection()) {
    *r_error = done != size ? path + ": changed while it was packed" : "cannot write the project";
    return false;
  }
  return true;
}

uint32_t StackSectionType(StackKind kind, bool main) {
  if (main) return kind == StackKind::kStackFile ? kZnProjectSectionMainStack : kZnProjectSectionMainScriptOnlyStack;
  return kind == StackKind::kStackFile ? kZnProjectSectionAuxiliaryStack : kZnProjectSectionAuxiliaryScriptOnlyStack;
}

bool WriteStack(ProjectStreamWriter& writer, const std::string& path, bool main, std::string* r_error) {
  StackKind kind;
  return CheckStack(path, &kind, r_error) &&
         WriteFileSection(writer, StackSectionType(kind, main), path, false, r_error);
}

// A section file written at its path: `word` first, then what `write`
// sends through the sink.
class SectionFileWriter {
 public:
  ~SectionFileWriter() {
    if (fd_ >= 0) close(fd_);
  }
  bool Open(const std::string& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return fd_ >= 0 && lseek(fd_, kLengthWordSize, SEEK_SET) == kLengthWordSize;
  }
  bool Append(const uint8_t* bytes, size_t count) {
    while (count > 0) {
      const ssize_t written = write(fd_, bytes, count);
      if (written <= 0) return false;
      bytes += written;
      count -= static_cast<size_t>(written);
    }
    return true;
  }
  bool Close(uint32_t word) {
    const uint8_t bytes[kLengthWordSize] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    const bool written = pwrite(fd_, bytes, sizeof bytes, 0) == sizeof bytes;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    return written && closed;
  }

 private:
  int fd_ = -1;
};

}  // namespace

bool CheckProjectFiles(const ProjectFiles& files, std::string* r_error) {
  StackKind kind;
  if (!CheckStack(files.main, &kind, r_error)) return false;
  for (const std::string& path : files.auxiliary) {
    if (!CheckStack(path, &kind, r_error)) return false;
  }
  std::string start;
  if (!files.startup.empty() && !ReadStart(files.startup, &start)) {
    *r_error = files.startup + ": cannot read it";
    return false;
  }
  return true;
}

bool WriteProjectStream(const ProjectFiles& files, const ProjectStreamWriter::Sink& sink, uint64_t* r_size,
                        std::string* r_error) {
  ProjectStreamWriter writer(sink);
  const auto failed = [&](const char* text) {
    if (r_error->empty()) *r_error = text;
    return false;
  };
  r_error->clear();
  if (!writer.WriteSection(kZnProjectSectionPrologue, std::string(kPrologueSize, '\0')))
    return failed("cannot write the project");
  if (!WriteStack(writer, files.main, true, r_error)) return failed("cannot write the project");
  for (const std::string& path : files.auxiliary) {
    if (!WriteStack(writer, path, false, r_error)) return failed("cannot write the project");
  }
  if (!writer.WriteDigest()) return failed("cannot write the project");
  if (!files.startup.empty() && !WriteFileSection(writer, kZnProjectSectionStartupScript, files.startup, true, r_error))
    return failed("cannot write the project");
  // The final digest covers everything, the start-up script included.
  if (!writer.WriteDigest() || !writer.WriteSection(kZnProjectSectionEpilogue, "") || !writer.Finish(r_size))
    return failed("cannot write the project");
  return true;
}

bool WriteProjectSection(const ProjectFiles& files, const std::string& section_path, uint64_t* r_size,
                         std::string* r_error) {
  SectionFileWriter section;
  if (!section.Open(section_path)) {
    *r_error = "cannot write the project section";
    return false;
  }
  if (!WriteProjectStream(
          files, [&](const uint8_t* bytes, size_t count) { return section.Append(bytes, count); }, r_size, r_error))
    return false;
  // The length word's bit 31 means a side file: the section stays below.
  if (*r_size + kLengthWordSize >= kSideFileBit) {
    *r_error = "the project stream is 2 GiB or more";
    return false;
  }
  if (!section.Close(static_cast<uint32_t>(*r_size + kLengthWordSize))) {
    *r_error = "cannot write the project section";
    return false;
  }
  return true;
}

bool WriteProjectSideFile(const ProjectFiles& files, const std::string& section_path, ZnReplacementFile* side_file,
                          uint64_t* r_size, std::string* r_error) {
  if (!WriteProjectStream(
          files, [&](const uint8_t* bytes, size_t count) { return side_file->Write(bytes, count); }, r_size, r_error))
    return false;
  if (*r_size + kLengthWordSize >= kSideFileBit) {
    *r_error = "the project stream is 2 GiB or more";
    return false;
  }
  // Only the length word: bit 31, and the word's own four bytes.
  SectionFileWriter section;
  if (!section.Open(section_path) || !section.Close(kSideFileBit | kLengthWordSize)) {
    *r_error = "cannot write the project section";
    return false;
  }
  return true;
}
