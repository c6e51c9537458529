// kestrova-pack as a program: building an installer whose engine opens its
// own payload in place, listing and verifying it, the folders and names it
// refuses, and its answers to bad arguments.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "installer_test_support.h"

namespace installer_test {
namespace {

// Both paths are macros set by the build; the probe serves as the engine that Build packs, since
// it can open the payload of its own file and act on it.
const std::string kPack = KESTROVA_PACK_PROGRAM;
const std::string kProbe = KESTROVA_PAYLOAD_PROBE;

// Every test gets its own folder with a minimal main script and an empty payload folder; the
// relative names given to the packer are resolved there.
class PackCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    ASSERT_TRUE(WriteFile(folder_.Path("main.kscript"), BytesOf("script \"Installer\"\non startUp\n  quit 0\nend startUp\n")));
    std::filesystem::create_directory(folder_.Path("payload"));
  }

  // Writes a file under the payload folder, making its folders.
  void AddFile(const std::string& relative, const Bytes& bytes) {
    const std::filesystem::path path = folder_.Path("payload/" + relative);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteFile(path.string(), bytes));
  }

  int Pack(const std::vector<std::string>& arguments, std::string* r_output = nullptr) {
    std::vector<std::string> command{kPack};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string output;
    const int status = RunTool(command, folder_.path(), &output);
    if (r_output != nullptr) *r_output = output;
    return status;
  }

  int Build(std::string* r_output = nullptr) {
    return Pack({"build", "-o", "installer", "--main", "main.kscript", "--payload", "payload", "--engine", kProbe},
                r_output);
  }

  // Runs the build and expects a refusal whose message names the reason.
  void ExpectRefused(const std::string& reason) {
    std::string output;
    EXPECT_EQ(Build(&output), 1) << output;
    EXPECT_NE(output.find(reason), std::string::npos) << output;
    // When the first newline is also the last character, the output is exactly one line. Empty
    // output cannot slip through, as the reason was looked for above.
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    // A refusal must leave no output file. This holds as a check only while no earlier build in
    // the same test succeeded, so refusals come before the first good build.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("installer")));
  }

  TemporaryFolder folder_;
};

TEST_F(PackCommandTest, RoundTripThroughTheInstallersOwnPayload) {
  // A map, because its byte order of the UTF-8 paths is also the order in which the manifest is
  // expected further down; a vector would need sorting first.
  std::map<std::string, Bytes> files;
  files["readme.txt"] = BytesOf("Read me first.\n");
  files["empty.dat"] = {};
  files["docs/empty too"] = {};
  files["docs/deep/deeper/note.txt"] = BytesOf(std::string(100000, 'n'));
  files["caf\xC3\xA9 \xE2\x82\xAC/\xC3\x86r\xC3\xB8.txt"] = BytesOf("Windows-1252 names");
  files["data/large.bin"] = RandomBytes(50 << 20, 9);
  std::string text;
  for (int i = 0; text.size() < 3000000; ++i) text += "entry " + std::to_string(i) + "\n";
  files["data/text.log"] = BytesOf(text);
  for (const auto& [name, bytes] : files) AddFile(name, bytes);

  std::string output;
  ASSERT_EQ(Build(&output), 0) << output;
  // The probe, packed as the engine, opens the payload of its own file.
  std::filesystem::create_directory(folder_.Path("out"));
  ASSERT_EQ(RunTool({folder_.Path("installer"), "extract", folder_.Path("out")}, folder_.path(), &output), 0)
      << output;
  for (const auto& [name, bytes] : files) {
    const std::optional<Bytes> extracted = ReadFile(folder_.Path("out/" + name));
    ASSERT_TRUE(extracted) << name;
    EXPECT_TRUE(*extracted == bytes) << name;
  }
  // The manifest comes first and lists the files in sorted path order.
  std::string manifest;
  // Builds the expected manifest without the packer's own conversion, so that a fault there cannot
  // hide in both sides. It handles just the characters used above: ASCII, the euro sign and
  // two-byte letters.
  for (const auto& [name, bytes] : files) {
    std::string native;
    for (size_t i = 0; i < name.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(name[i]);
      if (c < 0x80) {
        native += name[i];
      } else if (c == 0xE2) {
        native += '\x80';  // the euro sign, the one three-byte character here
        i += 2;
      } else {
        // For C3 A9, 0xC3 & 0x1F is 3, shifted to 0xC0, and 0xA9 & 0x3F is 0x29, which gives 0xE9.
        // This works because Windows-1252 agrees with Unicode from U+00A0 to U+00FF.
        native += static_cast<char>((c & 0x1F) << 6 | (static_cast<unsigned char>(name[++i]) & 0x3F));
      }
    }
    manifest += native + "\t" + std::to_string(bytes.size()) + "\t" + std::to_string(Crc32(bytes)) + "\n";
  }
  EXPECT_EQ(ReadFile(folder_.Path("out/manifest.txt")), BytesOf(manifest));

  ASSERT_EQ(Pack({"list", "installer"}, &output), 0) << output;
  char first_line[64];
  // Sizes are right-aligned in twelve columns, which is why 52428800, eight digits, is looked for
  // after four spaces below.
  std::snprintf(first_line, sizeof first_line, "%12zu  manifest.txt\n", manifest.size());
  EXPECT_EQ(output.rfind(first_line, 0), 0u) << output;
  EXPECT_NE(output.find("    52428800  data/large.bin\n"), std::string::npos) << output;
  EXPECT_NE(output.find("caf\xC3\xA9 \xE2\x82\xAC/\xC3\x86r\xC3\xB8.txt"), std::string::npos) << output;
  ASSERT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  // Seven files and the manifest make eight members. The five sections are a prologue, the main
  // stack, two digests and an epilogue, as no auxiliary stack or startup script was given.
  EXPECT_NE(output.find("ok, project of 5 sections with 2 digests, payload of 8 members"), std::string::npos) << output;
}

