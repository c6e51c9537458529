// Field text in stack files: styled fields saved at each version, read and
// saved again give the same bytes; paragraph and block records built by
// hand at the version boundaries read as they should (tags 12/26 and
// 13/27, byte and doubled offsets, u32 offsets, the inverted font bits);
// the logical font table's Unicode names and its default entry; legacy
// strings; the inset of old files; styled-text objects.
#include <algorithm>
#include <memory>
#include <string>

#include "fields_test_support.h"
#include "objects/logical_font_table.h"
#include "objects/per_card_data.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"
#include "stack_file_test_support.h"
#include "stacks/stacks_test_support.h"

namespace {

using fields_test::FixedFontTest;
using fields_test::MakeParagraph;
using fields_test::Runs;
using fields_test::ValueText;

using FieldRecordTest = FixedFontTest;

// A stack of one card holding a field whose text has styled runs: a
// styled run, a coloured and shifted run with a link, a run with metadata,
// a list paragraph with attributes and an empty paragraph.
std::unique_ptr<ZnStack> StyledStack() {
  auto stack = std::make_unique<ZnStack>();
  stack->SetNameFromCString("styled");
  stack->SetId(3000);
  ZnCard* card = stacks_test::NewCard("card", 1002);
  stack->AppendCard(card);
  auto* field = new ZnField;
  field->SetId(2000);
  field->SetNameFromCString("f");
  fixture::Place(card, field);
  const uint16_t stops[] = {40, 90};
  field->SetTabStops(stops, 2);
  field->SetFlagBits(true, kZnFieldFlagTabStops);
  field->SetTextDirection(1);
  const int32_t alignments[] = {0, 2};
  field->SetTabAlignments(alignments, 2);

  ZnParagraph* ring = MakeParagraph({"plain ", "*styled", " linked", " noted"});
  ZnBlock* linked = ring->GetBlocks()->NextBlock()->NextBlock();
  const ZnRunColor red = {0xFFFF, 0, 0};
  linked->SetTextColorRecord(&red);
  linked->SetShift(3);
  linked->SetLinkTextValue(ZnSTR("target"));
  linked->SetTextSizeValue(18);
  linked->NextBlock()->SetMetadataValue(ZnSTR("note"));
  ZnParagraph* list = MakeParagraph({"item"});
  list->SetListStyle(kZnListStyleDecimal);
  list->SetListIndex(5);
  list->AppendTo(ring);
  ZnParagraph* wide = MakeParagraph({"\xc3\xa9t\xc3\xa9 ", "*x"});
  wide->AppendTo(ring);
  (new ZnParagraph)->AppendTo(ring);
  EXPECT_TRUE(field->SetTextParagraphs(ring, card->GetId(), false));
  return stack;
}

ZnField* FieldOf(ZnStack& stack) { return ZnField::From(stack.FindControlById(kZnObjectTypeField, 2000, false)); }

// Every paragraph's runs and list style, one line each.
std::string Describe(ZnField* field, uint32_t card_id) {
  std::string text;
  ZnParagraph* ring = field->GetCardParagraphs(card_id);
  ZnParagraph* paragraph = ring;
  do {
    text += Runs(*paragraph) + " list " + std::to_string(paragraph->GetListStyle()) + "\n";
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  return text;
}

TEST_F(FieldRecordTest, StyledFieldsSavedReadAndSavedAgainGiveTheSameBytes) {
  for (uint32_t version : {2400u, 5500u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    std::unique_ptr<ZnStack> stack = StyledStack();
    const Bytes first = stacks_test::SaveStack(*stack, version);
    std::unique_ptr<ZnStack> loaded = stacks_test::LoadStack(first, version);
    ASSERT_NE(loaded, nullptr);
    ZnField* field = FieldOf(*loaded);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(stacks_test::SaveStack(*loaded, version), first);
    uint16_t count = 0;
    const uint16_t* stops = field->GetOwnTabStops(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(stops[1], 90);
    const std::string text = Describe(field, 1002);
    // The list attributes need 5500; the two like runs of the native
    // paragraph merged on save.
    if (version >= 5500) {
      EXPECT_EQ(text, "plain |styled*| linked| noted list 0\nitem list 4\n\xc3\xa9t\xc3\xa9 |x* list 0\n list 0\n");
      EXPECT_EQ(field->GetTextDirection(), 1);
    } else {
      EXPECT_EQ(text, "plain |styled*| linked| noted list 0\nitem list 0\n\xc3\xa9t\xc3\xa9 |x* list 0\n list 0\n");
    }
    ZnBlock* linked = field->GetCardParagraphs(1002)->GetBlocks()->NextBlock()->NextBlock();
    int16_t shift = 0;
    EXPECT_TRUE(linked->GetShift(&shift));
    EXPECT_EQ(shift, 3);
    EXPECT_EQ(ValueText(linked->GetLinkText()), "target");
    EXPECT_EQ(ValueText(linked->NextBlock()->GetMetadata()), version >= 5500 ? "note" : "");
  }
}

// A paragraph record read from the bytes after its tag.
std::unique_ptr<ZnParagraph> ReadParagraph(const Bytes& bytes, uint32_t version, bool extended) {
  ReadHandle in(Concat({bytes, Hex("00")}));
  auto paragraph = std::make_unique<ZnParagraph>();
  EXPECT_EQ(paragraph->Load(in.get(), version, extended), kZnIOStatusOk);
  uint8_t next = 0xFF;
  EXPECT_EQ(ZnIOReadUInt8(&next, in.get()), kZnIOStatusOk);
  EXPECT_EQ(next, 0) << "the byte after the record is left";
  return paragraph;
}

Bytes WriteParagraph(ZnParagraph& paragraph, uint32_t version) {
  WriteHandle out;
  EXPECT_EQ(paragraph.Save(out.get(), version), kZnIOStatusOk);
  return out.Take();
}

TEST_F(FieldRecordTest, HandBuiltRecordsAtEachVersionBoundary) {
  ZnLogicalFontTableClear();
  struct Case {
    const char* what;
    uint32_t version;
    Bytes bytes;
    std::string runs;
  };
  const std::vector<Case> cases = {
      // Native bytes and byte offsets below 7000; the u16 counts the zero.
      {"native at 6000", 6000, Hex("0004 'abc' 00  0d 00000000 0000 0002  0d 00000000 0002 0001"), "ab|c"},
      // UTF-16 runs below 7000 are big-endian with doubled offsets.
      {"UTF-16 at 6000", 6000, Hex("0005 0061 00e9 00  0d 20000000 0000 0004"), "a\xe9"},
      // From 7000 a compact length and UTF-8; offsets always doubled.
      {"UTF-8 at 7000", 7000, Hex("0005 'h' c3a9 'lo'  0d 20000000 0000 0002  0d 20000000 0002 0006"), "h|\xe9lo"},
      // 8100 writes u32 offsets.
      {"u32 offsets at 8100", 8100, Hex("0002 'ab'  0d 20000000 00000000 00000004"), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ZnParagraph> paragraph = ReadParagraph(c.bytes, c.version, false);
    std::string runs;
    ZnBlock* block = paragraph->GetBlocks();
    ASSERT_NE(block, nullptr);
    do {
      if (!runs.empty()) runs += "|";
      for (int32_t i = block->GetStart(); i < block->GetEnd(); ++i) {
        const ZnChar unit = ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(i));
        runs += static_cast<char>(unit);
      }
      block = block->NextBlock();
    } while (block != paragraph->GetBlocks());
    EXPECT_EQ(runs, c.runs);
  }
  // A block past the text of a 7000 record gives the paragraph one run.
  std::unique_ptr<ZnParagraph> broken = ReadParagraph(Hex("0002 'ab'  0d 20000000 0002 0008"), 7000, false);
  EXPECT_EQ(Runs(*broken), "ab");
  // A visited bit in a file is dropped on reading (no writer stores it), so
  // the run is like its neighbour and a save writes the two as one.
  std::unique_ptr<ZnParagraph> visited =
      ReadParagraph(Hex("0004 'abc' 00  0d 00000000 0000 0002  0d 10000000 0002 0001"), 5500, false);
  EXPECT_FALSE(visited->GetBlocks()->NextBlock()->HasFlag(kZnBlockFlagVisited));
  EXPECT_EQ(WriteParagraph(*visited, 5500), Hex("0c 0004 'abc' 00  0d 00000000 0000 0003"));
  // An extended run record in a file older than metadata: the metadata is
  // not kept (a save below 5500 cannot write it), so the run is like its
  // neighbour from the first save on.
  std::unique_ptr<ZnParagraph> noted =
      ReadParagraph(Hex("0004 'abc' 00  0d 00000000 0000 0002  1b 0008 00008000 0002 'm' 00 0002 0001"), 5000, false);
  EXPECT_EQ(ValueText(noted->GetBlocks()->NextBlock()->GetMetadata()), "");
  EXPECT_EQ(WriteParagraph(*noted, 5000), Hex("0c 0004 'abc' 00  0d 00000000 0000 0003"));
  // A UTF-16 run beside a native one, alike in all else: one run from the
  // first save on, so what is read back is written the same.
  std::unique_ptr<ZnParagraph> mixed =
      ReadParagraph(Hex("0007 0061 0062 'cd' 00  0d 20000000 0000 0004  0d 00000000 0004 0002"), 6000, false);
  EXPECT_EQ(Runs(*mixed), "ab|cd");
  const Bytes once = WriteParagraph(*mixed, 6000);
  std::unique_ptr<ZnParagraph> reread = ReadParagraph(Bytes(once.begin() + 1, once.end()), 6000, false);
  EXPECT_EQ(Runs(*reread), "abcd");
  EXPECT_EQ(WriteParagraph(*reread, 6000), once);
}

// A paragraph's code units as they stand, one per element.
std::u16string UnitsOf(const ZnParagraph& paragraph) {
  std::u16string units;
  for (int32_t i = 0; i < paragraph.GetLength(); ++i)
    units.push_back(ZnStringGetCharAtIndex(paragraph.GetTextRef(), static_cast<uint32_t>(i)));
  return units;
}

TEST_F(FieldRecordTest, ASurrogateWithoutItsPartnerIsKeptAndWrittenBackAtEveryVersion) {
  ZnLogicalFontTableClear();
  // A UTF-16 run of a 6000 record holding a low surrogate with nothing
  // before it and a high surrogate with a letter after it.
  const std::unique_ptr<ZnParagraph> stored =
      ReadParagraph(Hex("0009 0061 dc00 d864 0062 00  0d 20000000 0000 0008"), 6000, false);
  const std::u16string units = {u'a', char16_t{0xDC00}, char16_t{0xD864}, u'b'};
  ASSERT_EQ(UnitsOf(*stored), units);
  for (uint32_t version : {6000u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    const Bytes once = WriteParagraph(*stored, version);
    std::unique_ptr<ZnParagraph> reread = ReadParagraph(Bytes(once.begin() + 1, once.end()), version, false);
    EXPECT_EQ(UnitsOf(*reread), units);
    EXPECT_EQ(WriteParagraph(*reread, version), once);
  }
}

TEST_F(FieldRecordTest, TagsAndOffsetsFollowTheVersionWritten) {
  ZnLogicalFontTableClear();
  std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"abc", "defgh"}));
  paragraph->GetBlocks()->NextBlock()->SetMetadataValue(ZnSTR("m"));
  paragraph->SetListStyle(kZnListStyleDisc);
  // 5000: tags 12 and 13, no attributes, no metadata.
  const Bytes old = WriteParagraph(*paragraph, 5000);
  EXPECT_EQ(old[0], 12);
  EXPECT_EQ(std::count(old.begin(), old.end(), 27), 0);
  // 5500: tag 26 and, for the block with metadata, 27.
  const Bytes newer = WriteParagraph(*paragraph, 5500);
  EXPECT_EQ(newer[0], 26);
  std::unique_ptr<ZnParagraph> back = ReadParagraph(Bytes(newer.begin() + 1, newer.end()), 5500, true);
  EXPECT_EQ(back->GetListStyle(), kZnListStyleDisc);
  EXPECT_EQ(ValueText(back->GetBlocks()->NextBlock()->GetMetadata()), "m");
  // 7000: the run at 3 of length 5 is written as 6 and 10.
  const Bytes unicode = WriteParagraph(*paragraph, 7000);
  const Bytes tail(unicode.end() - 4, unicode.end());
  EXPECT_EQ(tail, Hex("0006 000a"));
  back = ReadParagraph(Bytes(unicode.begin() + 1, unicode.end()), 7000, true);
  EXPECT_EQ(back->GetBlocks()->NextBlock()->GetStart(), 3);
  EXPECT_EQ(back->GetBlocks()->NextBlock()->GetLength(), 5);
  // A flagged block keeps its flag in memory, never in the file.
  paragraph->SetRangeFlagged(0, 3, true);
  back = ReadParagraph(Bytes(unicode.begin() + 1, unicode.end()), 7000, true);
  EXPECT_FALSE(back->GetBlocks()->HasFlag(kZnBlockFlagFlagged));
  EXPECT_EQ(WriteParagraph(*paragraph, 7000), unicode);
}

TEST_F(FieldRecordTest, AnAttributeRecordIsAsLongAsItSaysWhateverItsMetadataHolds) {
  // Metadata with a NUL inside: the record's length counts every byte, so
  // the reader lands on the run after it.
  std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"item"}));
  paragraph->SetListIndex(3);
  const ZnChar units[] = {'a', 0, 'b'};
  ZnStringRef metadata = nullptr;
  ASSERT_TRUE(ZnStringCreateWithChars(units, 3, &metadata));
  paragraph->SetMetadata(metadata);
  ZnValueRelease(metadata);
  for (uint32_t version : {5500u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    const Bytes written = WriteParagraph(*paragraph, version);
    std::unique_ptr<ZnParagraph> back = ReadParagraph(Bytes(written.begin() + 1, written.end()), version, true);
    EXPECT_EQ(back->GetListIndex(), 3);
    EXPECT_EQ(ZnStringGetLength(back->GetMetadata()), 3u);
    EXPECT_EQ(Runs(*back), "item");
    EXPECT_EQ(WriteParagraph(*back, version), written);
  }
}

