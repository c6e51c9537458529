// The clipboard formats as selection targets: which targets an item offers
// and in what form, which formats an owner's targets bring, and the bytes
// of each format made of its target's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/desktop_clipboard.h"

namespace {

// Runs the conversions both ways: items filled through the fixture are read as named targets,
// while target names and bytes go straight to the functions that turn them into formats. Payloads
// start as std::string, and Data wraps them in a ZnDataRef that its caller must release. The item
// tests use a raw_ and item_ made anew for each test; the others need no clipboard object.
ZnDataRef Data(const std::string& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

// A 1 × 1 bitmap file of 142 bytes (0x8e): a 14-byte file header, a 124-byte information header
// and one 4-byte pixel at offset 138 (0x8a). Lengths are passed because the literals hold NULs.
// Callers use substr(14) to drop the file header, which CF_DIBV5 does not carry.
std::string Bmp() {
  std::string bmp = std::string("BM\x8e\0\0\0\0\0\0\0\x8a\0\0\0", 14);
  bmp += std::string("\x7c\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x20\0", 16) + std::string(108, '\0') + "\x10\x20\x30\xFF";
  return bmp;
}

class ClipboardTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raw_ = new ZnPrivateRawClipboard();
    item_ = raw_->CreateNewItem();
    ASSERT_NE(item_, nullptr);
  }
  void TearDown() override {
    item_->Release();
    raw_->Release();
  }
  void Add(const char* type, const std::string& bytes) {
    ZnDataRef data = Data(bytes);
    EXPECT_TRUE(item_->AddRepresentation(type, data));
    ZnValueRelease(data);
  }
  ZnRawClipboard* raw_ = nullptr;
  ZnRawClipboardItem* item_ = nullptr;
};

TEST_F(ClipboardTargetsTest, AnItemOffersEachFormatAsItsTargetsInItsOrder) {
  Add("CF_UNICODETEXT", std::string("h\0\xe9\0\xac\x20", 6));
  Add("CF_TEXT", "h\xe9\x80");
  // The locale brings no target of its own, so it is absent from the names expected below.
  Add("CF_LOCALE", std::string("\x09\x04\0\0", 4));
  ZnDataRef html = ZnClipboardEncodeHtmlFragment(reinterpret_cast<const uint8_t*>("<b>x</b>"), 8);
  ASSERT_TRUE(item_->AddRepresentation("HTML Format", html));
  ZnValueRelease(html);
  Add("CF_DIBV5", Bmp().substr(14));
  Add("application/x-own", "mine");
  std::vector<std::string> names;
  std::vector<ZnSelectionTarget> targets = ZnClipboardTargetsOfItem(item_);
  for (const ZnSelectionTarget& target : targets) names.push_back(target.name);
  EXPECT_EQ(names, (std::vector<std::string>{"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/html",
                                             "image/bmp", "application/x-own"}));
  // The UTF-16 units 0068, 00E9 and 20AC become one, two and three bytes of UTF-8, while STRING
  // passes on the CF_TEXT bytes unchanged.
  EXPECT_EQ(targets[0].bytes, "h\xc3\xa9\xe2\x82\xac");
  EXPECT_EQ(targets[2].bytes, "h\xe9\x80");
  EXPECT_EQ(targets[4].bytes, "<html><body><!--StartFragment --><b>x</b><!--EndFragment --></body></html>");
  EXPECT_EQ(targets[5].bytes, Bmp());
  EXPECT_EQ(targets[6].bytes, "mine");
}

TEST_F(ClipboardTargetsTest, AFileListGoesAsFileUris) {
  ZnStringRef paths = nullptr;
  // One string carries both paths, split at the newline; each becomes its own URI line.
  ASSERT_TRUE(ZnStringCreateWithCString("/tmp/a b\n/x/%", &paths));
  ZnDataRef list = ZnClipboardEncodeFileList(paths);
  ZnValueRelease(paths);
  ASSERT_TRUE(item_->AddRepresentation("CF_HDROP", list));
  ZnValueRelease(list);
  std::vector<ZnSelectionTarget> targets = ZnClipboardTargetsOfItem(item_);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "text/uri-list");
  EXPECT_EQ(targets[0].bytes, "file:///tmp/a%20b\r\nfile:///x/%25\r\n");
}