// Builds without --engine, so the packer must find an engine by itself, and then starts the result
// to show that the added sections leave it able to run.
TEST_F(PackCommandTest, TheDefaultEngineStillStarts) {
  AddFile("a.txt", BytesOf("a"));
  std::string output;
  ASSERT_EQ(Pack({"build", "-o", "installer", "--main", "main.kscript", "--payload", "payload"}, &output), 0)
      << output;
  // The engine beside the packer, with the sections added, still runs.
  EXPECT_EQ(RunTool({folder_.Path("installer"), "-u"}, folder_.path(), &output), 0) << output;
  EXPECT_EQ(Pack({"verify", "installer"}, &output), 0) << output;
  struct stat status;
  ASSERT_EQ(stat(folder_.Path("installer").c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_IXUSR, 0u);
}

TEST_F(PackCommandTest, VerifyFindsTheFirstFault) {
  AddFile("one.bin", RandomBytes(5000, 1));
  AddFile("two.txt", BytesOf(std::string(5000, 't')));
  ASSERT_EQ(Build(), 0);
  const Bytes image = *ReadFile(folder_.Path("installer"));
  // The first member's data: the random file is stored, so its bytes are
  // in the image as they are on disk.
  const Bytes one = *ReadFile(folder_.Path("payload/one.bin"));
  // Random bytes do not shrink under deflate, so the member is found in the image by its plain
  // content. The assertion after it matters: with no match the offset would lie past the end of
  // the image.
  const auto at = std::search(image.begin(), image.end(), one.begin(), one.end());
  ASSERT_NE(at, image.end());
  Bytes damaged = image;
  // One flipped bit in the member's data leaves headers and sizes intact, so only the CRC-32 can
  // show it.
  damaged[static_cast<size_t>(at - image.begin()) + 100] ^= 1;
  ASSERT_TRUE(WriteFile(folder_.Path("damaged"), damaged));
  std::string output;
  EXPECT_EQ(Pack({"verify", "damaged"}, &output), 1);
  EXPECT_NE(output.find("\"one.bin\": CRC-32 mismatch"), std::string::npos) << output;

  // Files that are no installer: first no ELF at all, then the bare probe, for which verify names
  // both sections and list just the one it needs.
  EXPECT_EQ(Pack({"verify", "main.kscript"}, &output), 1);
  EXPECT_NE(output.find("not an ELF file"), std::string::npos) << output;
  EXPECT_EQ(Pack({"verify", kProbe}, &output), 1);
  EXPECT_NE(output.find("no .project or .payload section"), std::string::npos) << output;
  EXPECT_EQ(Pack({"list", kProbe}, &output), 1);
  EXPECT_NE(output.find("no .payload section"), std::string::npos) << output;
}

TEST_F(PackCommandTest, RefusesNamesAndFoldersThatAnInstallerCannotWriteSafely) {
  const struct {
    const char* file;
    const char* reason;
  } names[] = {
      {"back\\slash.txt", "contains \"\\\""},
      {"C:drive.txt", "colon"},
      {"\xC4\x80.txt", "not representable in Windows-1252"},
      {"\xFF.txt", "not representable in Windows-1252"},
      {"MANIFEST.TXT", "MANIFEST.TXT: the packer writes manifest.txt itself"},
      {"manifest.txt", "manifest.txt: the packer writes manifest.txt itself"},
      {"tab\there.txt", "tab\\there.txt: name contains a control character (U+0009)"},
      {"line\nend.txt", "line\\nend.txt: name contains a control character (U+000A)"},
      {"return\r.txt", "return\\r.txt: name contains a control character (U+000D)"},
      {"bell\x07.txt", "bell\\x07.txt: name contains a control character (U+0007)"},
      {"delete\x7F.txt", "delete\\x7F.txt: name contains a control character (U+007F)"},
      {"folder\x1F/inside.txt", "folder\\x1F/inside.txt: name contains a control character (U+001F)"},
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.file);
    AddFile(name.file, BytesOf("x"));
    ExpectRefused(name.reason);
    const std::string file = name.file;
    // Removes the first part of the path, so that a name in a folder takes its folder along;
    // without a slash find gives npos and substr keeps the whole name. Anything left over could be
    // the reason for the next refusal.
    std::filesystem::remove_all(folder_.Path("payload/" + file.substr(0, file.find('/'))));
  }

  // The two paths are different files here and one file where names ignore case. The test needs a
  // temporary folder on a file system that tells them apart.
  AddFile("Sub/Read.me", BytesOf("x"));
  AddFile("sub/READ.ME", BytesOf("y"));
  ExpectRefused("differ only in case");
  std::filesystem::remove_all(folder_.Path("payload/sub"));
  std::filesystem::remove_all(folder_.Path("payload/Sub"));

  const struct {
    const char* target;
    const char* reason;
  } links[] = {
      {"../main.kscript", "leaves the payload folder"},
      {"/etc/hostname", "leaves the payload folder"},
      {"nowhere", "symbolic link to nothing"},
      {".", "loops"},
  };
  // Targets resolve from the payload folder, where the link lies: ../main.kscript exists but is
  // outside, and a dot is the payload folder itself, so following it would never end.
  for (const auto& link : links) {
    SCOPED_TRACE(link.target);
    ASSERT_EQ(symlink(link.target, folder_.Path("payload/link").c_str()), 0);
    ExpectRefused(link.reason);
    std::filesystem::remove(folder_.Path("payload/link"));
  }
  // A link that stays inside is followed; a manifest.txt below the top is a
  // file like any other.
  AddFile("real/file.txt", BytesOf("real"));
  AddFile("docs/Manifest.txt", BytesOf("the project's own"));
  ASSERT_EQ(symlink("real", folder_.Path("payload/alias").c_str()), 0);
  std::string output;
  ASSERT_EQ(Build(&output), 0) << output;
  ASSERT_EQ(Pack({"list", "installer"}, &output), 0);
  EXPECT_NE(output.find("alias/file.txt"), std::string::npos) << output;
  EXPECT_NE(output.find("docs/Manifest.txt"), std::string::npos) << output;
}

