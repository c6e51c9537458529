// The engine clipboards over a raw clipboard that counts its pushes and
// pulls: the lock protocol, private data, the drag board, the type table,
// the orders of the composite writes and reads, and the transfer forms.
#include "engine/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// Checks the engine clipboards against a fake platform clipboard that counts its pushes and pulls
// and notes which types each push hands over. A test writes through the engine clipboard and looks
// at the raw one below, or puts in contents as another program would and reads them through the
// engine. The first lock pulls and the last unlock pushes if something changed; a write made
// without a lock does both by itself. Copies handed out belong to the caller, so the tests pass
// them to a holder that releases them at the end.
std::string Utf8(ZnStringRef text) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnStringEncode(text, kZnStringEncodingUTF8, false, &data));
  std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

std::string Bytes(ZnDataRef data) {
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
}

// Owned values, released at the end of the test.
struct Values {
  // Each entry stands for one reference to release. The pointers handed out by Text and Data are
  // borrowed from here and stay valid until the test ends.
  std::vector<ZnValueRef> held;
  ~Values() {
    for (ZnValueRef value : held) ZnValueRelease(value);
  }
  ZnStringRef Text(const char* utf8) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(utf8), static_cast<uint32_t>(strlen(utf8)),
                                        kZnStringEncodingUTF8, false, &text));
    held.push_back(text);
    return text;
  }
  ZnDataRef Data(const std::string& bytes) {
    ZnDataRef data = nullptr;
    EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
    held.push_back(data);
    return data;
  }
  template <typename T>
  T Take(T value) {
    // Takes over the caller's reference without adding one, so a value must be passed in only once
    // for each reference owned.
    held.push_back(value);
    return value;
  }
};

// An item another program put on the clipboard: its representations are
// fetched on first read.
class OutsideItem : public ZnRawClipboardItem {
 public:
  OutsideItem(ZnRawClipboard* owner, std::vector<std::pair<std::string, std::string>> contents)
      : ZnRawClipboardItem(owner, true), contents_(std::move(contents)) {
    // Only the type names are registered here, in the order of the contents, so the index given to
    // FetchData later picks the matching bytes.
    for (const auto& [type, data] : contents_) {
      ZnStringRef string = nullptr;
      ZnStringCreateWithCString(type.c_str(), &string);
      AppendPending(string);
      ZnValueRelease(string);
    }
  }
  int fetches = 0;

 protected:
  bool FetchData(uint32_t index, ZnDataRef* r_data) override {
    // Counting the calls lets a test show that data is fetched on demand and not fetched again.
    fetches += 1;
    const std::string& bytes = contents_[index].second;
    return ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), r_data);
  }

 private:
  std::vector<std::pair<std::string, std::string>> contents_;
};

// A platform clipboard that counts: what each push hands over is recorded
// as the item's type strings.
class CountingRawClipboard : public ZnRawClipboardBase {
 public:
  int pushes = 0;
  int pulls = 0;
  bool owned = true;
  std::vector<std::vector<std::string>> pushed;

  bool IsOwned() override { return owned; }
  bool PushUpdates() override {
    pushes += 1;
    // The types are noted while the item still holds what is being pushed. Clearing the dirty mark
    // then tells the base that the changes are delivered.
    pushed.push_back(Types());
    ClearDirty();
    return true;
  }
  // Only counts: contents put in by PutOutside are already in place, so nothing needs fetching.
  bool PullUpdates() override {
    pulls += 1;
    return true;
  }
  bool FlushData() override { return true; }

