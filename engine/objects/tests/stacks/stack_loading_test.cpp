// Loading stacks through the dispatcher: binary files saved and read back
// at every version, script-only stacks in every encoding and header form,
// the kinds of file and their failure texts, a file loaded twice, a clash
// of names, the search path in its order, names made into file names, stack
// files, the home stack from memory, streams, plain script text as the
// first file of all, and a loaded main stack held open for its substacks,
// whose paths resolve from its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dispatch_test_support.h"
#include "behaviors/behavior_table.h"
#include "script/object_access.h"

namespace {

using dispatch_test::Exists;
using dispatch_test::ReadFile;
using dispatch_test::Result;
using dispatch_test::Utf8;
using dispatch_test::WorkingFolder;
using dispatch_test::WriteFile;
using stacks_test::Name;
using stacks_test::NewChild;

std::string Text(ZnStringRef string) { return string == nullptr ? "" : AsciiText(string); }

class StackLoadingTest : public dispatch_test::DispatchTest {
 protected:
  // A loaded stack with a script, two cards, a button on the first card and
  // a substack.
  ZnStack* MakeStack(const char* name) {
    ZnStack* stack = AddNamed(name, "on openStack\n  put 1\nend openStack\n");
    ZnCard* second = path().AddCard(stack, stack->NewObjectId(), "on c\nend c\n");
    second->SetNameFromCString("second");
    fixture::Place(stack->GetCards(), NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "b", stack->NewObjectId()));
    ZnStack* sub = path().AddStack("sub", "", stack);
    path().AddCard(sub, sub->NewObjectId(), "");
    return stack;
  }

  // Takes the stack out of the loaded stacks and deletes it.
  void Unload(ZnStack* stack) {
    dispatcher()->RemoveStack(stack);
    delete stack;
  }

  // Saves a new stack of that name to the file and unloads it again.
  void SaveToFile(const char* name, const std::string& file, int32_t version = -1) {
    ZnStack* stack = MakeStack(name);
    ASSERT_EQ(Save(stack, file, version), kZnDispatchOk) << Result();
    Unload(stack);
  }
};

TEST_F(StackLoadingTest, BinaryStacksRoundTripAtEveryVersion) {
  for (int32_t version : {2400, 2700, 5500, 7000, 8000, 8100}) {
    SCOPED_TRACE(version);
    std::string file = folder_.File("saved-" + std::to_string(version) + ".zn");
    SaveToFile("Saved", file, version);
    std::optional<Bytes> saved = ReadFile(file);
    ASSERT_TRUE(saved.has_value());
    Bytes quor = Hex("'QUOR'");
    EXPECT_EQ(version >= 2700, std::equal(quor.begin(), quor.end(), saved->begin()));

    ZnStack* loaded = Load(file);
    ASSERT_NE(loaded, nullptr) << Result();
    EXPECT_EQ(Name(loaded), "Saved");
    EXPECT_EQ(Text(loaded->GetFileName()), file);
    EXPECT_FALSE(loaded->IsScriptOnly());
    EXPECT_TRUE(dispatcher()->IsStack(loaded));
    EXPECT_EQ(loaded->GetParent(), path().stack);
    EXPECT_EQ(stacks_test::Names(loaded->GetCards()), (std::vector<std::string>{"", "second"}));
    EXPECT_EQ(Text(loaded->GetScript()), "on openStack\n  put 1\nend openStack\n");
    ASSERT_NE(loaded->GetSubstacks(), nullptr);
    EXPECT_EQ(Name(loaded->GetSubstacks()), "sub");
    // Held open at object level for its substack.
    EXPECT_NE(loaded->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);

    // Saved again, the file is the same.
    std::string again = folder_.File("again-" + std::to_string(version) + ".zn");
    ASSERT_EQ(Save(loaded, again, version), kZnDispatchOk) << Result();
    EXPECT_EQ(ReadFile(again), saved);
    EXPECT_EQ(Text(loaded->GetFileName()), again);
    Unload(loaded);
  }
}

