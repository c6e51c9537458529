// Importing HyperCard stack files through the import's entry: the stack it
// builds in the dispatcher's list, the sounds' rates, the failures that
// build nothing, the icon ids and the pictures' pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch_test_support.h"
#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "hc_stack_writer.h"
#include "hypercard/hc_build.h"
#include "hypercard/hc_icon_table.h"
#include "images/bitmap.h"
#include "model/rings.h"
#include "objects/audio_clip.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/hypercard_import.h"
#include "objects/image.h"
#include "objects/paragraph.h"
#include "runtime/legacy_hc_import.h"

namespace {

using dispatch_test::Utf8;
using dispatch_test::WriteFile;

// Fixture for tests that turn a plan into a HyperCard file, run the real import on it and inspect
// the resulting stack. Plan() supplies a stack that imports without error; a test changes the one
// property it is about and passes the plan to Import(), which serializes it, writes it to the test
// folder and calls the entry. The object templates exist from SetUp to TearDown.
class HyperCardImportTest : public dispatch_test::DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no import runs without the
    // templates.
    ASSERT_TRUE(ZnObjectsCreateTemplates());
  }
  void TearDown() override {
    // The slot is taken by reference so that the null reaches the global table. With a copy, the
    // table would keep pointers to deleted objects for the next test to find.
    for (ZnObjectBase*& slot : Zntemplates) {
      delete ZnObject::From(slot);
      slot = nullptr;
    }
    DispatchTest::TearDown();
  }

  // Writes the plan as a file of the form and imports it.
  uint32_t Import(const HcStackPlan& plan, const std::string& form, ZnStack** r_stack) {
    // Both forks are written whatever the form, but "bare" uses the data fork alone, so a plan's
    // sounds are lost in that form.
    std::vector<uint8_t> data = HcWriteDataFork(plan), resources = HcWriteResourceFork(plan);
    // Any form other than "bare" and "macbinary" ends up as BinHex. The two wrappers carry the
    // name "Plan Stack", which differs from the file name on disk, so a test can tell which of
    // them named the stack.
    std::vector<uint8_t> file = form == "bare"        ? data
                                : form == "macbinary" ? HcWrapMacBinary("Plan Stack", "STAK", data, resources)
                                                      : HcWrapBinHex("Plan Stack", "STAK", data, resources);
    std::string path = folder_.File("stack." + form);
    WriteFile(path, Bytes(file.begin(), file.end()));
    Held text(Utf8(path));
    return ZnImportHyperCardStackFile(static_cast<ZnStringRef>(text.get()), r_stack);
  }

  // Two cards (the second first in page order, marked) on one background
  // with a field, a button with a built-in icon and two sounds.
  static HcStackPlan Plan() {
    HcStackPlan plan;
    plan.width = 320;
    plan.height = 240;
    HcRecordPlan background;
    background.id = 2000;
    background.name = "Bg";
    HcPartPlan field;
    field.id = 1;
    field.type = 2;
    // The edges are inclusive: the import is expected to give width 119 - 20 + 1 = 100 and height
    // 29 - 10 + 1 = 20.
    field.top = 10, field.left = 20, field.bottom = 29, field.right = 119;
    field.name = "Notes";
    background.parts.push_back(field);
    plan.backgrounds.push_back(background);
    for (uint32_t id : {3001u, 3002u}) {
      HcRecordPlan card;
      card.id = id;
      card.background_id = 2000;
      card.name = id == 3001 ? "One" : "Two";
      card.marked = id == 3002;
      // The leading 1 is the id of the background field that this text belongs to. The return in
      // the first card's text must split it into two paragraphs.
      card.contents.push_back({1, id == 3001 ? "first\rtext" : "second", {}});
      plan.cards.push_back(card);
    }
    HcPartPlan button;
    button.id = 5;
    // The plan has no icon resource with this id, so the import has to fall back on the built-in
    // table.
    button.icon = 2002;
    button.name = "Go";
    plan.cards[0].parts.push_back(button);
    // The reverse of the order in which the cards were added, so that page order and file order
    // can't be confused.
    plan.order = {3002, 3001};
    plan.resources.push_back({"snd ", 9000, "Beep", HcSoundResource(1, 22254, 60, {0x80, 0xFF, 0x00})});
    // Note 72 lies twelve semitones above 60, so the expected rate is halved; the sound before it
    // has note 60 and keeps its rate. 9001 is also the highest id in the plan.
    plan.resources.push_back({"snd ", 9001, "Boop", HcSoundResource(2, 11127, 72, std::vector<uint8_t>(40, 0x80))});
    return plan;
  }
};

