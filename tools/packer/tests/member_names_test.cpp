// Member names: what the payload accepts, in Windows-1252, and what it
// refuses, with the reason.
#include <gtest/gtest.h>

#include "payload/member_names.h"

namespace {

// Each case goes both ways: the path becomes its native name, and that name must turn back into
// exactly the same UTF-8, so the mapping loses nothing.
TEST(MemberNamesTest, AcceptedNamesBecomeWindows1252) {
  const struct {
    const char* path;
    // The native form is compared byte for byte; the three UTF-8 bytes of the euro sign shrink to
    // the single byte 0x80.
    std::string native;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"folder/sub/file", "folder/sub/file"},
      {"caf\xC3\xA9.txt", "caf\xE9.txt"},          // U+00E9
      {"\xE2\x82\xAC" "uro", "\x80uro"},           // U+20AC, the euro sign
      {"\xC5\xA0koda/\xC3\x86r\xC3\xB8", "\x8Akoda/\xC6r\xF8"},
      {"\xC2\x81", "\x81"},                         // a C1 control stands for itself
      {"..hidden/x..", "..hidden/x.."},             // dots inside a part are fine
  };
  for (const auto& c : cases) {
    std::string native, reason;
    EXPECT_TRUE(MemberNameFromPath(c.path, &native, &reason)) << c.path << ": " << reason;
    EXPECT_EQ(native, c.native) << c.path;
    EXPECT_EQ(MemberNameToUtf8(native), c.path);
  }
}

TEST(MemberNamesTest, RefusedNames) {
  const struct {
    // A std::string, since one case holds a NUL: built with its length of 8 it stays whole, where
    // a plain C string would end after nul.
    std::string path;
    const char* reason;
  } cases[] = {
      {"", "empty name"},
      {"/etc/passwd", "begins with \"/\""},
      {"../up", "\"..\" as a part"},
      {"a/../../up", "\"..\" as a part"},
      {"a/./b", "\".\" as a part"},
      {"a//b", "empty part"},
      {"trailing/", "empty part"},
      {"back\\slash", "\"\\\""},
      {"C:drive", "colon"},
      {"file:stream", "colon"},
      {std::string("nul\0byte", 8), "NUL"},
      {"tab\tname", "control character (U+0009)"},
      {"two\nlines", "control character (U+000A)"},
      {"folder\r/x", "control character (U+000D)"},
      {"escape\x1B", "control character (U+001B)"},
      {"\x01", "control character (U+0001)"},
      {"delete\x7F", "control character (U+007F)"},
      {"\xC4\x80", "Windows-1252"},            // U+0100
      {"\xF0\x9F\x98\x80", "Windows-1252"},    // beyond the BMP
      {"\xFF.txt", "Windows-1252"},            // not UTF-8
      {"\xC0\xAE\xC0\xAE/x", "Windows-1252"},  // overlong dots
      {"\xED\xA0\x80", "Windows-1252"},        // a surrogate
      {"\xC3", "Windows-1252"},                // cut short
      {std::string(65536, 'n'), "65,535"},
  };
  for (const auto& c : cases) {
    std::string native, reason;
    EXPECT_FALSE(MemberNameFromPath(c.path, &native, &reason)) << c.path;
    // Only a part of the reason is matched, so its wording may grow but must keep that part.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
  }
}

TEST(MemberNamesTest, PrintableNamesKeepControlsOnTheirLine) {
  EXPECT_EQ(PrintableName("plain/caf\xC3\xA9.txt"), "plain/caf\xC3\xA9.txt");
  // Tab, line feed and carriage return become letter escapes, other controls two hex digits. The
  // literal is split after \x01 because the hex escape would otherwise take in the e that follows.
  EXPECT_EQ(PrintableName("a\tb\nc\rd\x01" "e\x7F"), "a\\tb\\nc\\rd\\x01e\\x7F");
}

}  // namespace