  // Another program copies.
  void PutOutside(std::vector<std::pair<std::string, std::string>> contents) {
    // Ownership goes first, as on a real platform when another program copies; the engine
    // clipboard uses it at its next first lock to decide whether private data stays.
    owned = false;
    SetExternalItem(new OutsideItem(this, std::move(contents)));
  }
  std::vector<std::string> Types() {
    std::vector<std::string> types;
    // The item comes with a reference that has to be released. With no item the list is empty,
    // which is how a push of a cleared clipboard shows up.
    ZnRawClipboardItem* item = GetItemAtIndex(0);
    if (item == nullptr) return types;
    for (uint32_t i = 0; i < item->GetRepresentationCount(); ++i) types.push_back(Utf8(item->GetTypeAtIndex(i)));
    item->Release();
    return types;
  }
  // Gives an empty string both for a missing type and for one without bytes, so it cannot tell the
  // two apart.
  std::string DataOf(const char* type) {
    ZnRawClipboardItem* item = GetItemAtIndex(0);
    std::string bytes;
    const int32_t index = item != nullptr ? item->FindRepresentation(type) : -1;
    if (index >= 0) bytes = Bytes(item->GetDataAtIndex(static_cast<uint32_t>(index)));
    if (item != nullptr) item->Release();
    return bytes;
  }
};

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raw_ = new CountingRawClipboard();
    // From here on raw_ is used only to look inside: the teardown releases the engine clipboard
    // and not the raw one.
    clipboard_ = ZnClipboard::CreateSystemClipboard(raw_);
    ASSERT_NE(clipboard_, nullptr);
  }
  void TearDown() override { clipboard_->Release(); }

  CountingRawClipboard* raw_ = nullptr;
  ZnClipboard* clipboard_ = nullptr;
  Values values_;
};

// The pull happens at the lock and is not repeated by the two writes, and neither write pushes
// while the lock is held.
TEST_F(ClipboardTest, TwoWritesInOneLockPushOnceAtTheUnlock) {
  ASSERT_TRUE(clipboard_->Lock());
  EXPECT_EQ(raw_->pulls, 1);
  EXPECT_TRUE(clipboard_->AddText(values_.Text("one")));
  EXPECT_TRUE(clipboard_->AddRtfText(values_.Data("{\\rtf1 one}")));
  EXPECT_EQ(raw_->pushes, 0);
  EXPECT_EQ(raw_->pulls, 1);
  EXPECT_TRUE(clipboard_->Unlock());
  EXPECT_EQ(raw_->pushes, 1);
  EXPECT_FALSE(clipboard_->IsLocked());
}

TEST_F(ClipboardTest, WithoutALockEachWritePushesAtItsEnd) {
  EXPECT_TRUE(clipboard_->AddText(values_.Text("one")));
  EXPECT_EQ(raw_->pushes, 1);
  // Each unlocked write locks and unlocks for itself, so two writes make two pulls and two pushes.
  EXPECT_TRUE(clipboard_->AddPng(values_.Data("\x89PNG\r\n\x1a\n....")));
  EXPECT_EQ(raw_->pushes, 2);
  EXPECT_EQ(raw_->pulls, 2);
  // A read pushes nothing.
  ZnStringRef text = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  EXPECT_EQ(Utf8(values_.Take(text)), "one");
  EXPECT_EQ(raw_->pushes, 2);
}

TEST_F(ClipboardTest, ClearPushesAtTheOutermostUnlock) {
  ASSERT_TRUE(clipboard_->AddText(values_.Text("one")));
  const int before = raw_->pushes;
  clipboard_->Lock();
  clipboard_->Lock();
  // The clear happens under two locks. The inner unlock must not push; only the one that brings
  // the count to zero does.
  EXPECT_TRUE(clipboard_->Clear());
  clipboard_->Unlock();
  EXPECT_EQ(raw_->pushes, before);
  clipboard_->Unlock();
  EXPECT_EQ(raw_->pushes, before + 1);
  EXPECT_TRUE(raw_->pushed.back().empty());
  // Unlocked, it pushes at once: the platform's clipboard is left empty.
  ASSERT_TRUE(clipboard_->AddText(values_.Text("two")));
  EXPECT_TRUE(clipboard_->Clear());
  // Counted from before: one push for the locked clear, one for the text and one for the unlocked
  // clear.
  EXPECT_EQ(raw_->pushes, before + 3);
  EXPECT_TRUE(raw_->pushed.back().empty());
  EXPECT_EQ(raw_->GetItemCount(), 0u);
}

