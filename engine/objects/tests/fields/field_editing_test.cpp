// Editing an open field through its keys and mouse, headless: typing,
// deleting, return with its messages in order, undo of typing, of a
// replaced selection and of a join (and undoing that again), tab with and
// without tab stops, the wheel, a locked field's keys, caret movement
// across paragraphs and with shift, the focus messages and the caret's
// blink, word clicks, copying between fields with styles and the middle
// button's paste.
#include <string>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "fields/clipboard_styled_text.h"
#include "fields_test_support.h"
#include "message_path_fixture.h"
#include "objects/undo_list.h"

namespace {

using fields_test::OpenFieldTest;
using objects_test::Logged;

constexpr uint32_t kBackSpace = 0xFF08;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kTab = 0xFF09;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kWheelDown = 0xFF1C;

std::string Noting(std::initializer_list<const char*> messages) {
  std::string script;
  for (const char* message : messages)
    script += std::string("on ") + message + " a\n  put \"" + message + ":\" & a & \";\" after gLog\n  pass " +
              message + "\nend " + message + "\n";
  return Logged(script);
}

class FieldEditingTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    field_->SetFlagBits(true, kZnObjectFlagTraversalOn);
    field_->SetFlagBits(false, kZnFieldFlagLockText);
    Znmodifiers = 0;
    if (ZnUndoList::Get() != nullptr) ZnUndoList::Get()->Clear();
    // The engine's clipboards, in the process, with the field's styled text.
    ZnObjectsInstallClipboardHooks();
    Znclipboard = ZnClipboard::CreateSystemClipboard(nullptr);
    Znselectionclipboard = ZnClipboard::CreateSelectionClipboard();
  }
  void TearDown() override {
    Znmodifiers = 0;
    Znclipboard->Release();
    Znselectionclipboard->Release();
    Znclipboard = Znselectionclipboard = nullptr;
    ZnObjectsRemoveClipboardHooks();
    OpenFieldTest::TearDown();
  }
  std::string Text() {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(field_->ExportPlainText(0, 0, kZnTextNone, &text));
    std::string result = fields_test::Utf8(text);
    ZnValueRelease(text);
    return result;
  }
  void Focus(int32_t at) {
    field_->SelectRange(at, at, true, false);
    ASSERT_NE(field_->GetState() & kZnObjectStateFocused, 0u);
  }
  void Type(const char* characters) {
    for (const char* c = characters; *c != '\0'; ++c) {
      Held text(MakeString(std::string(1, *c)));
      field_->KeyDown(static_cast<ZnStringRef>(text.get()), static_cast<uint8_t>(*c));
    }
  }
  void Key(uint32_t key) { field_->KeyDown(nullptr, key); }
  void Undo() { ASSERT_TRUE(ZnUndoList::Get()->Undo()); }
  std::pair<int32_t, int32_t> Selection() {
    int32_t start = 0, end = 0;
    field_->GetSelectionRange(false, &start, &end, true, false);
    return {start, end};
  }
};

TEST_F(FieldEditingTest, TypingBackspaceAndReturnEditTheTextAtTheCaret) {
  Show(u"");
  Focus(0);
  Type("ab");
  EXPECT_EQ(Text(), "ab");
  Key(kBackSpace);
  EXPECT_EQ(Text(), "a");
  Key(kReturn);
  Type("c");
  EXPECT_EQ(Text(), "a\nc");
  EXPECT_EQ(field_->GetCaretOffset(), 3);
}

TEST_F(FieldEditingTest, ReturnSendsRawKeyDownThenReturnInFieldAndAHandlerKeepsTheParagraph) {
  fixture::SetScript(field_, Logged("global gKeep\n"
                                    "on rawKeyDown k\n  put \"rawKeyDown:\" & k & \";\" after gLog\n  pass rawKeyDown\n"
                                    "end rawKeyDown\n"
                                    "on returnInField\n  put \"returnInField;\" after gLog\n"
                                    "  if gKeep is not true then pass returnInField\nend returnInField\n"));
  Show(u"ab");
  Focus(1);
  ClearLog();
  Key(kReturn);
  EXPECT_EQ(Log(), "rawKeyDown:65293;returnInField;");
  EXPECT_EQ(Text(), "a\nb");
  // A handler that does not pass keeps the paragraph whole.
  ZnGlobalVariableFindByCString("gKeep")->SetValue(kZnTrue);
  ClearLog();
  Key(kReturn);
  EXPECT_EQ(Log(), "rawKeyDown:65293;returnInField;");
  EXPECT_EQ(Text(), "a\nb");
}