TEST_F(StackLoadingTest, ScriptOnlyStacksLoadInEveryEncodingAndLoadHidden) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::u16string name;
  };
  const Bytes header_utf8 = Hex("'script \"Caf' c3 a9 '\"' 0d 0a 'on go' 0d 0a 'end go' 0d 0a");
  const std::vector<Case> cases = {
      {"UTF-8 with a mark", Concat({Hex("ef bb bf"), header_utf8}), u"Caf\u00e9"},
      {"UTF-8 without a mark", header_utf8, u"Caf\u00c3\u00a9"},
      {"UTF-16 big-endian", Hex("fe ff 00 's' 00 'c' 00 'r' 00 'i' 00 'p' 00 't' 00 ' ' 00 '\"' 00 'C' 00 e9 00 '\"'"
                                " 00 0a 00 'o' 00 'n' 00 ' ' 00 'g' 00 'o' 00 0a 00 'e' 00 'n' 00 'd' 00 ' ' 00 'g' 00 'o' 00 0a"),
       u"C\u00e9"},
      {"UTF-16 little-endian", Hex("ff fe 's' 00 'c' 00 'r' 00 'i' 00 'p' 00 't' 00 ' ' 00 '\"' 00 'C' 00 e9 00 '\"' 00"
                                   " 0a 00 'o' 00 'n' 00 ' ' 00 'g' 00 'o' 00 0a 00 'e' 00 'n' 00 'd' 00 ' ' 00 'g' 00 'o' 00 0a 00"),
       u"C\u00e9"},
      {"native", Hex("'script \"Caf' e9 '\"' 0a 'on go' 0a 'end go' 0a"), u"Caf\u00e9"},
      {"native after a UTF-32 mark", Hex("ff fe 00 00 'script \"Caf' e9 '\"' 0d 'on go' 0d 'end go' 0d"), u"Caf\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = folder_.File("text.zn");
    WriteFile(file, c.bytes);
    ZnStack* stack = Load(file);
    ASSERT_NE(stack, nullptr) << Result();
    Held name(MakeUnicodeString(c.name));
    EXPECT_TRUE(ZnStringIsEqualTo(ZnNameGetString(stack->GetName()), static_cast<ZnStringRef>(name.get()),
                                  kZnStringOptionExact))
        << AsciiText(ZnNameGetString(stack->GetName()));
    EXPECT_TRUE(stack->IsScriptOnly());
    EXPECT_FALSE(stack->IsVisible(false));
    EXPECT_EQ(Text(stack->GetScript()), "on go\nend go\n");
    ASSERT_NE(stack->GetCards(), nullptr);
    EXPECT_EQ(stack->GetCards()->Next(), stack->GetCards());
    EXPECT_EQ(Text(stack->GetFileName()), file);
    Unload(stack);
  }
}