TEST_F(ClipboardTest, AWriteOverAnotherProgramsContentsEmptiesThemFirst) {
  raw_->PutOutside({{"CF_TEXT", "theirs"}, {"PNG", "\x89PNG\r\n\x1a\nxx"}});
  ASSERT_TRUE(clipboard_->HasPng());
  ASSERT_TRUE(clipboard_->AddRtfText(values_.Data("{\\rtf1 mine}")));
  // Neither the text nor the image of the other program may be left next to the new type, or the
  // contents would mix two sources.
  EXPECT_EQ(raw_->Types(), std::vector<std::string>{"Rich Text Format"});
  EXPECT_FALSE(raw_->IsExternalData());
}

TEST_F(ClipboardTest, AnotherProgramsItemRefusesWritesAndIsReadOnDemand) {
  // The length is given because the UTF-16 text has zero bytes inside, where a plain C string
  // would end.
  raw_->PutOutside({{"CF_UNICODETEXT", std::string("h\0i\0", 4)}, {"CF_TEXT", "hi"}});
  ZnRawClipboardItem* item = raw_->GetItemAtIndex(0);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->AddRepresentation("CF_TEXT", values_.Data("x")));
  // The refused write must not have fetched anything either.
  EXPECT_EQ(static_cast<OutsideItem*>(item)->fetches, 0);
  ZnStringRef text = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  EXPECT_EQ(Utf8(values_.Take(text)), "hi");
  // Only the text type read was fetched, and only once.
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  values_.Take(text);
  // Two types are offered and the text was read twice, yet one fetch is enough: the other type is
  // never touched, and the second read uses the data already there.
  EXPECT_EQ(static_cast<OutsideItem*>(item)->fetches, 1);
  item->Release();
}

TEST_F(ClipboardTest, PrivateDataMakesAnItemAndGoesWhenAnotherProgramCopies) {
  ASSERT_TRUE(clipboard_->IsEmpty());
  EXPECT_TRUE(clipboard_->SetPrivateData(values_.Data("secret")));
  // Private data alone puts an item on the clipboard and marks it dirty, so the clipboard no
  // longer counts as empty.
  EXPECT_EQ(raw_->GetItemCount(), 1u);
  EXPECT_TRUE(raw_->IsDirty());
  EXPECT_FALSE(clipboard_->IsEmpty());
  // While the process owns the clipboard a first lock keeps it.
  clipboard_->Lock();
  clipboard_->Unlock();
  ZnValueRef value = nullptr;
  ASSERT_TRUE(clipboard_->GetPrivateData(&value));
  EXPECT_EQ(Bytes(static_cast<ZnDataRef>(values_.Take(value))), "secret");
  // Another program copies: the next first lock drops it.
  raw_->PutOutside({{"CF_TEXT", "theirs"}});
  // The check is made at the lock, not when the other program copies, so private data stays until
  // then.
  clipboard_->Lock();
  EXPECT_FALSE(clipboard_->HasPrivateData());
  clipboard_->Unlock();
  // Adding text keeps private data; clearing drops it.
  raw_->owned = true;
  clipboard_->SetPrivateData(values_.Data("again"));
  EXPECT_TRUE(clipboard_->AddText(values_.Text("x")));
  EXPECT_TRUE(clipboard_->HasPrivateData());
  clipboard_->Clear();
  EXPECT_FALSE(clipboard_->HasPrivateData());
}

TEST(ClipboardInstances, TheDragBoardStartsLockedAndNeverDropsPrivateData) {
  ZnClipboard* drag = ZnClipboard::CreateDragboard();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->IsDragboard());
  EXPECT_TRUE(drag->IsLocked());
  EXPECT_EQ(drag->GetLockCount(), 1u);
  EXPECT_TRUE(drag->IsEmpty());
  // The board already holds one lock from its creation, so this pair goes from 1 to 2 and back and
  // never reaches zero.
  EXPECT_TRUE(drag->Lock());
  EXPECT_EQ(drag->GetLockCount(), 2u);
  EXPECT_TRUE(drag->Unlock());
  EXPECT_EQ(drag->GetLockCount(), 1u);
  Values values;
  drag->SetPrivateData(values.Data("p"));
  // Pulls directly, since a lock taken here would not be the first one.
  drag->PullUpdates();
  EXPECT_TRUE(drag->HasPrivateData());
  drag->Release();

  // The selection clipboard never owns the platform's clipboard: its
  // private data goes at every first lock.
  ZnClipboard* selection = ZnClipboard::CreateSelectionClipboard();
  ASSERT_NE(selection, nullptr);
  EXPECT_FALSE(selection->IsDragboard());
  EXPECT_FALSE(selection->IsLocked());
  selection->SetPrivateData(values.Data("p"));
  // No other program copied in between: the first lock alone is enough to drop the data.
  selection->Lock();
  EXPECT_FALSE(selection->HasPrivateData());
  selection->Unlock();
  selection->Release();
}

