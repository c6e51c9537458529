// Opening archives: the backward scan for the end record with its tests of
// acceptance, the central directory's checks (codes 2-7), and running out
// of memory while the table is built (code 1).
#include <gtest/gtest.h>

#include "allocation_failure.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "payload_test_support.h"

namespace installer_test {
namespace {

std::vector<ZipMember> TwoMembers() {
  return {{"first.txt", BytesOf("one"), 0}, {"second.txt", BytesOf(std::string(300, 'x')), 8}};
}

std::string NameAt(ZnPayloadRef archive, uint32_t index) {
  ZnStringRef name = nullptr;
  if (!ZnPayloadGetEntry(archive, index, &name, nullptr)) return "<none>";
  uint32_t length;
  const char* chars = ZnStringGetNativeCharPtrAndLength(name, &length);
  return std::string(chars, length);
}

using PayloadDirectoryTest = PayloadTest;

TEST_P(PayloadDirectoryTest, ReadsTheDirectoryInOrder) {
  ASSERT_TRUE(Open(BuildZip(TwoMembers()).bytes));
  ASSERT_EQ(ZnPayloadGetEntryCount(archive_), 2u);
  EXPECT_EQ(NameAt(archive_, 0), "first.txt");
  EXPECT_EQ(NameAt(archive_, 1), "second.txt");
  ZnPayloadDescription description;
  ASSERT_TRUE(ZnPayloadGetEntry(archive_, 1, nullptr, &description));
  EXPECT_EQ(description.uncompressed_size, 300u);
  EXPECT_EQ(description.crc32, Crc32(BytesOf(std::string(300, 'x'))));
  EXPECT_LT(description.compressed_size, 300u);
  EXPECT_EQ(description.reserved, 0u);
  EXPECT_FALSE(ZnPayloadGetEntry(archive_, 2, nullptr, nullptr));

  std::vector<std::string> names;
  auto collect = [](void* context, ZnStringRef name) {
    static_cast<std::vector<std::string>*>(context)->push_back(ZnStringGetCString(name));
    return true;
  };
  EXPECT_TRUE(ZnPayloadForEachName(archive_, collect, &names));
  EXPECT_EQ(names, (std::vector<std::string>{"first.txt", "second.txt"}));
  auto stop = [](void*, ZnStringRef) { return false; };
  EXPECT_FALSE(ZnPayloadForEachName(archive_, stop, nullptr));
}

TEST_P(PayloadDirectoryTest, NamesAreWindows1252AndTheUtf8FlagIsIgnored) {
  ZipLayout zip = BuildZip({{"caf\xE9\x80.txt", BytesOf("x"), 0}});
  // General purpose flag bit 11 (UTF-8 names) in the central entry.
  PutU16(&zip.bytes, zip.directory_offset + 8, 0x0800);
  ASSERT_TRUE(Open(zip.bytes));
  ZnStringRef name = nullptr;
  ASSERT_TRUE(ZnPayloadGetEntry(archive_, 0, &name, nullptr));
  ASSERT_EQ(ZnStringGetLength(name), 9u);
  EXPECT_EQ(ZnStringGetCharAtIndex(name, 3), u'\u00E9');
  EXPECT_EQ(ZnStringGetCharAtIndex(name, 4), u'\u20AC');
}

TEST_P(PayloadDirectoryTest, EmptyArchiveIsCodeTwo) {
  EXPECT_FALSE(Open({}));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorEmpty);
}

TEST_P(PayloadDirectoryTest, TooShortForAnEndRecordIsCodeThree) {
  for (size_t size : {1, 4, 21}) {
    Bytes bytes = EndRecord(0, 0, 0, 0, 0);
    bytes.resize(size);
    EXPECT_FALSE(Open(bytes)) << size;
    EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNoEndRecord) << size;
  }
}

TEST_P(PayloadDirectoryTest, BareEndRecordIsRefusedButAnEmptyDirectoryAfterDataIsOpen) {
  // The directory offset must lie below the end record's position.
  EXPECT_FALSE(Open(EndRecord(0, 0, 0, 0, 0)));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNoEndRecord);
  Bytes bytes = BytesOf("padding");
  const Bytes end = EndRecord(0, 0, 0, 3, 0);
  bytes.insert(bytes.end(), end.begin(), end.end());
  ASSERT_TRUE(Open(bytes));
  EXPECT_EQ(ZnPayloadGetEntryCount(archive_), 0u);
}

TEST_P(PayloadDirectoryTest, TrailingCommentIsFoundByTheBackwardScan) {
  ASSERT_TRUE(Open(BuildZip(TwoMembers(), "a comment with PK\x05\x06 inside it").bytes));
  EXPECT_EQ(ZnPayloadGetEntryCount(archive_), 2u);
  // A comment length that claims more than the archive holds: no record.
  ZipLayout zip = BuildZip(TwoMembers(), "short");
  PutU16(&zip.bytes, zip.end_offset + 20, 6);
  EXPECT_FALSE(Open(zip.bytes));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNoEndRecord);
  // One that claims less is accepted.
  PutU16(&zip.bytes, zip.end_offset + 20, 2);
  EXPECT_TRUE(Open(zip.bytes));
}

