// Saving stacks through the dispatcher: the version written, the "~" backup
// that is gone after a save and brings the old file back byte for byte when
// writing fails (a full disk, an object that cannot be written), the
// permission bits, every failure text, and script-only stacks saved as
// UTF-8 text.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "dispatch_test_support.h"

namespace {

using dispatch_test::Exists;
using dispatch_test::Mode;
using dispatch_test::ReadFile;
using dispatch_test::Result;
using dispatch_test::Utf8;
using dispatch_test::WriteFile;
using stacks_test::Child;
using stacks_test::NewChild;

std::string Text(ZnStringRef string) { return string == nullptr ? "" : AsciiText(string); }

// Files written by this process may grow to the limit only while it lives
// (writes beyond it fail as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_;
  void (*old_handler_)(int);
};

class UMask {
 public:
  explicit UMask(mode_t mask) : saved_(umask(mask)) {}
  ~UMask() { umask(saved_); }
  UMask(const UMask&) = delete;
  UMask& operator=(const UMask&) = delete;

 private:
  mode_t saved_;
};

// A button whose record cannot be written; it says why in the result.
class Unwritable : public Child {
 public:
  Unwritable() : Child(kZnStackFileTagButton, kZnObjectTypeButton) {}
  int32_t Save(ZnIOHandle*, bool, bool, uint32_t) override {
    ZnResultSetToCString("this button cannot be written");
    return kZnIOStatusError;
  }
};

class StackSavingTest : public dispatch_test::DispatchTest {
 protected:
  // The bytes a file held before a failed save, and the checks that it
  // holds them again, alone.
  void ExpectUnchanged(const std::string& file, const Bytes& before) {
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(Exists(file + "~"));
  }
};

TEST_F(StackSavingTest, ASaveWritesTheChosenVersionAndLeavesNoBackup) {
  ZnStack* stack = AddNamed("Versions");
  std::string file = folder_.File("versions.zn");
  WriteFile(file, std::string("an older file"));
  struct Case {
    int32_t asked;
    const char* header;
  };
  // A stack that needs no more than 7000 is not written newer.
  for (const Case& c : {Case{-1, "QUOR7000"}, Case{8100, "QUOR7000"}, Case{5500, "QUOR5500"}, Case{2700, "QUOR2700"}}) {
    SCOPED_TRACE(c.asked);
    ASSERT_EQ(Save(stack, file, c.asked), kZnDispatchOk) << Result();
    std::optional<Bytes> bytes = ReadFile(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), c.header);
    EXPECT_FALSE(Exists(file + "~"));
    EXPECT_EQ(Text(stack->GetFileName()), file);
  }
  // A stack whose file name is set saves there without a path.
  std::remove(file.c_str());
  EXPECT_EQ(Save(stack, ""), kZnDispatchOk);
  EXPECT_TRUE(Exists(file));
}

TEST_F(StackSavingTest, StackFilesTakeReadAndWriteBitsFromTheMaskNeverExecuteBits) {
  ZnStack* stack = AddNamed("Bits");
  std::string file = folder_.File("bits.zn");
  WriteFile(file, std::string("old"));
  chmod(file.c_str(), 0755);
  for (auto [mask, mode] : {std::pair<mode_t, uint32_t>{022, 0644}, {077, 0600}, {0, 0666}, {0222, 0444}}) {
    SCOPED_TRACE(mask);
    chmod(file.c_str(), 0755);
    UMask scoped(mask);
    ASSERT_EQ(Save(stack, file), kZnDispatchOk) << Result();
    EXPECT_EQ(Mode(file), mode);
  }
}

TEST_F(StackSavingTest, AWriteThatFailsPutsTheOldFileBackByteForByte) {
  std::string file = folder_.File("full.zn");
  Bytes before = Hex("'the file that was here' 00 01 02 ff");
  // A short stack fails when its buffered bytes go out, a long one while
  // they are written.
  for (size_t script_length : {size_t{0}, size_t{100000}}) {
    SCOPED_TRACE(script_length);
    ZnStack* stack = AddNamed("Full", std::string(script_length, 'x'));
    WriteFile(file, before);
    int32_t status = 0;
    {
      FileSizeLimit full(40);
      status = Save(stack, file);
    }
    EXPECT_EQ(status, kZnDispatchFailed);
    EXPECT_EQ(Result(), "Error writing stack (disk full?)");
    ExpectUnchanged(file, before);
    EXPECT_EQ(stack->GetFileName(), nullptr);
    dispatcher()->RemoveStack(stack);
    delete stack;
  }
  // Without an old file, nothing stays behind.
  std::remove(file.c_str());
  ZnStack* stack = AddNamed("New");
  {
    FileSizeLimit full(20);
    EXPECT_EQ(Save(stack, file), kZnDispatchFailed);
  }
  EXPECT_FALSE(Exists(file));
  EXPECT_FALSE(Exists(file + "~"));
}

TEST_F(StackSavingTest, AnObjectThatCannotBeWrittenKeepsItsMessage) {
  ZnStack* stack = AddNamed("Object");
  auto* button = new Unwritable;
  button->SetId(stack->NewObjectId());
  fixture::Place(stack->GetCards(), button);
  std::string file = folder_.File("object.zn");
  Bytes before = Hex("'kept'");
  WriteFile(file, before);
  EXPECT_EQ(Save(stack, file), kZnDispatchFailed);
  EXPECT_EQ(Result(), "this button cannot be written");
  ExpectUnchanged(file, before);
}

