// The start-up handler of project sections: a typical project loads its
// stacks and holds its start-up scripts; every failure leaves its own text
// in the result; the scripts run in the main stack only after the whole
// stream checked out; and finding the project by its section's length
// word, in the section or in the ".dat" side file.
#include "installer/project_startup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_globals.h"
#include "engine/stream_handle.h"
#include "foundation/file.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "installer/project_location.h"
#include "message_path_fixture.h"
#include "project_test_support.h"
#include "script/exec_context_ops.h"
#include "script_libraries.h"

namespace installer_test {
namespace {

// Reads each stack's whole body and keeps what it was asked.
class FakeLoader : public ZnProjectStackLoader {
 public:
  // One request to the loader, with the bytes it read from the stream for it.
  struct Call {
    bool main;
    bool script_only;
    uint32_t length;
    Bytes body;
  };

  // The stack is handed out even when the load is to fail. Record runs before fail_main is looked
  // at, so a failing load has still consumed its body and left its entry in calls.
  bool LoadMainStack(ZnIOHandle* stream, uint32_t length, bool script_only, ZnObject** r_stack) override {
    *r_stack = stack;
    return Record(true, stream, length, script_only) && !fail_main;
  }
  bool LoadAuxiliaryStack(ZnIOHandle* stream, uint32_t length, bool script_only) override {
    return Record(false, stream, length, script_only) && !fail_auxiliary;
  }

  std::vector<Call> calls;
  // Stays null in the plain tests; StartupScriptsTest points it at the stack its scripts run in.
  ZnObject* stack = nullptr;
  bool fail_main = false;
  bool fail_auxiliary = false;

 private:
  bool Record(bool main, ZnIOHandle* stream, uint32_t length, bool script_only) {
    Call call{main, script_only, length, Bytes(length)};
    // An empty body needs no read, and its vector may have no buffer to read into. The call is
    // kept even if the read fails, so a test can see what was asked.
    const bool read = length == 0 || ZnSHandleReadExactly(call.body.data(), length, stream) == kZnSHandleStatusOk;
    calls.push_back(std::move(call));
    return read;
  }
};

// Copies by length, so a NUL inside the string or a byte beyond ASCII comes through unchanged.
std::string Native(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

std::string ResultText() {
  ZnValueRef value = ZnResultGetValue();
  // The marker keeps a result of another type from being taken for the empty text, which here
  // means that no failure was reported.
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeString) return "<not a text>";
  return Native(static_cast<ZnStringRef>(value));
}

class ProjectStartupTest : public testing::Test {
 protected:
  // The result is shared by the whole program, so it is cleared before and after a test; a text
  // left over could otherwise satisfy the next one.
  void SetUp() override { ZnResultClear(); }
  void TearDown() override { ZnResultClear(); }

  // Runs a whole container through a new stream and the fixture's context. The stream borrows the
  // container's bytes, so it is destroyed before returning, while they still exist. Processing is
  // skipped if the block cannot be added.
  bool Process(const Bytes& container) {
    ZnProjectStream* stream = nullptr;
    if (!ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context_, &stream)) return false;
    const bool ok =
        ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), true) &&
        ZnInstallerProcessProject(stream, &context_);
    ZnProjectStreamDestroy(stream);
    return ok;
  }

  FakeLoader loader_;
  // Declared after loader_, whose address it takes, so it is built after the loader and destroyed
  // before it.
  ZnInstallerProjectContext context_{&loader_};
};

TEST_F(ProjectStartupTest, ATypicalProjectLoadsItsStacksAndHoldsItsScripts) {
  const Bytes main = RandomBytes(5000, 4);
  ProjectBuilder project;
  // The first script is built with an explicit length of 15: six characters, a NUL, "ignored" and
  // the literal's closing NUL. Without the length, the string would end at the first NUL and
  // nothing after it would be tested.
  project.Section(kZnProjectSectionPrologue, Bytes(8, 0))
      .Section(kZnProjectSectionMainStack, main)
      .Section(kZnProjectSectionAuxiliaryScriptOnlyStack, "script \"Helper\"\n")
      .Section(kZnProjectSectionAuxiliaryStack, Bytes{'Q', 'U', 'O', 'R'})
      .Digest()
      .Section(kZnProjectSectionStartupScript, BytesOf(std::string("put 1\n\0ignored", 15)))
      .Section(kZnProjectSectionStartupScript, "no NUL \x80\xFF")
      .Digest()
      .Section(kZnProjectSectionEpilogue, Bytes{});
  ASSERT_TRUE(Process(Container(project.bytes()))) << ResultText();
  // Three calls for the three stack sections, in stream order; prologue, digests, scripts and
  // epilogue do not reach the loader.
  ASSERT_EQ(loader_.calls.size(), 3u);
  EXPECT_TRUE(loader_.calls[0].main);
  EXPECT_FALSE(loader_.calls[0].script_only);
  EXPECT_EQ(loader_.calls[0].body, main);
  EXPECT_FALSE(loader_.calls[1].main);
  EXPECT_TRUE(loader_.calls[1].script_only);
  EXPECT_EQ(loader_.calls[1].body, BytesOf("script \"Helper\"\n"));
  EXPECT_FALSE(loader_.calls[2].script_only);
  EXPECT_EQ(loader_.calls[2].length, 4u);
  EXPECT_TRUE(context_.epilogue_seen());
  // The text before the first NUL, or the whole body.
  ASSERT_EQ(context_.HeldStartupScriptCount(), 2u);
  EXPECT_EQ(Native(context_.HeldStartupScript(0)), "put 1\n");
  EXPECT_EQ(Native(context_.HeldStartupScript(1)), "no NUL \x80\xFF");
  EXPECT_EQ(ResultText(), "");
}

