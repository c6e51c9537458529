// Reading whole HyperCard stack files written by the stack writer: the three
// containers, the blocks, records and resources, and the failures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hc_stack_writer.h"
#include "hypercard/hc_importer.h"
#include "hypercard/hc_status.h"

namespace {

// Builds HyperCard stack files in memory and checks what the importer makes of them. Fixture
// parses a text description into a plan, which a test may alter. File then writes the plan's forks
// and wraps them in the chosen container, and Read hands the bytes to the importer. The tests look
// at the return value (0 for a stack that was read, 2 for the failures here), at the filled
// ZnHCStack, and at the status text. That text is not tied to a stack object, so it has to be
// checked before the next Read.
enum class Form { kBare, kMacBinary, kBinHex };

// EXPECT is used because a gtest ASSERT cannot return from a function that yields a value. A bad
// description is therefore reported with the parser's error, and the test goes on with whatever
// plan was filled. A fixture file that cannot be opened reaches the parser as empty text.
HcStackPlan Fixture(const char* name) {
  std::ifstream in(std::string(KESTROVA_HC_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  HcStackPlan plan;
  std::string error;
  EXPECT_TRUE(ParseHcStackDescription(text.str(), plan, error)) << error;
  return plan;
}

// The bare form returns the data fork alone, so the plan's resources and the type argument have no
// effect there. The type matters only to the two wrapped forms, where Failures passes "TEXT" to
// have the file refused.
std::vector<uint8_t> File(const HcStackPlan& plan, Form form, const std::string& type = "STAK") {
  std::vector<uint8_t> data = HcWriteDataFork(plan), resources = HcWriteResourceFork(plan);
  switch (form) {
    case Form::kBare: return data;
    case Form::kMacBinary: return HcWrapMacBinary("Mac Stack", type, data, resources);
    case Form::kBinHex: return HcWrapBinHex("Hex Stack", type, data, resources);
  }
  // The switch returns for every Form; this covers a value outside the enumerators.
  return {};
}

// The bytes come from memory and the path is only a label. It becomes the name of a bare stack and
// appears in the status text, so changing it breaks both expectations.
uint32_t Read(const std::vector<uint8_t>& file, ZnHCStack& r_stack) {
  return ZnHCReadStackFile("/tmp/some/path.stack", file.data(), file.size(), r_stack);
}

// Finds a card by id, so the checks do not depend on the order of stack.cards. The pointer refers
// into the stack and lasts only until its cards change. An unknown id gives null, so callers
// assert before using it.
const ZnHCCardRecord* Card(const ZnHCStack& stack, uint32_t id) {
  for (const ZnHCCardRecord& card : stack.cards)
    if (card.id == id) return &card;
  return nullptr;
}

class HCImportForms : public testing::TestWithParam<Form> {};

TEST_P(HCImportForms, ReadsTheWholeStack) {
  ZnHCStack stack;
  ASSERT_EQ(Read(File(Fixture("basic.txt"), GetParam()), stack), 0u) << ZnHCImportStatusText();
  switch (GetParam()) {
    // Bare data brings no file name, so the stack takes the path given by Read; the wrapped forms
    // bring the name File put in them.
    case Form::kBare: EXPECT_EQ(stack.name, "/tmp/some/path.stack"); break;
    case Form::kMacBinary: EXPECT_EQ(stack.name, "Mac Stack"); break;
    case Form::kBinHex: EXPECT_EQ(stack.name, "Hex Stack"); break;
  }
  EXPECT_EQ(stack.version, 2);
  EXPECT_EQ(stack.card_width, 400);
  EXPECT_EQ(stack.card_height, 300);
  EXPECT_EQ(stack.script, "on openStack\n  if x <> 1 and y <= 2 and z >= 3 then put \\ into w\nend openStack");

  // Sizes are asserted rather than expected, because the lines after them index the vector and a
  // failed ASSERT leaves the test first.
  ASSERT_EQ(stack.fonts.size(), 2u);
  EXPECT_EQ(stack.fonts[1].id, 20);
  EXPECT_EQ(stack.fonts[1].name, "Times");
  ASSERT_EQ(stack.styles.size(), 2u);
  EXPECT_EQ(stack.styles[0].number, 1);
  // A style names its font by id, not by position: 20 is Times, the second entry of the font
  // table.
  EXPECT_EQ(stack.styles[0].font_id, 20);
  EXPECT_EQ(stack.styles[0].text_style, 0x57);
  EXPECT_EQ(stack.styles[0].text_size, 14);
  EXPECT_EQ(stack.styles[1].text_style, 0x1155);

  // Cards in page order with their marks.
  ASSERT_EQ(stack.card_order.size(), 3u);
  // The order 3002, 3001, 3003 differs from the order of the ids, so a list sorted by id would
  // fail here.
  EXPECT_EQ(stack.card_order[0].card_id, 3002u);
  EXPECT_FALSE(stack.card_order[0].marked);
  EXPECT_EQ(stack.card_order[1].card_id, 3001u);
  EXPECT_TRUE(stack.card_order[1].marked);
  EXPECT_EQ(stack.card_order[2].card_id, 3003u);
  EXPECT_TRUE(stack.card_order[2].marked);

  ASSERT_EQ(stack.backgrounds.size(), 2u);
  const ZnHCCardRecord& background = stack.backgrounds[0];
  EXPECT_EQ(background.id, 2000u);
  EXPECT_EQ(background.bitmap_id, 1200u);
  EXPECT_EQ(background.flags, 0x08);
  EXPECT_EQ(background.name, "Main");
  EXPECT_EQ(background.script, "on mouseUp\nbeep\nend mouseUp");
  ASSERT_EQ(background.parts.size(), 2u);
  const ZnHCPart& button = background.parts[0];
  EXPECT_EQ(button.type, 1);
  EXPECT_EQ(button.name, "Shared");
  EXPECT_EQ(button.x, 20);
  EXPECT_EQ(button.y, 10);
  EXPECT_EQ(button.width, 100);
  EXPECT_EQ(button.height, 21);
  EXPECT_EQ(button.flags, 0x80);
  EXPECT_EQ(button.style, 3);
  EXPECT_EQ(button.script, "on mouseUp\n  go next\nend mouseUp");
  const ZnHCPart& notes = background.parts[1];
  EXPECT_EQ(notes.type, 2);
  EXPECT_EQ(notes.flags, 0x0100);
  EXPECT_EQ(notes.text_font, 3);
  EXPECT_EQ(notes.line_height, 16);
  ASSERT_EQ(background.contents.size(), 1u);
  // Text held by the background carries card id 0, whereas the contents of card 3001 below carry
  // that card's id.
  EXPECT_EQ(background.contents[0].card_id, 0u);
  EXPECT_FALSE(background.contents[0].card_part);
  EXPECT_EQ(background.contents[0].text, "Background text");

  ASSERT_EQ(stack.cards.size(), 3u);
  const ZnHCCardRecord* first = Card(stack, 3001);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->background_id, 2000u);
  EXPECT_EQ(first->name, "First");
  EXPECT_EQ(first->script, "on openCard\n  put <>\nend openCard");
  ASSERT_EQ(first->parts.size(), 2u);  // the part of type 7 is skipped
  EXPECT_EQ(first->parts[0].icon_id, 2002);
  EXPECT_EQ(first->parts[0].style, 1);
  ASSERT_EQ(first->contents.size(), 2u);
  EXPECT_EQ(first->contents[0].card_id, 3001u);
  EXPECT_EQ(first->contents[0].part_id, 2);
  // The two contents differ in card_part: part 2 belongs to the background, part 4 to the card
  // itself.
  EXPECT_FALSE(first->contents[0].card_part);
  EXPECT_EQ(first->contents[0].text, "Line one\nLine two\x0E");
  EXPECT_TRUE(first->contents[1].card_part);
  EXPECT_EQ(first->contents[1].part_id, 4);
  EXPECT_EQ(first->contents[1].text, "Bold and plain");
  ASSERT_EQ(first->contents[1].runs.size(), 2u);
  // "Bold and " is nine characters long, so the second run starts at the "p" of "plain".
  EXPECT_EQ(first->contents[1].runs[1].offset, 9);
  EXPECT_EQ(first->contents[1].runs[1].style, 2);
  const ZnHCCardRecord* second = Card(stack, 3002);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->bitmap_id, 1201u);
  EXPECT_EQ(second->flags, 0x48);

  // Pictures: three black rows; a mask, then the image from the pattern bytes.
  ASSERT_EQ(stack.bitmaps.size(), 2u);
  EXPECT_FALSE(stack.bitmaps[0].has_mask);
  ASSERT_TRUE(stack.bitmaps[0].has_image);
  // Twelve bytes for three rows make four bytes, or 32 pixels, a row.
  EXPECT_EQ(stack.bitmaps[0].image.bits, std::vector<uint8_t>(12, 0xFF));
  const ZnHCBitmapRecord& picture = stack.bitmaps[1];
  ASSERT_TRUE(picture.has_mask);
  EXPECT_EQ(picture.image.width, 96);  // left 40 rounds down to 32, right 100 up to 128
  EXPECT_EQ(picture.image.height, 2);
  // A width of 96 pixels takes 12 bytes a row, so two rows take 24; the image checks below split
  // at byte 12, between the rows.
  EXPECT_EQ(picture.mask.bits, std::vector<uint8_t>(24, 0xFF));
  EXPECT_EQ(std::vector<uint8_t>(picture.image.bits.begin(), picture.image.bits.begin() + 12),
            std::vector<uint8_t>(12, 0x0F));
  EXPECT_EQ(std::vector<uint8_t>(picture.image.bits.begin() + 12, picture.image.bits.end()),
            std::vector<uint8_t>(12, 0x55));
  EXPECT_EQ(stack.highest_id, GetParam() == Form::kBare ? 3003u : 9001u);  // sounds raise it

  // Icons, cursors and sounds live in the resource fork, which the bare form lacks. The card's
  // icon_id of 2002 is still read there, though no icon is loaded for it.
  bool resources = GetParam() != Form::kBare;
  ASSERT_EQ(stack.icons.size(), resources ? 2u : 0u);
  ASSERT_EQ(stack.sounds.size(), resources ? 2u : 0u);
  if (!resources) return;
  EXPECT_EQ(stack.icons[0].id, 2002);
  EXPECT_EQ(stack.icons[0].name, "Star");
  EXPECT_EQ(stack.icons[0].bits, std::vector<uint8_t>(128, 0xFF));
  EXPECT_EQ(stack.icons[1].x, 32);
  ASSERT_EQ(stack.cursors.size(), 1u);
  EXPECT_EQ(stack.cursors[0].name, "Hand");
  EXPECT_EQ(stack.cursors[0].hot_spot[0], 4);
  EXPECT_EQ(stack.cursors[0].hot_spot[1], 5);
  EXPECT_EQ(stack.sounds[0].rate, 22254u);
  EXPECT_EQ(stack.sounds[0].samples, (std::vector<int8_t>{0, 127, -128}));
  EXPECT_EQ(stack.sounds[1].name, "Boop");
  EXPECT_EQ(stack.sounds[1].rate, 5563u);  // 11127 an octave up, truncated
  EXPECT_EQ(stack.sounds[1].samples.size(), 40u);
  EXPECT_NE(ZnHCImportStatusText().find("Not converting PICT id   200 \"Pic\""), std::string::npos);
}

// Runs ReadsTheWholeStack once for each container; a new Form has to be added here and to the
// switches above.
INSTANTIATE_TEST_SUITE_P(Containers, HCImportForms, testing::Values(Form::kBare, Form::kMacBinary, Form::kBinHex));

TEST(HCImport, StatusTextOfAnImport) {
  ZnHCStack stack;
  ASSERT_EQ(Read(File(Fixture("basic.txt"), Form::kMacBinary), stack), 0u);
  // The whole text is compared, which fixes the order of the messages and the lack of a final line
  // break. The unknown part and the PICT are only reported: the import still returns 0.
  EXPECT_EQ(ZnHCImportStatusText(),
            "Loading stack /tmp/some/path.stack...\n"
            "Error: Unknown object type 7\n"
            "Not converting PICT id   200 \"Pic\"");
}

TEST(HCImport, SmallBinHexFile) {
  // Run-length coding makes the text of a small stack shorter than 2048 bytes.
  std::vector<uint8_t> hex = File(Fixture("version1.txt"), Form::kBinHex);
  // Guards the point of the test: the file must be shorter than the 2048 bytes searched for
  // "BinHex". If the fixture outgrows that, the case is no longer covered.
  ASSERT_LT(hex.size(), 2048u);
  ZnHCStack stack;
  EXPECT_EQ(Read(hex, stack), 0u) << ZnHCImportStatusText();
  EXPECT_EQ(stack.cards.size(), 2u);
}

TEST(HCImport, VersionOneStack) {
  ZnHCStack stack;
  ASSERT_EQ(Read(File(Fixture("version1.txt"), Form::kBare), stack), 0u) << ZnHCImportStatusText();
  EXPECT_EQ(stack.version, 1);
  EXPECT_EQ(stack.card_width, 512);
  EXPECT_EQ(stack.card_height, 342);
  ASSERT_EQ(stack.cards.size(), 2u);
  ASSERT_EQ(stack.cards[0].contents.size(), 2u);
  EXPECT_TRUE(stack.cards[0].contents[0].card_part);
  EXPECT_EQ(stack.cards[0].contents[0].text, "1");
  EXPECT_EQ(stack.cards[0].contents[1].text, "One\ntwo");
  EXPECT_EQ(stack.backgrounds[0].contents[0].text, "Shared");
  ASSERT_EQ(stack.card_order.size(), 2u);
  EXPECT_TRUE(stack.card_order[1].marked);
  ASSERT_EQ(stack.bitmaps.size(), 1u);
  EXPECT_EQ(stack.bitmaps[0].image.bits, std::vector<uint8_t>(8, 0xFF));
}

TEST(HCImport, VersionZeroCountsAsOne) {
  HcStackPlan plan = Fixture("version1.txt");
  plan.version = 0;
  ZnHCStack stack;
  ASSERT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  EXPECT_EQ(stack.version, 1);
  // The same text as in VersionOneStack shows that the contents are read by the version 1 rules,
  // not just that the number is raised.
  EXPECT_EQ(stack.cards[0].contents[1].text, "One\ntwo");
}

TEST(HCImport, PageOrder) {
  HcStackPlan plan = Fixture("basic.txt");
  plan.page_zero_end = false;  // entries fill the page to its end
  ZnHCStack stack;
  ASSERT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  EXPECT_EQ(stack.card_order.size(), 3u);
  plan.list = false;
  // The stack still holds three entries from the read before, so an empty order also shows that
  // old entries are cleared.
  ASSERT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  EXPECT_TRUE(stack.card_order.empty());
  plan = Fixture("basic.txt");
  // Stepping through a page by an entry size of zero would never advance; the read must end, and
  // succeed, with no order.
  plan.page_entry_size = 0;
  ASSERT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  EXPECT_TRUE(stack.card_order.empty());
}

TEST(HCImport, UnknownBlocksAreSkippedExceptInBinHex) {
  HcStackPlan plan = Fixture("basic.txt");
  plan.extra_blocks.push_back({"WHAT", {1, 2, 3, 4}});
  ZnHCStack stack;
  EXPECT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  // 57484154 is the block type "WHAT" as the hexadecimal codes of its four letters.
  EXPECT_NE(ZnHCImportStatusText().find("Error: unknown section type -> 57484154"), std::string::npos);
  EXPECT_EQ(Read(File(plan, Form::kMacBinary), stack), 0u);
  EXPECT_EQ(Read(File(plan, Form::kBinHex), stack), 2u);
  EXPECT_NE(ZnHCImportStatusText().find("Error: unknown section type -> 57484154"), std::string::npos);
}

TEST(HCImport, Failures) {
  HcStackPlan plan = Fixture("basic.txt");
  ZnHCStack stack;
  // A MacBinary or BinHex file of another type.
  EXPECT_EQ(Read(File(plan, Form::kMacBinary, "TEXT"), stack), 2u);
  EXPECT_EQ(Read(File(plan, Form::kBinHex, "TEXT"), stack), 2u);
  // Version 3.
  HcStackPlan three = plan;
  three.version = 3;
  EXPECT_EQ(Read(File(three, Form::kBare), stack), 2u);
  // A card record cut short: its name and script are gone and its contents overrun.
  HcStackPlan cut = plan;
  cut.cards[0].cut = 40;
  EXPECT_EQ(Read(File(cut, Form::kBare), stack), 2u);
  // No "BinHex" in the first 2048 bytes.
  std::vector<uint8_t> hex = File(plan, Form::kBinHex);
  // 2100 spaces push the signature past the 2048 bytes searched, though the rest of the file is
  // intact.
  std::vector<uint8_t> late(2100, ' ');
  late.insert(late.end(), hex.begin(), hex.end());
  EXPECT_EQ(Read(late, stack), 2u);
  // Too short to hold a block, and nothing at all.
  std::vector<uint8_t> bare = File(plan, Form::kBare);
  EXPECT_EQ(Read(std::vector<uint8_t>(bare.begin(), bare.begin() + 7), stack), 2u);
  // Called directly, since data() of an empty vector need not be null.
  EXPECT_EQ(ZnHCReadStackFile("x", nullptr, 0, stack), 2u);
  // A block that reaches past the data.
  std::vector<uint8_t> truncated(bare.begin(), bare.end() - 4);
  EXPECT_EQ(Read(truncated, stack), 2u);
  // A resource fork longer than the file.
  std::vector<uint8_t> mac = File(plan, Form::kMacBinary);
  // Byte 87 is the high byte of the big-endian resource fork length in a MacBinary header, so the
  // fork now claims at least 0x7F000000 bytes.
  mac[87] = 0x7F;
  EXPECT_EQ(Read(mac, stack), 2u);
}

TEST(HCImport, BitmapsThatOverrunOrAreTooLarge) {
  HcStackPlan plan = Fixture("version1.txt");
  plan.bitmaps[0].image = {0x82, 0x40, 1};  // the data ends inside its second row
  HcBitmapPlan huge;
  huge.id = 5000;
  huge.image_rect[2] = 9000;  // 9000 rows
  huge.image_rect[3] = 32;
  huge.image = {0x82};
  plan.bitmaps.push_back(huge);
  ZnHCStack stack;
  ASSERT_EQ(Read(File(plan, Form::kBare), stack), 0u);
  ASSERT_EQ(stack.bitmaps.size(), 1u);
  EXPECT_EQ(stack.bitmaps[0].image.bits, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));
  EXPECT_NE(ZnHCImportStatusText().find("Error: BMAP data ends at offset 3, line 1"), std::string::npos);
  EXPECT_NE(ZnHCImportStatusText().find("Error: bitmap 5000 is too large"), std::string::npos);
  // The oversized bitmap is left out, yet its id still counts.
  EXPECT_EQ(stack.highest_id, 5000u);
}