TEST_F(StackLoadingTest, TheHeaderLineOfScriptOnlyStacks) {
  struct Case {
    std::string text;
    const char* name;  // null: no script-only stack
    const char* behavior;
    const char* script;
  };
  const std::vector<Case> cases = {
      {"script \"A\"\nput 1", "A", nullptr, "put 1"},
      {"script \"A\"", "A", nullptr, ""},
      {"  SCRIPT   \"A\"  -- a comment\nx", "A", nullptr, "x"},
      {"script \"A\" with behavior \"B\"\ny", "A", "B", "y"},
      {"script \"A\" with parentScript \"B\"\n", "A", "B", ""},
      {"script A\n", nullptr, nullptr, nullptr},
      {"script \"A\" extra\n", nullptr, nullptr, nullptr},
      {"script \"A\" with \"B\"\n", nullptr, nullptr, nullptr},
      {"stack \"A\"\n", nullptr, nullptr, nullptr},
      {"\nscript \"A\"\n", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string file = folder_.File("header.zn");
    WriteFile(file, c.text);
    int32_t status = 0;
    ZnStack* stack = Load(file, &status);
    if (c.name == nullptr) {
      // With stacks loaded already, no importer recognises plain text.
      EXPECT_EQ(stack, nullptr);
      EXPECT_EQ(status, kZnDispatchFailed);
      EXPECT_EQ(Result(), "file is not a stack");
      continue;
    }
    ASSERT_NE(stack, nullptr) << Result();
    EXPECT_EQ(Name(stack), c.name);
    EXPECT_EQ(Text(stack->GetScript()), c.script);
    ZnParentScript* behavior = stack->GetParentScript();
    if (c.behavior == nullptr) {
      EXPECT_EQ(behavior, nullptr);
    } else {
      ASSERT_NE(behavior, nullptr);
      EXPECT_EQ(behavior->GetId(), 0u);
      EXPECT_EQ(AsciiText(ZnNameGetString(behavior->GetStackName())), c.behavior);
    }
    Unload(stack);
  }
}

TEST_F(StackLoadingTest, ABehaviorStackIsResolvedOnceTheStackIsIn) {
  ZnStack* behavior = AddNamed("B");
  std::string file = folder_.File("child.zn");
  WriteFile(file, std::string("script \"Child\" with behavior \"B\"\n"));
  ZnStack* stack = Load(file);
  ASSERT_NE(stack, nullptr);
  ASSERT_NE(stack->GetParentScript(), nullptr);
  EXPECT_EQ(stack->GetParentScript()->GetObject(), behavior);
}

// A script reference may give a stack by the whole text of its file (a
// text that holds "# Orbatine " anywhere, or begins with "QUOR" and is
// longer than 8 characters); the text is read as a stream.
TEST_F(StackLoadingTest, AStackIsReadFromTheTextOfItsFile) {
  std::string saved = folder_.File("text.zn");
  SaveToFile("Texted", saved, 8100);
  Bytes bytes = *ReadFile(saved);
  auto from_text = [](const Bytes& file, bool* r_stack_file) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(file.data()),
                                              static_cast<uint32_t>(file.size()), &text));
    ZnObjectBase* stack = ZnScriptGetObjectAccess()->StackFromText(text, r_stack_file);
    ZnValueRelease(text);
    return ZnStack::From(stack);
  };
  bool stack_file = false;
  ZnStack* texted = from_text(bytes, &stack_file);
  ASSERT_NE(texted, nullptr) << Result();
  EXPECT_TRUE(stack_file);
  EXPECT_EQ(Name(texted), "Texted");
  EXPECT_TRUE(dispatcher()->IsStack(texted));
  // A text that only looks like a stack file gives none, and says so.
  Bytes truncated(bytes.begin(), bytes.begin() + 40);
  EXPECT_EQ(from_text(truncated, &stack_file), nullptr);
  EXPECT_TRUE(stack_file);
  Bytes marked = Hex("'a text with # Orbatine  in it'");
  EXPECT_EQ(from_text(marked, &stack_file), nullptr);
  EXPECT_TRUE(stack_file);
  Bytes short_tag = Hex("'QUOR1234'");
  EXPECT_EQ(from_text(short_tag, &stack_file), nullptr);
  EXPECT_FALSE(stack_file);
}

TEST_F(StackLoadingTest, TheFailureTextsOfReading) {
  std::string saved = folder_.File("good.zn");
  SaveToFile("Good", saved, 8100);
  Bytes good = *ReadFile(saved);

  Bytes newer = good;
  newer[4] = '9';
  Bytes truncated(good.begin(), good.end() - 3);
  Bytes bad_tag = good;
  // The tag byte after the header (8), the prologue's two bytes and the
  // creator text with its two-byte length.
  size_t tag_at = 12 + (size_t{good[10]} << 8 | good[11]);
  ASSERT_EQ(good[tag_at], kZnStackFileTagStack);
  bad_tag[tag_at] = kZnStackFileTagCard;
  Bytes no_end = good;
  no_end.back() = 7;
  std::string legacy = "#!/bin/sh\r\n# Orbatine 2.4 stack\r\n";
  Bytes transferred(legacy.begin(), legacy.end());
  transferred.resize(300, 0);

  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a newer version", newer, "stack was produced by a newer version"},
      {"a file cut short", truncated, "stack is corrupted, check for ~ backup file"},
      {"a record of another kind", bad_tag, "stack is corrupted, check for ~ backup file"},
      {"a wrong end byte", no_end, "stack is corrupted, check for ~ backup file"},
      {"line ends changed in transfer", transferred, "stack was corrupted by a non-binary file transfer"},
      {"plain text", Hex("'hello there'"), "file is not a stack"},
  };
  uint32_t loaded = LoadedCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = folder_.File("bad.zn");
    WriteFile(file, c.bytes);
    int32_t status = 0;
    EXPECT_EQ(Load(file, &status), nullptr);
    EXPECT_EQ(status, kZnDispatchFailed);
    EXPECT_EQ(Result(), c.message);
    // Nothing half-built stays.
    EXPECT_EQ(LoadedCount(), loaded);
  }
  // No file along the path: a failure without a message.
  int32_t status = 0;
  EXPECT_EQ(Load(folder_.File("missing.zn"), &status), nullptr);
  EXPECT_EQ(status, kZnDispatchFailed);
}