TEST_F(FieldRecordTest, FontBitsAreWrittenInvertedWithAnIndexIntoTheTable) {
  // A table of two entries; index 3 reads as the default entry.
  ReadHandle table(Hex("0002  000c 0001 0010 'Courier,unicode' 00   0010 0055 0006 'Times' 00"));
  ZnLogicalFontTableClear();
  ASSERT_EQ(ZnLogicalFontTableLoad(table.get(), 5500), kZnIOStatusOk);
  ZnNameRef name = nullptr;
  uint16_t style = 0;
  uint16_t size = 0;
  bool unicode = false;
  ZnLogicalFontTableGet(0, &name, &style, &size, &unicode);
  EXPECT_EQ(ValueText(name), "Courier");
  EXPECT_TRUE(unicode);
  ZnLogicalFontTableGet(3, &name, &style, &size, &unicode);
  EXPECT_EQ(ValueText(name), "Helvetica");
  EXPECT_EQ(style, 85);
  EXPECT_EQ(size, 14);
  EXPECT_FALSE(unicode);

  // The size bit set in the file means the block sets no size: it takes
  // the name and style of entry 1 only.
  std::unique_ptr<ZnParagraph> paragraph =
      ReadParagraph(Hex("0003 'ab' 00  0d 02000008 0001 0000 0002"), 6000, false);
  ZnBlock* block = paragraph->GetBlocks();
  ZnNameRef font = nullptr;
  uint16_t text_size = 0;
  uint16_t text_style = 0;
  EXPECT_TRUE(block->GetFontName(&font));
  EXPECT_EQ(ValueText(font), "Times");
  EXPECT_FALSE(block->GetTextSize(&text_size));
  EXPECT_TRUE(block->GetTextStyle(&text_style));
  EXPECT_EQ(text_style, 85);
  // Without font attributes all three bits are written set, with the
  // index of the field's font.
  ZnLogicalFontTableClear();
  std::unique_ptr<ZnParagraph> plain(MakeParagraph({"ab"}));
  const Bytes written = WriteParagraph(*plain, 7000);
  EXPECT_EQ(Bytes(written.begin() + 6, written.begin() + 10), Hex("27000008"));
  std::unique_ptr<ZnParagraph> back = ReadParagraph(Bytes(written.begin() + 1, written.end()), 7000, false);
  EXPECT_FALSE(back->GetBlocks()->HasFontAttrs());
}