TEST_F(StackSavingTest, TheFailureTextsOfSaving) {
  ZnStack* stack = AddNamed("Failing");
  std::string read_only = folder_.File("read-only.zn");
  WriteFile(read_only, std::string("read only"));
  chmod(read_only.c_str(), 0444);
  std::string guarded = folder_.File("guarded.zn");
  WriteFile(guarded, std::string("guarded"));
  // The backup's place is taken by a folder that holds a file.
  folder_.Folder("guarded.zn~");
  WriteFile(folder_.File("guarded.zn~/inside"), std::string("inside"));
  struct Case {
    const char* what;
    ZnStack* stack;
    std::string path;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"the installer's own stack", path().stack, folder_.File("installer.zn"), "can't save into installer"},
      {"no path and no file name", stack, "", "stack does not have a filename"},
      {"a folder", stack, folder_.path(), "can't open stack file, no permission"},
      {"a read-only file", stack, read_only, "can't open stack file, no permission"},
      {"a folder that does not exist", stack, folder_.File("missing/x.zn"), "can't open stack file"},
      {"a backup that cannot be made", stack, guarded, "can't open stack backup file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Bytes> before = ReadFile(c.path);
    EXPECT_EQ(Save(c.stack, c.path), kZnDispatchFailed);
    EXPECT_EQ(Result(), c.message);
    EXPECT_EQ(ReadFile(c.path), before);
  }
  EXPECT_FALSE(Exists(folder_.File("installer.zn")));
  EXPECT_TRUE(Exists(folder_.File("guarded.zn~/inside")));
  // An auxiliary stack saves.
  EXPECT_EQ(Save(stack, folder_.File("auxiliary.zn")), kZnDispatchOk);
}

TEST_F(StackSavingTest, AScriptOnlyStackSavesAsUtf8TextWithLineFeeds) {
  ZnStack* stack = AddNamed("Caf\xe9");
  Held script(MakeString("on a\r\n  put 1\rend a\r\n"));
  ASSERT_TRUE(stack->InitScriptOnly(static_cast<ZnStringRef>(script.get())));
  std::string file = folder_.File("text.zn");
  ASSERT_EQ(Save(stack, file), kZnDispatchOk) << Result();
  EXPECT_EQ(ReadFile(file), Hex("ef bb bf 'script \"Caf' c3 a9 '\"' 0a 'on a' 0a '  put 1' 0a 'end a' 0a"));
  EXPECT_EQ(Text(stack->GetFileName()), file);
  EXPECT_FALSE(Exists(file + "~"));

  // A behavior that is a stack is named; a button is not.
  ZnStack* behavior = AddNamed("Parent");
  ASSERT_TRUE(stack->SetBehaviorReference(0, behavior->GetName()));
  ASSERT_TRUE(stack->ResolveBehavior());
  ASSERT_EQ(Save(stack, file), kZnDispatchOk);
  EXPECT_EQ(ReadFile(file), Hex("ef bb bf 'script \"Caf' c3 a9 '\" with behavior \"Parent\"' 0a 'on a' 0a '  put 1' 0a"
                                "'end a' 0a"));
  ASSERT_TRUE(stack->SetBehaviorReference(1003, path().stack->GetName()));
  ASSERT_EQ(Save(stack, file), kZnDispatchOk);
  EXPECT_EQ(ReadFile(file), Hex("ef bb bf 'script \"Caf' c3 a9 '\"' 0a 'on a' 0a '  put 1' 0a 'end a' 0a"));

  // What it saved loads back.
  dispatcher()->RemoveStack(stack);
  delete stack;
  ZnStack* loaded = Load(file);
  ASSERT_NE(loaded, nullptr) << Result();
  EXPECT_TRUE(loaded->IsScriptOnly());
  EXPECT_EQ(Text(loaded->GetScript()), "on a\n  put 1\nend a\n");
}

TEST_F(StackSavingTest, TheFailureTextsOfScriptOnlyStacks) {
  ZnStack* stack = AddNamed("Text");
  Held script(MakeString("on a\nend a\n"));
  ASSERT_TRUE(stack->InitScriptOnly(static_cast<ZnStringRef>(script.get())));
  ASSERT_TRUE(path().stack->InitScriptOnly(static_cast<ZnStringRef>(script.get())));
  std::string read_only = folder_.File("read-only.zn");
  WriteFile(read_only, std::string("read only"));
  chmod(read_only.c_str(), 0444);
  struct Case {
    const char* what;
    ZnStack* stack;
    std::string path;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"the installer's own stack", path().stack, folder_.File("installer.zn"), "can't save into installer"},
      {"no path and no file name", stack, "", "stack does not have a filename"},
      {"a path the system cannot name", stack, std::string("bad\0path", 8), "can't open stack script file, bad path"},
      {"a folder", stack, folder_.path(), "can't open stack script file, no permission"},
      {"a read-only file", stack, read_only, "can't open stack script file, no permission"},
      {"a folder that does not exist", stack, folder_.File("missing/x.zn"), "can't open stack script file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Save(c.stack, c.path), kZnDispatchFailed);
    EXPECT_EQ(Result(), c.message);
  }
  EXPECT_FALSE(Exists(folder_.File("installer.zn")));
  EXPECT_EQ(ReadFile(read_only), Hex("'read only'"));
  std::string file = folder_.File("full.zn");
  {
    FileSizeLimit full(4);
    EXPECT_EQ(Save(stack, file), kZnDispatchFailed);
  }
  EXPECT_EQ(Result(), "error writing stack script file");
}

}  // namespace
