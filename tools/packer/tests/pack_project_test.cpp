// The packer's project half: the ".project" section that build writes,
// read back section by section as the installer reads it; the --dat side
// file; and the faults verify finds in a project, with the installer's own
// texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "image/installer_image.h"
#include "installer/project_location.h"
#include "installer/project_stream.h"
#include "installer_test_support.h"
#include "project_test_support.h"
#include "script/exec_context_ops.h"

namespace installer_test {
namespace {

const std::string kPack = KESTROVA_PACK_PROGRAM;
const std::string kProbe = KESTROVA_PAYLOAD_PROBE;

// A binary stack file as far as the packer looks: "QUOR" and a version,
// then a body long enough to need the extended header.
Bytes StackFile(size_t count) {
  Bytes bytes = BytesOf("QUOR8100");
  for (size_t i = 0; bytes.size() < count; ++i) bytes.push_back(static_cast<uint8_t>("stack body "[i % 11]));
  return bytes;
}

Bytes WithUtf8Mark(const Bytes& text) {
  Bytes marked{0xEF, 0xBB, 0xBF};
  marked.insert(marked.end(), text.begin(), text.end());
  return marked;
}

class PackProjectTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    ASSERT_TRUE(WriteFile(folder_.Path("main.kscript"), main_));
    ASSERT_TRUE(WriteFile(folder_.Path("helper.kscript"), helper_));
    ASSERT_TRUE(WriteFile(folder_.Path("library.stack"), library_));
    ASSERT_TRUE(WriteFile(folder_.Path("startup.txt"), startup_));
  }
  void TearDown() override { ZnResultClear(); }

  int Pack(const std::vector<std::string>& arguments, std::string* r_output = nullptr) {
    std::vector<std::string> command{kPack};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string output;
    const int status = RunTool(command, folder_.path(), &output);
    if (r_output != nullptr) *r_output = output;
    return status;
  }

  int Build(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments{
        "build",         "-o",        "installer",   "--main",   "main.kscript", "--aux", "helper.kscript", "--aux",
        "library.stack", "--startup", "startup.txt", "--engine", kProbe};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string output;
    const int status = Pack(arguments, &output);
    EXPECT_EQ(status, 0) << output;
    return status;
  }

  // The ".project" section of a file.
  Bytes ProjectSection(const std::string& name) {
    InstallerImage image;
    std::string error;
    const uint8_t* bytes;
    uint64_t size;
    if (!image.Open(folder_.Path(name), &error) || !image.FindSection(".project", &bytes, &size)) return {};
    return Bytes(bytes, bytes + size);
  }

  // Writes a copy of the probe whose ".project" section holds the stream.
  void WriteInstallerWithStream(const Bytes& stream, const std::string& name) {
    Bytes section(4);
    const Bytes container = Container(stream);
    PutU32(&section, 0, static_cast<uint32_t>(container.size() + 4));
    section.insert(section.end(), container.begin(), container.end());
    ASSERT_TRUE(WriteFile(folder_.Path(name + ".section"), section));
    std::string error;
    ASSERT_TRUE(WriteInstaller(kProbe, folder_.Path(name), {{".project", folder_.Path(name + ".section")}}, &error))
        << error;
  }

  TemporaryFolder folder_;
  const Bytes main_ = BytesOf("script \"Installer\"\non startUp\nend startUp\n");
  const Bytes helper_ = BytesOf("script \"Helper\"\n");
  const Bytes library_ = StackFile(17 << 20);
  const Bytes startup_ = BytesOf("put \"caf\xE9\" into x\n");
};

