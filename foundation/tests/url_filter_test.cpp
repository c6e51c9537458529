// URL encoding of a text's UTF-8 bytes and decoding back to text: the
// copied characters, "+" for a space, "%0D%0A" for a line feed, escapes of
// either case, and the missing or non-hexadecimal digits that count as 0.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

std::u16string UnitsOf(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  if (!units.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(units.size()), units.data());
  return units;
}

std::string NativeOf(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

std::string Encode(ZnStringRef string) {
  Held out;
  EXPECT_TRUE(ZnUrlEncode(string, out.out()));
  EXPECT_TRUE(ZnStringIsNative(out.get()));
  return NativeOf(out.get());
}

std::u16string Decode(const std::string& text) {
  Held string(MakeString(text));
  Held out;
  EXPECT_TRUE(ZnUrlDecode(string.get(), out.out()));
  return UnitsOf(out.get());
}

TEST(UrlFilterTest, EncodesByteByByte) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"a b", "a+b"},
      {u"\n", "%0D%0A"},
      {u"\r\n", "%0D%0D%0A"},
      {u"\u00E9", "%C3%A9"},
      {u"\u20AC", "%E2%82%AC"},
      {u"\U0001F600", "%F0%9F%98%80"},
      {u"AZaz09*-._", "AZaz09*-._"},
      {u"~!#$&'()+,/:;=?@[]", "%7E%21%23%24%26%27%28%29%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
      {u"%", "%25"},
      {u"\t", "%09"},
      {std::u16string(1, u'\0'), "%00"},
      {u"\u007F", "%7F"},
  };
  for (const auto& [text, expected] : cases) {
    Held string(MakeUnicodeString(text));
    EXPECT_EQ(Encode(string.get()), expected) << expected;
  }
}

TEST(UrlFilterTest, EncodesNativeStringsThroughUTF8) {
  // Native 0xE9 is U+00E9 and 0x80 is the euro sign.
  Held string(MakeString("caf\xE9 \x80"));
  EXPECT_EQ(Encode(string.get()), "caf%C3%A9+%E2%82%AC");
}

TEST(UrlFilterTest, DecodesCharacterByCharacter) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"", u""},
      {"a+b", u"a b"},
      {"%0D%0A", u"\n"},
      {"%0d%0a", u"\n"},
      {"%0A", u"\n"},
      {"%0D", u""},                 // an encoded carriage return is dropped
      {"\r", u"\n"},                // a carriage return becomes a line feed
      {"\r\n", u"\n"},              // and a line feed right after it goes
      {"\r\r\n", u"\n\n"},
      {"\n", u"\n"},
      {"%c3%a9", u"\u00E9"},
      {"%C3%A9", u"\u00E9"},
      {"%E2%82%AC", u"\u20AC"},
      {"%F0%9F%98%80", u"\U0001F600"},
      {"%41%42", u"AB"},
      {"%4", u"@"},                 // a missing digit counts as 0
      {"%4G", u"@"},                // as does a non-hexadecimal one
      {"%G4", std::u16string(1, u'\x04')},
      {"%", std::u16string(1, u'\0')},
      {"%zzA", std::u16string(u"\0A", 2)},
      {"100%25", u"100%"},
      {"a*b-c.d_e~", u"a*b-c.d_e~"},
      {"%2B+", u"+ "},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Decode(text), expected) << text;
}

TEST(UrlFilterTest, DecodedTextIsNativeWhenItCanBe) {
  Held string(MakeString("caf%C3%A9"));
  Held out;
  ASSERT_TRUE(ZnUrlDecode(string.get(), out.out()));
  EXPECT_TRUE(ZnStringIsNative(out.get()));
  EXPECT_EQ(NativeOf(out.get()), "caf\xE9");
}

TEST(UrlFilterTest, RoundTripsText) {
  const std::u16string texts[] = {
      u"plain", u"with space", u"line one\nline two", u"\u00E9\u00E8\u20AC\U0001F600", u"%+&=?",
  };
  for (const std::u16string& text : texts) {
    Held string(MakeUnicodeString(text));
    EXPECT_EQ(Decode(Encode(string.get())), text);
  }
}

}  // namespace