TEST(HCImport, IconGrid) {
  HcStackPlan plan = Fixture("version1.txt");
  for (uint16_t i = 0; i < 17; ++i) plan.resources.push_back({"ICON", uint16_t(100 + i), "", std::vector<uint8_t>(128, 0)});
  plan.resources.push_back({"CURS", 7, "", HcCursorResource({}, {}, 1, 2)});
  ZnHCStack stack;
  ASSERT_EQ(Read(File(plan, Form::kMacBinary), stack), 0u);
  ASSERT_EQ(stack.icons.size(), 17u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(stack.icons[size_t(i)].x, 32 * i);
    EXPECT_EQ(stack.icons[size_t(i)].y, 0);
  }
  // Icons are laid out sixteen to a row, 32 pixels apart: 15 * 32 = 480, and icon 16 wraps to x 0,
  // y 32.
  EXPECT_EQ(stack.icons[15].x, 480);
  EXPECT_EQ(stack.icons[16].x, 0);
  EXPECT_EQ(stack.icons[16].y, 32);
  ASSERT_EQ(stack.cursors.size(), 1u);
  // Cursors have a count of their own; continuing after the 17 icons would give x 32.
  EXPECT_EQ(stack.cursors[0].x, 0);
}

TEST(HCImport, SoundsThatCannotBeConvertedAreDropped) {
  HcStackPlan plan = Fixture("version1.txt");
  std::vector<uint8_t> compressed = HcSoundResource(1, 22254, 60, {1, 2, 3});
  // In this format 1 resource the sound header starts at byte 20, and its encoding byte lies 20
  // bytes further on.
  compressed[20 + 20] = 0xFE;  // an encoding other than plain samples
  std::vector<uint8_t> short_samples = HcSoundResource(2, 22254, 60, {1, 2, 3});
  // The header still promises three samples, but only two remain.
  short_samples.resize(short_samples.size() - 1);
  plan.resources.push_back({"snd ", 9500, "", compressed});
  plan.resources.push_back({"snd ", 9600, "", short_samples});
  ZnHCStack stack;
  ASSERT_EQ(Read(File(plan, Form::kBinHex), stack), 0u);
  EXPECT_TRUE(stack.sounds.empty());
  EXPECT_EQ(stack.highest_id, 9600u);  // their ids are taken all the same
}

}  // namespace
