// The system services of this platform through the engine's forwarders:
// paths, existence, folder listings and their detailed lines, moves,
// shortcuts, temporary names, special folders, whole files, processes with
// pipes and the shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "test_values.h"
#include "windows/win32_system.h"
#include "winapi/command_line.h"

namespace {

// Owns one reference; out() releases the one held before.
template <typename Ref>
class ZnAutoRelease {
 public:
  // Takes over the reference it is given, so the caller must not release that one as well. Without
  // an argument the holder starts at null, ready to be filled through out().
  explicit ZnAutoRelease(Ref value = nullptr) : value_(value) {}
  // A copy would hold the same reference and release it a second time, so copying is ruled out.
  ZnAutoRelease(const ZnAutoRelease&) = delete;
  ZnAutoRelease& operator=(const ZnAutoRelease&) = delete;
  ~ZnAutoRelease() { ZnValueRelease(value_); }
  Ref get() const { return value_; }
  // For calls that hand back a new reference through a pointer. The field is null before its
  // address goes out, so a call that fails without writing leaves null behind, and the destructor
  // does not release the old reference again. This lets one holder serve several calls in a row.
  Ref* out() {
    ZnValueRelease(value_);
    value_ = nullptr;
    return &value_;
  }

 private:
  Ref value_;
};

// Each test runs in a fresh folder of its own, made the current folder.
class SystemServicesTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test writes files outside its
  // scratch folder. TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(scratch_.Enter("system-services-test"));
    folder_ = scratch_.path();
  }
  // The process table outlives a test, and the shell test expects it to be empty. Records are
  // taken from the end, so each removal uses the last valid index until none is left.
  void TearDown() override {
    scratch_.Leave();
    while (ZnProcessTableCount() > 0) ZnProcessTableRemove(ZnProcessTableCount() - 1);
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the next line runs. Binary mode and the string's own length keep zero bytes and line
  // ends as given.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }
  // A file that is missing reads as an empty string, so a check for "" would not tell it from an
  // empty file.
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ScratchFolder scratch_;
  std::string folder_;
};

TEST_F(SystemServicesTest, PathsResolveAgainstTheCurrentFolder) {
  struct Case {
    std::string path;
    std::string resolved;
  };
  // The folder is fresh, so "x" does not exist and "x/.." is cancelled by its text alone. A double
  // slash inside a path shrinks to one, but one at the start stays, as it begins a server name.
  // "COM1:" is kept as a device, while "COMX:" is taken as a plain file name in the current
  // folder.
  const Case cases[] = {
      {"", folder_},
      {"a.txt", folder_ + "/a.txt"},
      {"x/../y/./z", folder_ + "/y/z"},
      {"/etc//passwd", "/etc/passwd"},
      {"//server/share", "//server/share"},
      {"COM1:", "COM1:"},
      {"COMX:", folder_ + "/COMX:"},
  };
  for (const Case& c : cases) {
    ZnAutoRelease<ZnStringRef> path(MakeUtf8String(c.path));
    ZnAutoRelease<ZnStringRef> resolved;
    ASSERT_TRUE(ZnSPathResolve(path.get(), resolved.out())) << c.path;
    EXPECT_EQ(Utf8Text(resolved.get()), c.resolved) << c.path;
  }
}

