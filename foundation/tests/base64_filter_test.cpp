// Base64: the RFC 4648 vectors, the line feed after every 72 characters,
// the lenient decoder (skipped characters, padding by "=", NUL or the end,
// stopping after the first padded group) and round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

using Bytes = std::vector<uint8_t>;

ZnDataRef MakeData(const std::string& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

std::string TextOf(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

std::string BytesOf(ZnDataRef data) {
  const uint32_t length = ZnDataGetLength(data);
  if (length == 0) return {};
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), length);
}

std::string Encode(const std::string& bytes) {
  Held data(MakeData(bytes));
  Held text;
  EXPECT_TRUE(ZnBase64Encode(data.get(), text.out()));
  EXPECT_TRUE(ZnStringIsNative(text.get()));
  return TextOf(text.get());
}

std::string Decode(const std::string& text) {
  Held string(MakeString(text));
  Held data;
  EXPECT_TRUE(ZnBase64Decode(string.get(), data.out()));
  return BytesOf(data.get());
}

std::string Sequence(size_t count) {
  std::string bytes(count, 0);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

TEST(Base64FilterTest, EncodesTheRfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Encode(plain), encoded) << plain;
    EXPECT_EQ(Decode(encoded), plain) << encoded;
  }
  EXPECT_EQ(Encode(std::string("\xFF\xFE\xFD\x00", 4)), "//79AA==");
  EXPECT_EQ(Encode(std::string("\xFB\xEF", 2)), "++8=");
}

TEST(Base64FilterTest, EmptyDataGivesTheEmptyString) {
  Held data(MakeData(""));
  Held text;
  ASSERT_TRUE(ZnBase64Encode(data.get(), text.out()));
  EXPECT_EQ(text.get(), kZnEmptyString);
}

TEST(Base64FilterTest, BreaksLinesAfterEvery72Characters) {
  // 54 bytes fill exactly one line, which still ends in a line feed.
  const std::string line54 = Encode(Sequence(54));
  ASSERT_EQ(line54.size(), 73u);
  EXPECT_EQ(line54[72], '\n');
  EXPECT_EQ(line54.find('\n'), 72u);

  // 55 bytes: a full line, a line feed, and one padded group.
  const std::string line55 = Encode(Sequence(55));
  ASSERT_EQ(line55.size(), 77u);
  EXPECT_EQ(line55.substr(0, 73), line54);
  EXPECT_EQ(line55.substr(75), "==");
  EXPECT_EQ(line55.find('\n', 73), std::string::npos);

  // 51 bytes (17 groups) end short of the line: no line feed at all; 52 and
  // 53 bytes make 18 groups, the last one padded, and so a full line.
  EXPECT_EQ(Encode(Sequence(51)).find('\n'), std::string::npos);
  for (size_t count : {size_t{52}, size_t{53}}) {
    const std::string text = Encode(Sequence(count));
    ASSERT_EQ(text.size(), 73u) << count;
    EXPECT_EQ(text[72], '\n');
    EXPECT_EQ(text[71], '=');
  }

  // Longer inputs: every line but the last is 72 characters.
  for (size_t count : {size_t{106}, size_t{108}, size_t{109}, size_t{1000}}) {
    const std::string text = Encode(Sequence(count));
    size_t start = 0;
    size_t characters = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
      EXPECT_EQ(at - start, 72u) << count;
      characters += at - start;
      start = at + 1;
    }
    characters += text.size() - start;
    EXPECT_LE(text.size() - start, 72u);
    EXPECT_EQ(characters, (count + 2) / 3 * 4) << count;
    EXPECT_EQ(text.back() == '\n', (count + 2) / 3 % 18 == 0) << count;
  }
}

TEST(Base64FilterTest, DecodesLeniently) {
  const std::pair<std::string, std::string> cases[] = {
      {"YQ==", "a"},
      {"YQ", "a"},            // the end pads the group
      {"YQ=", "a"},
      {"YWI", "ab"},
      {"Y", ""},              // one character gives nothing
      {"YQ==YWJj", "a"},      // text after the first padded group is ignored
      {"YWJj=YWJj", "abc"},   // "=" at the start of a group ends the text
      {"Y W\nJ\r\nj", "abc"},  // line breaks and spaces are skipped
      {"#Y!W?J-j~", "abc"},
      {std::string("YW\0Jj", 5), "a"},  // NUL pads like "="
      {"", ""},
      {"====", ""},
      {"\n\n", ""},
      {"Zm9vYmFy", "foobar"},
      {"Zm9v\nYmFy\n", "foobar"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Decode(text), expected) << text;
}

TEST(Base64FilterTest, DecodesTheCharactersOfUnicodeStrings) {
  Held string(MakeUnicodeString(u"Y\u2028W\u00E9Jj"));
  Held data;
  ASSERT_TRUE(ZnBase64Decode(string.get(), data.out()));
  EXPECT_EQ(BytesOf(data.get()), "abc");
}

TEST(Base64FilterTest, RoundTrips) {
  for (size_t count : {size_t{1}, size_t{2}, size_t{3}, size_t{54}, size_t{55}, size_t{56}, size_t{256},
                       size_t{4099}}) {
    const std::string bytes = Sequence(count);
    EXPECT_EQ(Decode(Encode(bytes)), bytes) << count;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(Decode(Encode(all)), all);
}

}  // namespace
