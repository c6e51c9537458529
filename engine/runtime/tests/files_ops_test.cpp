// The Files module's operations with this platform's system services: the
// method table, the global properties, the detailed listing lines, kill of
// a process that will not die, and URL reads that scripts serve.
#include "runtime/files_ops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/runtime_frame.h"
#include "runtime/runtime_startup.h"
#include "runtime_test_support.h"
#include "script/exec_context_ops.h"
#include "script/script_startup.h"
#include "script/variable.h"
#include "test_values.h"

namespace {

// Each test runs in a fresh folder of its own, with the script library and
// the runtime started.
class FilesOpsTest : public RuntimeTest {
 protected:
  // The script library starts before the runtime, and TearDown stops them in the reverse order. A
  // failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(ZnScriptInitialize());
    ZnRuntimeInitialize();
    ASSERT_TRUE(folder_.Enter("files-ops-test"));
  }
  void TearDown() override {
    folder_.Leave();
    ZnRuntimeFinalize();
    ZnScriptFinalize();
    RuntimeTest::TearDown();
  }
  // Reads the engine's current result without releasing it; operations report success as an empty
  // result and failure as a message.
  std::string Result() { return Utf8Text(ZnResultGetValue()); }

  ScratchFolder folder_;
};

TEST_F(FilesOpsTest, TheMethodTableHoldsEveryOperation) {
  // An exact count, so adding or removing an operation means changing this number too.
  EXPECT_EQ(kZnFilesModule.method_count, 93u);
  using Open = void (*)(ZnExecContext&, ZnNameRef, uint32_t, uint32_t);
  using ReadAtFor = void (*)(ZnExecContext&, bool, ZnNameRef, int64_t, uint32_t, uint32_t, double, uint32_t);
  using Mask = void (*)(ZnExecContext&, uint32_t*);
  // The lookup goes by the method's name, and the comparison is of function addresses, so an entry
  // bound to the wrong function fails even if its signature fits.
  EXPECT_EQ(ZnRuntimeMethodCode<Open>("Files.OpenProcess"), &ZnFilesExecOpenProcess);
  EXPECT_EQ(ZnRuntimeMethodCode<ReadAtFor>("Files.ReadFromFileOrDriverAtEndFor"),
            &ZnFilesExecReadFromFileOrDriverAtEndFor);
  EXPECT_EQ(ZnRuntimeMethodCode<Mask>("Files.UMask"), &ZnFilesGetUMask);
  using CopyWithNewId = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef,
                                 ZnStringRef*);
  EXPECT_EQ(ZnRuntimeMethodCode<CopyWithNewId>("Files.CopyResourceWithNewId"), &ZnFilesEvalCopyResourceWithNewId);
}

TEST_F(FilesOpsTest, TheMaskIsReadWithoutBeingChanged) {
  // The system has no plain read of the mask: umask sets a new one and returns the one before. The
  // old mask is kept because it belongs to the whole process.
  mode_t old = umask(027);
  uint32_t mask = 0;
  ZnFilesGetUMask(context, &mask);
  EXPECT_EQ(mask, 027u);
  // Setting 027 again returns what was in force, which shows that the getter put the mask back
  // after reading it.
  EXPECT_EQ(umask(027), 027u);
  ZnFilesSetUMask(context, 022);
  ZnFilesGetUMask(context, &mask);
  EXPECT_EQ(mask, 022u);
  umask(old);
}

TEST_F(FilesOpsTest, StringPropertiesKeepTheirValueWhenSetToIt) {
  ZnStringRef command = nullptr;
  ZnFilesGetShellCommand(context, &command);
  EXPECT_EQ(Utf8Text(command), "/bin/sh");
  ZnStringRef before = Znshellcommand;
  ZnStringRef same = MakeUtf8String("/bin/sh");
  ZnFilesSetShellCommand(context, same);
  // Compares the pointers, not the texts: setting an equal string must leave the stored one in
  // place.
  EXPECT_EQ(Znshellcommand, before);
  ZnStringRef other = MakeUtf8String("/bin/bash");
  ZnFilesSetShellCommand(context, other);
  EXPECT_EQ(Utf8Text(Znshellcommand), "/bin/bash");
  // Puts the default shell back, since the command is a global that other tests would see.
  ZnFilesSetShellCommand(context, same);
  ZnValueRelease(other);
  ZnValueRelease(same);
  ZnValueRelease(command);
  bool hide = true;
  ZnFilesGetHideConsoleWindows(context, &hide);
  EXPECT_FALSE(hide);
  ZnFilesSetHideConsoleWindows(context, true);
  ZnFilesGetHideConsoleWindows(context, &hide);
  EXPECT_TRUE(hide);
  ZnFilesSetHideConsoleWindows(context, false);
}

