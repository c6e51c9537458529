// Extracting members: lookup without regard to case, stored and deflated
// members with their CRC checks (codes 8-12), the bounds that keep every
// read inside the archive, and extraction to memory and to a file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "allocation_failure.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "payload_test_support.h"

namespace installer_test {
namespace {

// Text that deflate shrinks well, long enough for several 65,536-byte chunks.
Bytes LongText() {
  // The loop stops at the first line that takes the text to 200,000 bytes or more. Three chunks of
  // 65,536 bytes hold 196,608, so delivering this text takes at least four, a number the chunk and
  // progress tests rely on.
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i) + " of the long member\n";
  return BytesOf(text);
}

class PayloadExtractTest : public PayloadTest {
 protected:
  // Extracts a member that must fail and returns the error code it left. The code is cleared
  // first, so one left by an earlier call cannot pass for this one. A member that does come out is
  // recorded as a test failure, but the test goes on.
  int32_t ExtractFails(const std::string& name) {
    Delivery delivery;
    ZnPayloadSetLastError(kZnPayloadErrorNone);
    EXPECT_FALSE(Extract(name, &delivery)) << name;
    failed_delivery_ = delivery;
    return ZnPayloadGetLastError();
  }
  // What the consumer got before the latest ExtractFails call failed. The next call replaces it,
  // so a test has to look at it before extracting another member.
  Delivery failed_delivery_;
};

TEST_P(PayloadExtractTest, StoredAndDeflatedMembersComeOutWhole) {
  const Bytes text = LongText();
  // Longer than one 65,536-byte chunk, so a stored member split into chunks would show up as more
  // than one call below.
  const Bytes random = RandomBytes(70000, 1);
  ASSERT_TRUE(Open(BuildZip({{"stored.bin", random, 0}, {"text.txt", text, 8}}).bytes));

  Delivery stored;
  ASSERT_TRUE(Extract("stored.bin", &stored));
  EXPECT_EQ(stored.bytes, random);
  // How a stored member is split is checked for the memory source alone; from a file just the
  // joined bytes must match.
  if (GetParam() == Source::kMemory) {
    // In one piece.
    EXPECT_EQ(stored.calls, (std::vector<std::pair<uint32_t, uint32_t>>{{70000, 0}}));
  }

  Delivery deflated;
  ASSERT_TRUE(Extract("text.txt", &deflated));
  EXPECT_EQ(deflated.bytes, text);
  // Chunks of at most 65,536 bytes, each counted after the ones before it.
  uint32_t delivered = 0;
  // The second number of a call must equal the sum of the counts before it. If the first chunk
  // were a full 65,536 bytes, the pairs would start {65536, 0}, {65536, 65536}.
  for (const auto& [count, before] : deflated.calls) {
    EXPECT_LE(count, 65536u);
    EXPECT_GT(count, 0u);
    EXPECT_EQ(before, delivered);
    delivered += count;
  }
  EXPECT_GE(deflated.calls.size(), 4u);
  // The total is the full uncompressed size from the first call on, not a running sum, so a
  // consumer can work out progress as it goes.
  for (uint32_t total : deflated.totals) EXPECT_EQ(total, text.size());
}

TEST_P(PayloadExtractTest, LookupIsCaselessAndTheFirstMatchWins) {
  // The first two names differ in case alone, so they compete for the same lookup; their contents
  // differ, which shows the member that was picked.
  ASSERT_TRUE(Open(BuildZip({{"Read Me.TXT", BytesOf("first"), 0},
                             {"read me.txt", BytesOf("second"), 0},
                             {"\xC9t\xC9.txt", BytesOf("summer"), 8}})
                       .bytes));
  Delivery delivery;
  ASSERT_TRUE(Extract("READ ME.txt", &delivery));
  EXPECT_EQ(delivery.bytes, BytesOf("first"));
  // Windows-1252 letters beyond ASCII compare without case too.
  Delivery accented;
  ASSERT_TRUE(Extract("\xE9t\xE9.TXT", &accented));
  EXPECT_EQ(accented.bytes, BytesOf("summer"));

  ZnStringRef name = NativeString("read me.txt");
  ZnPayloadDescription description;
  ASSERT_TRUE(ZnPayloadLookup(archive_, name, &description));
  // Both the CRC and the size tell the two members apart: "first" has 5 bytes and "second" has 6.
  // The sizes agree because the member is stored, not deflated.
  EXPECT_EQ(description.crc32, Crc32(BytesOf("first")));
  EXPECT_EQ(description.uncompressed_size, 5u);
  EXPECT_EQ(description.compressed_size, 5u);
  ZnValueRelease(name);

  // Without its space the name matches nothing: case is ignored, but characters are not.
  EXPECT_EQ(ExtractFails("readme.txt"), kZnPayloadErrorNoSuchEntry);
  ZnStringRef missing = NativeString("missing");
  EXPECT_FALSE(ZnPayloadLookup(archive_, missing, &description));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorNoSuchEntry);
  ZnValueRelease(missing);
}