TEST_F(StackLoadingTest, ScriptOnlyBytesThatDoNotArriveFailTheLoad) {
  // A stream that claims more bytes than it delivers.
  struct Source {
    std::string text = "script \"Short\"\n";
    size_t position = 0;
  } source;
  ZnSHandleCallbacks callbacks = {
      [](void* context, void* buffer, uint32_t n, uint32_t* r_count) -> int32_t {
        auto* s = static_cast<Source*>(context);
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(n, s->text.size() - s->position));
        std::memcpy(buffer, s->text.data() + s->position, count);
        s->position += count;
        *r_count = count;
        return count == 0 && n != 0 ? kZnIOStatusEnd : kZnIOStatusOk;
      },
      [](void* context) -> int64_t { return static_cast<int64_t>(static_cast<Source*>(context)->position); },
      [](void* context, int64_t offset) -> int32_t {
        static_cast<Source*>(context)->position = static_cast<size_t>(offset);
        return kZnIOStatusOk;
      },
      [](void*, int64_t) -> int32_t { return kZnIOStatusError; },
      [](void*) -> int64_t { return 1000; },
  };
  ZnIOHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&callbacks, &source, &handle));
  ZnStack* stack = nullptr;
  EXPECT_EQ(dispatcher()->ReadStackFromStream(nullptr, nullptr, handle, &stack), kZnDispatchFailed);
  EXPECT_EQ(stack, nullptr);
  EXPECT_EQ(Result(), "failed to load script only stack");
  ZnSHandleClose(handle);
}

TEST_F(StackLoadingTest, TheSameFileTwiceGivesTheLoadedStack) {
  fixture::SetScript(path().card, objects_test::Logged("on reloadStack a, b\n  put a && b after gLog\nend reloadStack\n"));
  Zndefaultstack.Set(path().stack);
  std::string file = folder_.File("twice.zn");
  SaveToFile("Twice", file);
  ZnStack* first = Load(file);
  ASSERT_NE(first, nullptr);
  uint32_t loaded = LoadedCount();
  // Named with a path of another form that resolves to the same file.
  WorkingFolder here(folder_.path());
  EXPECT_EQ(Load("./twice.zn"), first);
  EXPECT_EQ(LoadedCount(), loaded);
  EXPECT_EQ(Log(), "");
}

TEST_F(StackLoadingTest, AStackNamedLikeALoadedOneFromElsewhereSendsReloadStack) {
  fixture::SetScript(path().card, objects_test::Logged("on reloadStack a, b\n  put a & \"|\" & b after gLog\nend reloadStack\n"));
  Zndefaultstack.Set(path().stack);
  std::string first_file = folder_.File("one.zn");
  std::string second_file = folder_.File("two.zn");
  SaveToFile("Clash", first_file);
  SaveToFile("CLASH", second_file);
  ZnStack* first = Load(first_file);
  ASSERT_NE(first, nullptr);
  uint32_t loaded = LoadedCount();
  // The new stack goes; the answer is the stack with the name afterwards.
  EXPECT_EQ(Load(second_file), first);
  EXPECT_EQ(Log(), "CLASH|" + second_file);
  EXPECT_EQ(LoadedCount(), loaded);
}

