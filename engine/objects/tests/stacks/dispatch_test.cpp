// The dispatcher itself: the end of the message path, the stack-depth
// check, the defaults at the top of the inheritance chain, its lists and
// lookups, the start-up message, and the window events it routes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch_test_support.h"
#include "engine/call_extras.h"
#include "engine/extension_hooks.h"
#include "objects/stack_list.h"
#include "script/error_list.h"
#include "script/exec_value.h"

namespace {

using dispatch_test::Utf8;
using objects_test::Logged;
using stacks_test::Name;

// Makes a window handle out of a bare number. The lookups just need handles that differ from one
// another, so each number stands for one window.
ZnWindow FakeWindow(uintptr_t number) { return reinterpret_cast<ZnWindow>(number); }

// The handler logs its station's name and a space, then passes "m" on or lets it end there. With
// pass, "lib" logs "lib " and the next station hears the message too.
std::string StationScript(const char* station, bool pass) {
  return Logged("on m\n  put \"" + std::string(station) + " \" after gLog\n" + (pass ? "  pass m\n" : "") + "end m\n");
}

class DispatchTest : public dispatch_test::DispatchTest {};

// Each row builds a fresh path with two libraries and a back script, then sends "m" from the
// button. The log gives the order: the library added last comes first, and the back script hears
// "m" once both libraries have passed it. In the second row "first" keeps the message, so "back "
// is missing and the status is normal instead of pass.
TEST_F(DispatchTest, LibraryStacksNewestFirstThenBackScripts) {
  struct Row {
    bool first_passes;
    bool second_passes;
    const char* log;
    int32_t status;
  };
  for (const Row& row : {Row{true, true, "second first back ", kZnExecStatusPass},
                         Row{false, true, "second first ", kZnExecStatusNormal},
                         Row{true, false, "second ", kZnExecStatusNormal}}) {
    SCOPED_TRACE(row.log);
    fixture::MessagePath objects;
    // The path in use is switched to this round's objects, so that the round starts with no
    // libraries from the round before.
    objects_test::g_path = &objects;
    objects.AddLibrary("first", StationScript("first", row.first_passes));
    objects.AddLibrary("second", StationScript("second", row.second_passes));
    fixture::Control* back = objects.AddControl(objects.card, 1010, StationScript("back", true));
    objects.InsertBackScript(back);
    ClearLog();
    EXPECT_EQ(Send(objects.button, "m"), row.status);
    EXPECT_EQ(Log(), row.log);
    // Has to come before the closing brace: objects is destroyed there, and g_path would be left
    // pointing at it.
    objects_test::g_path = &path();
  }
  // A library stack that goes leaves the list.
  ZnStack* library = path().AddLibrary("lib", StationScript("lib", false));
  // The loop's libraries belonged to other paths, so this one alone is counted. It must be taken
  // off the list before it is deleted, after which "m" finds no handler at all.
  EXPECT_EQ(dispatcher()->GetLibraryStackCount(), 1u);
  dispatcher()->RemoveStack(library);
  delete library;
  EXPECT_EQ(dispatcher()->GetLibraryStackCount(), 0u);
  EXPECT_EQ(Send(path().button, "m"), kZnExecStatusNotHandled);
}

// HandleMessage is called directly, so the target that gets "messageNotHandled" is set by hand. No
// object handles "n", which logs "not n|"; "m" is handled by the library and passed, so the status
// is pass and the watcher stays silent.
TEST_F(DispatchTest, TheWatcherHearsOfWhatNobodyHandledButNotOfAPass) {
  fixture::SetScript(path().button,
                     Logged("on messageNotHandled how, what\n  put \"not\" && what & \"|\" after gLog\n"
                            "end messageNotHandled\n"));
  path().AddLibrary("lib", StationScript("lib", true));
  ZnSetMessageMessages(true);
  Zntarget.Set(path().button, 0);
  Held name(MakeName("n"));
  EXPECT_EQ(dispatcher()->HandleMessage(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), nullptr, nullptr),
            kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "not n|");
  ClearLog();
  Held m(MakeName("m"));
  EXPECT_EQ(dispatcher()->HandleMessage(kZnHandlerKindMessage, static_cast<ZnNameRef>(m.get()), nullptr, nullptr),
            kZnExecStatusPass);
  EXPECT_EQ(Log(), "lib ");
  // The switch and the target are shared state, so both are put back for the tests that follow.
  ZnSetMessageMessages(false);
  Zntarget.Clear();
}

