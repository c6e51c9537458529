// The field's text: a text per card and the view of the card shown as
// cards change (with and without sharedText), setting and replacing text
// by offsets, the exports (plain, labelled, formatted) and the plain
// import, the lines table, find, the selection and its chunk text.
#include <cstdio>
#include <string>
#include <vector>

#include "fields_test_support.h"
#include "objects/per_card_data.h"
#include "objects/stack_file.h"

namespace {

using fields_test::MakeParagraph;
using fields_test::OpenFieldTest;
using fields_test::Runs;
using fields_test::Utf8;
using fields_test::ValueText;

class FieldTextTest : public OpenFieldTest {
 protected:
  // The field's text of a card as plain text.
  std::string Text(uint32_t card_id = 0) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(field_->ExportPlainText(card_id, 0, kZnTextNone, &text));
    std::string bytes = Utf8(text);
    ZnValueRelease(text);
    return bytes;
  }
  void Set(const char* text, uint32_t card_id = 0, uint32_t mode = kZnFieldTextLines) {
    Held string(MakeString(text));
    ASSERT_TRUE(field_->SetText(card_id, static_cast<ZnStringRef>(string.get()), mode));
  }
  void Replace(int32_t start, int32_t end, const char* text) {
    Held string(MakeString(text));
    ASSERT_TRUE(field_->ReplaceTextRange(0, start, end, static_cast<ZnStringRef>(string.get()), false, true));
  }
  static uint32_t Count(const ZnParagraph* ring) {
    uint32_t count = 0;
    const ZnParagraph* paragraph = ring;
    do {
      ++count;
      paragraph = paragraph->NextParagraph();
    } while (paragraph != ring);
    return count;
  }
};

TEST_F(FieldTextTest, TheTwoModesOfSettingText) {
  Set("a\n\nb");
  EXPECT_EQ(Count(field_->GetView()), 3u);
  Set("a\n\nb", 0, kZnFieldTextParagraphs);
  EXPECT_EQ(Count(field_->GetView()), 2u);
  Set("a\nb", 0, kZnFieldTextParagraphs);
  EXPECT_EQ(Count(field_->GetView()), 1u);
  EXPECT_EQ(Text(), "a b");
  Set("");
  EXPECT_EQ(Count(field_->GetView()), 1u);
}

TEST_F(FieldTextTest, ReplacingARangeAcrossParagraphsKeepsTheRunsAroundIt) {
  ZnParagraph* ring = MakeParagraph({"ab", "*cd"});
  MakeParagraph({"middle"})->AppendTo(ring);
  MakeParagraph({"*ef", "gh"})->AppendTo(ring);
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  EXPECT_EQ(Text(), "abcd\nmiddle\nefgh");
  // From inside the first paragraph to inside the third: one paragraph.
  Replace(3, 14, "X");
  EXPECT_EQ(Text(), "abcXgh");
  EXPECT_EQ(Count(field_->GetView()), 1u);
  EXPECT_EQ(Runs(*field_->GetView()), "ab|cX*|gh");
  EXPECT_EQ(field_->GetFirstVisible(), field_->GetView());
  EXPECT_EQ(field_->GetFocused(), field_->GetView());
  // A line feed in the new text makes a paragraph; the end appends.
  Replace(2, 2, "1\n2");
  EXPECT_EQ(Text(), "ab1\n2cXgh");
  Replace(kZnTextNone, kZnTextNone, "!");
  EXPECT_EQ(Text(), "ab1\n2cXgh!");
  // Offsets past the end land on the last paragraph's end.
  int32_t start = 99;
  int32_t end = 99;
  uint32_t number = 0;
  ZnParagraph* last = ZnField::FindParagraph(field_->GetView(), &start, &end, &number);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(start, last->GetLength());
}

TEST_F(FieldTextTest, ReplacingAWholeRunOfALaidOutParagraphLeavesNoLineOnIt) {
  // The lines of the laid-out paragraph point at its runs: deleting the
  // styled run and then inserting a line feed must not reach it through
  // them (the sanitizer build sees the use of a deleted run).
  ZnParagraph* ring = MakeParagraph({"ab", "*cd", "ef"});
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  field_->RecomputeLayout(true);
  ASSERT_NE(field_->GetView()->GetLines(), nullptr);
  Replace(2, 4, "x\ny");
  EXPECT_EQ(Text(), "abx\nyef");
  field_->RecomputeLayout(false);
  EXPECT_EQ(fields_test::Lines(field_->GetView()).size(), 1u);
}