TEST_F(FieldEditingTest, UndoRemovesTypingAndAgainPutsItBack) {
  Show(u"x");
  Focus(1);
  Type("ab");
  EXPECT_EQ(Text(), "xab");
  Undo();
  EXPECT_EQ(Text(), "x");
  Undo();
  EXPECT_EQ(Text(), "xab");
}

TEST_F(FieldEditingTest, UndoOfTypingOverASelectionBringsTheReplacedTextBackSelected) {
  Show(u"hello world");
  Focus(0);
  field_->SelectUnits(6, 11);
  Type("there");
  EXPECT_EQ(Text(), "hello there");
  Undo();
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(Selection(), std::make_pair(6, 11));
}

TEST_F(FieldEditingTest, BackspaceJoinsParagraphsAndUndoSplitsThemAndJoinsAgain) {
  Show(u"ab\ncd");
  // At the start of the first paragraph nothing happens and nothing is
  // recorded.
  Focus(0);
  Key(kBackSpace);
  EXPECT_EQ(Text(), "ab\ncd");
  EXPECT_TRUE(ZnUndoList::Get()->IsEmpty());
  field_->PlaceCaretAtOffset(3);
  Key(kBackSpace);
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(field_->GetCaretOffset(), 2);
  // Undone, the break comes back selected; undone again, it goes again.
  Undo();
  EXPECT_EQ(Text(), "ab\ncd");
  EXPECT_EQ(Selection(), std::make_pair(2, 3));
  Undo();
  EXPECT_EQ(Text(), "abcd");
  Undo();
  EXPECT_EQ(Text(), "ab\ncd");
}

TEST_F(FieldEditingTest, EachDeletionIsAStepOfItsOwn) {
  Show(u"abc");
  Focus(3);
  Key(kBackSpace);
  Key(kBackSpace);
  EXPECT_EQ(Text(), "a");
  Undo();
  EXPECT_EQ(Text(), "ab");
}

TEST_F(FieldEditingTest, TabInsertsATabWithTabStopsAndOtherwiseMovesTheFocus) {
  ZnField* other = path().AddField(path().card, 2001, "g");
  other->SetFlagBits(true, kZnObjectFlagTraversalOn);
  other->SetRectRaw({0, 120, 100, 40});
  other->Open();
  Show(u"ab");
  path().card->Open();
  path().card->FocusOnControl(field_);
  ASSERT_NE(field_->GetState() & kZnObjectStateFocused, 0u);
  field_->PlaceCaretAtOffset(1);
  const uint16_t stops[] = {40};
  field_->SetTabStops(stops, 1);
  Held tab(MakeString("\t"));
  field_->KeyDown(static_cast<ZnStringRef>(tab.get()), kTab);
  EXPECT_EQ(Text(), "a\tb");
  field_->SetTabStops(nullptr, 0);
  fixture::SetScript(field_, Noting({"tabKey"}));
  ClearLog();
  field_->KeyDown(static_cast<ZnStringRef>(tab.get()), kTab);
  EXPECT_EQ(Text(), "a\tb");
  EXPECT_EQ(Log(), "tabKey:\t;");
  EXPECT_EQ(field_->GetState() & kZnObjectStateFocused, 0u);
  EXPECT_NE(other->GetState() & kZnObjectStateFocused, 0u);
  path().card->Close();
  other->Close();
}

TEST_F(FieldEditingTest, TheWheelScrollsFifteenPercentOfTheVisibleHeight) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line\n";
  Show(text);
  Focus(0);
  // Without a vertical scrollbar the wheel does nothing.
  Key(kWheelDown);
  EXPECT_EQ(field_->GetVScroll(), 0);
  field_->SetScrollbarFlag(false, true);
  field_->RecomputeLayout(true);
  const int32_t visible = field_->GetVisibleHeight();
  Key(kWheelDown);
  EXPECT_EQ(field_->GetVScroll(), visible * 15 / 100);
  Key(0xFF1D);
  EXPECT_EQ(field_->GetVScroll(), 0);
}

TEST_F(FieldEditingTest, ALockedFieldAnswersOnlyTheKeysThatDoNotEdit) {
  Show(u"abc");
  Focus(1);
  field_->SetFlagBits(true, kZnFieldFlagLockText);
  Type("x");
  Key(kBackSpace);
  Key(kReturn);
  EXPECT_EQ(Text(), "abc");
  // Movement and select all work.
  Key(kRight);
  EXPECT_EQ(field_->GetCaretOffset(), 2);
  Znmodifiers = 0x02;
  Held a(MakeString("a"));
  field_->KeyDown(static_cast<ZnStringRef>(a.get()), 'a');
  Znmodifiers = 0;
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
}

