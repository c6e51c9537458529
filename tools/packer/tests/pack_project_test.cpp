// The packer's project half: the ".project" section that build writes,
// read back section by section as the installer reads it; the --dat side
// file; and the faults verify finds in a project, with the installer's own
// texts.
#include <gtest/gtest.h>

#include <algorithm>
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
  // The header takes 8 bytes and the 11-character text repeats until exactly count bytes are
  // there; a count below 8 still gives those 8.
  Bytes bytes = BytesOf("QUOR8100");
  for (size_t i = 0; bytes.size() < count; ++i) bytes.push_back(static_cast<uint8_t>("stack body "[i % 11]));
  return bytes;
}

// ASCII and the few characters of the tests as UTF-16 after its mark.
Bytes Utf16(const std::string& utf8, bool big_endian) {
  Bytes bytes = big_endian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    uint32_t unit = lead;
    size_t length = 1;
    // Handles sequences of up to three bytes, so the text must stay within the BMP. The euro sign
    // E2 82 AC becomes 0x2000 | 0x80 | 0x2C, which is 0x20AC, and is written as AC 20 in
    // little-endian order.
    if (lead >= 0xE0) {
      unit = (lead & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
      length = 3;
    } else if (lead >= 0xC0) {
      unit = (lead & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
      length = 2;
    }
    i += length;
    const uint8_t high = static_cast<uint8_t>(unit >> 8);
    const uint8_t low = static_cast<uint8_t>(unit);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
  return bytes;
}

Bytes WithUtf8Mark(const Bytes& text) {
  // Written out by hand rather than with StoredScriptOnlyText, so that the expected bytes do not
  // come from the code under test.
  Bytes marked(text.size() + 3);
  marked[0] = 0xEF;
  marked[1] = 0xBB;
  marked[2] = 0xBF;
  std::copy(text.begin(), text.end(), marked.begin() + 3);
  return marked;
}

// Runs the packer as a program but reads its output in this process with the installer's own
// project reader, so both sides of the format are held against each other.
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
    // The standard build has a main script, one script-only and one binary auxiliary stack and a
    // startup script; extra arguments such as --dat go at the end.
    std::vector<std::string> arguments{
        "build",         "-o",        "installer",   "--main",   "main.kscript", "--aux", "helper.kscript", "--aux",
        "library.stack", "--startup", "startup.txt", "--engine", kProbe};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string output;
    const int status = Pack(arguments, &output);
    EXPECT_EQ(status, 0) << output;
    // The status is both checked and returned: a caller wraps it in ASSERT_EQ to stop, since the
    // EXPECT above does not.
    return status;
  }

  // The ".project" section of a file.
  Bytes ProjectSection(const std::string& name) {
    InstallerImage image;
    std::string error;
    const uint8_t* bytes;
    uint64_t size;
    // A failed open or a missing section gives empty bytes, so callers must check the size before
    // they look inside. The bytes are copied because the image is gone when this returns.
    if (!image.Open(folder_.Path(name), &error) || !image.FindSection(".project", &bytes, &size)) return {};
    return Bytes(bytes, bytes + size);
  }

  // Writes a copy of the probe whose ".project" section holds the stream.
  void WriteInstallerWithStream(const Bytes& stream, const std::string& name) {
    Bytes section(4);
    const Bytes container = Container(stream);
    // The length counts its own four bytes: a container of 100 bytes gives 104.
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
  // 17 << 20 is 17,825,792 bytes, the size that brings in the extended header described at
  // StackFile.
  const Bytes library_ = StackFile(17 << 20);
  // The lone E9 byte makes this Windows-1252 and not UTF-8; the build test expects it stored
  // unchanged, without a mark.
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
  // The expected order: prologue, main script, script-only auxiliary, binary auxiliary, digest,
  // startup script, digest, epilogue. The auxiliary stacks stand in the order of their options,
  // and the indexes used below refer to this list.
  const std::vector<uint32_t> types = {1, 4, 8, 7, 2, 10, 2, 0};
  ASSERT_EQ(recorder.sections.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(recorder.sections[i].type, types[i]) << i;
  EXPECT_EQ(recorder.sections[0].body, Bytes(8, 0));
  // Both script-only stacks are UTF-8 without a mark: stored with one.
  EXPECT_EQ(recorder.sections[1].body, WithUtf8Mark(main_));
  EXPECT_EQ(recorder.sections[2].body, WithUtf8Mark(helper_));
  EXPECT_EQ(recorder.sections[3].length, library_.size());
  EXPECT_TRUE(recorder.sections[3].body == library_);
  // The startup script is stored with a closing NUL that its file does not have.
  Bytes terminated = startup_;
  terminated.push_back(0);
  EXPECT_EQ(recorder.sections[5].body, terminated);
  // Each digest section holds the digest of everything before it.
  EXPECT_EQ(recorder.sections[4].body, recorder.sections[4].digest);
  EXPECT_EQ(recorder.sections[6].body, recorder.sections[6].digest);
  // The second digest also covers the first one and the startup script, so equal values would mean
  // that it stopped early.
  EXPECT_NE(recorder.sections[4].digest, recorder.sections[6].digest);
  EXPECT_TRUE(recorder.sections[7].body.empty());

  std::string output;
  ASSERT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  EXPECT_NE(output.find("ok, project of 8 sections with 2 digests"), std::string::npos) << output;
}

TEST_F(PackProjectTest, DatPutsTheProjectBesideTheInstaller) {
  ASSERT_EQ(Build({"--dat"}), 0);
  // Expected is the little-endian word 0x80000004: a length of 4, which is the word alone, and bit
  // 31, which sends the reader to the side file.
  const Bytes section = ProjectSection("installer");
  // Only the length word, with bit 31.
  EXPECT_EQ(section, (Bytes{4, 0, 0, 0x80}));
  const std::optional<Bytes> side_file = ReadFile(folder_.Path("installer.dat"));
  ASSERT_TRUE(side_file);
  // The side file holds the container from its first byte, with no length word, so it is read as
  // it stands.
  Recorder recorder;
  ASSERT_TRUE(ProcessWhole(*side_file, &recorder));
  EXPECT_EQ(recorder.sections.size(), 8u);
  std::string output;
  ASSERT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  EXPECT_NE(output.find("with 2 digests in installer.dat"), std::string::npos) << output;

  Bytes damaged = *side_file;
  // Which fault shows depends on what the changed bit hits, so just the start of the message, with
  // the side file's name, is checked.
  damaged[damaged.size() / 2] ^= 0x20;
  ASSERT_TRUE(WriteFile(folder_.Path("installer.dat"), damaged));
  EXPECT_EQ(Pack({"verify", "installer"}, &output), 1);
  EXPECT_NE(output.find("project (installer.dat): "), std::string::npos) << output;
  std::filesystem::remove(folder_.Path("installer.dat"));
  EXPECT_EQ(Pack({"verify", "installer"}, &output), 1);
  EXPECT_NE(output.find("project (installer.dat): cannot read it"), std::string::npos) << output;
  // Without --dat the packer never sets the bit.
  ASSERT_EQ(Build(), 0);
  // Byte 3 is the top byte of the little-endian length word, so 0x80 there is bit 31.
  EXPECT_EQ(ProjectSection("installer")[3] & 0x80, 0);
}

TEST_F(PackProjectTest, VerifyReportsTheInstallersOwnTexts) {
  struct Case {
    const char* message;
    Bytes stream;
  };
  // The opening that `with` puts before a case's own sections: a valid prologue and one main
  // stack, so that the case fails for its own fault alone.
  ProjectBuilder good;
  good.Section(kZnProjectSectionPrologue, Bytes(8, 0)).Section(kZnProjectSectionMainScriptOnlyStack, main_);
  const Bytes start = good.bytes();
  // Copies the opening into a new builder for each case, so no case sees another's sections, and
  // lets the case add its fault.
  const auto with = [&](const std::function<void(ProjectBuilder&)>& add) {
    ProjectBuilder project;
    project.Raw(start);
    add(project);
    return project.bytes();
  };
  // The opening already holds a main stack, so adding one gives two; the case with none starts
  // from a bare prologue instead. A digest of the wrong length and one of the right length with
  // wrong bytes give different texts.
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
  // The word counts itself, so 20 would fit this section exactly and 21 is one byte too many.
  PutU32(&section, 0, 21);
  ASSERT_TRUE(WriteFile(folder_.Path("short.section"), section));
  std::string error;
  ASSERT_TRUE(WriteInstaller(kProbe, folder_.Path("short"), {{".project", folder_.Path("short.section")}}, &error));
  std::string output;
  EXPECT_EQ(Pack({"verify", "short"}, &output), 1);
  EXPECT_NE(output.find("project: installer corrupted"), std::string::npos) << output;
}

// The script is stored up to a closing NUL, so one inside it would end it early; the packer
// refuses the file and leaves no installer.
TEST_F(PackProjectTest, AStartupScriptWithANulByteIsRefused) {
  ASSERT_TRUE(WriteFile(folder_.Path("startup.txt"), Bytes{'p', 'u', 't', 0, '1'}));
  std::string output;
  EXPECT_EQ(Pack({"build", "-o", "installer", "--main", "main.kscript", "--startup", "startup.txt", "--engine", kProbe},
                 &output),
            1);
  EXPECT_NE(output.find("startup.txt: holds a NUL byte"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("installer")));
}

TEST_F(PackProjectTest, ScriptsThatDoNotCompileAreRefusedWithTheirFileLineAndColumn) {
  const std::string header = "script \"Installer\"\n";
  const Bytes good_main = BytesOf(header + "on startUp\nend startUp\n");
  struct Case {
    const char* option;
    Bytes text;
    const char* message;
  };
  const Case cases[] = {
      {"--main", BytesOf(header + "on startUp\n  put 1 +\nend startUp\n"),
       "script.kscript: Script parsing error at line 3, column 10"},
      // Handlers named like keywords: the engine's parser refuses them.
      {"--main", BytesOf(header + "on startUp\n  Clear\nend startUp\n\ncommand Clear\nend Clear\n"),
       "script.kscript: Script parsing error at line 6, column 9"},
      {"--main", BytesOf(header + "on startUp\nend startUp\n\non Reset\nend Reset\n"),
       "script.kscript: Script parsing error at line 5, column 4"},
      {"--aux", BytesOf("script \"Helper\"\nfunction Try\nend Try\n"),
       "script.kscript: Script parsing error at line 2, column 10"},
      // Line ends of every kind count as the lexer counts them.
      {"--main", BytesOf("script \"Installer\"\r\non startUp\r\n  repeat 3\r\nend startUp\r\n"),
       "script.kscript: Script parsing error at line 4, column 5"},
      {"--main", Utf16(header + "on startUp\n  put 1 +\nend startUp\n", false),
       "script.kscript: Script parsing error at line 3, column 10"},
      {"--startup", BytesOf("put 1\nput 2 +\n"), "script.kscript: Script parsing error at line 2, column 8"},
      // A block left open shows at the script's last line.
      {"--startup", BytesOf("put 1\nrepeat 2\n  put 3"), "script.kscript: Script parsing error at line 3, column 1"},
      {"--main", BytesOf("  put 1\n"),
       "script.kscript: neither a stack file nor a script-only stack (whose first line is script \"NAME\")"},
      {"--main", Bytes{0xFF, 0xFE, 0, 0, 's', 0, 0, 0}, "script.kscript: begins with a UTF-32 byte-order mark"},
  };
  ASSERT_TRUE(WriteFile(folder_.Path("good.kscript"), good_main));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(WriteFile(folder_.Path("script.kscript"), c.text));
    // With --main the script under test is the main stack itself; otherwise a good main stack goes
    // beside it, so that it alone can cause the refusal.
    const std::string main = std::string(c.option) == "--main" ? "script.kscript" : "good.kscript";
    std::vector<std::string> arguments{"build", "-o", "installer", "--main", main, "--engine", kProbe};
    if (main != "script.kscript") arguments.insert(arguments.end(), {c.option, "script.kscript"});
    std::string output;
    EXPECT_EQ(Pack(arguments, &output), 1);
    // Anchored at the start of the output, so the file's name, line and column come right after
    // the command's name.
    EXPECT_EQ(output.rfind(std::string("kestrova-pack: build: ") + c.message, 0), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("installer")));
  }
}

