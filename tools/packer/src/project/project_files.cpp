#include "project/project_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <fstream>
#include <vector>

#include "installer/project_stream.h"
#include "installer/replacement_file.h"
#include "project/script_compiler.h"
#include "project/script_only_text.h"

namespace {

// Enough of the start of a file to tell its kind.
constexpr size_t kKindBytes = 8;
constexpr size_t kReadPiece = 1 << 20;
constexpr uint32_t kPrologueSize = 8;
constexpr uint32_t kSideFileBit = 0x80000000u;
constexpr uint32_t kLengthWordSize = 4;

bool ReadStart(const std::string& path, std::string* r_start) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char bytes[kKindBytes];
  in.read(bytes, sizeof bytes);
  if (in.bad()) return false;
  r_start->assign(bytes, static_cast<size_t>(in.gcount()));
  return true;
}

bool IsStackFile(const std::string& start) { return start.rfind("QUOR", 0) == 0 || start.rfind("#!", 0) == 0; }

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

// A file's bytes copied as one section's body.
bool CopyFileSection(ProjectStreamWriter& writer, uint32_t type, const std::string& path, std::string* r_error) {
  InputFile file;
  uint64_t size = 0;
  if (!file.Open(path, &size)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  if (size > UINT32_MAX) {
    *r_error = path + ": 4 GiB or more cannot go into a project";
    return false;
  }
  if (!writer.BeginSection(type, static_cast<uint32_t>(size))) {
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
    if (!writer.WriteBody(piece.data(), static_cast<size_t>(count))) {
      *r_error = "cannot write the project";
      return false;
    }
    done += static_cast<uint64_t>(count);
  }
  if (done != size || !writer.EndSection()) {
    *r_error = done != size ? path + ": changed while it was packed" : "cannot write the project";
    return false;
  }
  return true;
}

bool WriteEntry(ProjectStreamWriter& writer, const ProjectEntry& entry, std::string* r_error) {
  if (entry.copied_from_path) return CopyFileSection(writer, entry.type, entry.path, r_error);
  if (writer.WriteSection(entry.type, entry.text)) return true;
  *r_error = "cannot write the project";
  return false;
}

// The whole file, for the texts that are checked before they are stored.
bool ReadWholeFile(const std::string& path, std::string* r_bytes, std::string* r_error) {
  InputFile file;
  uint64_t size = 0;
  if (!file.Open(path, &size)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  // Room for a byte-order mark or a NUL after it.
  if (size > UINT32_MAX - 4) {
    *r_error = path + ": 4 GiB or more cannot go into a project";
    return false;
  }
  r_bytes->clear();
  r_bytes->reserve(static_cast<size_t>(size));
  std::vector<uint8_t> piece(kReadPiece);
  for (;;) {
    const ssize_t count = file.Read(piece.data(), piece.size());
    if (count < 0) {
      *r_error = path + ": cannot read it";
      return false;
    }
    if (count == 0) break;
    if (r_bytes->size() + static_cast<size_t>(count) > size) {
      *r_error = path + ": changed while it was packed";
      return false;
    }
    r_bytes->append(reinterpret_cast<const char*>(piece.data()), static_cast<size_t>(count));
  }
  return true;
}

uint32_t StackSectionType(bool stack_file, bool main) {
  if (main) return stack_file ? kZnProjectSectionMainStack : kZnProjectSectionMainScriptOnlyStack;
  return stack_file ? kZnProjectSectionAuxiliaryStack : kZnProjectSectionAuxiliaryScriptOnlyStack;
}

bool CheckStack(ScriptCompiler& compiler, const std::string& path, bool main, CheckedProject* r_project,
                std::string* r_error) {
  ProjectEntry entry;
  entry.path = path;
  std::string start;
  if (!ReadStart(path, &start)) {
    *r_error = path + ": cannot read it";
    return false;
  }
  if (IsStackFile(start)) {
    entry.type = StackSectionType(true, main);
    entry.copied_from_path = true;
    r_project->stacks.push_back(std::move(entry));
    return true;
  }
  std::string bytes;
  if (!ReadWholeFile(path, &bytes, r_error)) return false;
  ScriptOnlyTextForm form;
  entry.text = StoredScriptOnlyText(bytes, &form);
  // Checked as it is stored: the installer reads what the project holds.
  if (!compiler.CheckScriptOnlyStack(path, entry.text, r_error)) return false;
  if (form == ScriptOnlyTextForm::kUtf8MarkAdded)
    r_project->notes.push_back(path + ": UTF-8 without a byte-order mark; stored with one, so that the installer "
                                      "reads it as UTF-8");
  else if (form == ScriptOnlyTextForm::kWindows1252)
    r_project->notes.push_back(path + ": not UTF-8 and without a byte-order mark; stored as it is, so the installer "
                                      "reads it as Windows-1252");
  entry.type = StackSectionType(false, main);
  r_project->stacks.push_back(std::move(entry));
  return true;
}

bool CheckStartup(ScriptCompiler& compiler, const std::string& path, CheckedProject* r_project,
                  std::string* r_error) {
  ProjectEntry& entry = r_project->startup;
  entry.path = path;
  entry.type = kZnProjectSectionStartupScript;
  if (!ReadWholeFile(path, &entry.text, r_error)) return false;
  if (entry.text.find('\0') != std::string::npos) {
    *r_error = path + ": holds a NUL byte; the installer would run only the text before it";
    return false;
  }
  if (!compiler.CheckStartupScript(path, entry.text, r_error)) return false;
  // The installer reads the script up to its NUL.
  entry.text.push_back('\0');
  r_project->has_startup = true;
  return true;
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

bool CheckProjectFiles(const ProjectFiles& files, CheckedProject* r_project, std::string* r_error) {
  *r_project = CheckedProject();
  ScriptCompiler compiler;
  if (!compiler.started()) {
    *r_error = "cannot start the script library";
    return false;
  }
  if (!CheckStack(compiler, files.main, true, r_project, r_error)) return false;
  for (const std::string& path : files.auxiliary) {
    if (!CheckStack(compiler, path, false, r_project, r_error)) return false;
  }
  return files.startup.empty() || CheckStartup(compiler, files.startup, r_project, r_error);
}

bool WriteProjectStream(const CheckedProject& project, const ProjectStreamWriter::Sink& sink, uint64_t* r_size,
                        std::string* r_error) {
  ProjectStreamWriter writer(sink);
  const auto failed = [&](const char* text) {
    if (r_error->empty()) *r_error = text;
    return false;
  };
  r_error->clear();
  if (!writer.WriteSection(kZnProjectSectionPrologue, std::string(kPrologueSize, '\0')))
    return failed("cannot write the project");
  for (const ProjectEntry& stack : project.stacks) {
    if (!WriteEntry(writer, stack, r_error)) return failed("cannot write the project");
  }
  if (!writer.WriteDigest()) return failed("cannot write the project");
  if (project.has_startup && !WriteEntry(writer, project.startup, r_error)) return failed("cannot write the project");
  // The final digest covers everything, the start-up script included.
  if (!writer.WriteDigest() || !writer.WriteSection(kZnProjectSectionEpilogue, "") || !writer.Finish(r_size))
    return failed("cannot write the project");
  return true;
}

bool WriteProjectSection(const CheckedProject& project, const std::string& section_path, uint64_t* r_size,
                         std::string* r_error) {
  SectionFileWriter section;
  if (!section.Open(section_path)) {
    *r_error = "cannot write the project section";
    return false;
  }
  if (!WriteProjectStream(
          project, [&](const uint8_t* bytes, size_t count) { return section.Append(bytes, count); }, r_size, r_error))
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

bool WriteProjectSideFile(const CheckedProject& project, const std::string& section_path, ZnReplacementFile* side_file,
                          uint64_t* r_size, std::string* r_error) {
  if (!WriteProjectStream(
          project, [&](const uint8_t* bytes, size_t count) { return side_file->Write(bytes, count); }, r_size, r_error))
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