TEST_F(FieldEditingTest, LeftAtAParagraphsStartGoesToTheEndOfThePreviousAndShiftExtends) {
  Show(u"ab\ncd");
  Focus(3);
  Key(kLeft);
  EXPECT_EQ(field_->GetCaretOffset(), 2);
  EXPECT_EQ(field_->GetFocused(), field_->GetView());
  Znmodifiers = 0x01;
  Key(kRight);
  Key(kRight);
  Znmodifiers = 0;
  EXPECT_EQ(Selection(), std::make_pair(2, 4));
  // Left without shift collapses to the start.
  Key(kLeft);
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
}

TEST_F(FieldEditingTest, LeavingSendsCloseFieldAfterTypingExitFieldWithoutAndFocusOutWhenLocked) {
  fixture::SetScript(field_, Noting({"openField", "focusIn", "closeField", "exitField", "focusOut"}));
  Show(u"ab");
  ClearLog();
  Focus(0);
  Type("x");
  field_->FocusOut();
  Focus(0);
  field_->FocusOut();
  field_->SetFlagBits(true, kZnFieldFlagLockText);
  Focus(0);
  field_->FocusOut();
  EXPECT_EQ(Log(), "openField:;closeField:;openField:;exitField:;focusIn:;focusOut:;");
}

TEST_F(FieldEditingTest, TheCaretBlinksOnThePendingInternalMessageUntilTheFieldCloses) {
  MakeScreen();
  // With a user interface (headless nothing blinks).
  Znnoui = false;
  Show(u"ab");
  Znblinkrate = 600;
  Focus(1);
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  const auto count = [&]() {
    uint32_t found = 0;
    for (uint32_t i = 0; i < pending.Count(); ++i) {
      ZnPendingMessageInfo info{};
      if (pending.GetInfo(i, &info) && info.target == field_ && objects_test::ValueText(info.name) == "internal")
        ++found;
    }
    return found;
  };
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(Zncaret.shown);
  field_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  EXPECT_FALSE(Zncaret.shown);
  field_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  EXPECT_TRUE(Zncaret.shown);
  field_->Close();
  EXPECT_EQ(count(), 0u);
  EXPECT_FALSE(Zncaret.shown);
  field_->Open();
  // Headless the focus schedules no blink.
  field_->FocusOut();
  Znnoui = true;
  Focus(1);
  EXPECT_EQ(count(), 0u);
  Znnoui = false;
}

TEST_F(FieldEditingTest, ADoubleClickSelectsTheWordAndSplitsTheSpaceByHalves) {
  Show(u"one two");
  Focus(0);
  // "one two": the space is x 21..28; its left half belongs to "one ".
  field_->SetMousePosition(22, 5);
  field_->ClickAt(22, 5, true);
  field_->EndSelectionDrag();
  EXPECT_EQ(Selection(), std::make_pair(0, 4));
  field_->ClickAt(26, 5, true);
  field_->EndSelectionDrag();
  EXPECT_EQ(Selection(), std::make_pair(4, 7));
  // A click and a drag select from the press to the pointer.
  field_->ClickAt(1, 5, false);
  field_->TrackSelectionTo(15, 5);
  field_->EndSelectionDrag();
  EXPECT_EQ(Selection(), std::make_pair(0, 2));
}

TEST_F(FieldEditingTest, AMiddleButtonPastePassesEachCharacterThroughKeyDownAndKeyUp) {
  fixture::SetScript(field_, Logged("on keyDown k\n  put \"d\" & k after gLog\n  if k is \"b\" then exit keyDown\n"
                                    "  pass keyDown\nend keyDown\n"
                                    "on keyUp k\n  put \"u\" & k after gLog\nend keyUp\n"));
  Show(u"");
  Focus(0);
  ClearLog();
  Held text(MakeString("abc"));
  field_->PasteText(static_cast<ZnStringRef>(text.get()));
  EXPECT_EQ(Log(), "dauadbubdcuc");
  EXPECT_EQ(Text(), "ac");
}

// The input method's side of the mode hooks: what the engine told it.
std::string g_composition_calls;
void NoteComposition(ZnObjectBase*, bool flag, int32_t, int32_t) { g_composition_calls += flag ? "move;" : "cancel;"; }