TEST_F(StackLoadingTest, TheSearchPathInItsOrder) {
  // The same leaf in every folder of the path, each holding a stack of its
  // own name; each is found while those before it are gone.
  std::string current = folder_.Folder("current");
  std::string home = folder_.Folder("home");
  struct Place {
    std::string folder;
    const char* stack;
  };
  const std::vector<Place> places = {
      {current, "InCurrent"},
      {folder_.Folder("zn1"), "InZnPath1"},
      {folder_.Folder("zn2"), "InZnPath2"},
      {folder_.Folder("path1"), "InPath1"},
      {folder_.Folder("path2"), "InPath2"},
      {home, "InHome"},
      {folder_.Folder("home/stacks"), "InHomeStacks"},
      {folder_.Folder("home/components"), "InHomeComponents"},
  };
  for (const Place& place : places) WriteFile(place.folder + "/lib.zn", "script \"" + std::string(place.stack) + "\"\n");
  environment_.Set("ZnPATH", folder_.File("zn1") + ";;" + folder_.File("zn2"));
  environment_.Set("PATH", folder_.File("path1") + ":" + folder_.File("path2"));
  environment_.Set("HOME", home + "/");
  WorkingFolder here(current);
  for (const Place& place : places) {
    SCOPED_TRACE(place.stack);
    ZnStack* stack = Load("elsewhere/lib.zn");
    ASSERT_NE(stack, nullptr) << Result();
    EXPECT_EQ(Name(stack), place.stack);
    EXPECT_EQ(Text(stack->GetFileName()), place.folder + "/lib.zn");
    Unload(stack);
    std::remove((place.folder + "/lib.zn").c_str());
  }
  EXPECT_EQ(Load("elsewhere/lib.zn"), nullptr);
}

TEST_F(StackLoadingTest, ANameNotFoundAsGivenIsTriedAsAFileName) {
  WorkingFolder here(folder_.path());
  WriteFile(folder_.File("my_stack.quo"), std::string("script \"Quo\"\n"));
  ZnStack* found = Find("My Stack");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Name(found), "Quo");
  // ".zn" comes before ".quo"; each character a file name cannot keep is
  // "_".
  WriteFile(folder_.File("a_b__c__d__e_f_g__h__i_j_k_l_m.zn"), std::string("script \"Zn\"\n"));
  ZnStack* zn = Find("A*B?(C)<D>/E\\F[G]{H}|I'J`K\"L\tM");
  ASSERT_NE(zn, nullptr);
  EXPECT_EQ(Name(zn), "Zn");
  // A loaded stack is found before any file.
  EXPECT_EQ(Find("x"), path().stack);
  EXPECT_EQ(Find(""), nullptr);
  EXPECT_EQ(Find("Nothing Anywhere"), nullptr);
}

TEST_F(StackLoadingTest, AStackFileOfALoadedStackIsLoadedByName) {
  ZnStack* main_stack = AddNamed("Main");
  Held main_file(Utf8(folder_.File("main.zn")));
  main_stack->SetFileName(static_cast<ZnStringRef>(main_file.get()));
  Held pairs(Utf8("Lib,libs/lib.zn"));
  ASSERT_TRUE(main_stack->SetStackFiles(static_cast<ZnStringRef>(pairs.get())));
  folder_.Folder("libs");
  WriteFile(folder_.File("libs/lib.zn"), std::string("script \"Library\"\n"));
  ZnStack* found = Find("Lib");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Name(found), "Library");
  EXPECT_EQ(Text(found->GetFileName()), folder_.File("libs/lib.zn"));
}