TEST_F(ClipboardTest, TypesThePlatformDoesNotNameAreNeverWrittenOrFound) {
  // These numbers have no type string on this platform, so the lookup gives null and a raw copy
  // fails instead of finding some other type.
  for (uint32_t type : {0u, 2u, 3u, 17u, 19u, 20u, 21u}) {
    EXPECT_EQ(raw_->GetKnownTypeString(type), nullptr) << type;
    ZnDataRef data = nullptr;
    EXPECT_FALSE(clipboard_->CopyRawData(type, &data)) << type;
  }
  // The named rows.
  const std::pair<uint32_t, const char*> rows[] = {
      {1, "CF_UNICODETEXT"}, {4, "CF_TEXT"}, {5, "Rich Text Format"}, {6, "HTML Format"}, {7, "PNG"},
      {8, "GIF"}, {9, "JFIF"}, {13, "CF_DIB"}, {14, "CF_DIBV5"}, {15, "com.vantor.quorvane.objects/1"},
      {16, "com.vantor.quorvane.text/styled/1"}, {18, "CF_HDROP"}};
  for (const auto& [type, name] : rows) {
    ZnStringRef string = raw_->GetKnownTypeString(type);
    ASSERT_NE(string, nullptr) << type;
    // The lookup returns a reference the caller owns, so it is handed to the holder.
    EXPECT_EQ(Utf8(values_.Take(string)), name);
  }
}

TEST_F(ClipboardTest, TextGoesInAsUtf16AndNativeWithItsLocale) {
  ASSERT_TRUE(clipboard_->AddText(values_.Text("caf\xC3\xA9 \xE2\x82\xAC")));
  EXPECT_EQ(raw_->Types(), (std::vector<std::string>{"CF_UNICODETEXT", "CF_TEXT", "CF_LOCALE"}));
  // The native form has one byte for each character: 0xE9 for the accented letter and 0x80 for the
  // euro sign.
  EXPECT_EQ(raw_->DataOf("CF_TEXT"), "caf\xE9 \x80");
  EXPECT_EQ(raw_->DataOf("CF_LOCALE"), std::string("\x09\x04\0\0", 4));
  // Six characters make twelve bytes, low byte first, with no terminator added.
  EXPECT_EQ(raw_->DataOf("CF_UNICODETEXT"), std::string("c\0a\0f\0\xE9\0 \0\xAC\x20", 12));
  EXPECT_TRUE(clipboard_->HasText());
  EXPECT_TRUE(clipboard_->HasAnyText());
  EXPECT_FALSE(clipboard_->HasStyledText());
}

// The wide text wins although the native text is listed first, so the order is the reader's and
// not the item's. In the last row a lone return and a line feed followed by a return each become
// one line feed.
TEST_F(ClipboardTest, TextReadsFromTheFirstTypeHeldWithItsLineEndsMadeLineFeeds) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> contents;
    const char* expected;
  };
  const Row rows[] = {
      {{{"CF_TEXT", "a\r\nb\xE9"}}, "a\nb\xC3\xA9"},
      {{{"CF_TEXT", "native"}, {"CF_UNICODETEXT", std::string("w\0i\0d\0e\0", 8)}}, "wide"},
      {{{"CF_UNICODETEXT", std::string("x\0\r\0y\0\n\0\r\0z\0", 12)}}, "x\ny\nz"},
  };
  for (const Row& row : rows) {
    raw_->PutOutside(row.contents);
    ZnStringRef text = nullptr;
    ASSERT_TRUE(clipboard_->CopyAsText(&text));
    EXPECT_EQ(Utf8(values_.Take(text)), row.expected);
  }
}