TEST(ClipboardTargets, AnOwnersTargetsBringTheFormatsInTheEnginesOrder) {
  // TIMESTAMP and SAVE_TARGETS bring no format, and the result does not follow this order:
  // text/rtf is last here, yet its format comes third.
  const std::vector<std::string> targets = {"TIMESTAMP", "image/png", "text/plain;charset=utf-8", "STRING",
                                            "image/bmp", "text/uri-list", "SAVE_TARGETS", "text/rtf"};
  EXPECT_EQ(ZnClipboardTypesOfTargets(targets),
            (std::vector<std::string>{"CF_UNICODETEXT", "CF_TEXT", "Rich Text Format", "PNG", "CF_DIBV5", "CF_HDROP"}));
  EXPECT_EQ(ZnClipboardTargetForType("CF_UNICODETEXT", targets), "text/plain;charset=utf-8");
  EXPECT_EQ(ZnClipboardTargetForType("CF_UNICODETEXT", {"UTF8_STRING", "text/plain;charset=utf-8"}), "UTF8_STRING");
  EXPECT_EQ(ZnClipboardTargetForType("GIF", targets), "");
}

TEST(ClipboardTargets, TargetBytesBecomeTheFormatsBytes) {
  struct Row {
    const char* type;
    const char* target;
    std::string bytes;
    std::string expected;
  };
  // In the first HTML row the header takes 105 bytes and the opening tags with their marker 33, so
  // the fragment starts at 138, ends 8 bytes later at 146, and 33 closing bytes reach 179. The
  // last row is UTF-16 after an FF FE mark; its offsets count the 3 converted bytes, 138 + 3 =
  // 141.
  const Row rows[] = {
      {"CF_UNICODETEXT", "UTF8_STRING", "h\xc3\xa9", std::string("h\0\xe9\0", 4)},
      {"CF_TEXT", "STRING", "h\xe9", "h\xe9"},
      {"CF_DIBV5", "image/bmp", Bmp(), Bmp().substr(14)},
      {"HTML Format", "text/html", "<i>y</i>",
       "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000179\r\nStartFragment:0000000138\r\n"
       "EndFragment:0000000146\r\n<html><body><!--StartFragment --><i>y</i><!--EndFragment --></body></html>"},
      {"HTML Format", "text/html", std::string("\xff\xfe<\0p\0>\0", 8),
       "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000174\r\nStartFragment:0000000138\r\n"
       "EndFragment:0000000141\r\n<html><body><!--StartFragment --><p><!--EndFragment --></body></html>"},
  };
  for (const Row& row : rows) {
    std::string data;
    ASSERT_TRUE(ZnClipboardTypeDataOfTarget(row.type, row.target, row.bytes, &data)) << row.type;
    EXPECT_EQ(data, row.expected) << row.type;
  }
  std::string list;
  // The comment and the empty line are dropped, LF and CR LF both end a line, a web address stays
  // whole, and the incomplete escape %2 is kept as text.
  ASSERT_TRUE(ZnClipboardTypeDataOfTarget("CF_HDROP", "text/uri-list",
                                          "#c\nfile:///a%20b\r\nhttp://host/x\nfile://localhost/c%2\n\nfile:///%C3%A9\n",
                                          &list));
  ZnStringRef paths = ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(list.data()),
                                                static_cast<uint32_t>(list.size()));
  ASSERT_NE(paths, nullptr);
  ZnDataRef utf8 = nullptr;
  ASSERT_TRUE(ZnStringEncode(paths, kZnStringEncodingUTF8, false, &utf8));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(utf8)), ZnDataGetLength(utf8)),
            "/a b\nhttp://host/x\n/c%2\n/\xc3\xa9");
  ZnValueRelease(utf8);
  ZnValueRelease(paths);
}

}  // namespace