TEST_F(StackLoadingTest, TheHomeStackFromMemoryAndStacksFromStreams) {
  std::string file = folder_.File("home.zn");
  {
    ZnStack* stack = MakeStack("Home");
    // A control that names a behavior.
    ASSERT_TRUE(stack->GetControls()->SetBehaviorReference(0, ZnNAME("x")));
    ASSERT_EQ(Save(stack, file), kZnDispatchOk);
    Unload(stack);
  }
  Bytes bytes = *ReadFile(file);
  Held engine(Utf8("/opt/kestrova/installer"));
  Znenginepath = static_cast<ZnStringRef>(ZnValueRetain(engine.get()));
  ZnIOHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes.data(), static_cast<uint32_t>(bytes.size()), &handle));
  ZnStack* home = nullptr;
  ASSERT_EQ(dispatcher()->LoadHomeStack(handle, &home), kZnDispatchOk);
  ZnSHandleClose(handle);
  EXPECT_EQ(dispatcher()->GetStacks(), home);
  EXPECT_EQ(home->GetParent(), dispatcher());
  EXPECT_EQ(Text(home->GetFileName()), "/opt/kestrova/installer");
  // Its behaviors wait for installer start-up.
  EXPECT_NE(home->GetStackExtraFlags() & kZnStackExtraBehaviorsPending, 0u);
  EXPECT_EQ(home->GetControls()->GetParentScript()->GetObject(), nullptr);

  // A script-only home stack of so many bytes.
  std::string text = "script \"Text Home\"\non x\nend x\nmore after the count";
  ASSERT_TRUE(ZnSHandleCreateForData(text.data(), static_cast<uint32_t>(text.size()), &handle));
  ZnStack* text_home = nullptr;
  ASSERT_EQ(dispatcher()->LoadHomeScriptOnlyStack(handle, static_cast<uint32_t>(text.find("more")), &text_home),
            kZnDispatchOk);
  ZnSHandleClose(handle);
  EXPECT_EQ(dispatcher()->GetStacks(), text_home);
  EXPECT_EQ(Text(text_home->GetScript()), "on x\nend x\n");

  // A stream with no name or path.
  ASSERT_TRUE(ZnSHandleCreateForData(bytes.data(), static_cast<uint32_t>(bytes.size()), &handle));
  ZnStack* streamed = nullptr;
  ASSERT_EQ(dispatcher()->ReadStackFromStream(nullptr, nullptr, handle, &streamed), kZnDispatchOk);
  ZnSHandleClose(handle);
  // "Home" is loaded already (from the engine's path): the new one goes and
  // the loaded one is the answer.
  EXPECT_EQ(streamed, home);
  // A home stack that does not read is no home stack.
  Bytes broken(bytes.begin(), bytes.begin() + 20);
  ASSERT_TRUE(ZnSHandleCreateForData(broken.data(), static_cast<uint32_t>(broken.size()), &handle));
  ZnStack* none = nullptr;
  EXPECT_EQ(dispatcher()->LoadHomeStack(handle, &none), kZnDispatchFailed);
  ZnSHandleClose(handle);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Result(), "stack is corrupted, check for ~ backup file");
  EXPECT_EQ(dispatcher()->GetStacks(), text_home);
}

TEST_F(StackLoadingTest, PlainScriptTextAsTheFirstFileRunsAsTheHomeStack) {
  // No stack is loaded yet.
  ZnStack* fixture_home = path().stack;
  dispatcher()->RemoveStack(fixture_home);
  Znnoui = false;
  std::string file = folder_.File("plain.txt");
  WriteFile(file, std::string("on startUp\n  put 1\nend startUp"));
  int32_t status = 2;
  EXPECT_EQ(Load(file, &status), nullptr);
  EXPECT_EQ(status, kZnDispatchOk);
  ZnStack* home = dispatcher()->GetStacks();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Name(home), "quoScript");
  EXPECT_EQ(Text(home->GetScript()), "on startUp\n  put 1\nend startUp\n");
  EXPECT_EQ(Zndefaultstack.Get(), home);
  EXPECT_EQ(Znstaticdefaultstack.Get(), home);
  EXPECT_EQ(home->GetParent(), dispatcher());
  EXPECT_TRUE(Znnoui);
  dispatcher()->RemoveStack(home);
  delete home;

  // Text without handlers, and text that does not parse, are reported.
  for (const char* text : {"put 1\n", "on broken\n  put (\nend broken\n"}) {
    WriteFile(file, std::string(text));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(file, &status), nullptr);
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kZnDispatchFailed);
    EXPECT_NE(reported.find(text[0] == 'p' ? ": Script has no handlers" : ": Script parsing error at line"),
              std::string::npos)
        << reported;
    ZnStack* made = dispatcher()->GetStacks();
    ASSERT_NE(made, nullptr);
    dispatcher()->RemoveStack(made);
    delete made;
  }
  dispatcher()->AddStack(fixture_home);
}

}  // namespace

