// Archives made by Debian's zip, with stored and deflated members, nested
// folders, empty files and the extra fields zip writes: every member comes
// out as it went in, with its CRC checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/payload.h"
#include "installer_test_support.h"

namespace installer_test {
namespace {

std::map<std::string, Bytes> SampleFiles() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "row " + std::to_string(i) + "\n";
  return {{"text.txt", BytesOf(text)},
          {"random.bin", RandomBytes(150000, 3)},
          {"empty.dat", {}},
          {"sub/nested/deep.txt", BytesOf("deep inside")},
          {"sub/small.txt", BytesOf("s")}};
}

void MakeFolder(const TemporaryFolder& folder, const std::map<std::string, Bytes>& files) {
  for (const auto& [name, bytes] : files) {
    const std::string path = folder.Path("in/" + name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteFile(path, bytes));
  }
}

// Extracts every member that names a file; zip also lists the folders.
void ExpectEveryMember(ZnPayloadRef archive, const std::map<std::string, Bytes>& files) {
  size_t found = 0;
  for (uint32_t i = 0; i < ZnPayloadGetEntryCount(archive); ++i) {
    ZnStringRef name;
    ZnPayloadDescription description;
    ASSERT_TRUE(ZnPayloadGetEntry(archive, i, &name, &description));
    const std::string text = ZnStringGetCString(name);
    if (!text.empty() && text.back() == '/') continue;
    const auto file = files.find(text);
    ASSERT_NE(file, files.end()) << text;
    uint8_t* bytes;
    uint32_t count;
    ASSERT_TRUE(ZnPayloadExtractToMemory(archive, name, &bytes, &count)) << text;
    EXPECT_EQ(Bytes(bytes, bytes + count), file->second) << text;
    EXPECT_EQ(description.crc32, Crc32(file->second)) << text;
    std::free(bytes);
    ++found;
  }
  EXPECT_EQ(found, files.size());
}

TEST(PayloadZipToolTest, ReadsArchivesMadeByZip) {
  const std::map<std::string, Bytes> files = SampleFiles();
  TemporaryFolder folder;
  MakeFolder(folder, files);
  // Deflated where it helps (zip's default), and everything stored (-0).
  const std::vector<std::vector<std::string>> runs = {{"zip", "-q", "-r", "../deflated.zip", "."},
                                                      {"zip", "-q", "-r", "-0", "../stored.zip", "."}};
  for (const std::vector<std::string>& run : runs) {
    ASSERT_EQ(RunTool(run, folder.Path("in")), 0) << "zip (package zip) is not installed or failed";
    const std::string archive_path = folder.Path(run[run.size() - 2].substr(3));
    ZnPayloadRef archive;
    ASSERT_TRUE(ZnPayloadOpenFile(archive_path.c_str(), &archive)) << ZnPayloadGetLastError();
    ExpectEveryMember(archive, files);
    ZnPayloadClose(archive);

    const std::optional<Bytes> bytes = ReadFile(archive_path);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(ZnPayloadOpen(bytes->data(), static_cast<uint32_t>(bytes->size()), &archive));
    ExpectEveryMember(archive, files);
    ZnPayloadClose(archive);
  }
}

}  // namespace
}  // namespace installer_test