// The library would handle "m" if it were reached. The empty log shows that the depth check comes
// before any library script runs, and the error is laid to the path's first stack.
TEST_F(DispatchTest, TooDeepAStackEndsThePathWithError2) {
  path().AddLibrary("lib", StationScript("lib", false));
  uint32_t limit = Znrecursionlimit;
  Znrecursionlimit = 0;
  // Measured from far above here.
  uintptr_t bottom = Znstackbottom;
  // Moves the assumed bottom of the stack up by 1048576, so the measured depth is far beyond a
  // limit of 0 however shallow this call really is.
  Znstackbottom += 1 << 20;
  Held name(MakeName("m"));
  EXPECT_EQ(dispatcher()->HandleMessage(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), nullptr, nullptr),
            kZnExecStatusError);
  // Both values are restored before the checks, so that nothing after this call runs under the
  // limit of 0.
  Znstackbottom = bottom;
  Znrecursionlimit = limit;
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "2,0,0");
  EXPECT_EQ(Znerrorobject.Get(), path().stack);
  EXPECT_EQ(Log(), "");
}

TEST_F(DispatchTest, TheDefaultsAtTheTopOfTheChain) {
  struct Row {
    uint32_t property;
    const char* value;
  };
  const std::vector<Row> rows = {
      {297, "Helvetica"}, {299, "14"},      {296, "left"},     {658, "plain"},       {298, "18"},     {230, "0"},
      {232, "0"},         {233, "0"},       {235, "0"},        {236, "0"},        {237, "0"},      {231, "12632256"},
      {234, "16777215"},  {238, "black"},   {241, "black"},    {242, "black"},    {243, "black"},  {244, "black"},
      {245, "black"},     {239, "white"},   {240, "white"},    {247, "0"},        {248, "0"},      {249, "0"},
      {250, "0"},         {251, "0"},       {252, "0"},        {253, "0"},        {254, "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.property);
    Held value;
    ASSERT_TRUE(ZnDispatch::GetDefaultProperty(row.property, value.out()));
    EXPECT_EQ(objects_test::ValueText(value.get()), row.value);
  }
  uint32_t count = 0;
  // Asks for each property number below 1024 and counts the answers. The table above has 29 rows,
  // so an equal count means that no other number in this range has a default; a new default needs
  // a new row and a new count.
  for (uint32_t property = 0; property < 1024; ++property) {
    Held value;
    if (ZnDispatch::GetDefaultProperty(property, value.out())) count += 1;
  }
  EXPECT_EQ(count, 29u);
  // An object whose chain sets nothing reads them through its own rows;
  // the dispatcher answers them itself, read-only.
  struct Effective {
    uint32_t property;
    const char* value;
  };
  for (const Effective& row : {Effective{231, "12632256"}, Effective{234, "16777215"}, Effective{232, "0"},
                               Effective{240, "white"}, Effective{242, "black"}, Effective{297, "Helvetica"},
                               Effective{299, "14"}, Effective{658, "plain"}}) {
    SCOPED_TRACE(row.property);
    // The same answer is expected from a button that inherits it and from the dispatcher at the
    // end of the chain.
    for (ZnObject* object : {static_cast<ZnObject*>(path().button), static_cast<ZnObject*>(dispatcher())}) {
      ZnExecContext context;
      ZnExecValue value = ZnExecValueMakeNone();
      ASSERT_TRUE(object->GetProperty(context, 0, row.property, nullptr, true, value));
      Held text;
      ASSERT_TRUE(ZnExecValueToValueRef(context, value, text.out()));
      EXPECT_EQ(objects_test::ValueText(text.get()), row.value);
    }
  }
  ZnExecContext context;
  ZnExecValue size = ZnExecValueMakeNone();
  // The retain gives the value a reference of its own, which the release below gives back.
  ZnExecValueSetValue(size, ZnValueRetain(ZnSTR("20")));
  EXPECT_FALSE(dispatcher()->SetProperty(context, 0, 299, nullptr, false, size));
  ZnExecValueRelease(size);
  Znexecerrors->Clear();
  EXPECT_STREQ(ZnDispatch::GetDefaultColorName(238), "black");
  EXPECT_STREQ(ZnDispatch::GetDefaultColorName(239), "white");
  // 246 lies in the gap between the colour names (238 to 245) and the zeros (247 to 254) of the
  // table, so it has no default colour.
  EXPECT_STREQ(ZnDispatch::GetDefaultColorName(246), "");
}

TEST_F(DispatchTest, TheListsAndLookupsOfStacks) {
  ZnStack* other = AddNamed("other");
  other->SetId(7000);
  // The last argument makes this a substack of "other". It is found by id and by window, but
  // IsStack and the list of names leave it out.
  ZnStack* sub = path().AddStack("sub", "", other);
  sub->SetId(7100);
  ZnStack* menu = new ZnStack;
  ZnStack* internal = new ZnStack;
  ASSERT_TRUE(dispatcher()->AddMenuStack(menu));
  ASSERT_TRUE(dispatcher()->AddInternalStack(internal));

  EXPECT_EQ(dispatcher()->GetStacks(), path().stack);
  EXPECT_TRUE(dispatcher()->IsStack(other));
  EXPECT_FALSE(dispatcher()->IsStack(sub));
  EXPECT_FALSE(dispatcher()->IsStack(menu));
  EXPECT_TRUE(dispatcher()->IsMenuStack(menu));
  EXPECT_TRUE(dispatcher()->IsInternalStack(internal));

  EXPECT_EQ(dispatcher()->FindStackById(7000), other);
  EXPECT_EQ(dispatcher()->FindStackById(7100), sub);
  EXPECT_EQ(dispatcher()->FindStackById(0), nullptr);
  EXPECT_EQ(dispatcher()->FindObjectById(kZnObjectTypeButton, 1003), path().button);

  // One window for each kind of stack: main, substack, menu and internal. Each lookup below thus
  // proves that a different list is searched.
  other->SetWindow(FakeWindow(10));
  sub->SetWindow(FakeWindow(11));
  menu->SetWindow(FakeWindow(12));
  internal->SetWindow(FakeWindow(13));
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(10)), other);
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(11)), sub);
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(12)), menu);
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(13)), internal);
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(14)), nullptr);
  // Null must find nothing, even though the path's own stack was given no window here.
  EXPECT_EQ(dispatcher()->FindStackByWindow(nullptr), nullptr);

  Held names;
  ASSERT_TRUE(dispatcher()->GetStackNames(reinterpret_cast<ZnStringRef*>(names.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(names.get())), "x\nother");
  std::vector<std::string> visited;
  // The visitor gets its vector through the untyped argument, and its result says whether to go
  // on. Returning false at "sub" ends the walk and makes ForEachStack return false; the order
  // shows a substack visited after its main stack.
  auto visit = [](ZnStack* stack, void* argument) {
    static_cast<std::vector<std::string>*>(argument)->push_back(Name(stack));
    return Name(stack) != "sub";
  };
  EXPECT_FALSE(dispatcher()->ForEachStack(visit, &visited));
  EXPECT_EQ(visited, (std::vector<std::string>{"x", "other", "sub"}));

  // A stack that goes leaves every list.
  delete menu;
  delete internal;
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(12)), nullptr);
  EXPECT_EQ(dispatcher()->FindStackByWindow(FakeWindow(13)), nullptr);
  dispatcher()->RemoveStack(other);
  delete other;
  EXPECT_EQ(dispatcher()->FindStackById(7000), nullptr);
  EXPECT_FALSE(dispatcher()->ForEachStack([](ZnStack*, void*) { return false; }, nullptr));
}