TEST_F(ProjectStartupTest, AMainStackAsScriptOnlyTextAndALongStartupScript) {
  // A line carries the length of the text before it, so no two lines are alike and a lost or
  // repeated piece would show in the comparison.
  std::string script;
  while (script.size() < 100000) script += "put \"line " + std::to_string(script.size()) + "\"\n";
  ProjectBuilder project;
  project.Section(kZnProjectSectionMainScriptOnlyStack, "script \"Installer\"\n")
      .Section(kZnProjectSectionStartupScript, BytesOf(script + '\0'))
      .Digest();
  ASSERT_TRUE(Process(Container(project.bytes()))) << ResultText();
  ASSERT_EQ(loader_.calls.size(), 1u);
  EXPECT_TRUE(loader_.calls[0].main);
  EXPECT_TRUE(loader_.calls[0].script_only);
  ASSERT_EQ(context_.HeldStartupScriptCount(), 1u);
  // The NUL that was added to the section's body is not part of the held text.
  EXPECT_EQ(Native(context_.HeldStartupScript(0)), script);
}

// With no digest before it, a digest is compared with sixteen zero bytes and not with the MD5 of
// nothing. The first project passes with zeros; the second carries the MD5 of empty input and is
// refused.
TEST_F(ProjectStartupTest, AFirstDigestComparesAgainstSixteenZeroBytes) {
  ProjectBuilder zeros;
  zeros.Section(kZnProjectSectionDigest, Bytes(16, 0)).Section(kZnProjectSectionEpilogue, Bytes{});
  EXPECT_TRUE(Process(Container(zeros.bytes())));
  ProjectBuilder empty_digest;
  empty_digest.Section(kZnProjectSectionDigest, Md5({}));
  // The fixture's context has already taken in the first project with its epilogue, so the second
  // one needs a context of its own.
  ZnInstallerProjectContext fresh(&loader_);
  ZnProjectStream* stream = nullptr;
  // A named variable, because the stream borrows these bytes until it is destroyed.
  const Bytes container = Container(empty_digest.bytes());
  ASSERT_TRUE(ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &fresh, &stream));
  ASSERT_TRUE(ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), true));
  EXPECT_FALSE(ZnInstallerProcessProject(stream, &fresh));
  ZnProjectStreamDestroy(stream);
  EXPECT_EQ(ResultText(), "project checksum mismatch");
}