TEST_F(PackProjectTest, ScriptOnlyStacksKeepTheirMarkAndUtf8GainsOne) {
  // Characters of two, three and two bytes in UTF-8; the last, U+03A9, is not in Windows-1252, so
  // reading the text in that encoding could not keep it.
  const std::string text = "script \"Installer\"\non startUp\n  put \"\xC3\xBC\xE2\x82\xAC\xCE\xA9\"\nend startUp\n";
  const Bytes plain = BytesOf(text);
  const Bytes marked = WithUtf8Mark(plain);
  // E9 would open a three-byte sequence, but a quote follows instead of a continuation byte, so
  // IsUtf8 fails and the bytes stay as they are.
  const Bytes windows1252 = BytesOf("script \"Installer\"\non startUp\n  put \"caf\xE9\"\nend startUp\n");
  const struct {
    const char* title;
    Bytes file;
    Bytes stored;
    const char* note;
  } cases[] = {
      {"UTF-8", plain, marked, "main.kscript: UTF-8 without a byte-order mark; stored with one"},
      {"UTF-8 with its mark", marked, marked, nullptr},
      {"UTF-16 LE", Utf16(text, false), Utf16(text, false), nullptr},
      {"UTF-16 BE", Utf16(text, true), Utf16(text, true), nullptr},
      {"Windows-1252", windows1252, windows1252,
       "main.kscript: not UTF-8 and without a byte-order mark; stored as it is, so the installer reads it as "
       "Windows-1252"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(WriteFile(folder_.Path("main.kscript"), c.file));
    std::string output;
    ASSERT_EQ(Pack({"build", "-o", "installer", "--main", "main.kscript", "--engine", kProbe}, &output), 0) << output;
    // The two sides must agree: a case with a note needs a line about main.kscript, and a marked
    // file, whose note is null, must be stored without one.
    EXPECT_EQ(c.note != nullptr, output.find("main.kscript: ") != std::string::npos) << output;
    if (c.note != nullptr) {
      EXPECT_EQ(output.rfind(c.note, 0), 0u) << output;
    }
    ZnProjectLocation location;
    const Bytes section = ProjectSection("installer");
    ASSERT_TRUE(ZnProjectFindInSection(section.data(), section.size(), &location));
    Recorder recorder;
    ASSERT_TRUE(ProcessWhole(Bytes(location.data, location.data + location.size), &recorder));
    ASSERT_GE(recorder.sections.size(), 2u);
    EXPECT_EQ(recorder.sections[1].type, kZnProjectSectionMainScriptOnlyStack);
    // Compared with the whole body, so a mark that was added twice or lost would show.
    EXPECT_EQ(recorder.sections[1].body, c.stored);
  }
}

}  // namespace
}  // namespace installer_test