TEST_F(FieldTextTest, AStyledRingGoesIntoARangeInItsOrder) {
  Set("abcd");
  ZnParagraph* ring = MakeParagraph({"*X"});
  MakeParagraph({"M"})->AppendTo(ring);
  MakeParagraph({"Y"})->AppendTo(ring);
  ASSERT_TRUE(field_->SetParagraphsForCard(ring, 0, 1, 3, false));
  EXPECT_EQ(Text(), "aX\nM\nYd");
  EXPECT_EQ(Runs(*field_->GetView()), "a|X*");
}

TEST_F(FieldTextTest, EachCardShowsItsOwnTextAndASharedTextOnEvery) {
  // A background field on two cards.
  field_->Close();
  ZnGroup* background = path().AddBackground(path().card, 4000, "");
  ZnCard* second = path().AddCard(path().stack, 3000, "");
  second->AppendControl(background);
  auto* field = new ZnField;
  field->SetId(2001);
  fixture::Place(background, field);
  path().card->Open();
  Held one(MakeString("one"));
  Held two(MakeString("two"));
  ASSERT_TRUE(field->SetText(0, static_cast<ZnStringRef>(one.get()), kZnFieldTextLines));
  ASSERT_TRUE(field->SetText(3000, static_cast<ZnStringRef>(two.get()), kZnFieldTextLines));
  ZnParagraph* first_view = field->GetView();
  EXPECT_EQ(Runs(*first_view), "one");

  // The next card opens before the last one closes: the field stays open
  // and shows the other record; then the other way round.
  path().stack->SetCurrentCard(second);
  second->Open();
  path().card->Close();
  ASSERT_TRUE(field->IsOpen());
  EXPECT_EQ(Runs(*field->GetView()), "two");
  path().stack->SetCurrentCard(path().card);
  second->Close();
  path().card->Open();
  EXPECT_EQ(Runs(*field->GetView()), "one");
  ASSERT_NE(field->GetCardDataList(), nullptr);
  EXPECT_EQ(field->GetCardDataList()->GetId(), 1002u);

  // A shared text shows on both cards; the records of cards stay apart.
  field->SetSharedText(true);
  EXPECT_EQ(Runs(*field->GetView()), "one");
  path().stack->SetCurrentCard(second);
  second->Open();
  path().card->Close();
  EXPECT_EQ(Runs(*field->GetView()), "one");
  Held shared(MakeString("shared"));
  ASSERT_TRUE(field->SetText(0, static_cast<ZnStringRef>(shared.get()), kZnFieldTextLines));
  path().stack->SetCurrentCard(path().card);
  second->Close();
  path().card->Open();
  EXPECT_EQ(Runs(*field->GetView()), "shared");
  // The shared record is never taken away, and one handed back is dropped.
  ZnPerCardData* taken = field->TakeCardData(0, false);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(Runs(*field->GetView()), "shared");
  ZnPerCardData* list = taken;
  field->PutCardData(list, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(Runs(*field->GetView()), "shared");
  // Back to card texts: the shared text stays with the card shown.
  field->SetSharedText(false);
  EXPECT_EQ(Runs(*field->GetView()), "shared");
  path().card->Close();
}

TEST_F(FieldTextTest, ScrollsAreKeptPerCardAndNoneIsKeptForZero) {
  field_->Close();
  ZnGroup* background = path().AddBackground(path().card, 4000, "");
  ZnCard* second = path().AddCard(path().stack, 3000, "");
  second->AppendControl(background);
  auto* field = new ZnField;
  field->SetId(2001);
  field->SetRectRaw({0, 0, 100, 40});
  fixture::Place(background, field);
  field->SetScrollbarFlag(false, true);
  path().card->Open();
  Held lines(MakeString("1\n2\n3\n4\n5\n6\n7\n8"));
  ASSERT_TRUE(field->SetText(0, static_cast<ZnStringRef>(lines.get()), kZnFieldTextLines));
  ASSERT_TRUE(field->SetText(3000, static_cast<ZnStringRef>(lines.get()), kZnFieldTextLines));
  field->RecomputeLayout(true);
  ASSERT_TRUE(field->VScroll(30, false));
  const int32_t scrolled = field->GetVScroll();
  EXPECT_GT(scrolled, 0);
  path().stack->SetCurrentCard(second);
  second->Open();
  path().card->Close();
  EXPECT_EQ(field->GetVScroll(), 0);
  path().stack->SetCurrentCard(path().card);
  second->Close();
  path().card->Open();
  EXPECT_EQ(field->GetVScroll(), scrolled);
  // Card 3000 was left at 0: it has no scroll record.
  bool has_3000 = false;
  ZnPerCardData* record = field->GetScrollDataList();
  ASSERT_NE(record, nullptr);
  do {
    if (record->GetId() == 3000) has_3000 = true;
    record = record->NextRecord();
  } while (record != field->GetScrollDataList());
  EXPECT_FALSE(has_3000);
  path().card->Close();
}

TEST_F(FieldTextTest, TheExportsOfPlainLabelledAndFormattedText) {
  Set("a\nb\nc");
  EXPECT_EQ(Text(), "a\nb\nc");
  // Part of the text, across a paragraph end.
  ZnStringRef part = nullptr;
  ASSERT_TRUE(field_->ExportPlainText(0, 1, 3, &part));
  EXPECT_EQ(Utf8(part), "\nb");
  ZnValueRelease(part);

  // A numbered list: 1., 2., a plain paragraph, then 1. again; a list
  // index of 5 gives 5 and then 6; a deeper item does not disturb them.
  ZnParagraph* ring = MakeParagraph({"one"});
  ZnParagraph* two = MakeParagraph({"two"});
  ZnParagraph* deeper = MakeParagraph({"sub"});
  ZnParagraph* three = MakeParagraph({"three"});
  ZnParagraph* plain = MakeParagraph({"plain"});
  ZnParagraph* again = MakeParagraph({"again"});
  ZnParagraph* indexed = MakeParagraph({"five"});
  ZnParagraph* next = MakeParagraph({"six"});
  for (ZnParagraph* paragraph : {two, deeper, three, plain, again, indexed, next}) paragraph->AppendTo(ring);
  for (ZnParagraph* paragraph : {ring, two, deeper, three, again, indexed, next})
    paragraph->SetListStyle(kZnListStyleDecimal);
  deeper->GetMutableAttrs()->SetListDepth(1);
  indexed->SetListIndex(5);
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  ZnStringRef labelled = nullptr;
  ASSERT_TRUE(field_->ExportLabelledText(0, 0, kZnTextNone, &labelled));
  EXPECT_EQ(Utf8(labelled), "1.\tone\n2.\ttwo\n\t1.\tsub\n3.\tthree\nplain\n1.\tagain\n5.\tfive\n6.\tsix");
  ZnValueRelease(labelled);
  // From the middle of a numbered paragraph: no label for it, and the
  // numbers count from there.
  ASSERT_TRUE(field_->ExportLabelledText(0, 5, 11, &labelled));
  EXPECT_EQ(Utf8(labelled), "wo\n\t1.\tsub");
  ZnValueRelease(labelled);

  // Formatted text ends every laid-out line; a line separator becomes a
  // line end; a closed field has no lines inside paragraphs.
  SetWidth(28);
  Held wrapped(MakeUnicode(u"ab cd\n\u000bx"));
  ASSERT_TRUE(field_->SetText(0, static_cast<ZnStringRef>(wrapped.get()), kZnFieldTextLines));
  field_->RecomputeLayout(true);
  ZnStringRef formatted = nullptr;
  ASSERT_TRUE(field_->ExportFormattedText(0, 0, kZnTextNone, &formatted));
  EXPECT_EQ(Utf8(formatted), "ab \ncd\n\nx");
  ZnValueRelease(formatted);
  field_->Close();
  ASSERT_TRUE(field_->ExportFormattedText(0, 0, kZnTextNone, &formatted));
  EXPECT_EQ(Utf8(formatted), "ab cd\n\u000bx");
  ZnValueRelease(formatted);
}

TEST_F(FieldTextTest, APlainImportKeepsEmptyParagraphsAndCarriageReturns) {
  Held text(MakeString("a\n\nb\r\n"));
  ZnParagraph* ring = ZnFieldImportPlainText(field_, static_cast<ZnStringRef>(text.get()));
  ASSERT_NE(ring, nullptr);
  std::vector<std::string> texts;
  ZnParagraph* paragraph = ring;
  do {
    texts.push_back(Runs(*paragraph));
    EXPECT_EQ(paragraph->GetOwner(), field_);
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b\r", ""}));
  ZnParagraphRingDelete(ring);
  // The guard refuses a second HTML import while one runs, not others.
  ASSERT_TRUE(field_->BeginTextImport(true));
  EXPECT_FALSE(field_->BeginTextImport(true));
  EXPECT_EQ(ValueText(ZnResultGetValue()), "can't set HTMLtext while images are loading");
  EXPECT_TRUE(field_->BeginTextImport(false));
  field_->EndTextImport();
  EXPECT_TRUE(field_->BeginTextImport(true));
  field_->EndTextImport();
}

TEST_F(FieldTextTest, LinesComeFromATableThatEveryEditDrops) {
  Set("a\nbb\nccc");
  ZnStringRef line = nullptr;
  ASSERT_TRUE(field_->CopyLines(0, 2, 2, &line));
  EXPECT_EQ(Utf8(line), "bb");
  ZnValueRelease(line);
  Replace(0, 1, "x\ny");
  ASSERT_TRUE(field_->CopyLines(0, 2, 3, &line));
  EXPECT_EQ(Utf8(line), "y\nbb");
  ZnValueRelease(line);
  ASSERT_TRUE(field_->CopyLines(0, 9, 9, &line));
  EXPECT_EQ(Utf8(line), "");
  ZnValueRelease(line);
}

TEST_F(FieldTextTest, FindWholeWordsOrTheWordAHitBegins) {
  Set("concatenate\nthe catalog");
  EXPECT_FALSE(field_->FindText(kZnFindWhole, 0, 0, ZnSTR("cat"), true, false));
  ASSERT_TRUE(field_->FindText(kZnFindNormal, 0, 0, ZnSTR("cat"), true, false));
  // "catalog" from its start, in the second paragraph.
  EXPECT_EQ(field_->GetFoundStart(), 16);
  EXPECT_EQ(field_->GetFoundLength(), 7);
  ASSERT_TRUE(field_->FindText(kZnFindCharacters, 0, 0, ZnSTR("cat"), true, false));
  EXPECT_EQ(field_->GetFoundStart(), 3);
  EXPECT_EQ(field_->GetFoundLength(), 3);
  // Going on from there finds the next hit, then wraps to the first.
  ASSERT_TRUE(field_->FindText(kZnFindCharacters, 0, 0, ZnSTR("cat"), true, true));
  EXPECT_EQ(field_->GetFoundStart(), 16);
  ASSERT_TRUE(field_->FindText(kZnFindCharacters, 0, 0, ZnSTR("cat"), true, true));
  EXPECT_EQ(field_->GetFoundStart(), 3);
  // A field that is not searched never hits.
  field_->SetFlagBits(true, kZnFieldFlagDontSearch);
  EXPECT_FALSE(field_->FindText(kZnFindCharacters, 0, 0, ZnSTR("cat"), true, false));
}

TEST_F(FieldTextTest, TheSelectionAsOffsetsTextAndAChunk) {
  path().AddField(path().card, 2005, "other");
  Set("hello\nworld");
  // The field is field 1 of the card.
  field_->SelectRange(2, 8, false, false);
  int32_t start = 0;
  int32_t end = 0;
  ASSERT_TRUE(field_->GetSelectionRange(false, &start, &end, false, false));
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 8);
  ZnStringRef text = nullptr;
  ASSERT_TRUE(field_->GetSelectedText(&text));
  EXPECT_EQ(Utf8(text), "llo\nwo");
  ZnValueRelease(text);
  ZnStringRef chunk = nullptr;
  ASSERT_TRUE(field_->GetSelectedChunk(&chunk));
  EXPECT_EQ(Utf8(chunk), "char 3 to 8 of field 1");
  ZnValueRelease(chunk);
  ASSERT_TRUE(field_->GetSelectionRange(true, &start, &end, false, false));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 11);
  // A list field's selected text is its hilited lines.
  field_->SetFlagBits(true, kZnFieldFlagListBehavior);
  Set("one\ntwo\nthree\nfour");
  const uint32_t lines[] = {2, 4};
  field_->SetHilitedLines(lines, 2, false);
  ASSERT_TRUE(field_->GetSelectedText(&text));
  EXPECT_EQ(Utf8(text), "two\nfour");
  ZnValueRelease(text);
  EXPECT_EQ(field_->SaveHilitedLines(), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(field_->FirstHilitedLine(), 2u);
}

TEST_F(FieldTextTest, RangesLinesAndPointsOfTheText) {
  SetWidth(28);
  Held text(MakeString("ab cd\nxy\nlast"));
  ASSERT_TRUE(field_->SetText(0, static_cast<ZnStringRef>(text.get()), kZnFieldTextLines));
  field_->RecomputeLayout(true);
  ZnParagraph* first = nullptr;
  ZnParagraph* last = nullptr;
  uint32_t first_number = 0;
  uint32_t last_number = 0;
  field_->FindParagraphRange(1, 7, &first, &first_number, &last, &last_number);
  EXPECT_EQ(first_number, 1u);
  EXPECT_EQ(last_number, 2u);
  field_->FindLineRange(2, 9, &first, &last);
  EXPECT_EQ(Runs(*first), "xy");
  EXPECT_EQ(last, nullptr);
  // The range 0..5 is held to the first line, "ab ", 3 units of 7 pixels.
  int32_t start = 0;
  int32_t end = 5;
  ZnRectangle rect = {};
  ASSERT_TRUE(field_->GetRangeRect(&start, &end, &rect));
  EXPECT_EQ(end, 3);
  EXPECT_EQ(rect.width, 21);
  // The point of "y" and the range under it.
  ZnStringRef location = nullptr;
  ASSERT_TRUE(field_->GetCharLocation(7, &location));
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_EQ(std::sscanf(Utf8(location).c_str(), "%d,%d", &x, &y), 2);
  ZnValueRelease(location);
  ASSERT_TRUE(field_->LocateAtPoint(x + 2, y + 2, false, false, true, false, &start, &end));
  EXPECT_EQ(start, 7);
  ASSERT_TRUE(field_->LocateAtPoint(x + 2, y + 2, true, false, true, true, &start, &end));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 9);
  EXPECT_FALSE(field_->LocateAtPoint(x, y + 500, false, false, true, false, &start, &end));
  // The offset of the paragraph at a height: the second starts at 6.
  const int32_t top_of_second = static_cast<int32_t>(field_->GetView()->GetHeight(field_->GetFixedLineHeight()));
  EXPECT_EQ(field_->CharOffsetAtHeight(top_of_second), 6);
  EXPECT_EQ(field_->CharOffsetAtHeight(0), 0);
}