// An entry is split at its first colon, so "colour:deep blue:ish" gives the name "colour" and the
// text "deep blue:ish". Names are looked up without regard to case, and an entry without a colon
// is refused.
TEST_F(DispatchTest, SettingsAreNamesWithTexts) {
  Held entry(Utf8("colour:deep blue:ish"));
  ASSERT_TRUE(dispatcher()->SetSetting(static_cast<ZnStringRef>(entry.get())));
  Held empty(Utf8("nothing:"));
  ASSERT_TRUE(dispatcher()->SetSetting(static_cast<ZnStringRef>(empty.get())));
  Held no_colon(Utf8("no colon"));
  EXPECT_FALSE(dispatcher()->SetSetting(static_cast<ZnStringRef>(no_colon.get())));
  Held text;
  ASSERT_TRUE(dispatcher()->GetSetting(ZnNAME("COLOUR"), reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(text.get())), "deep blue:ish");
  Held none;
  // An entry with nothing after its colon is accepted above, yet it reads back just like a name
  // that was not set.
  EXPECT_FALSE(dispatcher()->GetSetting(ZnNAME("nothing"), reinterpret_cast<ZnStringRef*>(none.out())));
  EXPECT_FALSE(dispatcher()->GetSetting(ZnNAME("missing"), reinterpret_cast<ZnStringRef*>(none.out())));
}

