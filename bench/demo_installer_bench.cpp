// bench-demo-installer: the demo installer of tools/demo/ beside
// `unzip -q -o` of the same ZIP, side by side in one run, on two payloads:
// 150 MB (a few large members of text and of random bytes, and 2,000 small
// ones), and 65,533 empty files in nested folders (the most members a
// payload holds besides its manifest, where the cost per member shows).
// Each payload is installed with the installer's payloadProgress handler
// and with the handler taken out of its script. Each job is a process of
// its own, so that its peak memory is its own. Prints the best of three
// rounds of each, the ratios to unzip and the peak memory; nothing is
// asserted.
//
// The installers are packed by the kestrova-pack beside this program, from
// the kestrova beside it; the ZIP that unzip reads is the payload section of
// the installer, so that both read the same bytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_job.h"
#include "image/installer_image.h"

extern char** environ;

namespace {

constexpr int kRounds = 3;
constexpr size_t kLargeText = 4;
constexpr size_t kLargeRandom = 3;
constexpr size_t kLargeTextSize = 20 << 20;
constexpr size_t kLargeRandomSize = 15 << 20;
constexpr size_t kSmallFiles = 2000;
constexpr size_t kSmallSize = 12 << 10;
// 65,533 empty files (with the manifest, the most a payload without ZIP64
// holds), 25 files to a folder in two levels of folders.
constexpr size_t kEmptyFiles = 65533;
constexpr size_t kFilesPerFolder = 25;
constexpr size_t kFoldersPerFolder = 50;

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Generator {
  uint64_t state = 88172645463325252ull;
  uint64_t Next() {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  }
  std::string Text(size_t size) {
    std::string text;
    for (size_t line = 0; text.size() < size; ++line)
      text += "2026-01-02 entry " + std::to_string(line) + " value " + std::to_string(Next() % 100000) + " ok\n";
    text.resize(size);
    return text;
  }
  std::string Random(size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Next() >> 32);
    return bytes;
  }
};

bool MakeEmptyFilesFolder(const std::string& folder) {
  bool ok = true;
  for (size_t i = 0; i < kEmptyFiles && ok; ++i) {
    const size_t leaf = i / kFilesPerFolder;
    const std::string sub = folder + "/group" + std::to_string(leaf / kFoldersPerFolder) + "/folder" +
                            std::to_string(leaf % kFoldersPerFolder);
    if (i % kFilesPerFolder == 0) std::filesystem::create_directories(sub);
    ok = WriteBytes(sub + "/empty" + std::to_string(i) + ".txt", "");
  }
  return ok;
}

bool MakeLargePayloadFolder(const std::string& folder) {
  Generator generate;
  std::filesystem::create_directories(folder + "/large");
  bool ok = true;
  for (size_t i = 0; i < kLargeText; ++i)
    ok = ok && WriteBytes(folder + "/large/log" + std::to_string(i) + ".txt", generate.Text(kLargeTextSize));
  for (size_t i = 0; i < kLargeRandom; ++i)
    ok = ok && WriteBytes(folder + "/large/blob" + std::to_string(i) + ".bin", generate.Random(kLargeRandomSize));
  // The small ones, half text and half random, in 20 folders.
  for (size_t i = 0; i < kSmallFiles; ++i) {
    const std::string sub = folder + "/small/part" + std::to_string(i % 20);
    std::filesystem::create_directories(sub);
    const size_t size = kSmallSize / 2 + generate.Next() % kSmallSize;
    ok = ok && (i % 2 == 0 ? WriteBytes(sub + "/note" + std::to_string(i) + ".txt", generate.Text(size))
                           : WriteBytes(sub + "/data" + std::to_string(i) + ".bin", generate.Random(size)));
  }
  return ok;
}

// The demo installer's script without its payloadProgress handler.
bool WriteScriptWithoutProgress(const std::string& path) {
  std::ifstream in(KESTROVA_DEMO_INSTALLER, std::ios::binary);
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t start = script.find("\non payloadProgress");
  const std::string end_line = "\nend payloadProgress\n";
  const size_t end = script.find(end_line, start);
  if (start == std::string::npos || end == std::string::npos) return false;
  script.erase(start + 1, end + end_line.size() - start - 1);
  return WriteBytes(path, script);
}

// The installer's payload section without its length word: the ZIP.
bool WritePayloadZip(const std::string& installer, const std::string& zip) {
  InstallerImage image;
  std::string error;
  const uint8_t* bytes;
  uint64_t size;
  if (!image.Open(installer, &error) || !image.FindSection(".payload", &bytes, &size) || size < 4) return false;
  return WriteBytes(zip, std::string(reinterpret_cast<const char*>(bytes) + 4, size - 4));
}