namespace {

TEST_F(StackLoadingTest, ASubstackIsHeldOpenWithItsMainStackAndTakesPathsFromItsFolder) {
  std::string file = folder_.File("family.zn");
  {
    ZnStack* family = MakeStack("Family");
    ZnStack* sibling = path().AddStack("sibling", "", family);
    path().AddCard(sibling, sibling->NewObjectId(), "");
    ASSERT_EQ(Save(family, file), kZnDispatchOk) << Result();
    Unload(family);
  }
  ZnStack* loaded = Load(file);
  ASSERT_NE(loaded, nullptr) << Result();
  EXPECT_EQ(stacks_test::Names(loaded->GetSubstacks()), (std::vector<std::string>{"sub", "sibling"}));
  // Open at object level for its substacks without counting as open.
  EXPECT_NE(loaded->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  EXPECT_FALSE(loaded->IsOpen());
  ZnStack* sub = loaded->GetSubstacks();
  ZnStack* sibling = ZnStack::From(static_cast<ZnObject*>(sub->Next()));
  EXPECT_EQ(sub->GetMainStack(), loaded);
  Held sibling_name(MakeName("sibling"));
  EXPECT_EQ(sub->FindSubstackByName(static_cast<ZnNameRef>(sibling_name.get())), sibling);

  // A substack has no file of its own: paths are taken from its main stack's folder.
  auto relative = [](ZnStack* stack, const char* text, std::string* r_path) {
    Held given(Utf8(text));
    ZnStringRef resolved = nullptr;
    bool ok = stack->ResolveRelativePath(static_cast<ZnStringRef>(given.get()), &resolved);
    *r_path = Text(resolved);
    ZnValueRelease(resolved);
    return ok;
  };
  std::string resolved;
  EXPECT_TRUE(relative(sub, "./media/a.png", &resolved));
  EXPECT_EQ(resolved, folder_.File("media/a.png"));
  EXPECT_TRUE(relative(loaded, ".\\b.png", &resolved));
  EXPECT_EQ(resolved, folder_.File("b.png"));
  EXPECT_FALSE(relative(sub, "", &resolved));
  EXPECT_EQ(resolved, "");
  ZnStack loose;
  Held bare(Utf8("bare.zn"));
  loose.SetFileName(static_cast<ZnStringRef>(bare.get()));
  EXPECT_FALSE(relative(&loose, "c.png", &resolved));

  // Against the current folder.
  {
    WorkingFolder here(folder_.File(""));
    Held given(Utf8("./d.png"));
    ZnStringRef joined = nullptr;
    ASSERT_TRUE(ZnStack::ResolveAgainstCurrentFolder(static_cast<ZnStringRef>(given.get()), &joined));
    char* cwd = getcwd(nullptr, 0);
    EXPECT_EQ(Text(joined), std::string(cwd) + "/d.png");
    std::free(cwd);
    ZnValueRelease(joined);
    Held empty(Utf8(""));
    EXPECT_FALSE(ZnStack::ResolveAgainstCurrentFolder(static_cast<ZnStringRef>(empty.get()), &joined));
  }

  // The hold goes with the last substack.
  ASSERT_TRUE(sub->Delete());
  EXPECT_NE(loaded->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  ASSERT_TRUE(sibling->Delete());
  EXPECT_EQ(loaded->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  EXPECT_EQ(loaded->GetOpenCount(), 0);
  Unload(loaded);
}

}  // namespace