TEST_F(FieldRecordTest, ALegacyStringBecomesOneParagraphALine) {
  ZnPerCardData record(1002);
  ASSERT_TRUE(record.SetLegacyString("a\n\nb\n", 5));
  EXPECT_NE(record.GetIdWord() & ZnPerCardData::kLegacyMark, 0u);
  ZnParagraph* ring = record.GetParagraphs();
  std::string texts;
  ZnParagraph* paragraph = ring;
  do {
    texts.append("[").append(Runs(*paragraph)).append("]");
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  EXPECT_EQ(texts, "[a][][b][]");
  EXPECT_EQ(record.GetIdWord() & ZnPerCardData::kLegacyMark, 0u);
  // Written again it is paragraph records.
  WriteHandle out;
  ASSERT_EQ(record.Save(out.get(), 11, 0, nullptr, 7000), kZnIOStatusOk);
  const Bytes bytes = out.Take();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Hex("0b 000003ea 0c"));
}

TEST_F(FieldRecordTest, OldFilesInsetTheFieldAndVGridForcesDontWrap) {
  ZnField field;
  field.SetRectRaw({10, 20, 100, 50});
  field.SetFlagBits(true, kZnFieldFlagVGrid);
  WriteHandle out;
  ASSERT_EQ(field.Save(out.get(), false, false, 2400), kZnIOStatusOk);
  const Bytes bytes = out.Take();
  for (uint32_t version : {2000u, 2400u}) {
    ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("00")}));
    ZnField back;
    ASSERT_EQ(back.Load(in.get(), version), kZnIOStatusOk);
    const ZnRectangle rect = back.GetRect();
    const int16_t inset = version <= 2000 ? 2 : 0;
    EXPECT_EQ(rect.x, 10 + inset) << version;
    EXPECT_EQ(rect.width, 100 - 2 * inset) << version;
    EXPECT_TRUE(back.HasFlag(kZnFieldFlagDontWrap));
  }
}

TEST_F(FieldRecordTest, AStyledTextObjectIsItsTagAndItsParagraphs) {
  ZnStyledText empty;
  WriteHandle out;
  ASSERT_EQ(empty.Save(out.get(), false, false, 7000), kZnIOStatusOk);
  EXPECT_EQ(out.Take(), Hex("19"));

  ZnStyledText styled;
  styled.SetParagraphs(MakeParagraph({"ab", "*cd"}));
  WriteHandle written;
  ASSERT_EQ(styled.Save(written.get(), false, false, 7000), kZnIOStatusOk);
  const Bytes bytes = written.Take();
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("0a")}));
  ZnStyledText back;
  ASSERT_EQ(back.Load(in.get(), 7000), kZnIOStatusOk);
  ASSERT_NE(back.GetParagraphs(), nullptr);
  EXPECT_EQ(Runs(*back.GetParagraphs()), "ab|cd*");
  uint8_t next = 0;
  ASSERT_EQ(ZnIOReadUInt8(&next, in.get()), kZnIOStatusOk);
  EXPECT_EQ(next, kZnStackFileTagField);
}

}  // namespace