TEST_F(ProjectStartupTest, EachFailureLeavesItsText) {
  // A start-up script whose deflate data stops in its body.
  ProjectBuilder long_script;
  // Random bytes hardly shrink, so the deflate data is about as long as the body and its middle
  // falls well inside the script.
  long_script.Section(kZnProjectSectionStartupScript, RandomBytes(200000, 5));
  Bytes cut = RawDeflate(long_script.bytes());
  // Halves the data and rounds down to a multiple of four, for example 100,003 to 100,000. The
  // four zero bytes added next keep the size a multiple of four.
  cut.resize((cut.size() / 2) & ~size_t{3});
  cut.resize(cut.size() + 4, 0);
  // The flags default to false, so a row sets them just where the loader itself has to fail.
  struct Case {
    const char* text;
    Bytes container;
    bool fail_main = false;
    bool fail_auxiliary = false;
  };
  // A row breaks one rule: a prologue of 7 bytes instead of 8, a digest of 15 instead of 16, or
  // zeros as digest when a section came before it. The two kinds of main stack share a text, as do
  // the two auxiliary ones. After section 0 nothing more may follow, not even a second section 0.
  const Case cases[] = {
      {"failed to read project prologue", Container(ProjectBuilder().Section(1, Bytes(7, 0)).bytes())},
      {"failed to read project checksum", Container(ProjectBuilder().Section(2, Bytes(15, 0)).bytes())},
      {"project checksum mismatch",
       Container(ProjectBuilder().Section(1, Bytes(8, 0)).Section(2, Bytes(16, 0)).bytes())},
      {"failed to read project stack", Container(ProjectBuilder().Section(3, "stack").bytes()), true},
      {"failed to read project stack", Container(ProjectBuilder().Section(4, "script").bytes()), true},
      {"failed to read auxillary stack", Container(ProjectBuilder().Section(7, "stack").bytes()), false, true},
      {"failed to read auxillary stack", Container(ProjectBuilder().Section(8, "script").bytes()), false, true},
      {"failed to read startup script", cut},
      {"unrecognized section encountered", Container(ProjectBuilder().Section(5, Bytes{}).bytes())},
      {"unrecognized section encountered", Container(ProjectBuilder().Section(130, "x").bytes())},
      {"unexpected data encountered", Container(ProjectBuilder().Section(0, Bytes{}).Section(0, Bytes{}).bytes())},
      {"unexpected data encountered", Container(ProjectBuilder().Section(0, Bytes{}).Section(1, Bytes(8, 0)).bytes())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Loader, context and result start afresh for each row. Neighbouring rows expect the same
    // text, so one left from the row before would hide a failure that reported nothing.
    FakeLoader loader;
    loader.fail_main = c.fail_main;
    loader.fail_auxiliary = c.fail_auxiliary;
    ZnInstallerProjectContext context(&loader);
    ZnResultClear();
    ZnProjectStream* stream = nullptr;
    ASSERT_TRUE(ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context, &stream));
    ASSERT_TRUE(
        ZnProjectStreamAddBorrowedBlock(stream, c.container.data(), static_cast<uint32_t>(c.container.size()), true));
    EXPECT_FALSE(ZnInstallerProcessProject(stream, &context));
    ZnProjectStreamDestroy(stream);
    EXPECT_EQ(ResultText(), c.text);
  }
}

// The libraries that run scripts, around a message path whose stack plays
// the main stack.
class StartupScriptsTest : public ProjectStartupTest {
 protected:
  void SetUp() override {
    ProjectStartupTest::SetUp();
    ASSERT_TRUE(fixture::StartScriptLibraries());
    path_ = std::make_unique<fixture::MessagePath>();
    // The scripts run in the stack that the loader hands out, so it has to be a real one here.
    loader_.stack = path_->stack;
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the message path goes while the script libraries
    // are still running.
    path_.reset();
    fixture::StopScriptLibraries();
    ProjectStartupTest::TearDown();
  }

  static std::string Log() { return fixture::GlobalText("gLog"); }

  // A project whose first and last start-up scripts log themselves; the final digest
  // is the true one or not.
  static Bytes LoggingProject(bool true_final_digest) {
    // The first script's length of 35 covers 33 characters of text, the NUL written out and the
    // literal's closing NUL. The middle script, "put 1 +", is incomplete on purpose.
    ProjectBuilder project;
    project.Section(kZnProjectSectionPrologue, Bytes(8, 0))
        .Section(kZnProjectSectionMainScriptOnlyStack, "script \"Installer\"\n")
        .Digest()
        .Section(kZnProjectSectionStartupScript, BytesOf(std::string("global gLog\nput \"one|\" after gLog\0", 35)))
        .Section(kZnProjectSectionStartupScript, "put 1 +\n")
        .Section(kZnProjectSectionStartupScript, "global gLog\nput \"two|\" after gLog\n");
    // The two variants differ in this digest alone. Sixteen zeros match only when no section came
    // before, so here they stand for a project that was altered.
    if (true_final_digest)
      project.Digest();
    else
      project.Section(kZnProjectSectionDigest, Bytes(16, 0));
    project.Section(kZnProjectSectionEpilogue, Bytes{});
    return Container(project.bytes());
  }

  std::unique_ptr<fixture::MessagePath> path_;
};

TEST_F(StartupScriptsTest, TheScriptsRunInOrderInTheMainStackOnceEveryDigestMatched) {
  ASSERT_TRUE(Process(LoggingProject(true))) << ResultText();
  // The second script does not parse, which stops nothing.
  EXPECT_EQ(Log(), "one|two|");
}

TEST_F(StartupScriptsTest, AProjectAlteredAfterItsScriptsNeverRunsThem) {
  EXPECT_FALSE(Process(LoggingProject(false)));
  EXPECT_EQ(ResultText(), "project checksum mismatch");
  // All three scripts had been read and held by the time the last digest failed, and still none
  // ran: reading a script and running it are separate steps.
  EXPECT_EQ(context_.HeldStartupScriptCount(), 3u);
  EXPECT_EQ(Log(), "");
}