TEST_F(FieldEditingTest, ComposedTextReplacesItselfAndAClickOutsideCancelsTheComposition) {
  ZnEngineModeHooks hooks = {};
  hooks.update_text_composition = NoteComposition;
  ZnEngineSetModeHooks(&hooks);
  Show(u"ab");
  Focus(1);
  g_composition_calls.clear();
  field_->StartComposition();
  Held first(MakeString("k"));
  field_->InsertText(static_cast<ZnStringRef>(first.get()));
  Held second(MakeString("ka"));
  field_->InsertText(static_cast<ZnStringRef>(second.get()));
  // The composed text took the first one's place; no undo step was made.
  EXPECT_EQ(Text(), "akab");
  int32_t start = 0, end = 0;
  ASSERT_TRUE(field_->GetCompositionRange(&start, &end));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_TRUE(ZnUndoList::Get()->IsEmpty());
  // A click inside keeps it; one outside tells the input method to cancel.
  field_->ClickAt(14, 5, false);
  field_->EndSelectionDrag();
  EXPECT_TRUE(Zncomposition.composing);
  field_->ClickAt(30, 5, false);
  field_->EndSelectionDrag();
  EXPECT_FALSE(Zncomposition.composing);
  EXPECT_EQ(g_composition_calls, "cancel;");
  EXPECT_EQ(Text(), "akab");
  ZnEngineSetModeHooks(nullptr);
  Zncomposition = ZnFieldComposition();
}

// A screen that says whether it has a selection clipboard.
class SelectionScreen : public ZnScreen {
 public:
  explicit SelectionScreen(bool has) : has_(has) {}
  bool HasFeature(uint32_t feature) override { return feature == 5 && has_; }

 private:
  bool has_;
};

TEST_F(FieldEditingTest, TheMiddleButtonPastesTheSelectionClipboardOnlyWhereTheScreenHasOne) {
  Held text(MakeString("xy"));
  ASSERT_TRUE(Znselectionclipboard->Lock());
  ASSERT_TRUE(Znselectionclipboard->Clear());
  ASSERT_TRUE(Znselectionclipboard->AddText(static_cast<ZnStringRef>(text.get())));
  ASSERT_TRUE(Znselectionclipboard->Unlock());
  for (bool has : {false, true}) {
    SelectionScreen screen(has);
    Znscreen = &screen;
    Show(u"ab");
    Focus(0);
    // Between "a" and "b" (the text's origin is at x -2 without margins).
    field_->SetMousePosition(6, 5);
    ASSERT_TRUE(field_->MouseDown(2));
    ASSERT_TRUE(field_->MouseUp(2, 0));
    EXPECT_EQ(Text(), has ? "axyb" : "ab") << has;
    Znscreen = nullptr;
  }
}

TEST_F(FieldEditingTest, CopyAndPasteCarryStylesFromOneFieldToAnother) {
  ZnParagraph* ring = fields_test::MakeParagraph({"plain ", "*bold"});
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  field_->RecomputeLayout(true);
  Focus(0);
  field_->SelectUnits(4, 10);
  ASSERT_TRUE(field_->CopySelection());
  EXPECT_TRUE(Znclipboard->HasStyledText());
  ZnField* other = path().AddField(path().card, 2001, "g");
  other->SetFlagBits(true, kZnObjectFlagTraversalOn);
  other->SetRectRaw({0, 120, 200, 40});
  other->Open();
  other->SelectRange(0, 0, true, false);
  other->PasteClipboard();
  EXPECT_EQ(fields_test::Runs(*other->GetView()), "n |bold*");
  // Cut takes the text away and pastes back the same.
  field_->SelectRange(0, 0, true, false);
  field_->SelectUnits(6, 10);
  field_->CutSelection();
  EXPECT_EQ(Text(), "plain ");
  field_->PasteClipboard();
  EXPECT_EQ(fields_test::Runs(*field_->GetView()), "plain |bold*");
  other->Close();
}

TEST_F(FieldEditingTest, RunsCopiedFromAFieldThatSetsItsOwnFontKeepTheirStyle) {
  // The record of the copy finds each run's font in the table it was made
  // with, also when the source field sets a font of its own.
  ASSERT_TRUE(field_->SetFontAttributes(kZnObjectTextFontSet | kZnObjectTextSizeSet, ZnNAME("Copied Face"), 0, 20));
  ASSERT_TRUE(field_->SetTextParagraphs(fields_test::MakeParagraph({"plain ", "*bold"}), 0, false));
  field_->RecomputeLayout(true);
  Focus(0);
  field_->SelectUnits(6, 10);
  ASSERT_TRUE(field_->CopySelection());
  ZnField* other = path().AddField(path().card, 2001, "g");
  other->SetFlagBits(true, kZnObjectFlagTraversalOn);
  other->SetRectRaw({0, 120, 200, 40});
  other->Open();
  other->SelectRange(0, 0, true, false);
  other->PasteClipboard();
  EXPECT_EQ(fields_test::Runs(*other->GetView()), "bold*");
  uint16_t style = 0;
  ASSERT_TRUE(other->GetView()->GetBlocks()->GetTextStyle(&style));
  EXPECT_EQ(style, 0x0100 | 85);
  other->Close();
}

}  // namespace