// Gives an empty string for a null object or one whose name can't be had. The C string belongs to
// the caller, so it is copied before being freed.
std::string NameOf(ZnObject* object) {
  char* text = nullptr;
  if (object == nullptr || !object->GetNameAsCString(&text)) return "";
  std::string name = text;
  ZnMemoryDeallocate(text);
  return name;
}

TEST_F(HyperCardImportTest, TheEntryBuildsTheStackInTheDispatchersList) {
  const uint32_t before = LoadedCount();
  ZnStack* stack = nullptr;
  ASSERT_EQ(Import(Plan(), "macbinary", &stack), 0u);
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(LoadedCount(), before + 1);
  // Importing leaves the stack closed; opening it is up to the legacy statement, tested further
  // down.
  EXPECT_FALSE(stack->IsOpen());
  EXPECT_TRUE(stack->IsHcStack());
  EXPECT_TRUE(stack->IsHcAddressing());
  // The name comes from the MacBinary header, not from the path, which ends in "stack.macbinary".
  EXPECT_EQ(NameOf(stack), "Plan Stack");
  EXPECT_EQ(stack->GetRect().width, 320);
  EXPECT_EQ(stack->GetRect().height, 240);

  // Cards in page order, the second marked, both showing the background.
  ZnCard* first = ZnCard::From(stack->GetCards());
  ASSERT_NE(first, nullptr);
  ZnCard* second = ZnCard::From(static_cast<ZnObject*>(first->Next()));
  EXPECT_EQ(first->GetId(), 3002u);
  EXPECT_TRUE(first->IsMarked());
  EXPECT_EQ(second->GetId(), 3001u);
  EXPECT_FALSE(second->IsMarked());
  EXPECT_TRUE(first->HasControlId(2000));
  EXPECT_TRUE(second->HasControlId(2000));

  // The background's field holds the text of each card, CR as LF.
  ZnGroup* background = ZnGroup::From(stack->FindBackgroundById(2000));
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->IsShared());
  EXPECT_TRUE(background->IsBackground());
  // The field is the first child because this background has no picture; a picture would come
  // before it.
  ZnField* notes = ZnField::From(background->GetChildren());
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->GetAltId(), 1);
  EXPECT_EQ(notes->GetRect().x, 20);
  EXPECT_EQ(notes->GetRect().width, 100);
  EXPECT_EQ(notes->GetRect().height, 20);
  // Collects the paragraph lengths of one card's text. The callback returns true to keep the walk
  // going round the ring.
  auto lengths = [&](uint32_t card_id) {
    std::vector<int32_t> found;
    ZnParagraph* ring = notes->GetCardParagraphs(card_id);
    ZnRingEach(ring, [&](ZnParagraph* paragraph) {
      found.push_back(paragraph->GetLength());
      return true;
    });
    return found;
  };
  // "first" and "text" have 5 and 4 characters; the return itself is counted in neither.
  EXPECT_EQ(lengths(3001), (std::vector<int32_t>{5, 4}));
  EXPECT_EQ(lengths(3002), (std::vector<int32_t>{6}));

  // 2002 is no icon of the stack: the built-in table's 361.
  ZnButton* go = nullptr;
  ZnRingEach(second->GetPointers(), [&](ZnObjectPtr* pointer) {
    if (ZnButton* button = ZnButton::From(pointer->GetObject())) go = button;
    return true;
  });
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetIconId(kZnIconIcon), 361u);
  // The button's part id is 5, but its object id must lie above 9001, the plan's largest, so it
  // can't clash with a card, background or sound.
  EXPECT_GT(go->GetId(), 9001u);

  // Sounds: the rate divided by a semitone's ratio per note above 60.
  std::vector<std::pair<std::string, uint16_t>> clips;
  ZnRingEach(stack->GetAudioClips(), [&](ZnObject* object) {
    ZnAudioClip* clip = ZnAudioClip::From(object);
    clips.emplace_back(NameOf(clip), clip->GetFormat().rate);
    return true;
  });
  // Beep: 22254 / 1 = 22254. Boop: 11127 / 2 = 5563.5, with the fraction dropped.
  EXPECT_EQ(clips, (std::vector<std::pair<std::string, uint16_t>>{{"Beep", 22254}, {"Boop", 5563}}));
  EXPECT_EQ(std::string(ZnStringGetCString(ZnLegacyHcImportStatText())).find('\n'), std::string::npos);
}