TEST_F(StartupScriptsTest, AStartupScriptBeforeAnyMainStackFailsAndNeverRuns) {
  ProjectBuilder project;
  project.Section(kZnProjectSectionStartupScript, "global gLog\nput \"ran\" into gLog\0")
      .Section(kZnProjectSectionMainScriptOnlyStack, "script \"Installer\"\n")
      .Digest();
  EXPECT_FALSE(Process(Container(project.bytes())));
  EXPECT_EQ(ResultText(), "failed to read startup script");
  // The script is refused as soon as it is met, so it is not even held; the main stack that
  // follows does not make up for the order.
  EXPECT_EQ(context_.HeldStartupScriptCount(), 0u);
  EXPECT_EQ(Log(), "");
}

// The word counts its own four bytes. Without bit 31 it must be at least 17 and at most the
// section's size: with 40 bytes, 17 and 40 are taken, 16 and 41 refused. With bit 31 set these
// limits do not apply, so 0x80000004 is taken even in a section of 4 bytes.
TEST_F(ProjectStartupTest, TheLengthWordFindsTheProjectOrRefusesTheSection) {
  struct Case {
    uint32_t word;
    size_t section_size;
    bool found;
    bool side_file;
  };
  const Case cases[] = {
      {16, 40, false, false},                                                             // no room for a project
      {17, 40, true, false},       {40, 40, true, false},        {41, 40, false, false},  // more than the section holds
      {0x80000004, 4, true, true}, {0x80000000, 40, true, true}, {0xFFFFFFFF, 40, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // One byte extra, so that the section can start at offset 1.
    Bytes section(c.section_size + 1);
    // At an odd address: the word is read without alignment.
    PutU32(&section, 1, c.word);
    ZnResultClear();
    ZnProjectLocation location;
    // A fatal check, because the lines below read the location, which means something only if the
    // project was found.
    ASSERT_EQ(ZnProjectFindInSection(section.data() + 1, c.section_size, &location), c.found);
    if (!c.found) {
      EXPECT_EQ(ResultText(), "installer corrupted");
      continue;
    }
    EXPECT_EQ(ResultText(), "");
    EXPECT_EQ(location.in_side_file, c.side_file);
    if (!c.side_file) {
      // Offset 5 is the one byte of padding plus the four of the word. The size leaves the word
      // out: 17 gives 13 and 40 gives 36.
      EXPECT_EQ(location.data, section.data() + 5);
      EXPECT_EQ(location.size, c.word - 4);
    }
  }
  ZnProjectLocation location;
  // Three bytes cannot even hold the length word.
  EXPECT_FALSE(ZnProjectFindInSection(Bytes(3).data(), 3, &location));
  EXPECT_EQ(ResultText(), "installer corrupted");
  // This test program carries no project.
  ZnResultClear();
  EXPECT_FALSE(ZnProjectFindInExecutable(&location));
  EXPECT_EQ(ResultText(), "installer corrupted");
}

TEST_F(ProjectStartupTest, BitThirtyOneReadsTheDatFileBesideTheEngine) {
  TemporaryFolder folder;
  ProjectBuilder project;
  project.Section(kZnProjectSectionMainStack, "from the side file").Digest().Section(0, Bytes{});
  ASSERT_TRUE(WriteFile(folder.Path("installer.dat"), Container(project.bytes())));
  // The section's own data is not used.
  Bytes section(40, 0xEE);
  // Bit 31 together with 0x28, which is 40, the section's own size. Without the bit this would be
  // a valid length for the data in the section, so the bit alone sends the search to the side
  // file.
  PutU32(&section, 0, 0x80000028);
  ZnProjectLocation location;
  ASSERT_TRUE(ZnProjectFindInSection(section.data(), section.size(), &location));
  ZnStringRef engine = nullptr;
  // No file of this name is written; the path serves to find its neighbour "installer.dat".
  ASSERT_TRUE(ZnSFilePathFromNative(folder.Path("installer").c_str(), &engine));
  ZnProjectStream* stream = nullptr;
  ASSERT_TRUE(ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context_, &stream));
  ASSERT_TRUE(ZnProjectStreamAddLocation(stream, location, engine));
  EXPECT_TRUE(ZnInstallerProcessProject(stream, &context_)) << ResultText();
  ZnProjectStreamDestroy(stream);
  ASSERT_EQ(loader_.calls.size(), 1u);
  EXPECT_EQ(loader_.calls[0].body, BytesOf("from the side file"));

  // Without the file start-up cannot go on, and leaves no text of its own.
  std::remove(folder.Path("installer.dat").c_str());
  // Clears the result, so that the empty text checked at the end is what the failed call left.
  ZnResultClear();
  ASSERT_TRUE(ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context_, &stream));
  EXPECT_FALSE(ZnProjectStreamAddLocation(stream, location, engine));
  ZnProjectStreamDestroy(stream);
  EXPECT_EQ(ResultText(), "");
  // Released last, since both attempts to add the location use this path.
  ZnValueRelease(engine);
}

}  // namespace
}  // namespace installer_test