TEST_F(PackCommandTest, RefusesWhatWouldNeedZip64) {
  // A file of 4 GiB, sparse on disk: refused before anything is read.
  const std::string huge = folder_.Path("payload/huge.bin");
  ASSERT_TRUE(WriteFile(huge, {}));
  // 4 << 30 is 4,294,967,296, one more than 32 bits can hold. The cast keeps the shift out of
  // 32-bit int, where it would overflow.
  ASSERT_EQ(truncate(huge.c_str(), int64_t{4} << 30), 0);
  ExpectRefused("4 GiB or more needs ZIP64");
  // Must go before the next check, or the build would be refused for the size again and not for
  // the count.
  std::filesystem::remove(huge);
  // 65,534 files and the manifest: 65,535 members.
  for (int i = 0; i < 65534; ++i) {
    const std::string path = folder_.Path("payload/" + std::to_string(i));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  // With the limit of 65,533 files the manifest makes 65,534 members; the next count, 65,535, is
  // 0xFFFF, which the ZIP end record keeps as the sign for ZIP64.
  ExpectRefused("at most 65533 besides its manifest");
}

TEST_F(PackCommandTest, BadArgumentsGiveOneLineAndStatusOne) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "no command"},
      {{"pack"}, "unknown command \"pack\""},
      {{"build", "--main", "main.kscript"}, "-o OUT is missing"},
      {{"build", "-o", "x", "--payload", "payload"}, "--main FILE is missing"},
      {{"build", "-o", "x", "--main"}, "--main needs a value"},
      {{"build", "-o", "x", "-o", "y", "--main", "main.kscript"}, "-o is given twice"},
      {{"build", "-o", "x", "--main", "main.kscript", "--zip"}, "unknown argument \"--zip\""},
      {{"build", "-o", "x", "--main", "missing.kscript"}, "missing.kscript: cannot read it"},
      {{"build", "-o", "x", "--main", "payload/../main.kscript", "--aux", "installer_test"}, "cannot read it"},
      {{"build", "-o", "x", "--main", "main.kscript", "--payload", "main.kscript"}, "not a folder"},
      {{"build", "-o", "x", "--main", "main.kscript", "--engine", "no-engine"}, "no engine there"},
      {{"list"}, "needs exactly one installer"},
      {{"verify", "a", "b"}, "needs exactly one installer"},
      {{"mkpatch", "a", "b"}, "needs OLD NEW PATCH"},
      {{"mkpatch", "missing", "main.kscript", "p"}, "missing: cannot read it"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(Pack(c.arguments, &output), 1) << c.message;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    // rfind from position 0 can match only there, so this is a test for the start of the output:
    // errors begin with the program's name.
    EXPECT_EQ(output.rfind("kestrova-pack: ", 0), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
  }
  ASSERT_TRUE(WriteFile(folder_.Path("not-a-stack"), BytesOf("hello")));
  std::string output;
  EXPECT_EQ(Pack({"build", "-o", "x", "--main", "not-a-stack"}, &output), 1);
  EXPECT_NE(output.find("neither a stack file nor a script-only stack"), std::string::npos) << output;
  EXPECT_EQ(Pack({"--help"}, &output), 0);
  EXPECT_NE(output.find("build -o OUT --main FILE"), std::string::npos);
  EXPECT_NE(output.find("mkpatch OLD NEW PATCH"), std::string::npos);
}

