// The bytes of object blobs: the legacy block of three records, the single
// 8100 block, a blob whose last block overruns, and blobs of several blocks.
#include <string>
#include <vector>

#include "engine/stream_handle.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/object_blobs.h"
#include "objects_test_support.h"

namespace {

using objects_test::NameText;
using objects_test::ObjectsTest;

std::vector<uint8_t> BytesOf(ZnDataRef data) {
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  return std::vector<uint8_t>(bytes, bytes + ZnDataGetLength(data));
}

// Reads the four length bytes that follow the eight header bytes, highest byte first: 00 00 01 2C
// gives 300. Each byte is widened to uint32_t before the shift, since a byte of 0x80 or more
// shifted by 24 would not fit a signed int. Nothing checks the size, so the caller must make sure
// that 12 bytes exist from at.
uint32_t BodyLength(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at + 8]} << 24) | (uint32_t{bytes[at + 9]} << 16) | (uint32_t{bytes[at + 10]} << 8) |
         bytes[at + 11];
}

std::string Header(const std::vector<uint8_t>& bytes, size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8);
}

// Blob writes live objects to bytes and Read turns bytes back into new objects, so a test can
// change the bytes in between. Each block is a 12-byte prefix, made of an eight-character header
// and the body length, followed by the body.
class ObjectBlobsTest : public ObjectsTest {
 protected:
  std::vector<uint8_t> Blob(std::vector<ZnObject*> objects, bool legacy) {
    ZnObjectsWriter writer(legacy);
    EXPECT_TRUE(writer.IsValid());
    for (ZnObject* object : objects) writer.Write(object, path_->card->GetId());
    EXPECT_FALSE(writer.HasFailed());
    ZnDataRef data = nullptr;
    // TakeData leaves the caller with a reference to release, which is done once the bytes have
    // been copied out.
    EXPECT_TRUE(writer.TakeData(&data));
    std::vector<uint8_t> bytes = BytesOf(data);
    ZnValueRelease(data);
    return bytes;
  }

  // The objects returned are new and belong to the caller, which has to delete them.
  std::vector<ZnObject*> Read(const std::vector<uint8_t>& bytes) {
    return ZnObjectsFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), path_->stack);
  }
};

TEST_F(ObjectBlobsTest, AButtonOfA7000StackIsOneLegacyBlockOfThreeRecords) {
  ZnButton* button = path_->AddButton(path_->card, 1010, "one");
  // The legacy form is only expected of a button that needs no format above 7000, so this is
  // checked before the bytes are.
  ASSERT_LE(button->GetSaveVersionNeeded(), 7000u);
  std::vector<uint8_t> bytes = Blob({button}, true);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(Header(bytes, 0), "QUOR2700");
  // A body length equal to all that follows the prefix shows that there is no second block.
  ASSERT_EQ(BodyLength(bytes, 0), bytes.size() - 12);
  // The body holds the button at 2700, 5500 and 7000, and nothing after.
  ZnIOHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes.data() + 12, static_cast<uint32_t>(bytes.size() - 12), &handle));
  // All three reads share one handle, so each begins where the last one ended. The versions must
  // therefore come in the order in which the records were written.
  for (uint32_t version : {2700u, 5500u, 7000u}) {
    ZnObject* read = ZnObjectFromStream(handle, version, path_->stack);
    ASSERT_NE(read, nullptr) << version;
    EXPECT_EQ(NameText(read, kZnPropertyShortName), "one");
    delete read;
  }
  EXPECT_EQ(ZnSHandleTell(handle), static_cast<int64_t>(bytes.size() - 12));
  ZnSHandleClose(handle);
}

TEST_F(ObjectBlobsTest, TheDataFormIsOne8100BlockForAnyObject) {
  // The casts give both entries one type, which the braced list needs. The button gets an 8100
  // block here too, although the legacy writer stores the same kind of object as three older
  // records.
  for (ZnObject* object : {static_cast<ZnObject*>(path_->AddButton(path_->card, 1011, "b")),
                           static_cast<ZnObject*>(path_->card)}) {
    ZnDataRef data = nullptr;
    ASSERT_TRUE(ZnObjectsToData(object, 0, &data));
    std::vector<uint8_t> bytes = BytesOf(data);
    ZnValueRelease(data);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(Header(bytes, 0), "QUOR8100");
    EXPECT_EQ(BodyLength(bytes, 0), bytes.size() - 12);
  }
}

TEST_F(ObjectBlobsTest, TwoBlocksReadAsTwoObjectsInOrder) {
  ZnButton* first = path_->AddButton(path_->card, 1012, "first");
  ZnButton* second = path_->AddButton(path_->card, 1013, "second");
  std::vector<ZnObject*> read = Read(Blob({first, second}, true));
  // Two objects and not six: the three records of a legacy block are one object in three formats,
  // and reading gives one object for each block.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(NameText(read[0], kZnPropertyShortName), "first");
  EXPECT_EQ(NameText(read[1], kZnPropertyShortName), "second");
  for (ZnObject* object : read) delete object;
}

TEST_F(ObjectBlobsTest, ABlobThatDoesNotReadWholeGivesNothing) {
  ZnButton* first = path_->AddButton(path_->card, 1014, "first");
  ZnButton* second = path_->AddButton(path_->card, 1015, "second");
  const std::vector<uint8_t> whole = Blob({first, second}, false);
  // The last block claims one byte more than remains.
  std::vector<uint8_t> overrun = whole;
  // The first block is still complete, but the result must be empty all the same: objects already
  // read are not handed out when a later block fails.
  overrun.pop_back();
  EXPECT_TRUE(Read(overrun).empty());
  // A short prefix, a foreign header and a version out of range.
  std::vector<uint8_t> short_tail = whole;
  // Four bytes are too few for another 12-byte prefix, so a tail that starts correctly still
  // spoils the whole blob.
  short_tail.insert(short_tail.end(), {'Q', 'U', 'O', 'R'});
  EXPECT_TRUE(Read(short_tail).empty());
  // In turn: a wrong tag, a version below 2700, one above 8100, and one with a character that is
  // no digit. Only the first block's header is overwritten.
  for (const char* header : {"QUAR8100", "QUOR2600", "QUOR9000", "QUOR81x0"}) {
    std::vector<uint8_t> bad = whole;
    std::copy(header, header + 8, bad.begin());
    EXPECT_TRUE(Read(bad).empty()) << header;
  }
  EXPECT_TRUE(Read({}).empty());
  // The unchanged bytes still give both objects, so the failures above come from the changes made
  // to the copies.
  std::vector<ZnObject*> read = Read(whole);
  EXPECT_EQ(read.size(), 2u);
  for (ZnObject* object : read) delete object;
}

}  // namespace
