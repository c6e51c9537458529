// kestrova-pack build: the payload section from the payload folder, the
// project section from the stacks, both added to a copy of the engine.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commands/commands.h"
#include "image/installer_image.h"
#include "installer/replacement_file.h"
#include "payload/payload_folder.h"
#include "payload/zip_writer.h"
#include "project/project_files.h"

namespace {

struct BuildOptions {
  std::string out;
  ProjectFiles project;
  std::string payload;
  std::string engine;
  // The project goes into OUT.dat, and the section's length word says so.
  bool side_file = false;
};

bool ParseOptions(const Arguments& arguments, BuildOptions* r_options, std::string* r_error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--dat") {
      r_options->side_file = true;
      continue;
    }
    std::string* single = option == "-o"          ? &r_options->out
                          : option == "--main"    ? &r_options->project.main
                          : option == "--startup" ? &r_options->project.startup
                          : option == "--payload" ? &r_options->payload
                          : option == "--engine"  ? &r_options->engine
                                                  : nullptr;
    if (single == nullptr && option != "--aux") {
      *r_error = "build: unknown argument \"" + option + "\" (try --help)";
      return false;
    }
    if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
      *r_error = "build: " + option + " needs a value";
      return false;
    }
    const std::string& value = arguments[++i];
    if (single == nullptr) {
      r_options->project.auxiliary.push_back(value);
    } else if (!single->empty()) {
      *r_error = "build: " + option + " is given twice";
      return false;
    } else {
      *single = value;
    }
  }
  if (r_options->out.empty()) *r_error = "build: -o OUT is missing";
  // An installer starts its main stack: without one it could not run.
  else if (r_options->project.main.empty()) *r_error = "build: --main FILE is missing";
  return r_error->empty();
}

// The engine beside this program.
std::string DefaultEngine() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("kestrova") : (self.parent_path() / "kestrova").string();
}

// A folder for the section files, removed with them at the end.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-pack-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The payload section: a u32 little-endian length word counting itself,
// then the ZIP.
bool WritePayloadSection(const std::vector<PayloadFile>& files, const std::string& path, uint64_t* r_size,
                         std::string* r_error) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *r_error = "cannot write the payload section";
    return false;
  }
  uint64_t zip_size = 0;
  bool ok = lseek(fd, 4, SEEK_SET) == 4 && WritePayloadZip(fd, files, &zip_size, r_error);
  if (ok) {
    const uint32_t total = static_cast<uint32_t>(zip_size + 4);
    const uint8_t word[4] = {static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8),
                             static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24)};
    ok = pwrite(fd, word, sizeof word, 0) == sizeof word;
    if (!ok) *r_error = "cannot write the payload section";
  }
  ok = close(fd) == 0 && ok;
  *r_size = zip_size;
  return ok;
}

}  // namespace

int RunBuild(const Arguments& arguments) {
  BuildOptions options;
  std::string error;
  if (!ParseOptions(arguments, &options, &error)) return Fail(error);
  if (options.engine.empty()) options.engine = DefaultEngine();
  CheckedProject project;
  if (!CheckProjectFiles(options.project, &project, &error)) return Fail("build: " + error);
  std::vector<PayloadFile> files;
  if (!options.payload.empty() && !ListPayloadFolder(options.payload, &files, &error))
    return Fail("build: " + error);

  WorkFolder work;
  if (work.path().empty()) return Fail("build: cannot make a temporary folder");
  std::vector<SectionFile> sections;
  const std::string project_path = work.path() + "/project.section";
  const std::string side_file_path = options.out + ".dat";
  ZnReplacementFile side_file;
  uint64_t project_size = 0;
  if (options.side_file) {
    if (!side_file.Open(side_file_path.c_str())) return Fail("build: " + side_file_path + ": cannot write there");
    if (!WriteProjectSideFile(project, project_path, &side_file, &project_size, &error))
      return Fail("build: " + error);
  } else if (!WriteProjectSection(project, project_path, &project_size, &error)) {
    return Fail("build: " + error);
  }
  sections.push_back({".project", project_path});
  uint64_t payload_size = 0;
  if (!options.payload.empty()) {
    const std::string payload_path = work.path() + "/payload.section";
    if (!WritePayloadSection(files, payload_path, &payload_size, &error)) return Fail("build: " + error);
    sections.push_back({".payload", payload_path});
  }
  if (!WriteInstaller(options.engine, options.out, sections, &error)) return Fail("build: " + error);
  for (const std::string& note : project.notes) std::printf("%s\n", note.c_str());
  // The side file takes its place once the installer that reads it did.
  if (options.side_file && !side_file.Commit()) return Fail("build: " + side_file_path + ": cannot write there");
  std::printf("%s: project of %llu bytes%s\n", options.out.c_str(), static_cast<unsigned long long>(project_size),
              options.side_file ? (" in " + side_file_path).c_str() : "");
  if (!options.payload.empty()) {
    std::printf("%s: payload of %zu members, %llu bytes\n", options.out.c_str(), files.size() + 1,
                static_cast<unsigned long long>(payload_size));
  }
  return 0;
}