TEST_F(SystemServicesTest, ExistenceOfFilesAndFolders) {
  Write("f", "x");
  mkdir("d", 0777);
  struct Case {
    const char* path;
    bool file;
    bool folder;
  };
  // The second argument of ZnSPathExists asks for a file when true and for a folder when false,
  // and neither answer covers the other kind. The empty path is neither, although ZnSPathResolve
  // turns it into the current folder.
  const Case cases[] = {{"f", true, false}, {"d", false, true}, {"d/", false, true},
                        {"/", false, true}, {"none", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    ZnAutoRelease<ZnStringRef> path(MakeUtf8String(c.path));
    EXPECT_EQ(ZnSPathExists(path.get(), true), c.file) << c.path;
    EXPECT_EQ(ZnSPathExists(path.get(), false), c.folder) << c.path;
  }
}

TEST_F(SystemServicesTest, PermissionsChangeAndTheEnvironmentIsRead) {
  Write("f", "x");
  ZnAutoRelease<ZnStringRef> path(MakeUtf8String("f"));
  ASSERT_TRUE(ZnSFileChangePermissions(path.get(), 0444));
  struct stat status;
  ASSERT_EQ(stat("f", &status), 0);
  // The mask drops the file type bits that st_mode also holds, leaving just the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0444u);
  // The file is no folder, so the answer comes from the missing write permission.
  EXPECT_TRUE(ZnSFileIsFolderOrReadOnly(path.get()));
  ASSERT_TRUE(ZnSFileChangePermissions(path.get(), 0640));
  ASSERT_EQ(stat("f", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  ZnAutoRelease<ZnStringRef> none(MakeUtf8String("none"));
  EXPECT_FALSE(ZnSFileChangePermissions(none.get(), 0644));

  // The value holds a two-byte UTF-8 character, so the test also shows that the variable is
  // decoded as UTF-8 and not byte by byte.
  ASSERT_EQ(setenv("KESTROVA_TEST_VALUE", "caf\xc3\xa9", 1), 0);
  ZnAutoRelease<ZnStringRef> value;
  ASSERT_TRUE(ZnSEnvironmentGetVariable("KESTROVA_TEST_VALUE", value.out()));
  EXPECT_EQ(Utf8Text(value.get()), "caf\xc3\xa9");
  unsetenv("KESTROVA_TEST_VALUE");
  // A variable that is not set gives false, unlike ZnSFolderGetSpecial, which succeeds with an
  // empty string for a name it does not know.
  EXPECT_FALSE(ZnSEnvironmentGetVariable("KESTROVA_TEST_VALUE", value.out()));
}

TEST_F(SystemServicesTest, ListingsOfFilesFoldersAndTheirDetailedLines) {
  ZnAutoRelease<ZnStringRef> list;
  // A null folder means the current one. The second argument chooses files (true) or folders
  // (false), and the third asks for detailed lines. The list of folders has ".." even when the
  // folder is empty.
  ASSERT_TRUE(ZnSFolderList(nullptr, false, false, list.out()));
  EXPECT_EQ(Utf8Text(list.get()), "..");
  ASSERT_TRUE(ZnSFolderList(nullptr, true, false, list.out()));
  EXPECT_EQ(Utf8Text(list.get()), "");

  Write("a b.txt", "12345");
  mkdir("sub", 0777);
  chmod((folder_ + "/a b.txt").c_str(), 0444);
  // utimensat takes the access time first and the modification time second. The detailed line has
  // them the other way round, so 1200000000 comes before 1000000000 there.
  struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "a b.txt", times, 0), 0);
  ASSERT_TRUE(ZnSFolderList(nullptr, false, false, list.out()));
  EXPECT_EQ(Utf8Text(list.get()), "..\nsub");
  ASSERT_TRUE(ZnSFolderList(nullptr, true, false, list.out()));
  EXPECT_EQ(Utf8Text(list.get()), "a b.txt");
  ASSERT_TRUE(ZnSFolderList(nullptr, true, true, list.out()));
  // name, size, -, created, modified, accessed, -, -, -, permissions, -
  std::string line = Utf8Text(list.get());
  // The creation time cannot be set by the test, so it is cut out of the line and put back into
  // the expected text. The first ",," stands after the size, because the third field is empty: in
  // "a+b.txt,5,,T,1200000000,..." the text after it starts at T and ends at the next comma.
  std::string created = line.substr(line.find(",,") + 2);
  created = created.substr(0, created.find(','));
  // The space in the name is written as "+", so a name cannot be taken from a detailed line
  // unchanged. The permissions column is not the plain mode either: a file of mode 0444 is listed
  // as 555.
  EXPECT_EQ(line, "a+b.txt,5,," + created + ",1200000000,1000000000,,,,555,");
  ZnAutoRelease<ZnStringRef> sub(MakeUtf8String(folder_));
  ASSERT_TRUE(ZnSFolderList(sub.get(), false, true, list.out()));
  // The ".." line has no details even in the detailed list, so a reader of these lines must accept
  // one without commas.
  EXPECT_EQ(Utf8Text(list.get()).substr(0, 7), "..\nsub,");
  // The last five characters are the permissions between their commas; the field after them is
  // empty.
  EXPECT_EQ(Utf8Text(list.get()).substr(Utf8Text(list.get()).size() - 5), ",777,");
  // A folder that cannot be listed gives nothing but the ".." of folders.
  ZnAutoRelease<ZnStringRef> none(MakeUtf8String("none"));
  ASSERT_TRUE(ZnSFolderList(none.get(), true, false, list.out()));
  EXPECT_EQ(Utf8Text(list.get()), "");
}

TEST_F(SystemServicesTest, MovesNeverReplaceAndShortcutsResolve) {
  Write("a", "1");
  Write("b", "2");
  ZnAutoRelease<ZnStringRef> a(MakeUtf8String("a"));
  ZnAutoRelease<ZnStringRef> b(MakeUtf8String("b"));
  ZnAutoRelease<ZnStringRef> c(MakeUtf8String("c"));
  // The target exists, so the move is refused and "b" keeps its own content. The next move, to the
  // free name "c", goes through.
  EXPECT_FALSE(ZnSFileRename(a.get(), b.get()));
  EXPECT_EQ(Read("b"), "2");
  EXPECT_TRUE(ZnSFileRename(a.get(), c.get()));
  EXPECT_EQ(Read("c"), "1");

  ZnAutoRelease<ZnStringRef> link(MakeUtf8String("link"));
  ASSERT_TRUE(ZnSShortcutCreate(c.get(), link.get()));
  ZnAutoRelease<ZnStringRef> target;
  const char* failure = nullptr;
  ASSERT_TRUE(ZnSShortcutResolve(link.get(), target.out(), &failure));
  // The shortcut was made from the relative name "c" but resolves to a full path, so it does not
  // depend on the current folder of whoever reads it.
  EXPECT_EQ(Utf8Text(target.get()), folder_ + "/c");
  // An ordinary file is not followed as if it were its own target; the call fails and sets a
  // reason.
  EXPECT_FALSE(ZnSShortcutResolve(c.get(), target.out(), &failure));
  EXPECT_STREQ(failure, "can't get");
}

TEST_F(SystemServicesTest, TemporaryNamesAreNewFilesOfTheUserAlone) {
  const char* saved = std::getenv("TMPDIR");
  // setenv may change the memory that getenv's pointer leads to, so the value is copied first.
  // Afterwards the pointer is only compared with null, to tell an unset variable from an empty
  // one.
  std::string previous = saved != nullptr ? saved : "";
  setenv("TMPDIR", folder_.c_str(), 1);
  ZnAutoRelease<ZnStringRef> name;
  ASSERT_TRUE(ZnSFileGetTemporaryName(name.out()));
  std::string path = Utf8Text(name.get());
  // rfind with position 0 can match at the very start only, so this is a test for the prefix.
  EXPECT_EQ(path.rfind(folder_ + "/tmp", 0), 0u) << path;
  struct stat status;
  // The call makes the file and does not just propose a name, so stat must find it, with access
  // for its owner alone.
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ZnAutoRelease<ZnStringRef> temporary(MakeUtf8String("temporary"));
  ZnAutoRelease<ZnStringRef> special;
  ASSERT_TRUE(ZnSFolderGetSpecial(temporary.get(), special.out()));
  EXPECT_EQ(Utf8Text(special.get()), folder_);
  if (saved != nullptr) {
    setenv("TMPDIR", previous.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ZnAutoRelease<ZnStringRef> unknown(MakeUtf8String("nowhere"));
  // An unknown folder name is no failure: the call returns true and gives an empty string, so
  // callers must look at the text.
  ASSERT_TRUE(ZnSFolderGetSpecial(unknown.get(), special.out()));
  EXPECT_EQ(Utf8Text(special.get()), "");
  ZnAutoRelease<ZnStringRef> engine(MakeUtf8String("engine"));
  ASSERT_TRUE(ZnSFolderGetSpecial(engine.get(), special.out()));
  EXPECT_EQ(Utf8Text(special.get()).front(), '/');
  EXPECT_NE(Utf8Text(special.get()).back(), '/');
}

TEST_F(SystemServicesTest, WholeTextFilesTakeTheirMarkAndLineEnds) {
  // The length is given because the zero bytes would end the string early: 2 bytes of mark and 4
  // units of 2 bytes make 10. The literal is split after \xFE because the "a" that follows would
  // be read as one more hex digit.
  Write("u16.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
  ZnAutoRelease<ZnStringRef> path(MakeUtf8String("u16.txt"));
  ZnAutoRelease<ZnStringRef> text;
  const char* failure = nullptr;
  ASSERT_TRUE(ZnSFileReadAllText(path.get(), text.out(), &failure));
  // The mark is gone and the pair \r\n has become a single \n. Writing goes the other way below:
  // each \n becomes \r\n, and no mark is added.
  EXPECT_EQ(Utf8Text(text.get()), "a\nb");
  ZnAutoRelease<ZnStringRef> out(MakeUtf8String("out.txt"));
  ZnAutoRelease<ZnStringRef> lines(MakeUtf8String("x\ny\n"));
  ASSERT_TRUE(ZnSFileWriteAllText(out.get(), lines.get(), &failure));
  EXPECT_EQ(Read("out.txt"), "x\r\ny\r\n");
  ZnAutoRelease<ZnStringRef> missing(MakeUtf8String("none/x"));
  EXPECT_FALSE(ZnSFileReadAllText(missing.get(), text.out(), &failure));
  EXPECT_STREQ(failure, "can't open file");
  uint32_t flags = Znsecurityflags;
  // With this flag set, the same file that was read above is refused with the same text as a
  // missing one. The variable is global, so its old value is put back for the tests that follow.
  Znsecurityflags = 1;
  EXPECT_FALSE(ZnSFileReadAllText(path.get(), text.out(), &failure));
  EXPECT_STREQ(failure, "can't open file");
  Znsecurityflags = flags;
}

TEST_F(SystemServicesTest, AProcessWithPipesIsReadWrittenAndPurged) {
  const char* failure = nullptr;
  ASSERT_TRUE(ZnSProcessStart(ZnNAME("cat"), nullptr, 5, false, &failure)) << failure;
  uint32_t index = 0;
  ASSERT_TRUE(ZnProcessTableFind(ZnNAME("cat"), &index));
  ZnOpenProcessRecord& record = ZnProcessTableAt(index);
  EXPECT_NE(record.process_id, 0u);
  ASSERT_EQ(ZnSHandleWrite("hi\n", 3, 1, record.write), kZnSHandleStatusOk);
  // A pipe read takes what waits, never waiting itself.
  char buffer[8];
  uint32_t count = 0;
  std::string got;
  // The bytes may come in pieces or not at all on a given try, so the loop gathers them for about
  // two seconds at most: 200 tries with 10 ms between them.
  for (int tries = 0; tries < 200 && got.size() < 3; ++tries) {
    EXPECT_NE(ZnSHandleRead(buffer, sizeof buffer, record.read, &count), kZnSHandleStatusError);
    got.append(buffer, count);
    if (got.size() < 3) usleep(10000);
  }
  EXPECT_EQ(got, "hi\n");
  // Closing the input ends cat; once ended and drained its record goes.
  ZnSProcessClose(index);
  // The end of the child is noticed some time after the close, so the table is searched again
  // until the record is gone, within the same limit of about two seconds.
  for (int tries = 0; tries < 200 && ZnProcessTableFind(ZnNAME("cat"), &index); ++tries) usleep(10000);
  EXPECT_FALSE(ZnProcessTableFind(ZnNAME("cat"), &index));

  EXPECT_FALSE(ZnSProcessStart(ZnNAME("no-such-program-kestrova"), nullptr, 5, false, &failure));
  EXPECT_STREQ(failure, "not opened");
  // An elevated start without an elevator to run is not made plainly.
  ZnWin32ElevateEvenAsRoot(true);
  // The path names no program, so the elevated start must fail, although the same "cat" started
  // without elevation above. Both settings outlast the call and are taken back afterwards.
  setenv("KESTROVA_ELEVATOR", "/no-such-elevator-kestrova", 1);
  EXPECT_FALSE(ZnSProcessStart(ZnNAME("cat"), nullptr, 5, true, &failure));
  EXPECT_STREQ(failure, "not opened");
  unsetenv("KESTROVA_ELEVATOR");
  ZnWin32ElevateEvenAsRoot(false);
  EXPECT_FALSE(ZnSProcessKill(999999, 15));
}

TEST_F(SystemServicesTest, ShellCommandsGiveTheirOutputAndExitCode) {
  // One part goes to standard output and the other to standard error. The expected "xy\n" shows
  // that both land in one buffer in the order they were written.
  ZnAutoRelease<ZnStringRef> command(MakeUtf8String("printf x; printf 'y\\n' >&2; exit 3"));
  ZnAutoRelease<ZnDataRef> output;
  // Both results start with values the call must change, so a call that leaves them alone is
  // noticed.
  int32_t code = -1;
  bool aborted = true;
  ASSERT_TRUE(ZnSShell(command.get(), output.out(), &code, &aborted));
  EXPECT_FALSE(aborted);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(output.get())),
                        ZnDataGetLength(output.get())),
            "xy\n");
  // The child's input is at its end from the start.
  ZnAutoRelease<ZnStringRef> reads(MakeUtf8String("cat; echo done"));
  ASSERT_TRUE(ZnSShell(reads.get(), output.out(), &code, &aborted));
  EXPECT_EQ(code, 0);
  // These are the five bytes of "done\n": cat added nothing and did not wait for input. The count
  // below shows that a shell command leaves no record in the process table.
  EXPECT_EQ(ZnDataGetLength(output.get()), 5u);
  EXPECT_EQ(ZnProcessTableCount(), 0u);
}

TEST(CommandLineJoinTest, JoinedArgumentsSplitBackUnchanged) {
  // These are the hard cases of quoting: spaces, quotes with backslashes before them, a backslash
  // at the very end, which could swallow a closing quote, and an empty argument, which must not
  // vanish.
  const char* const arguments[] = {"/bin/sh", "-c", "printf \"a b\" \\\"x\\\\ ; echo 'q'", "tail\\", ""};
  char* line = nullptr;
  ASSERT_TRUE(ZnWin32JoinCommandLine(arguments, 5, &line));
  int count = 0;
  char** split = CommandLineToArgvA(line, &count);
  ASSERT_EQ(count, 5) << line;
  for (int i = 0; i < count; ++i) EXPECT_STREQ(split[i], arguments[i]) << line;
  // CommandLineToArgvA gives the array and its strings as one block, so a single LocalFree is
  // enough. The joined line is freed separately with free.
  LocalFree(split);
  std::free(line);
  // A quote in an argument without a space is refused, while the third argument above, which has
  // both quotes and spaces, is joined.
  const char* const quoted[] = {"a\"b"};
  EXPECT_FALSE(ZnWin32JoinCommandLine(quoted, 1, &line));
}

}  // namespace