// Makes the payload folder of the case, the two installers and the ZIP in
// WORK.
int Prepare(const std::string& bin, const std::string& work, const std::string& kind) {
  auto pack = [&](const std::string& installer, const std::string& script) {
    return RunChildJob({bin + "/kestrova-pack", "build", "-o", installer, "--engine", bin + "/kestrova", "--main",
                        script, "--payload", work + "/in"},
                       true)
        .ok;
  };
  const std::string quiet_script = work + "/installer-without-progress.kscript";
  const bool folder_made =
      kind == "many" ? MakeEmptyFilesFolder(work + "/in") : kind == "large" && MakeLargePayloadFolder(work + "/in");
  const bool made = folder_made && WriteScriptWithoutProgress(quiet_script) &&
                    pack(work + "/installer-with-progress", KESTROVA_DEMO_INSTALLER) &&
                    pack(work + "/installer-without-progress", quiet_script) &&
                    WritePayloadZip(work + "/installer-with-progress", work + "/payload.zip");
  return made ? 0 : 1;
}

struct Job {
  const char* title;
  std::vector<std::string> command;
  ChildOutcome best{1e9, 0, true};
};

// Prepares the case in a process of its own, runs its jobs and prints
// their table; false when the installers could not be made.
bool RunCase(const std::string& bin, const std::string& work, const char* kind, const std::string& description) {
  const std::string out = work + "/out";
  const std::string zip = work + "/payload.zip";
  if (!RunChildJob({bin + "/bench-demo-installer", "--prepare", work, kind}, true).ok) {
    std::fprintf(stderr, "bench-demo-installer: could not make the installers of the %s payload\n", kind);
    return false;
  }
  struct stat status;
  stat(zip.c_str(), &status);
  std::printf("\npayload: %s; ZIP %lld bytes\n", description.c_str(), static_cast<long long>(status.st_size));
  Job jobs[] = {
      {"demo installer, payloadProgress", {work + "/installer-with-progress", "-u", out}},
      {"demo installer, no handler", {work + "/installer-without-progress", "-u", out}},
      {"unzip -q -o", {"unzip", "-q", "-o", zip, "-d", out}},
  };
  for (int round = 0; round < kRounds; ++round) {
    for (Job& job : jobs) {
      std::error_code error;
      std::filesystem::remove_all(out, error);
      const ChildOutcome outcome = RunChildJob(job.command, true);
      if (!outcome.ok) {
        std::fprintf(stderr, "bench-demo-installer: %s failed\n", job.title);
        job.best.ok = false;
      }
      if (outcome.seconds < job.best.seconds) job.best.seconds = outcome.seconds;
      if (outcome.peak_kib > job.best.peak_kib) job.best.peak_kib = outcome.peak_kib;
    }
  }
  const Job& unzip = jobs[2];
  std::printf("%-34s %10s %12s %14s %12s\n", "job (best of 3)", "seconds", "vs unzip", "peak memory", "vs unzip");
  for (const Job& job : jobs) {
    std::printf("%-34s %10.3f %11.2fx %11ld KiB %11.2fx%s\n", job.title, job.best.seconds,
                job.best.seconds / unzip.best.seconds, job.best.peak_kib,
                static_cast<double>(job.best.peak_kib) / static_cast<double>(unzip.best.peak_kib),
                job.best.ok ? "" : "  (failed)");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) return Prepare(bin, argv[2], argv[3]);
  // The driver stays small (it makes the payloads in processes of their
  // own): a child's peak memory as the system reports it includes the
  // driver's resident memory at the moment of the spawn.
  char pattern[] = "/tmp/kestrova-demo-installer-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string work = pattern;
  const std::string large = std::to_string(kLargeText) + " text files of " + std::to_string(kLargeTextSize) +
                            " bytes, " + std::to_string(kLargeRandom) + " random files of " +
                            std::to_string(kLargeRandomSize) + " bytes, " + std::to_string(kSmallFiles) +
                            " small files";
  const std::string many = std::to_string(kEmptyFiles) + " empty files, " + std::to_string(kFilesPerFolder) +
                           " to a folder in two levels of folders";
  bool ok = RunCase(bin, work + "/large", "large", large);
  std::error_code error;
  std::filesystem::remove_all(work + "/large", error);
  ok = RunCase(bin, work + "/many", "many", many) && ok;
  std::filesystem::remove_all(work, error);
  return ok ? 0 : 1;
}
