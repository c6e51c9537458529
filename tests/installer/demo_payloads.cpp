// The payloads of the demo installer's end-to-end tests, made at test time
// (nothing large is committed), and the steps around them that need more
// than a shell command (see run_demo_installer_test.cmake):
//
//   demo-payloads folder tree|names|many|large DIR
//       writes a payload folder: nested folders, empty files, random and
//       text members (tree); names outside ASCII that Windows-1252 holds,
//       written as UTF-8 (names); 3,000 small and empty members in nested
//       folders (many); a member of 100 MiB (large)
//   demo-payloads zip cp1252|damaged|escaping ZIP
//       writes an archive of our own, made on a Unix host so that unzip
//       writes the names' bytes as they are: member names that are
//       Windows-1252 bytes without the UTF-8 flag (cp1252); the same with
//       the bytes of the second member spoilt, so that its CRC-32 fails
//       (damaged); a member whose name leads out of the target (escaping)
//   demo-payloads payload-zip INSTALLER ZIP
//       writes the installer's payload archive (its section without the
//       length word)
//   demo-payloads set-payload INSTALLER ZIP
//       gives the installer that archive as its payload, its project kept
//   demo-payloads names-to-utf8 DIR
//       renames everything below DIR from Windows-1252 names to UTF-8
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "image/installer_image.h"
#include "installer_test_support.h"
#include "payload/member_names.h"

using installer_test::Bytes;
using installer_test::BytesOf;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "demo-payloads: %s\n", message.c_str());
  return 1;
}

// Lines of log-like text, so that deflate has work in every chunk.
Bytes Text(size_t size, uint32_t seed) {
  std::string text;
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (size_t line = 0; text.size() < size; ++line) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    text += "line " + std::to_string(line) + " value " + std::to_string(state % 1000003) + " ok\n";
  }
  text.resize(size);
  return BytesOf(text);
}

bool Put(const std::string& folder, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  return !error && installer_test::WriteFile(path.string(), bytes);
}

int MakeFolder(const std::string& kind, const std::string& folder) {
  struct File {
    std::string name;
    Bytes bytes;
  };
  std::vector<File> files;
  if (kind == "tree") {
    files = {{"README.txt", BytesOf("The tree payload.\n")},
             {"empty.txt", {}},
             {"docs/guide.txt", Text(3000, 1)},
             {"docs/empty.txt", {}},
             {"docs/deep/er/and/deeper/notes.txt", Text(200, 2)},
             {"a/b/c/d/e/f/g/h/leaf.txt", BytesOf("leaf\n")},
             {"data/random.bin", installer_test::RandomBytes(200000, 3)},
             {"data/text.log", Text(700000, 4)},
             {"data/one byte", BytesOf("x")}};
  } else if (kind == "names") {
    files = {{"café.txt", BytesOf("café\n")},
             {"€uro/naïve “quoted” – dash.txt", Text(100000, 5)},
             {"Straße/Ärger/ÿ empty.txt", {}},
             {"Ñandú/œuvre ‰ Ÿ.bin", installer_test::RandomBytes(1000, 6)}};
  } else if (kind == "many") {
    // Every third one empty; folders two deep, with names that sort apart
    // from the order they were made in.
    for (uint32_t i = 0; i < 3000; ++i) {
      const std::string name = "set" + std::to_string(i % 7) + "/Part " + std::to_string(i % 13) + "/member-" +
                               std::to_string(i) + ".txt";
      files.push_back({name, i % 3 == 0 ? Bytes{} : Text(i % 500 + 1, i)});
    }
  } else if (kind == "large") {
    files = {{"small.txt", BytesOf("small\n")}, {"big/hundred-megabytes.log", Text(100u << 20, 7)}};
  } else {
    return Fail("no payload folder called " + kind);
  }
  for (const File& file : files) {
    if (!Put(folder, file.name, file.bytes)) return Fail("cannot write " + folder + "/" + file.name);
  }
  return 0;
}