TEST_F(HyperCardImportTest, WithoutAListBlockTheCardsComeInFileOrderUnmarked) {
  HcStackPlan plan = Plan();
  // The marks go with the list: card 3002 is still marked in the plan, yet it is expected to
  // arrive unmarked.
  plan.list = false;
  ZnStack* stack = nullptr;
  ASSERT_EQ(Import(plan, "bare", &stack), 0u);
  std::vector<std::pair<uint32_t, bool>> cards;
  ZnRingEach(stack->GetCards(), [&](ZnObject* object) {
    cards.emplace_back(object->GetId(), ZnCard::From(object)->IsMarked());
    return true;
  });
  EXPECT_EQ(cards, (std::vector<std::pair<uint32_t, bool>>{{3001, false}, {3002, false}}));
  // A data fork has no resources: no sounds.
  EXPECT_EQ(stack->GetAudioClips(), nullptr);
}

TEST_F(HyperCardImportTest, HiddenPicturesBecomeInvisibleImages) {
  HcStackPlan plan = Plan();
  HcBitmapPlan picture;
  picture.id = 1200;
  picture.image_rect[2] = 3, picture.image_rect[3] = 32;  // bottom, right
  picture.image = {0xA3, 0x82};
  HcBitmapPlan card_picture = picture;
  card_picture.id = 1201;
  plan.bitmaps = {picture, card_picture};
  plan.backgrounds[0].bitmap_id = 1200;
  // This flag hides the picture. It is set on the background here and on the card below, as the
  // two pictures are checked separately.
  plan.backgrounds[0].flags = 0x20;
  plan.cards[0].bitmap_id = 1201;
  plan.cards[0].flags = 0x20;
  ZnStack* stack = nullptr;
  ASSERT_EQ(Import(plan, "bare", &stack), 0u);
  ZnGroup* background = ZnGroup::From(stack->FindBackgroundById(2000));
  ASSERT_NE(background, nullptr);
  // The picture precedes the field among the children and keeps its bitmap id as its object id.
  ZnImage* first_child = ZnImage::From(background->GetChildren());
  ASSERT_NE(first_child, nullptr);
  EXPECT_EQ(first_child->GetId(), 1200u);
  EXPECT_FALSE(first_child->IsVisible(false));
  ZnImage* card_image = ZnImage::From(stack->FindControlById(kZnObjectTypeImage, 1201, false));
  ASSERT_NE(card_image, nullptr);
  EXPECT_FALSE(card_image->IsVisible(false));
  ZnCard* card = ZnCard::From(stack->FindCardById(3001));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->HasControlId(1201));
}

TEST_F(HyperCardImportTest, FailuresBuildNothing) {
  const uint32_t before = LoadedCount();
  HcStackPlan version3 = Plan();
  version3.version = 3;
  HcStackPlan cut = Plan();
  cut.cards[0].cut = 30;
  HcStackPlan unknown = Plan();
  unknown.extra_blocks.push_back({"WHAT", {0, 0, 0, 0}});
  struct Row {
    const HcStackPlan* plan;
    const char* form;
  };
  // The last row is wrapped in BinHex, so a failure behind the unwrapping step is covered too.
  for (const Row& row : {Row{&version3, "bare"}, Row{&cut, "bare"}, Row{&unknown, "binhex"}}) {
    SCOPED_TRACE(row.form);
    // A junk pointer that is never followed: finding null afterwards proves that a failing import
    // clears the result itself.
    ZnStack* stack = reinterpret_cast<ZnStack*>(1);
    EXPECT_EQ(Import(*row.plan, row.form, &stack), 2u);
    EXPECT_EQ(stack, nullptr);
    // A failed import must not leave a partly built stack in the dispatcher's list.
    EXPECT_EQ(LoadedCount(), before);
  }
  ZnStack* stack = nullptr;
  Held missing(Utf8(folder_.File("no such file")));
  EXPECT_EQ(ZnImportHyperCardStackFile(static_cast<ZnStringRef>(missing.get()), &stack), 2u);
  EXPECT_EQ(stack, nullptr);
}

TEST_F(HyperCardImportTest, TheLegacyStatementImportsAndOpensTheStack) {
  HcStackPlan plan = Plan();
  std::vector<uint8_t> data = HcWriteDataFork(plan);
  std::string good = folder_.File("good.stack"), bad = folder_.File("bad.stack");
  WriteFile(good, Bytes(data.begin(), data.end()));
  WriteFile(bad, std::string("no stack here"));
  struct Row {
    std::string path;
    bool imported;
    const char* errors;
  };
  // The two failures report different codes: 263 for a file that exists but holds no stack, 262
  // for one that is not there.
  for (const Row& row : {Row{good, true, ""}, Row{bad, false, "263,0,0"},
                         Row{folder_.File("missing.stack"), false, "262,0,0"}}) {
    SCOPED_TRACE(row.path);
    // A fresh context for each row, so that an error status can't carry over to the next.
    ZnExecContext context;
    Held path(Utf8(row.path));
    ZnLegacyExecImportHypercardStack(context, static_cast<ZnStringRef>(path.get()));
    EXPECT_EQ(context.status == kZnExecStatusError, !row.imported);
    EXPECT_EQ(objects_test::ErrorText(Znexecerrors), row.errors);
    // The error list is global and would otherwise add this row's text to the next one's. It may
    // be null, hence the test.
    if (Znexecerrors != nullptr) Znexecerrors->Clear();
  }
  // A bare data fork has no wrapper to name it, so the stack is found under its file name.
  ZnStack* stack = Find("good.stack");
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->IsOpen());
}