TEST_P(PayloadExtractTest, EveryOneOfManyMembersIsFoundInAnyCaseAndForm) {
  // Enough members that a wrong probe or a lost slot would show.
  std::vector<ZipMember> members;
  // The running number makes the names unique while 40 folders repeat. The last one, i = 2999, is
  // "Folder 39/File 2999.txt" and is looked up below as "FOLDER 39/file 2999.TXT".
  for (int i = 0; i < 3000; ++i)
    members.push_back({"Folder " + std::to_string(i % 40) + "/File " + std::to_string(i) + ".txt",
                       BytesOf(std::to_string(i))});
  members.push_back({"\xC9t\xE9/caf\xE9.txt", BytesOf("accented")});
  ASSERT_TRUE(Open(BuildZip(members).bytes));
  for (int i = 0; i < 3000; ++i) {
    ZnStringRef name = NativeString("FOLDER " + std::to_string(i % 40) + "/file " + std::to_string(i) + ".TXT");
    ZnPayloadDescription description;
    ASSERT_TRUE(ZnPayloadLookup(archive_, name, &description)) << i;
    // A member's content is its own number, so a lookup that landed on another member would give a
    // different CRC.
    EXPECT_EQ(description.crc32, Crc32(BytesOf(std::to_string(i)))) << i;
    ZnValueRelease(name);
  }
  // A name held as UTF-16 finds its native member as the comparison does.
  const char16_t units[] = u"\u00E9T\u00C9/CAF\u00C9.TXT";
  ZnStringRef wide = nullptr;
  // The 12 units leave out the literal's closing NUL, which would otherwise become part of the
  // name.
  ASSERT_TRUE(ZnStringCreateWithChars(units, 12, &wide));
  ZnPayloadDescription description;
  EXPECT_TRUE(ZnPayloadLookup(archive_, wide, &description));
  EXPECT_EQ(description.crc32, Crc32(BytesOf("accented")));
  ZnValueRelease(wide);
  // The name the next member would have had: 3000 % 40 is 0, but the numbers end at 2999. A miss
  // in a full archive has to end with an error.
  EXPECT_EQ(ExtractFails("Folder 0/File 3000.txt"), kZnPayloadErrorNoSuchEntry);
}