TEST_P(PayloadDirectoryTest, UnacceptableRecordsMoveTheScanBackwards) {
  ZipLayout zip = BuildZip(TwoMembers());
  const uint32_t size = static_cast<uint32_t>(zip.bytes.size());
  const uint32_t directory_size = zip.end_offset - zip.directory_offset;
  // Each of these, appended after the real record, is refused, so the scan
  // goes on back to the real one.
  const Bytes refused[] = {
      EndRecord(3, 2, 200, zip.directory_offset, 0),             // more on this disk than in total
      EndRecord(1, 1, size + 22, zip.directory_offset, 0),       // directory as large as the archive
      EndRecord(1, 1, 47, zip.directory_offset, 0),              // below 48 bytes per entry
      EndRecord(1, 1, directory_size, size + 22, 0),             // directory not below the record
  };
  for (const Bytes& record : refused) {
    Bytes bytes = zip.bytes;
    bytes.insert(bytes.end(), record.begin(), record.end());
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(ZnPayloadGetEntryCount(archive_), 2u);
  }
}

TEST_P(PayloadDirectoryTest, FortyEightBytesPerEntryNotFortySix) {
  // One entry with a one-byte name: 47 bytes of directory.
  ZipLayout zip = BuildZip({{"a", BytesOf("x"), 0}});
  ASSERT_EQ(zip.end_offset - zip.directory_offset, 47u);
  EXPECT_FALSE(Open(zip.bytes));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNoEndRecord);
  // The size field decides, not the entries themselves.
  PutU32(&zip.bytes, zip.end_offset + 12, 48);
  ASSERT_TRUE(Open(zip.bytes));
  EXPECT_EQ(ZnPayloadGetEntryCount(archive_), 1u);
  ZipLayout two = BuildZip({{"ab", BytesOf("x"), 0}});
  EXPECT_TRUE(Open(two.bytes));
}

TEST_P(PayloadDirectoryTest, CentralEntryFaultsGiveCodesFourToSeven) {
  struct Case {
    const char* what;
    void (*damage)(ZipLayout* zip);
    int32_t code;
  };
  const Case cases[] = {
      {"a second entry's fixed part past the end record",
       [](ZipLayout* zip) {
         PutU16(&zip->bytes, zip->end_offset + 8, 3);
         PutU16(&zip->bytes, zip->end_offset + 10, 3);
         PutU32(&zip->bytes, zip->end_offset + 12, 3 * 48);
       },
       kZnPayloadErrorEntryPastEnd},
      {"a wrong central signature", [](ZipLayout* zip) { zip->bytes[zip->directory_offset] = 'Q'; },
       kZnPayloadErrorEntrySignature},
      {"a name past the end record",
       [](ZipLayout* zip) { PutU16(&zip->bytes, zip->directory_offset + 28, 500); },
       kZnPayloadErrorEntryFieldsPastEnd},
      {"an extra field past the end record",
       [](ZipLayout* zip) { PutU16(&zip->bytes, zip->directory_offset + 30, 500); },
       kZnPayloadErrorEntryFieldsPastEnd},
      {"a comment past the end record",
       [](ZipLayout* zip) { PutU16(&zip->bytes, zip->directory_offset + 32, 500); },
       kZnPayloadErrorEntryFieldsPastEnd},
      {"a local header offset beyond the directory",
       [](ZipLayout* zip) { PutU32(&zip->bytes, zip->directory_offset + 42, zip->directory_offset + 1); },
       kZnPayloadErrorEntryPastDirectory},
      {"a compressed size beyond the directory",
       [](ZipLayout* zip) { PutU32(&zip->bytes, zip->directory_offset + 20, zip->directory_offset + 1); },
       kZnPayloadErrorEntryPastDirectory},
  };
  for (const Case& c : cases) {
    ZipLayout zip = BuildZip(TwoMembers());
    c.damage(&zip);
    EXPECT_FALSE(Open(zip.bytes)) << c.what;
    EXPECT_EQ(ZnPayloadGetLastError(), c.code) << c.what;
  }
  // At the limit: an offset and a size equal to the directory offset pass.
  ZipLayout zip = BuildZip(TwoMembers());
  PutU32(&zip.bytes, zip.directory_offset + 20, zip.directory_offset);
  EXPECT_TRUE(Open(zip.bytes));
}

TEST_P(PayloadDirectoryTest, RunningOutOfMemoryIsCodeOne) {
  // Names too long for a string to hold in its own cell: each needs a block.
  const Bytes bytes = BuildZip({{"the-first-member-of-the-payload.txt", BytesOf("one"), 0},
                                {"the-second-member-of-the-payload.txt", BytesOf(std::string(300, 'x')), 8}})
                          .bytes;
  // Fails each allocation that opening makes in turn (the entry table, the
  // names, from a file the buffers too), until opening needs no more.
  int nth = 1;
  for (; nth < 50; ++nth) {
    bool opened;
    {
      ScopedAllocationFailure failure(nth);
      opened = Open(bytes);
    }
    if (opened) break;
    EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorOutOfMemory) << nth;
    EXPECT_FALSE(ZnErrorIsPending()) << nth;
  }
  // At least the table and the two names.
  EXPECT_GT(nth, 3);
  EXPECT_LT(nth, 50);
  EXPECT_EQ(ZnPayloadGetEntryCount(archive_), 2u);
}

INSTANTIATE_TEST_SUITE_P(Sources, PayloadDirectoryTest, testing::Values(Source::kMemory, Source::kFile),
                         SourceName);

TEST(PayloadOpenFileTest, MissingFileLeavesNoCode) {
  ZnPayloadRef archive = nullptr;
  ZnPayloadSetLastError(kZnPayloadErrorCrcMismatch);
  EXPECT_FALSE(ZnPayloadOpenFile("/nonexistent/archive.zip", &archive));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNone);
}

}  // namespace
}  // namespace installer_test