TEST(HyperCardIcons, StackIconsStayAndTheTableMapsTheRest) {
  ZnHCStack stack;
  // An icon of 32 x 32 pixels at one bit each takes 128 bytes. Its id is also in the built-in
  // table, so the checks below show that the stack's own icon wins.
  stack.icons.push_back({2002, "Star", 0, 0, std::vector<uint8_t>(128)});
  EXPECT_EQ(ZnHCBuiltInIconCount(), 192u);
  EXPECT_EQ(ZnHCMapIconId(stack, 0), 0u);
  EXPECT_EQ(ZnHCMapIconId(stack, 2002), 2002u);
  EXPECT_EQ(ZnHCMapIconId(ZnHCStack{}, 2002), 361u);
  // The first row of an id wins: 24694 stands for 330 before 361.
  EXPECT_EQ(ZnHCMapIconId(stack, 24694), 330u);
  EXPECT_EQ(ZnHCMapIconId(stack, 59457), 349u);
  EXPECT_EQ(ZnHCMapIconId(stack, 12345), 330u);
}

TEST_F(HyperCardImportTest, PicturesAreBlackOnWhiteOverTheMask) {
  // A 32 x 2 picture: the first row all black on its left half; the mask
  // covers both rows, one pixel further down as well.
  ZnHCBits image{32, 2, 4, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}};
  ZnHCBits mask{32, 3, 4, std::vector<uint8_t>(12, 0xFF)};
  // The edges run top, left, bottom, right. The left edges 40 and 33 both fall in the 32-pixel
  // column that starts at 32, which is the x expected of the image.
  ZnHCRect image_rect{4, 40, 6, 72};
  ZnHCRect mask_rect{4, 33, 7, 60};
  ZnImage* made = ZnHCMakeImage(image, image_rect, &mask, &mask_rect, 1200, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetId(), 1200u);
  EXPECT_EQ(made->GetRect().x, 32);
  EXPECT_EQ(made->GetRect().y, 4);
  EXPECT_EQ(made->GetRect().width, 32);
  // The result spans picture and mask together: rows 4 to 5 and rows 4 to 6 make three rows from y
  // = 4.
  EXPECT_EQ(made->GetRect().height, 3);
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(made->LockBitmapCopy(false, &bitmap));
  // Rows are stride bytes apart, so the row offset is added in bytes before indexing 32-bit
  // pixels. The bitmap is captured by reference, which lets the same lambda read the second
  // image's bitmap later.
  auto pixel = [&](uint32_t x, uint32_t y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bitmap->pixels) + y * bitmap->stride)[x];
  };
  EXPECT_EQ(pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(pixel(15, 0), 0xFF000000u);
  // The two 0xFF bytes blacken x = 0 to 15. From 16 on the picture bit is clear but the mask bit
  // is set, giving opaque white.
  EXPECT_EQ(pixel(16, 0), 0xFFFFFFFFu);
  // Row 2 lies below the picture and is covered by the mask alone.
  EXPECT_EQ(pixel(0, 2), 0xFFFFFFFFu);
  // The locked copy belongs to the caller and has to be destroyed separately from the image.
  ZnImageBitmapDestroy(bitmap);
  delete made;
  // Without a mask nothing is white.
  ZnImage* plain = ZnHCMakeImage(image, image_rect, nullptr, nullptr, 1201, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(plain->LockBitmapCopy(false, &bitmap));
  EXPECT_EQ(pixel(0, 0), 0xFF000000u);
  // The top byte is alpha. It alone is compared, since the colour of a fully transparent pixel
  // doesn't matter.
  EXPECT_EQ(pixel(16, 0) >> 24, 0u);
  ZnImageBitmapDestroy(bitmap);
  delete plain;
  // Empty bits yield no image at all, so callers have to expect null.
  EXPECT_EQ(ZnHCMakeImage(ZnHCBits{}, image_rect, nullptr, nullptr, 1, nullptr), nullptr);
}

}  // namespace