// An empty stored member still reaches the consumer once, with a count of 0. A consumer therefore
// cannot count on being called for an empty deflated member, nor on a count above 0 for a stored
// one.
TEST_P(PayloadExtractTest, ZeroLengthStoredCallsOnceZeroLengthDeflatedNever) {
  ASSERT_TRUE(Open(BuildZip({{"stored", {}, 0}, {"deflated", {}, 8}}).bytes));
  Delivery stored;
  ASSERT_TRUE(Extract("stored", &stored));
  EXPECT_EQ(stored.calls, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
  Delivery deflated;
  ASSERT_TRUE(Extract("deflated", &deflated));
  EXPECT_TRUE(deflated.calls.empty());
}

TEST_P(PayloadExtractTest, LocalHeaderAndDataBoundsGiveCodesNineAndTen) {
  ZipMember extra{"member", BytesOf("content"), 0};
  ZipLayout zip = BuildZip({extra});
  // The local header's extra field length sends the data past the archive.
  PutU16(&zip.bytes, 28, 0xFFFF);
  // Opening succeeds although the local header is damaged; the damage comes to light when the
  // member is extracted. The two cases below work the same way.
  ASSERT_TRUE(Open(zip.bytes));
  EXPECT_EQ(ExtractFails("member"), kZnPayloadErrorDataPastEnd);

  zip = BuildZip({extra});
  // The first byte of the archive is the "P" that starts the first member's local signature.
  zip.bytes[0] = 'X';
  ASSERT_TRUE(Open(zip.bytes));
  EXPECT_EQ(ExtractFails("member"), kZnPayloadErrorLocalSignature);

  // A local header offset that points at the directory: no local signature.
  zip = BuildZip({extra});
  // Offset 42 of a directory entry holds the member's local header offset. The new value still
  // lies inside the archive, so the bounds hold and it is the signature that fails: a directory
  // entry begins with other bytes than a local header.
  PutU32(&zip.bytes, zip.directory_offset + 42, zip.directory_offset);
  ASSERT_TRUE(Open(zip.bytes));
  EXPECT_EQ(ExtractFails("member"), kZnPayloadErrorLocalSignature);
}

TEST_P(PayloadExtractTest, StoredSizesMustAgree) {
  // An uncompressed size larger than the bytes stored would read past them.
  ZipMember larger{"larger", BytesOf("abc"), 0};
  // Three bytes are stored but 3,000 declared; the next member has six stored and two declared. A
  // difference in either direction is refused with the same code.
  larger.uncompressed_size = 3000;
  ZipMember smaller{"smaller", BytesOf("abcdef"), 0};
  smaller.uncompressed_size = 2;
  ASSERT_TRUE(Open(BuildZip({larger, smaller}).bytes));
  EXPECT_EQ(ExtractFails("larger"), kZnPayloadErrorDataPastEnd);
  EXPECT_EQ(ExtractFails("smaller"), kZnPayloadErrorDataPastEnd);
  // This looks at "smaller", the member extracted last.
  EXPECT_TRUE(failed_delivery_.calls.empty());
}

TEST_P(PayloadExtractTest, CrcMismatchIsCodeElevenAndAStoredMemberDeliversNothing) {
  ZipMember stored{"stored", BytesOf("stored bytes"), 0};
  // Replaces the CRC that the archive declares, while the stored bytes stay intact.
  stored.crc32 = 1234;
  ZipMember deflated{"deflated", LongText(), 8};
  deflated.crc32 = 1234;
  ASSERT_TRUE(Open(BuildZip({stored, deflated}).bytes));
  EXPECT_EQ(ExtractFails("stored"), kZnPayloadErrorCrcMismatch);
  // The stored member is checked before it is handed over, so the consumer sees nothing. The
  // deflated one is checked for its code alone, as its CRC is complete only once the last chunk
  // has been inflated.
  EXPECT_TRUE(failed_delivery_.calls.empty());
  EXPECT_EQ(ExtractFails("deflated"), kZnPayloadErrorCrcMismatch);
}

TEST_P(PayloadExtractTest, InflateFaultsAreCodeTwelveWithoutLooping) {
  const Bytes text = LongText();
  Bytes damaged_stream = RawDeflate(text);
  // Flips bits in 30 bytes, from offset 10 to 39, and leaves the start of the stream as it was.
  for (size_t i = 10; i < 40; ++i) damaged_stream[i] ^= 0x5A;
  ZipMember damaged{"damaged", text, 8};
  damaged.stored = damaged_stream;
  // Cut short: the stream never ends.
  const Bytes whole_stream = RawDeflate(text);
  ZipMember cut{"cut", text, 8};
  cut.stored = Bytes(whole_stream.begin(), whole_stream.begin() + 100);
  // Inflates past its declared size: stops there and fails.
  ZipMember longer{"longer", text, 8};
  longer.uncompressed_size = 1000;
  // Ends before its declared size.
  ZipMember shorter{"shorter", text, 8};
  // One byte more than the stream yields, the smallest shortfall there can be.
  shorter.uncompressed_size = static_cast<uint32_t>(text.size() + 1);
  // Declares more than deflate can expand its bytes to.
  ZipMember impossible{"impossible", BytesOf("tiny"), 8};
  // That is 4,294,967,040 bytes from a stream of a few bytes, while deflate expands about 1,032 to
  // 1 at best.
  impossible.uncompressed_size = 0xFFFFFF00u;
  // Neither 0 nor 8, the methods the other members use. An unknown method shares the code of a
  // broken stream.
  ZipMember method{"method 12", BytesOf("bzip2?"), 12};
  ASSERT_TRUE(Open(BuildZip({damaged, cut, longer, shorter, impossible, method}).bytes));

  for (const char* name : {"damaged", "cut", "shorter", "impossible", "method 12"})
    EXPECT_EQ(ExtractFails(name), kZnPayloadErrorInflate) << name;
  // Kept out of the loop because its delivery is checked next: exactly the declared 1,000 bytes
  // came out, and they are the true start of the text.
  EXPECT_EQ(ExtractFails("longer"), kZnPayloadErrorInflate);
  EXPECT_EQ(failed_delivery_.bytes.size(), 1000u);
  EXPECT_TRUE(std::equal(failed_delivery_.bytes.begin(), failed_delivery_.bytes.end(), text.begin()));
}

TEST_P(PayloadExtractTest, ARefusingConsumerStopsWithTheCodeUnchanged) {
  ASSERT_TRUE(Open(BuildZip({{"stored", BytesOf("abc"), 0}, {"deflated", LongText(), 8}}).bytes));
  int calls = 0;
  // The lambda captures nothing, so it converts to a plain function pointer; the counter has to
  // travel through the context.
  auto refuse = [](void* context, const uint8_t*, uint32_t, uint32_t, uint32_t) {
    ++*static_cast<int*>(context);
    return false;
  };
  for (const char* member : {"stored", "deflated"}) {
    // A marker that must survive: a refusal by the consumer sets no code, so a caller can tell its
    // own stop from a failure in the archive.
    ZnPayloadSetLastError(77);
    ZnStringRef name = NativeString(member);
    EXPECT_FALSE(ZnPayloadExtract(archive_, name, refuse, &calls));
    ZnValueRelease(name);
    EXPECT_EQ(ZnPayloadGetLastError(), 77);
  }
  // One call per member: after the first refusal the consumer is not called again, even though the
  // deflated text has further chunks.
  EXPECT_EQ(calls, 2);
}

TEST_P(PayloadExtractTest, ToMemory) {
  const Bytes text = LongText();
  ZipMember bad{"bad", text, 8};
  bad.crc32 = 99;
  ASSERT_TRUE(Open(BuildZip({{"text", text, 8}, {"empty", {}, 0}, bad}).bytes));
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ZnStringRef name = NativeString("TEXT");
  ASSERT_TRUE(ZnPayloadExtractToMemory(archive_, name, &bytes, &count));
  EXPECT_EQ(Bytes(bytes, bytes + count), text);
  // On success the buffer belongs to the caller, who releases it with free.
  std::free(bytes);
  {
    // The name exists already, so the allocation that fails is the extraction's own first one. In
    // the next block the first succeeds and the second fails.
    ScopedAllocationFailure failure(1);
    EXPECT_FALSE(ZnPayloadExtractToMemory(archive_, name, &bytes, &count));
  }
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorOutOfMemory);
  {
    // The inflate buffer.
    ScopedAllocationFailure failure(2);
    EXPECT_FALSE(ZnPayloadExtractToMemory(archive_, name, &bytes, &count));
  }
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorOutOfMemory);
  ZnValueRelease(name);

  name = NativeString("empty");
  ASSERT_TRUE(ZnPayloadExtractToMemory(archive_, name, &bytes, &count));
  // An empty member still gives a real buffer, which the caller has to free like any other.
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(count, 0u);
  std::free(bytes);
  ZnValueRelease(name);

  name = NativeString("bad");
  EXPECT_FALSE(ZnPayloadExtractToMemory(archive_, name, &bytes, &count));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorCrcMismatch);
  ZnValueRelease(name);
}