TEST_F(FilesOpsTest, DetailedListingsHaveElevenFields) {
  std::ofstream("a b.txt") << "12345";
  chmod("a b.txt", 0444);
  // The first time is the last access and the second the last modification. The listing has them
  // the other way round, so 1200000000 comes before 1000000000 in the expected line.
  struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "a b.txt", times, 0), 0);
  ASSERT_EQ(mkdir("sub", 0777), 0);
  ZnStringRef files = nullptr;
  ZnFilesGetDetailedFiles(context, &files);
  std::string line = Utf8Text(files);
  ZnValueRelease(files);
  // name, size, -, created, modified, accessed, -, -, -, permissions, -
  size_t created_at = line.find(",,") + 2;
  std::string created = line.substr(created_at, line.find(',', created_at) - created_at);
  // The name is encoded, with its space as a plus sign. The permissions field is not the plain
  // mode: a file of mode 0444 is listed as 555.
  EXPECT_EQ(line, "a+b.txt,5,," + created + ",1200000000,1000000000,,,,555,");
  ZnStringRef folders = nullptr;
  ZnFilesGetDetailedFolders(context, &folders);
  std::string lines = Utf8Text(folders);
  ZnValueRelease(folders);
  // The parent folder comes first, as a bare name with no fields after it.
  EXPECT_EQ(lines.substr(0, 7), "..\nsub,");
  EXPECT_EQ(lines.substr(lines.size() - 5), ",777,");
  // The disk check comes first.
  Znsecurityflags = 1;
  ZnFilesGetDetailedFiles(context, &files);
  // Cleared before the check, because this fixture's TearDown does not reset it.
  Znsecurityflags = 0;
  EXPECT_EQ(FirstErrorNumber(), 679);
}

TEST_F(FilesOpsTest, AProcessThatIgnoresTheSignalIsGivenUpAndReapedLater) {
  ZnNameRef name = nullptr;
  // The shell ignores TERM, and so does the sleep it starts, so only the end of the sleep finishes
  // the process.
  ZnStringRef text = MakeUtf8String("sh -c \"trap '' TERM; sleep 1.5\"");
  ASSERT_TRUE(ZnNameCreate(text, &name));
  ZnFilesExecOpenProcess(context, name, kZnFilesModeNeither, 0);
  ASSERT_EQ(Result(), "");
  uint32_t index = 0;
  ASSERT_TRUE(ZnProcessTableFind(name, &index));
  // Taken now, because the kill below removes the table entry while the process is still running.
  auto pid = static_cast<pid_t>(ZnProcessTableAt(index).process_id);
  // Give the shell the time to set its trap.
  usleep(100000);
  ZnFilesExecKillProcess(context, name, nullptr);
  EXPECT_EQ(Result(), "process didn't die");
  // Giving up frees the name even though the process lives on; reaping it is left to the services.
  EXPECT_FALSE(ZnProcessTableFind(name, &index));
  // Once it ends by itself the next call of the services reaps it.
  usleep(900000);
  ZnSProcessesCheck();
  ZnStringRef list = nullptr;
  ZnStringRef command = MakeUtf8String("true");
  ZnDataRef output = nullptr;
  int32_t code = 0;
  bool aborted = false;
  ASSERT_TRUE(ZnSShell(command, &output, &code, &aborted));
  // A result of -1 with ECHILD means that the child was already reaped. A child still running
  // would give 0, and one ended but not reaped would give its pid.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  ZnValueRelease(output);
  ZnValueRelease(command);
  ZnValueRelease(list);
  ZnValueRelease(name);
  ZnValueRelease(text);
}

TEST_F(FilesOpsTest, KillSendsOnlyToTheEnginesOwnChildren) {
  pid_t stranger = fork();
  // The child only sleeps and leaves through _exit, so it runs neither the rest of the tests nor
  // the parent's exit handlers.
  if (stranger == 0) {
    sleep(5);
    _exit(0);
  }
  ZnNameRef name = nullptr;
  ZnStringRef text = nullptr;
  // The kill is given the process number as its name, the form in which a process that the engine
  // did not open can be named.
  ASSERT_TRUE(ZnStringFormat(&text, "%d", static_cast<int>(stranger)));
  ASSERT_TRUE(ZnNameCreate(text, &name));
  ZnFilesExecKillProcess(context, name, nullptr);
  usleep(50000);
  // 0 means the child has not ended; the pause before it gives a wrongly sent signal time to take
  // effect.
  EXPECT_EQ(waitpid(stranger, nullptr, WNOHANG), 0) << "a process the engine did not start was signalled";
  // Ends the child at once and then waits for it, so that no zombie is left for later tests.
  kill(stranger, SIGKILL);
  waitpid(stranger, nullptr, 0);
  ZnValueRelease(name);
  ZnValueRelease(text);
}

TEST_F(FilesOpsTest, UrlsOfOtherSchemesGiveTheUrlResult) {
  ZnStringRef url = MakeUtf8String("http://example.com/x");
  ZnValueRef value = nullptr;
  ZnEngineFetchUrl(context, url, &value);
  // Nothing serves the scheme and the global is not yet set, so the value is empty.
  EXPECT_EQ(Utf8Text(value), "");
  ZnValueRelease(value);
  ZnNameRef name = ZnNAME("Znurlresult");
  ZnVariable* variable = nullptr;
  // Stands in for a script that leaves its answer in this global; the next fetch of the same URL
  // must return it.
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(name, &variable));
  ZnStringRef served = MakeUtf8String("served");
  ASSERT_TRUE(variable->SetValue(served));
  ZnEngineFetchUrl(context, url, &value);
  EXPECT_EQ(Utf8Text(value), "served");
  ZnValueRelease(value);
  // A drive letter with its colon resembles a scheme, but it must be refused with a message in the
  // result.
  ZnStringRef drive = MakeUtf8String("C:/x");
  ZnEngineFetchUrl(context, drive, &value);
  EXPECT_EQ(Result(), "invalid URL: C:/x");
  ZnValueRelease(value);
  ZnValueRelease(drive);
  ZnValueRelease(served);
  ZnValueRelease(url);
}

}  // namespace