TEST_F(FieldTextTest, CopiesOfTheSelectionGoInAgainAtTheCaret) {
  ZnParagraph* ring = MakeParagraph({"ab", "*cd"});
  MakeParagraph({"ef"})->AppendTo(ring);
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  field_->SelectRange(1, 6, false, false);
  ZnParagraph* copies = field_->CopySelectedParagraphs();
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(Runs(*copies), "b|cd*");
  EXPECT_EQ(Runs(*copies->NextParagraph()), "e");
  ZnDataRef data = nullptr;
  ASSERT_TRUE(field_->GetSelectedStyledData(&data));
  EXPECT_EQ(ZnDataGetBytePtr(data)[0], kZnStackFileTagStyledText);
  ZnValueRelease(data);
  // The selection is replaced by the copies: "a" + "bcd" "e" + "f".
  ASSERT_TRUE(field_->InsertParagraphsAtCaret(copies));
  EXPECT_EQ(Text(), "abcd\nef");
  EXPECT_EQ(field_->GetFocused()->GetCaret(), 1);
  // At a caret inside a paragraph, one copied paragraph joins both sides.
  field_->SelectRange(1, 1, false, false);
  ZnParagraph* single = MakeParagraph({"XY"});
  ASSERT_TRUE(field_->InsertParagraphsAtCaret(single));
  EXPECT_EQ(Text(), "aXYbcd\nef");
  EXPECT_EQ(field_->GetFocused()->GetCaret(), 3);
  ZnParagraphRingDelete(single);
  ZnParagraphRingDelete(copies);
}

}  // namespace