TEST_F(ClipboardTest, PlainTextOverStyledTextFromTheProcessReplacesIt) {
  ASSERT_TRUE(clipboard_->AddRtfText(values_.Data("{\\rtf1 x}")));
  ASSERT_TRUE(clipboard_->AddHtmlText(values_.Text("<b>x</b>")));
  clipboard_->SetPrivateData(values_.Data("p"));
  ASSERT_TRUE(clipboard_->HasStyledText());
  // Plain text replaces the styled forms that the process put there itself. They would otherwise
  // remain as a richer version of text that is no longer current.
  ASSERT_TRUE(clipboard_->AddText(values_.Text("plain")));
  EXPECT_EQ(raw_->Types(), (std::vector<std::string>{"CF_UNICODETEXT", "CF_TEXT", "CF_LOCALE"}));
  EXPECT_TRUE(clipboard_->HasPrivateData());
}

TEST_F(ClipboardTest, HtmlTravelsInTheHtmlFormatAndReadsBackAsTheWholeDocument) {
  ASSERT_TRUE(clipboard_->AddHtmlText(values_.Text("<i>\xC3\xA9</i>")));
  const std::string wrapped = raw_->DataOf("HTML Format");
  const std::string fragment = "<i>\xC3\xA9</i>";
  // The offsets count bytes from the start of the data. The header takes 105 and the opening part
  // 33, so the fragment starts at 138. It is 9 bytes long, as the accented letter takes two, and
  // ends at 147; the closing part adds 33 more, giving 180.
  EXPECT_EQ(wrapped,
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000180\r\nStartFragment:0000000138\r\n"
            "EndFragment:0000000147\r\n<html><body><!--StartFragment -->" +
                fragment + "<!--EndFragment --></body></html>");
  ZnStringRef html = nullptr;
  ASSERT_TRUE(clipboard_->CopyHtmlText(&html));
  EXPECT_EQ(Utf8(values_.Take(html)),
            "<html><body><!--StartFragment -->" + fragment + "<!--EndFragment --></body></html>");
}

// The offsets in the header are only claims. In the first row the start of 3 is taken as it
// stands, inside the header, while the end of 99999 is cut to the size of the data. An end before
// the start gives empty data, not a failure.
TEST(ClipboardTransferForms, HtmlHeadersThatLieStayInsideTheData) {
  struct Row {
    std::string data;
    std::string expected;
  };
  const Row rows[] = {
      {"StartHTML:3\r\nEndHTML:99999\r\n<a>", "rtHTML:3\r\nEndHTML:99999\r\n<a>"},
      {"Version:1\nstarthtml:-4\nENDHTML:2\n", ""},
      {"StartHTML:10\nEndHTML:5\nxxxxxxxxxxxx", ""},
      {"StartHTML:0\n<html>EndHTML:5\n", ""},
      {"StartHTML:0", ""},
  };
  for (const Row& row : rows) {
    ZnDataRef html = ZnClipboardDecodeHtml(reinterpret_cast<const uint8_t*>(row.data.data()),
                                           static_cast<uint32_t>(row.data.size()));
    ASSERT_NE(html, nullptr) << row.data;
    EXPECT_EQ(Bytes(html), row.expected) << row.data;
    ZnValueRelease(html);
  }
}

TEST_F(ClipboardTest, AFileListIsTheDropFilesFormAndReadsAsTextToo) {
  ASSERT_TRUE(clipboard_->AddFileList(values_.Text("/tmp/a\n/tmp/\xC3\xA9")));
  EXPECT_EQ(raw_->Types(),
            (std::vector<std::string>{"CF_HDROP", "Preferred DropEffect", "CF_UNICODETEXT", "CF_TEXT", "CF_LOCALE"}));
  const std::string list = raw_->DataOf("CF_HDROP");
  // The header is 20 bytes. Its first field, 0x14, is the offset of the names, which is also 20,
  // and the last field is 1 to say the names are wide.
  EXPECT_EQ(list.substr(0, 20), std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0", 20));
  // Each name has 6 characters and a terminator, which makes 14 bytes, and a final zero unit ends
  // the list: 14 + 14 + 2 = 30.
  EXPECT_EQ(list.substr(20), std::string("/\0t\0m\0p\0/\0a\0\0\0/\0t\0m\0p\0/\0\xE9\0\0\0\0\0", 30));
  EXPECT_EQ(raw_->DataOf("Preferred DropEffect"), std::string("\x01\0\0\0", 4));
  ZnStringRef files = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsFileList(&files));
  EXPECT_EQ(Utf8(values_.Take(files)), "/tmp/a\n/tmp/\xC3\xA9");
}

