// Makes an installer of the engine whose project is written section by
// section from a description, damaged as the description says: the
// end-to-end tests of installer start-up need projects that the packer
// never writes (a digest that does not match, a section after the
// epilogue, a length word that claims too much, no project at all).
//
//   make-test-installer ENGINE OUT DESCRIPTION
//
// Each line of the description is one step (a '#' starts a comment; FILE
// is taken from the description's folder):
//   prologue | prologue-short         the prologue, of 8 bytes or of 4
//   main FILE | main-bytes TEXT       the main stack as script-only text, or
//                                     a stack-file section holding TEXT
//   aux FILE | aux-bytes TEXT         an auxiliary stack likewise
//   startup FILE                      a start-up script (NUL-terminated)
//   digest | digest-zero | digest-short
//                                     the true digest, 16 zero bytes, 8 bytes
//   epilogue                          the epilogue
//   section TYPE TEXT                 any section
//   cut N                             the stream loses its last N bytes
//   length-word N | length-word +N    the section's length word is N, or N
//                                     more than the section holds
//   flip N                            byte N of the compressed project is inverted
//   truncate                          the file ends in the middle of the
//                                     ".project" section
//   no-project                        the engine as it is, with no project
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "image/installer_image.h"
#include "installer/executable_section.h"
#include "installer/project_stream.h"
#include "project_test_support.h"

using installer_test::Bytes;
using installer_test::BytesOf;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "make-test-installer: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::string* r_text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  r_text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Damage {
  bool length_set = false;
  bool length_relative = false;
  uint32_t length = 0;
  bool flip = false;
  size_t flip_at = 0;
  bool truncate = false;
  bool no_project = false;
  size_t cut = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: make-test-installer ENGINE OUT DESCRIPTION");
  const std::string engine = argv[1];
  const std::string out = argv[2];
  const std::string description_path = argv[3];
  const std::string folder = description_path.substr(0, description_path.find_last_of('/') + 1);
  std::string description;
  if (!ReadFile(description_path, &description)) return Fail(description_path + ": cannot read");

  installer_test::ProjectBuilder project;
  Damage damage;
  std::istringstream lines(description);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string step;
    words >> step;
    std::string rest;
    std::getline(words >> std::ws, rest);
    auto file = [&](Bytes* r_bytes) {
      std::string text;
      if (!ReadFile(folder + rest, &text)) return false;
      *r_bytes = BytesOf(text);
      return true;
    };
    Bytes body;
    if (step == "prologue") {
      project.Section(kZnProjectSectionPrologue, Bytes(8, 0));
    } else if (step == "prologue-short") {
      project.Section(kZnProjectSectionPrologue, Bytes(4, 0));
    } else if (step == "main" || step == "aux") {
      if (!file(&body)) return Fail(rest + ": cannot read");
      project.Section(step == "main" ? kZnProjectSectionMainScriptOnlyStack : kZnProjectSectionAuxiliaryScriptOnlyStack,
                      body);
    } else if (step == "main-bytes") {
      project.Section(kZnProjectSectionMainStack, rest);
    } else if (step == "aux-bytes") {
      project.Section(kZnProjectSectionAuxiliaryStack, rest);
    } else if (step == "startup") {
      if (!file(&body)) return Fail(rest + ": cannot read");
      body.push_back(0);
      project.Section(kZnProjectSectionStartupScript, body);
    } else if (step == "digest") {
      project.Digest();
    } else if (step == "digest-zero") {
      project.Section(kZnProjectSectionDigest, Bytes(16, 0));
    } else if (step == "digest-short") {
      project.Section(kZnProjectSectionDigest, Bytes(8, 0));
    } else if (step == "epilogue") {
      project.Section(kZnProjectSectionEpilogue, Bytes{});
    } else if (step == "section") {
      std::istringstream parts(rest);
      uint32_t type = 0;
      parts >> type;
      std::string text;
      std::getline(parts >> std::ws, text);
      project.Section(type, text);
    } else if (step == "cut") {
      damage.cut = std::stoul(rest);
    } else if (step == "length-word") {
      damage.length_set = true;
      damage.length_relative = !rest.empty() && rest[0] == '+';
      damage.length = static_cast<uint32_t>(std::stoul(damage.length_relative ? rest.substr(1) : rest));
    } else if (step == "flip") {
      damage.flip = true;
      damage.flip_at = std::stoul(rest);
    } else if (step == "truncate") {
      damage.truncate = true;
    } else if (step == "no-project") {
      damage.no_project = true;
    } else {
      return Fail("unknown step: " + step);
    }
  }

  std::string error;
  if (damage.no_project) {
    if (!WriteInstaller(engine, out, {}, &error)) return Fail(error);
    return 0;
  }
  Bytes stream = project.bytes();
  stream.resize(stream.size() - std::min(damage.cut, stream.size()));
  Bytes container = installer_test::Container(stream);
  if (damage.flip && damage.flip_at < container.size()) container[damage.flip_at] ^= 0xFF;
  uint32_t word = static_cast<uint32_t>(container.size() + 4);
  if (damage.length_set) word = damage.length_relative ? word + damage.length : damage.length;
  Bytes section = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                   static_cast<uint8_t>(word >> 24)};
  section.insert(section.end(), container.begin(), container.end());
  const std::string section_path = out + ".project-section";
  if (!WriteFile(section_path, section)) return Fail(section_path + ": cannot write");
  const bool written = WriteInstaller(engine, out, {{".project", section_path}}, &error);
  unlink(section_path.c_str());
  if (!written) return Fail(error);

  if (damage.truncate) {
    std::string image;
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
    if (!ReadFile(out, &image)) return Fail(out + ": cannot read");
    const auto* start = reinterpret_cast<const uint8_t*>(image.data());
    if (!ZnElfFindSection(start, image.size(), ".project", &bytes, &size)) return Fail(out + ": no project");
    if (truncate(out.c_str(), static_cast<off_t>(bytes - start + size / 2)) != 0) return Fail(out + ": cannot cut");
  }
  return 0;
}