// "noteStartUpFlag": records whether the default stack has its start-up
// bit while the handler runs.
bool g_flag_seen = false;
// Claims the one name that this hook answers to; CallNoteFlag then does the work when the script
// uses it.
bool HandlesNoteFlag(ZnNameRef name) { return ZnNameIsEqualToCaseless(name, ZnNAME("noteStartUpFlag")); }
bool CallNoteFlag(ZnNameRef, ZnParameter*, int32_t* r_status) {
  // Runs in the middle of the "startUp" handler, the one moment at which the bit can be seen set.
  // The default stack may be empty, hence the check for null before its flags are read.
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  g_flag_seen = stack != nullptr && (stack->GetStackExtraFlags() & kZnStackExtraSendingStartUp) != 0;
  *r_status = kZnExecStatusNormal;
  return true;
}
const ZnExtensionHandlerCallbacks kNoteFlag = {HandlesNoteFlag, CallNoteFlag};

TEST_F(DispatchTest, StartUpGoesToTheCurrentCardOfTheDefaultStack) {
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kNoteFlag));
  EXPECT_EQ(dispatcher()->StartUp(false), nullptr);
  ZnStack* stack = AddNamed("Starting");
  fixture::SetScript(stack->GetCurrentCard(),
                     Logged("on startUp\n  put \"started \" after gLog\n  noteStartUpFlag\nend startUp\n"));
  // A stack that handles "relaunch" has no other instance to hand over to.
  fixture::SetScript(stack, "on relaunch\nend relaunch\n");
  Zndefaultstack.Set(stack);
  // The variable outlives the test, so it is cleared first; otherwise an earlier run could make
  // the check below pass.
  g_flag_seen = false;
  EXPECT_EQ(dispatcher()->StartUp(true), stack);
  EXPECT_EQ(Log(), "started ");
  EXPECT_TRUE(g_flag_seen);
  // The bit is set just while the message is being sent and must be gone when StartUp returns.
  EXPECT_EQ(stack->GetStackExtraFlags() & kZnStackExtraSendingStartUp, 0u);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kNoteFlag);
}

// Both default references point at the stack when it is destroyed. They must move to a stack that
// still exists, here the path's own, and the message lock must not stay on.
TEST_F(DispatchTest, DestroyingAStackMovesTheDefaultStacksOffIt) {
  ZnStack* doomed = new ZnStack;
  Znstaticdefaultstack.Set(doomed);
  Zndefaultstack.Set(doomed);
  ZnDispatch::DestroyStack(doomed);
  EXPECT_EQ(Znstaticdefaultstack.Get(), path().stack);
  EXPECT_EQ(Zndefaultstack.Get(), path().stack);
  EXPECT_FALSE(Znlockmessages);
}

TEST_F(DispatchTest, AClosingRequestGoesToTheCurrentCard) {
  ZnStack* stack = AddNamed("Window");
  stack->SetWindow(FakeWindow(20));
  stack->Open();
  ZnObject* card = stack->GetCurrentCard();
  // A handler that keeps the stack open.
  fixture::SetScript(card, Logged("on closeStackRequest\n  put \"asked \" after gLog\nend closeStackRequest\n"));
  dispatcher()->OnCloseRequest(FakeWindow(20));
  EXPECT_EQ(Log(), "asked ");
  EXPECT_TRUE(stack->IsOpen());
  // A blocked stack is not asked.
  stack->ChangeStackExtraFlags(true, kZnStackExtraBlocked);
  dispatcher()->OnCloseRequest(FakeWindow(20));
  EXPECT_EQ(Log(), "asked ");
  stack->ChangeStackExtraFlags(false, kZnStackExtraBlocked);
  // Passed, the stack closes; one that asks for it then waits for deletion.
  fixture::SetScript(card, Logged("on closeStackRequest\n  put \"passed \" after gLog\n  pass closeStackRequest\n"
                                  "end closeStackRequest\n"));
  // The card has already run its first script, so the replacement is parsed here, before the next
  // request, and the test stops if it does not compile.
  ASSERT_TRUE(card->ParseScript(false, true));
  // Set before the request, since this flag is what sends the closed stack on to the stacks
  // waiting for deletion.
  stack->SetFlagBits(true, kZnStackFlagDestroyStack);
  dispatcher()->OnCloseRequest(FakeWindow(20));
  EXPECT_EQ(Log(), "asked passed ");
  EXPECT_FALSE(stack->IsOpen());
  EXPECT_TRUE(Zndeletedstacks->Contains(stack));
  // No stack has the window: nothing happens.
  dispatcher()->OnCloseRequest(FakeWindow(21));
  dispatcher()->OnMouseDown(FakeWindow(21), 1);
  EXPECT_EQ(Log(), "asked passed ");
}