TEST_F(PackProjectTest, BuildWritesEverySectionInOrderWithItsDigests) {
  ASSERT_EQ(Build(), 0);
  const Bytes section = ProjectSection("installer");
  ASSERT_GE(section.size(), 4u);
  ZnProjectLocation location;
  ASSERT_TRUE(ZnProjectFindInSection(section.data(), section.size(), &location));
  EXPECT_FALSE(location.in_side_file);
  // The length word counts itself and the whole container, a multiple of
  // four, whose last word is zero.
  EXPECT_EQ(location.size + 4, section.size());
  EXPECT_EQ(location.size % 4, 0u);
  EXPECT_EQ(Bytes(section.end() - 4, section.end()), Bytes(4, 0));

  Recorder recorder;
  ASSERT_TRUE(ProcessWhole(Bytes(location.data, location.data + location.size), &recorder));
  const std::vector<uint32_t> types = {1, 4, 8, 7, 2, 10, 2, 0};
  ASSERT_EQ(recorder.sections.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(recorder.sections[i].type, types[i]) << i;
  EXPECT_EQ(recorder.sections[0].body, Bytes(8, 0));
  // Both script-only stacks are UTF-8 without a mark: stored with one.
  EXPECT_EQ(recorder.sections[1].body, WithUtf8Mark(main_));
  EXPECT_EQ(recorder.sections[2].body, WithUtf8Mark(helper_));
  EXPECT_EQ(recorder.sections[3].length, library_.size());
  EXPECT_TRUE(recorder.sections[3].body == library_);
  Bytes terminated = startup_;
  terminated.push_back(0);
  EXPECT_EQ(recorder.sections[5].body, terminated);
  // Each digest section holds the digest of everything before it.
  EXPECT_EQ(recorder.sections[4].body, recorder.sections[4].digest);
  EXPECT_EQ(recorder.sections[6].body, recorder.sections[6].digest);
  EXPECT_NE(recorder.sections[4].digest, recorder.sections[6].digest);
  EXPECT_TRUE(recorder.sections[7].body.empty());

  std::string output;
  ASSERT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  EXPECT_NE(output.find("ok, project of 8 sections with 2 digests"), std::string::npos) << output;
}

TEST_F(PackProjectTest, DatPutsTheProjectBesideTheInstaller) {
  ASSERT_EQ(Build({"--dat"}), 0);
  const Bytes section = ProjectSection("installer");
  // Only the length word, with bit 31.
  EXPECT_EQ(section, (Bytes{4, 0, 0, 0x80}));
  const std::optional<Bytes> side_file = ReadFile(folder_.Path("installer.dat"));
  ASSERT_TRUE(side_file);
  Recorder recorder;
  ASSERT_TRUE(ProcessWhole(*side_file, &recorder));
  EXPECT_EQ(recorder.sections.size(), 8u);
  std::string output;
  ASSERT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  EXPECT_NE(output.find("with 2 digests in installer.dat"), std::string::npos) << output;

  Bytes damaged = *side_file;
  damaged[damaged.size() / 2] ^= 0x20;
  ASSERT_TRUE(WriteFile(folder_.Path("installer.dat"), damaged));
  EXPECT_EQ(Pack({"verify", "installer"}, &output), 1);
  EXPECT_NE(output.find("project (installer.dat): "), std::string::npos) << output;
  std::filesystem::remove(folder_.Path("installer.dat"));
  EXPECT_EQ(Pack({"verify", "installer"}, &output), 1);
  EXPECT_NE(output.find("project (installer.dat): cannot read it"), std::string::npos) << output;
  // Without --dat the packer never sets the bit.
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(ProjectSection("installer")[3] & 0x80, 0);
}

TEST_F(PackProjectTest, VerifyReportsTheInstallersOwnTexts) {
  struct Case {
    const char* message;
    Bytes stream;
  };
  ProjectBuilder good;
  good.Section(kZnProjectSectionPrologue, Bytes(8, 0)).Section(kZnProjectSectionMainScriptOnlyStack, main_);
  const Bytes start = good.bytes();
  const auto with = [&](const std::function<void(ProjectBuilder&)>& add) {
    ProjectBuilder project;
    project.Raw(start);
    add(project);
    return project.bytes();
  };
  const Case cases[] = {
      {"project: project checksum mismatch",
       with([](ProjectBuilder& p) { p.Section(kZnProjectSectionDigest, Bytes(16, 7)); })},
      {"project: failed to read project checksum",
       with([](ProjectBuilder& p) { p.Section(kZnProjectSectionDigest, Bytes(4, 0)); })},
      {"project: unrecognized section encountered", with([](ProjectBuilder& p) { p.Section(6, "x"); })},
      {"project: unexpected data encountered",
       with([](ProjectBuilder& p) { p.Section(0, Bytes{}).Digest().Section(0, Bytes{}); })},
      {"project: does not end with a digest and the epilogue", with([](ProjectBuilder& p) {
         p.Digest().Section(kZnProjectSectionStartupScript, "put 1\0").Section(0, Bytes{});
       })},
      {"project: holds 2 main stacks, not one",
       with([](ProjectBuilder& p) { p.Section(kZnProjectSectionMainStack, "QUOR").Digest().Section(0, Bytes{}); })},
      {"project: holds 0 main stacks, not one",
       ProjectBuilder().Section(kZnProjectSectionPrologue, Bytes(8, 0)).Digest().Section(0, Bytes{}).bytes()},
      {"project: the stream is damaged or cut short", with([](ProjectBuilder& p) {
         p.Raw({0, 0});
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteInstallerWithStream(c.stream, "altered");
    std::string output;
    EXPECT_EQ(Pack({"verify", "altered"}, &output), 1);
    EXPECT_NE(output.find(std::string("verify: altered: ") + c.message + "\n"), std::string::npos) << output;
  }
  // A length word that claims more than the section holds.
  Bytes section(20, 0);
  PutU32(&section, 0, 21);
  ASSERT_TRUE(WriteFile(folder_.Path("short.section"), section));
  std::string error;
  ASSERT_TRUE(WriteInstaller(kProbe, folder_.Path("short"), {{".project", folder_.Path("short.section")}}, &error));
  std::string output;
  EXPECT_EQ(Pack({"verify", "short"}, &output), 1);
  EXPECT_NE(output.find("project: installer corrupted"), std::string::npos) << output;
}

TEST_F(PackProjectTest, AStartupScriptWithANulByteIsRefused) {
  ASSERT_TRUE(WriteFile(folder_.Path("startup.txt"), Bytes{'p', 'u', 't', 0, '1'}));
  std::string output;
  EXPECT_EQ(Pack({"build", "-o", "installer", "--main", "main.kscript", "--startup", "startup.txt", "--engine", kProbe},
                 &output),
            1);
  EXPECT_NE(output.find("startup.txt: holds a NUL byte"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("installer")));
}

}  // namespace
}  // namespace installer_test