TEST_F(ClipboardTest, AFileListAloneAnswersAsTextAndKeepsTextThatWasThere) {
  raw_->PutOutside({{"CF_HDROP", std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0a\0b\0\0\0", 26)}});
  EXPECT_TRUE(clipboard_->HasFileList());
  EXPECT_TRUE(clipboard_->HasAnyText());
  // HasText asks for a real text type, while HasAnyText also accepts what can be turned into text,
  // as the file list is below.
  EXPECT_FALSE(clipboard_->HasText());
  ZnStringRef text = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  EXPECT_EQ(Utf8(values_.Take(text)), "a\nb");

  // The process owns the clipboard again, so the text and then the file list are writes over its
  // own contents.
  raw_->owned = true;
  clipboard_->Clear();
  ASSERT_TRUE(clipboard_->AddText(values_.Text("kept")));
  ASSERT_TRUE(clipboard_->AddFileList(values_.Text("/x")));
  // A file list brings its own text only when none is there, so the text added before it must
  // still be the one read.
  ASSERT_TRUE(clipboard_->CopyAsText(&text));
  EXPECT_EQ(Utf8(values_.Take(text)), "kept");
  ASSERT_TRUE(clipboard_->CopyAsFileList(&text));
  EXPECT_EQ(Utf8(values_.Take(text)), "/x");
}

// Covers text after the closing pair of zeros, an empty first name, a list with no end, an offset
// beyond the data and a header cut short; the last two give null. In the wide row the last
// character has only one of its two bytes and is left out.
TEST(ClipboardTransferForms, DropFilesListsStopAtTheirPairOfZerosOrTheData) {
  struct Row {
    std::string data;
    const char* expected;  // null: nothing reads
  };
  const Row rows[] = {
      {std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0one\0two\0\0junk", 32), "one\ntwo"},
      {std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0one\0\0", 26), ""},
      {std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0unended", 27), "unended"},
      {std::string("\xff\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0x", 21), nullptr},
      {std::string("\x14\0\0\0", 4), nullptr},
      {std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0x\0y", 23), "x"},
  };
  for (const Row& row : rows) {
    ZnStringRef text = ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(row.data.data()),
                                                 static_cast<uint32_t>(row.data.size()));
    if (row.expected == nullptr) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8(text), row.expected);
    ZnValueRelease(text);
  }
}

TEST_F(ClipboardTest, ImagesGoByTheirFirstBytesAndReadPngJpegGifThenBitmap) {
  const std::string png = "\x89PNG\r\n\x1a\nrest";
  const std::string gif = "GIF89a....";
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  const std::string jpeg_e1("\xFF\xD8\xFF\xE1\0\x10" "Exif", 10);
  // Builds a 14-byte file header, an information header of 16 + 108 = 124 bytes that starts with
  // its own size, 0x7c, and two bytes standing for the pixels.
  const std::string bmp = std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14) + std::string("\x7c\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\0", 16) +
                          std::string(108, '\0') + "px";
  EXPECT_FALSE(clipboard_->AddImage(values_.Data(jpeg_e1)));
  EXPECT_FALSE(clipboard_->AddImage(values_.Data("GIF87b....")));
  // The refused images must leave no item behind. The type goes by the exact first bytes, so a GIF
  // signature that is off by one letter is not accepted.
  EXPECT_EQ(raw_->GetItemCount(), 0u);
  ASSERT_TRUE(clipboard_->AddImage(values_.Data(bmp)));
  EXPECT_EQ(raw_->Types(), std::vector<std::string>{"CF_DIBV5"});
  // The clipboard form has no file header, so the first 14 bytes are dropped on the way in and
  // made anew on the way out.
  EXPECT_EQ(raw_->DataOf("CF_DIBV5"), bmp.substr(14));
  ZnDataRef out = nullptr;
  ASSERT_TRUE(clipboard_->CopyAsImage(&out));
  const std::string file = Bytes(values_.Take(out));
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(file.substr(14), bmp.substr(14));
  // The offset of the pixels in the rebuilt header: 14 + 124 = 138.
  EXPECT_EQ(static_cast<uint8_t>(file[10]), 138u);
  // The images come in reverse reading order, GIF, JPEG and then PNG, so each one has to win over
  // whatever was added before it.
  for (const std::string* image : {&gif, &jpeg, &png}) {
    ASSERT_TRUE(clipboard_->AddImage(values_.Data(*image)));
    ASSERT_TRUE(clipboard_->CopyAsImage(&out));
    EXPECT_EQ(Bytes(values_.Take(out)), *image);
  }
  EXPECT_TRUE(clipboard_->HasImage());
}

TEST_F(ClipboardTest, ABitmapReadsFromTheVersion5DibFirstAndFromAPlainDib) {
  // A 1x1 bitmap with a 40-byte header: its pixels follow the header.
  std::string dib(40, '\0');
  // Fills in the header size, a width and height of 1, one plane and 32 bits for each pixel, so
  // the four bytes added below are the whole image.
  dib[0] = 40;
  dib[4] = 1;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 32;
  dib += std::string("\x01\x02\x03\xFF", 4);
  raw_->PutOutside({{"CF_DIB", dib}});
  EXPECT_TRUE(clipboard_->HasWinBitmap());
  ZnDataRef bmp = nullptr;
  ASSERT_TRUE(clipboard_->CopyWinBitmap(&bmp));
  const std::string file = Bytes(values_.Take(bmp));
  EXPECT_EQ(file.size(), dib.size() + 14);
  // With the shorter header the pixels start at 14 + 40 = 54.
  EXPECT_EQ(static_cast<uint8_t>(file[10]), 54u);
  // The version 5 form is listed second here and must still be preferred.
  raw_->PutOutside({{"CF_DIB", dib}, {"CF_DIBV5", "v5v5"}});
  ASSERT_TRUE(clipboard_->CopyWinBitmap(&bmp));
  EXPECT_EQ(Bytes(values_.Take(bmp)).substr(14), "v5v5");
}

TEST(ClipboardGlobals, TheEngineMakesThreeAndDeletesThem) {
  ASSERT_TRUE(ZnEngineCreateClipboards());
  ASSERT_NE(Znclipboard, nullptr);
  ASSERT_NE(Zndragboard, nullptr);
  ASSERT_NE(Znselectionclipboard, nullptr);
  EXPECT_FALSE(Znclipboard->IsDragboard());
  EXPECT_TRUE(Zndragboard->IsDragboard());
  EXPECT_TRUE(Zndragboard->IsLocked());
  ZnEngineDeleteClipboards();
  // The globals are set back to null, so none is left pointing at a deleted clipboard.
  EXPECT_EQ(Znclipboard, nullptr);
  EXPECT_EQ(Zndragboard, nullptr);
  EXPECT_EQ(Znselectionclipboard, nullptr);
}

TEST(ClipboardGlobals, ShutdownEmptiesTheThree) {
  ASSERT_TRUE(ZnEngineCreateClipboards());
  ZnStringRef text = nullptr;
  ASSERT_TRUE(ZnStringCreateWithCString("kept", &text));
  for (ZnClipboard* clipboard : {Znclipboard, Znselectionclipboard, Zndragboard}) {
    ASSERT_TRUE(clipboard->AddText(text));
    EXPECT_FALSE(clipboard->IsEmpty());
  }
  // The test gives up its own reference before the clipboards are emptied, so from here on they
  // hold the text by themselves.
  ZnValueRelease(text);
  // Empties the clipboards but leaves them alive, so they can still be asked below and are deleted
  // in a separate step.
  ZnEngineEmptyClipboards();
  for (ZnClipboard* clipboard : {Znclipboard, Znselectionclipboard, Zndragboard}) EXPECT_TRUE(clipboard->IsEmpty());
  ZnEngineDeleteClipboards();
}

}  // namespace