TEST_P(PayloadExtractTest, ToFileReplacesTheTargetOnlyWhenTheMemberCheckedOut) {
  const Bytes text = LongText();
  ZipMember bad{"bad", text, 8};
  bad.crc32 = 99;
  ASSERT_TRUE(Open(BuildZip({{"text", text, 8}, {"stored", BytesOf("plain"), 0}, bad}).bytes));
  TemporaryFolder target;
  const std::string path = target.Path("out.txt");
  ASSERT_TRUE(WriteFile(path, BytesOf("old content")));

  ZnStringRef name = NativeString("bad");
  EXPECT_FALSE(ZnPayloadExtractToFile(archive_, name, path.c_str(), nullptr, nullptr));
  EXPECT_EQ(ZnPayloadGetLastError(), kZnPayloadErrorCrcMismatch);
  EXPECT_EQ(ReadFile(path), BytesOf("old content"));
  // The folder holds the old file alone, so a failed extraction leaves no partial or temporary
  // file behind.
  EXPECT_EQ(target.Names(), std::vector<std::string>{"out.txt"});
  ZnValueRelease(name);

  name = NativeString("text");
  uint32_t progress_calls = 0;
  auto progress = [](void* context, const uint8_t*, uint32_t, uint32_t, uint32_t) {
    ++*static_cast<uint32_t*>(context);
    return true;
  };
  ASSERT_TRUE(ZnPayloadExtractToFile(archive_, name, path.c_str(), progress, &progress_calls));
  EXPECT_EQ(ReadFile(path), text);
  EXPECT_GE(progress_calls, 4u);
  EXPECT_EQ(target.Names(), std::vector<std::string>{"out.txt"});
  // Progress that says stop leaves the file as it was.
  auto stop = [](void*, const uint8_t*, uint32_t, uint32_t, uint32_t) { return false; };
  const std::string other = target.Path("other.txt");
  EXPECT_FALSE(ZnPayloadExtractToFile(archive_, name, other.c_str(), stop, nullptr));
  // The target did not exist before, and a stopped extraction must not create it.
  EXPECT_EQ(target.Names(), std::vector<std::string>{"out.txt"});
  ZnValueRelease(name);

  name = NativeString("stored");
  ASSERT_TRUE(ZnPayloadExtractToFile(archive_, name, other.c_str(), nullptr, nullptr));
  EXPECT_EQ(ReadFile(other), BytesOf("plain"));
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(ZnPayloadExtractToFile(archive_, name, target.Path("no/such/file").c_str(), nullptr, nullptr));
  ZnValueRelease(name);
}