int MakeZip(const std::string& kind, const std::string& zip) {
  std::vector<installer_test::ZipMember> members{
      {"caf\xe9.txt", BytesOf("caf\xe9\n")},
      {"\x80uro/na\xefve \x93quoted\x94.txt", Text(150000, 8), 8},
      {"\x80uro/empty \xfd.txt", {}},  // unzip drops a 0xFF byte of a name
      {"Stra\xdf" "e/\xc4rger/\x8c\x9c \x9f.bin", installer_test::RandomBytes(70000, 9)},
      {"ctrl \x81\x8d\x8f\x90\x9d.txt", BytesOf("the five bytes Windows-1252 leaves open\n")},
  };
  if (kind == "escaping") {
    members = {{"ok.txt", BytesOf("ok\n")}, {"docs/../../escaped.txt", BytesOf("out of the target\n")}};
  } else if (kind == "damaged") {
    Bytes spoiled = installer_test::RawDeflate(members[1].data);
    spoiled[spoiled.size() / 2] ^= 0x55;
    members[1].stored = spoiled;
  } else if (kind != "cp1252") {
    return Fail("no archive called " + kind);
  }
  installer_test::ZipLayout layout = installer_test::BuildZip(members);
  // Made by version 2.0 on Unix (3) with mode 0644: unzip then takes the
  // names' bytes as they are, where for MS-DOS it would read them as a DOS
  // code page.
  size_t at = layout.directory_offset;
  for (const installer_test::ZipMember& member : members) {
    installer_test::PutU16(&layout.bytes, at + 4, 0x0314);
    installer_test::PutU32(&layout.bytes, at + 38, 0100644u << 16);
    at += 46 + member.name.size();
  }
  if (!installer_test::WriteFile(zip, layout.bytes)) return Fail("cannot write " + zip);
  return 0;
}

int WritePayloadZip(const std::string& installer, const std::string& zip) {
  InstallerImage image;
  std::string error;
  const uint8_t* bytes;
  uint64_t size;
  if (!image.Open(installer, &error)) return Fail(error);
  if (!image.FindSection(".payload", &bytes, &size) || size < 4) return Fail(installer + " has no payload");
  if (!installer_test::WriteFile(zip, Bytes(bytes + 4, bytes + size))) return Fail("cannot write " + zip);
  return 0;
}

int SetPayload(const std::string& installer, const std::string& zip) {
  std::string error;
  std::vector<SectionFile> sections;
  const std::string project = installer + ".project-section";
  const std::string payload = installer + ".payload-section";
  {
    InstallerImage image;
    const uint8_t* bytes;
    uint64_t size;
    if (!image.Open(installer, &error)) return Fail(error);
    if (!image.FindSection(".project", &bytes, &size)) return Fail(installer + " has no project");
    if (!installer_test::WriteFile(project, Bytes(bytes, bytes + size))) return Fail("cannot write " + project);
  }
  std::optional<Bytes> archive = installer_test::ReadFile(zip);
  if (!archive) return Fail("cannot read " + zip);
  // The section: a little-endian length word that counts itself, then the
  // archive.
  Bytes section(4 + archive->size());
  installer_test::PutU32(&section, 0, static_cast<uint32_t>(archive->size() + 4));
  if (!archive->empty()) std::memcpy(section.data() + 4, archive->data(), archive->size());
  if (!installer_test::WriteFile(payload, section)) return Fail("cannot write " + payload);
  sections = {{".project", project}, {".payload", payload}};
  const bool written = WriteInstaller(installer, installer, sections, &error);
  std::filesystem::remove(project);
  std::filesystem::remove(payload);
  return written ? 0 : Fail(error);
}

int NamesToUtf8(const std::string& folder) {
  // Deepest first, so that a folder is renamed after what it holds.
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.string() > b.string(); });
  for (const std::filesystem::path& path : paths) {
    const std::string utf8 = MemberNameToUtf8(path.filename().string());
    if (utf8 == path.filename().string()) continue;
    std::error_code error;
    std::filesystem::rename(path, path.parent_path() / utf8, error);
    if (error) return Fail("cannot rename " + path.string());
  }
  return 0;
}

int Run(const std::vector<std::string>& arguments) {
  const size_t count = arguments.size();
  if (count == 3 && arguments[0] == "folder") return MakeFolder(arguments[1], arguments[2]);
  if (count == 3 && arguments[0] == "zip") return MakeZip(arguments[1], arguments[2]);
  if (count == 3 && arguments[0] == "payload-zip") return WritePayloadZip(arguments[1], arguments[2]);
  if (count == 3 && arguments[0] == "set-payload") return SetPayload(arguments[1], arguments[2]);
  if (count == 2 && arguments[0] == "names-to-utf8") return NamesToUtf8(arguments[1]);
  return Fail("usage: see the head of demo_payloads.cpp");
}

}  // namespace

int main(int argc, char** argv) {
  // The member-name conversion reads the foundation's native table.
  if (!ZnInitialize()) return Fail("cannot start the foundation");
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  ZnFinalize();
  return status;
}
