// The stack-file container: headers and their versions, the legacy text
// header, the prologue and the version a save writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objects/stack_file.h"
#include "stack_file_test_support.h"

namespace {

// Feeds small byte vectors through memory handles to pin how a stack file begins and ends: which
// headers parse, which versions are refused and with what message, and what a save writes. Header
// and LegacyHeader build the two header forms, Start runs the reader on one vector and gathers its
// results, and table-driven tests compare them. The reader also sets the global Znforeigncharset
// from the prologue, so the test that checks it must restore it afterwards.
Bytes Header(const char* text) { return Bytes(text, text + 8); }

// Zero-fills the text up to the fixed legacy size, so whatever is concatenated after it lands
// where the prologue begins. Text longer than that size would be cut.
Bytes LegacyHeader(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(kZnStackFileLegacyHeaderSize, 0);
  return bytes;
}

const std::string kLegacyText =
    "#!/bin/sh\n# Orbatine 2.4 stack\n# The following is not ASCII text,\n"
    "# so now would be a good time to q out of more\f\nexec zn $0 \"$@\"\n";

// What ZnStackFileReadStart makes of the bytes (with an empty prologue
// after a header).
struct StartOutcome {
  int32_t status;
  uint32_t version;
  std::string message;
};

StartOutcome Start(const Bytes& bytes) {
  ReadHandle in(bytes);
  StartOutcome outcome = {0, 0, ""};
  const char* message = nullptr;
  outcome.status = ZnStackFileReadStart(in.get(), false, &outcome.version, &message);
  // No message becomes an empty string, so an empty message in the expected rows means the reader
  // gave none.
  if (message != nullptr) outcome.message = message;
  return outcome;
}

// Each of the last four characters is a digit that can exceed 9: A counts 10, so A000 is 10 × 1000
// = 10000, and z counts 61, so zz00 is 61000 + 6100 = 67100.
TEST(StackFileTest, HeaderVersions) {
  struct {
    const char* header;
    bool parses;
    uint32_t version;
  } cases[] = {
      {"QUOR2700", true, 2700}, {"QUOR5500", true, 5500}, {"QUOR7000", true, 7000},
      {"QUOR8000", true, 8000}, {"QUOR8100", true, 8100}, {"QUORA000", true, 10000},
      {"QUORzz00", true, 67100}, {"QUOR-700", false, 0},  {"quor8100", false, 0},
      {"QUOX8100", false, 0},   {"QUOR81 0", false, 0},
  };
  for (const auto& c : cases) {
    uint32_t version = 0;
    EXPECT_EQ(ZnStackFileParseHeader(reinterpret_cast<const uint8_t*>(c.header), &version), c.parses) << c.header;
    if (c.parses) {
      EXPECT_EQ(version, c.version) << c.header;
    }
  }
}

TEST(StackFileTest, ReadingTheStartOfAFile) {
  // Four bytes: the foreign switch off, kind 2, and a two-byte length of 0 for the creator text.
  // The broken row drops the last one, cutting that length in half.
  const Bytes prologue = Hex("00 02 00 00");
  struct {
    const char* label;
    Bytes bytes;
    StartOutcome expected;
  } cases[] = {
      {"8100", Concat({Header("QUOR8100"), prologue}), {0, 8100, ""}},
      {"2700", Concat({Header("QUOR2700"), prologue}), {0, 2700, ""}},
      {"newer", Concat({Header("QUOR8101"), prologue}), {2, 0, "stack was produced by a newer version"}},
      {"much newer", Concat({Header("QUORA000"), prologue}), {2, 0, "stack was produced by a newer version"}},
      {"legacy 2.4", Concat({LegacyHeader(kLegacyText), prologue}), {0, 2400, ""}},
      {"legacy 1.3", Concat({LegacyHeader("#!/bin/sh\n# Orbatine 1.3 stack\n"), prologue}), {0, 1300, ""}},
      {"legacy with CR LF",
       Concat({LegacyHeader("#!/bin/sh\r\n# Orbatine 2.4 stack\r\n# The following is not ASCII text,\r\n"), prologue}),
       {2, 0, "stack was corrupted by a non-binary file transfer"}},
      {"legacy with CR", Concat({LegacyHeader("#!/bin/sh\r# Orbatine 2.4 stack\r"), prologue}),
       {2, 0, "stack was corrupted by a non-binary file transfer"}},
      // Not a stack file: no message, so the caller tries other kinds.
      {"script text", LegacyHeader("script \"Installer\"\non startUp\nend startUp\n"), {0, 0, ""}},
      {"short", Hex("'QUO'"), {0, 0, ""}},
      {"broken prologue", Concat({Header("QUOR7000"), Hex("00 02 00")}), {2, 0, "stack is corrupted, check for ~ backup file"}},
  };
  for (const auto& c : cases) {
    StartOutcome outcome = Start(c.bytes);
    EXPECT_EQ(outcome.status, c.expected.status) << c.label;
    // The version is compared only on success; the 0 in failing rows is not checked. Status 0 with
    // version 0 is the outcome for bytes that are not a stack file.
    if (c.expected.status == 0) {
      EXPECT_EQ(outcome.version, c.expected.version) << c.label;
    }
    EXPECT_EQ(outcome.message, c.expected.message) << c.label;
  }
}

TEST(StackFileTest, LegacyHeaderBytes) {
  EXPECT_EQ(kLegacyText.size(), 130u);
  EXPECT_EQ(Bytes(kZnStackFileLegacyHeader.begin(), kZnStackFileLegacyHeader.end()), LegacyHeader(kLegacyText));
}

TEST(StackFileTest, PrologueSetsTheForeignSwitchAndKindOneTexts) {
  SwitchGuard guard(Znforeigncharset, false);
  // Switch on, kind 2, then a text whose length of 3 counts its closing zero, then the tag 03.
  Bytes foreign = Concat({Header("QUOR2700"), Hex("01 02 00 03 'ab' 00 03")});
  ReadHandle in(foreign);
  uint32_t version = 0;
  const char* message = nullptr;
  ASSERT_EQ(ZnStackFileReadStart(in.get(), true, &version, &message), kZnIOStatusOk);
  EXPECT_TRUE(Znforeigncharset);
  // The creator text is read and dropped; the tag byte comes next.
  uint8_t tag;
  ASSERT_EQ(ZnIOReadUInt8(&tag, in.get()), kZnIOStatusOk);
  EXPECT_EQ(tag, kZnStackFileTagStack);

  // Kind 1 carries two more texts, read only when the mode asks.
  Bytes kind1 = Concat({Header("QUOR7000"), Hex("00 01 00 00 00 02 'x' 00 00 00 03")});
  for (bool read_texts : {false, true}) {
    ReadHandle start(kind1);
    ASSERT_EQ(ZnStackFileReadStart(start.get(), read_texts, &version, &message), kZnIOStatusOk);
    // The earlier read left the switch true, so the first pass also shows that a zero byte turns
    // it off.
    EXPECT_FALSE(Znforeigncharset);
    ASSERT_EQ(ZnIOReadUInt8(&tag, start.get()), kZnIOStatusOk);
    // Without the texts, the next byte is the high byte of the length of 'x', hence 0; with them,
    // both are consumed and the tag follows.
    EXPECT_EQ(tag, read_texts ? kZnStackFileTagStack : 0);
  }
}

// -1 asks for no particular version and gives 7000, or 8100 when the content needs 8000. A request
// above 7000 drops to 7000 if no more is needed (7001 with 2400), while one at or below it stands
// even when the content needs more (2700 with 8000).
TEST(StackFileTest, SaveVersions) {
  // The version chosen, and the header it writes.
  struct {
    int32_t asked;
    uint32_t needed;
    uint32_t version;
    const char* header;
  } cases[] = {
      {-1, 2400, 7000, "QUOR7000"}, {-1, 7000, 7000, "QUOR7000"}, {-1, 8000, 8100, "QUOR8100"},
      {8100, 2400, 7000, "QUOR7000"}, {7001, 2400, 7000, "QUOR7000"}, {8100, 8000, 8100, "QUOR8100"},
      {5500, 2400, 5500, "QUOR5500"}, {6000, 2400, 6000, "QUOR5500"}, {2700, 8000, 2700, "QUOR2700"},
      {5499, 2400, 5499, "QUOR2700"}, {8050, 8050, 8050, "QUOR8000"}, {9000, 8100, 9000, "QUOR8100"},
  };
  for (const auto& c : cases) {
    uint32_t version = ZnStackFileChooseSaveVersion(c.asked, c.needed);
    EXPECT_EQ(version, c.version) << c.asked << " " << c.needed;
    WriteHandle out;
    ASSERT_EQ(ZnStackFileWriteStart(out.get(), version), kZnIOStatusOk);
    EXPECT_EQ(out.Take(), Concat({Header(c.header), Hex("00 02 00 00")})) << c.asked << " " << c.needed;
  }
  // Below 2700 the legacy text header.
  WriteHandle out;
  ASSERT_EQ(ZnStackFileWriteStart(out.get(), 2400), kZnIOStatusOk);
  EXPECT_EQ(out.Take(), Concat({LegacyHeader(kLegacyText), Hex("00 02 00 00")}));
  // Pairs of version and result: each steps down to the nearest of 8100, 8000, 7000, 5500 and
  // 2700, so 8099 gives 8000. Versions below 2700 pass unchanged.
  const uint32_t clamps[][2] = {{9000, 8100}, {8100, 8100}, {8099, 8000}, {7999, 7000}, {6000, 5500},
                                {5499, 2700}, {2700, 2700}, {2699, 2699}, {2400, 2400}};
  for (const auto& clamp : clamps) EXPECT_EQ(ZnStackFileVersionClamp(clamp[0]), clamp[1]) << clamp[0];
}

TEST(StackFileTest, EndByte) {
  ReadHandle good(Hex("00"));
  EXPECT_EQ(ZnStackFileReadEnd(good.get()), kZnIOStatusOk);
  ReadHandle bad(Hex("03"));
  EXPECT_EQ(ZnStackFileReadEnd(bad.get()), kZnIOStatusError);
  // Running out of bytes is an error too, so a file cut short before its end byte is not taken as
  // complete.
  ReadHandle missing(Bytes{});
  EXPECT_EQ(ZnStackFileReadEnd(missing.get()), kZnIOStatusError);
}

}  // namespace