// Runs each PayloadExtractTest case twice, once with the archive in memory and once from a file.
INSTANTIATE_TEST_SUITE_P(Sources, PayloadExtractTest, testing::Values(Source::kMemory, Source::kFile),
                         SourceName);

// A file cut short after the directory was read fails the member instead
// of reading what is no longer there.
TEST(PayloadFileTest, FileCutShortUnderTheReaderFailsCleanly) {
  TemporaryFolder folder;
  const std::string path = folder.Path("archive.zip");
  const Bytes random = RandomBytes(300000, 7);
  ZipLayout zip = BuildZip({{"stored", random, 0}, {"deflated", LongText(), 8}});
  ASSERT_TRUE(WriteFile(path, zip.bytes));
  ZnPayloadRef archive;
  ASSERT_TRUE(ZnPayloadOpenFile(path.c_str(), &archive));
  // The cut comes after opening, so the directory is already known. The stored member begins
  // within the 1,000 bytes left but runs far past them; the deflated one lies behind 300,000
  // stored bytes, so even its local header is gone.
  ASSERT_EQ(truncate(path.c_str(), 1000), 0);
  for (const char* member : {"stored", "deflated"}) {
    Delivery delivery;
    ZnStringRef name = NativeString(member);
    EXPECT_FALSE(ZnPayloadExtract(archive, name, Record, &delivery)) << member;
    ZnValueRelease(name);
  }
  ZnPayloadClose(archive);
}

}  // namespace
}  // namespace installer_test