TEST_F(PackCommandTest, MakePatchWritesAPatchThatApplies) {
  const Bytes old_bytes = RandomBytes(300000, 5);
  Bytes new_bytes = old_bytes;
  new_bytes[1000] ^= 0xFF;
  // Fifty bytes of value 7 at 200,000 shift everything after them, so the patch has to handle a
  // moved tail as well as the changed byte at 1,000.
  new_bytes.insert(new_bytes.begin() + 200000, 50, 7);
  ASSERT_TRUE(WriteFile(folder_.Path("old"), old_bytes));
  ASSERT_TRUE(WriteFile(folder_.Path("new"), new_bytes));
  std::string output;
  ASSERT_EQ(Pack({"mkpatch", "old", "new", "patch"}, &output), 0) << output;
  // Packed and applied from the payload, as an update installer would.
  std::filesystem::copy_file(folder_.Path("patch"), folder_.Path("payload/update.patch"));
  std::filesystem::copy_file(folder_.Path("old"), folder_.Path("payload/base.bin"));
  ASSERT_EQ(Build(&output), 0) << output;
  std::filesystem::create_directory(folder_.Path("out"));
  // The probe takes the patch and the base by member name from its own payload and writes the
  // result to the path given last.
  ASSERT_EQ(RunTool({folder_.Path("installer"), "patch", "update.patch", "base.bin", folder_.Path("out/new")},
                    folder_.path(), &output),
            0)
      << output;
  EXPECT_EQ(ReadFile(folder_.Path("out/new")), new_bytes);
}

}  // namespace
}  // namespace installer_test