// A screen whose keyboard holds the option key down while asked to.
class KeyboardScreen : public ZnScreen {
 public:
  uint16_t GetModifierState() override { return option ? kZnModifierOption : 0; }
  bool option = false;
};

TEST_F(DispatchTest, KeysGoToTheWindowsStackAndMenuShortcutsTakeWhatItLeaves) {
  KeyboardScreen screen;
  ZnScreen* saved = Znscreen;
  // The global now points at a local object, so the old screen is put back at the end of the test.
  Znscreen = &screen;
  ZnStack* stack = AddNamed("Keys", Logged("on keyDown k\n  if k is \"a\" then put \"key \" & k & \" \" after gLog\n"
                                           "  else pass keyDown\nend keyDown\n"));
  stack->SetWindow(FakeWindow(40));
  stack->SetMode(kZnWindowModeTopLevel);
  stack->Open();
  ASSERT_TRUE(Znopenstacks->Add(stack));
  ZnButton* button = path().AddButton(stack->GetCurrentCard(), 1050, "shortcut",
                                     Logged("on mouseUp\n  put \"shortcut \" after gLog\nend mouseUp\n"));
  ASSERT_TRUE(Znopenstacks->AddMenuShortcut(button, 'm'));
  Held a(MakeString("a"));
  Held m(MakeString("m"));
  // The stack's handler keeps "a", which counts as handled. It passes "m", so that key is left for
  // the shortcut on the button.
  EXPECT_TRUE(dispatcher()->OnKeyDown(FakeWindow(40), static_cast<ZnStringRef>(a.get()), 'a'));
  // Left by the stack: a menu shortcut only while the option key is down.
  EXPECT_FALSE(dispatcher()->OnKeyDown(FakeWindow(40), static_cast<ZnStringRef>(m.get()), 'm'));
  EXPECT_FALSE(dispatcher()->IsOptionDown());
  screen.option = true;
  EXPECT_TRUE(dispatcher()->OnKeyDown(FakeWindow(40), static_cast<ZnStringRef>(m.get()), 'm'));
  EXPECT_TRUE(dispatcher()->IsOptionDown());
  screen.option = false;
  // The option key was let go on the screen just before; the dispatcher's own note of it is down
  // to false after this key-up.
  dispatcher()->OnKeyUp(FakeWindow(40), static_cast<ZnStringRef>(m.get()), 'm');
  EXPECT_FALSE(dispatcher()->IsOptionDown());
  EXPECT_EQ(Log(), "key a shortcut ");
  // No stack has the window.
  EXPECT_FALSE(dispatcher()->OnKeyDown(FakeWindow(41), static_cast<ZnStringRef>(a.get()), 'a'));
  Znscreen = saved;
}

TEST_F(DispatchTest, AMovedWindowLetsTheScreenLockGo) {
  ZnStack* stack = AddNamed("Moved");
  stack->SetWindow(FakeWindow(50));
  // A lock count of 3 drops straight to 0 rather than by one, but just for a window that belongs
  // to a stack.
  Znlockscreen = 3;
  dispatcher()->OnWindowMoved(FakeWindow(51));
  EXPECT_EQ(Znlockscreen, 3u);
  dispatcher()->OnWindowMoved(FakeWindow(50));
  EXPECT_EQ(Znlockscreen, 0u);
}

TEST_F(DispatchTest, ADragOverAWindowOfTheEngine) {
  ZnStack* stack = AddNamed("Target");
  stack->SetWindow(FakeWindow(30));
  dispatcher()->OnDragEnter(FakeWindow(31));
  EXPECT_FALSE(dispatcher()->IsDragOver());
  dispatcher()->OnDragEnter(FakeWindow(30));
  EXPECT_TRUE(dispatcher()->IsDragOver());
  // The move is answered with false, yet the drag still counts as being over the window until it
  // leaves.
  EXPECT_FALSE(dispatcher()->OnDragMove(FakeWindow(30), 5, 6));
  dispatcher()->OnDragLeave(FakeWindow(30));
  EXPECT_FALSE(dispatcher()->IsDragOver());
}

}  // namespace
