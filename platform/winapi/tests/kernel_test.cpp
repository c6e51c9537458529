/*
 * Checks the kernel layer against the real system: files, pipes, child processes, folders,
 * temporary names and serial control strings. Each KernelTest works in a new folder under /tmp
 * that is removed afterwards, so tests share no files. Failures are read through GetLastError,
 * which mostly holds plain errno values here. Several tests depend on the order in which handles
 * are closed, since a pipe shows its end only after its last writer has gone.
 */
#include "winapi/kernel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "winapi/file_system.h"
#include "winapi/serial.h"

namespace {

// A fresh folder of its own for each test.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/winapi-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + folder_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string Path(const char* name) const { return folder_ + "/" + name; }

  std::string folder_;
};

// Collects until a read fails or brings nothing. On a pipe that happens only once every write end
// is closed, so a caller must close its own first or wait here for good.
std::string ReadAll(HANDLE handle) {
  std::string text;
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &got) && got > 0) text.append(buffer, got);
  return text;
}

TEST_F(KernelTest, FilesOpenByCreationRuleReadWriteAndSeek) {
  std::string path = Path("f");
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, OPEN_EXISTING), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetFileType(file), FILE_TYPE_DISK);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written));
  EXPECT_EQ(written, 11u);
  int64_t position = -1;
  // Five back from the end of 11 bytes is position 6, the "w" of "world".
  ASSERT_TRUE(SetFilePointerEx(file, -5, &position, FILE_END));
  EXPECT_EQ(position, 6);
  EXPECT_EQ(ReadAll(file), "world");
  ASSERT_TRUE(SetFilePointerEx(file, 5, nullptr, FILE_BEGIN));
  // Cuts the file at the current position, which the seek before set to 5.
  ASSERT_TRUE(SetEndOfFile(file));
  int64_t size = 0;
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size, 5);
  // From position 5 this would lead to -5; a seek to before the start is refused.
  EXPECT_FALSE(SetFilePointerEx(file, -10, nullptr, FILE_CURRENT));
  EXPECT_TRUE(CloseHandle(file));
  // CREATE_NEW refuses what exists; CREATE_ALWAYS empties it.
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, CREATE_NEW), nullptr);
  file = CreateFileA(path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size, 0);
  CloseHandle(file);
  // A folder is not a file.
  EXPECT_EQ(CreateFileA(folder_.c_str(), GENERIC_READ, OPEN_EXISTING), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EISDIR));
}

TEST_F(KernelTest, PipesTellWhatWaitsAndTheirEnd) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end));
  EXPECT_EQ(GetFileType(read_end), FILE_TYPE_PIPE);
  // Starts at a value the pipe cannot hold, so the 0 below must have been written by the call.
  DWORD available = 99;
  ASSERT_TRUE(PeekNamedPipe(read_end, &available));
  EXPECT_EQ(available, 0u);
  ASSERT_TRUE(WriteFile(write_end, "abc", 3, nullptr));
  ASSERT_TRUE(PeekNamedPipe(read_end, &available));
  EXPECT_EQ(available, 3u);
  CloseHandle(write_end);
  // The bytes still come after the writer went; then the end shows.
  ASSERT_TRUE(PeekNamedPipe(read_end, &available));
  EXPECT_EQ(available, 3u);
  EXPECT_EQ(ReadAll(read_end), "abc");
  EXPECT_FALSE(PeekNamedPipe(read_end, &available));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EPIPE));
  CloseHandle(read_end);
}

TEST_F(KernelTest, WritingToAPipeWithoutReaderFailsWithoutASignal) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end));
  CloseHandle(read_end);
  EXPECT_FALSE(WriteFile(write_end, "x", 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EPIPE));
  // If SIGPIPE were raised it would either end the test program or, if blocked, stay pending; this
  // looks for the second case.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  CloseHandle(write_end);
}

TEST_F(KernelTest, ProcessesRunWithTheirStandardHandlesAndReportTheirEnd) {
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  ASSERT_TRUE(CreatePipe(&output_read, &output_write));
  ASSERT_TRUE(CreatePipe(&input_read, &input_write));
  STARTUPINFOA startup;
  startup.std_input = input_read;
  startup.std_output = output_write;
  startup.std_error = output_write;
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessA("cat", startup, &info));
  // The child has its own copies of these ends. If the parent kept output_write open, ReadAll
  // below would never see the end of the pipe.
  CloseHandle(input_read);
  CloseHandle(output_write);
  EXPECT_EQ(GetProcessId(info.process), info.process_id);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.process, &code));
  // cat is still waiting for input, so it cannot have ended yet.
  EXPECT_EQ(code, STILL_ACTIVE);
  ASSERT_TRUE(WriteFile(input_write, "line\n", 5, nullptr));
  // Closing the last write end gives cat its end of input; it then exits, which also closes the
  // output that ReadAll drains.
  CloseHandle(input_write);
  EXPECT_EQ(ReadAll(output_read), "line\n");
  EXPECT_EQ(WaitForSingleObject(info.process, 5000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(info.process, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(output_read);
  CloseHandle(info.process);
}

TEST_F(KernelTest, ExitCodesSignalsAndTermination) {
  STARTUPINFOA startup;
  PROCESS_INFORMATION info;
  // The quotes keep "exit 3" together as one argument; split at the blank, sh would run a bare
  // exit and the code would not be 3.
  ASSERT_TRUE(CreateProcessA("sh -c \"exit 3\"", startup, &info));
  EXPECT_EQ(WaitForSingleObject(info.process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(info.process, &code);
  EXPECT_EQ(code, 3u);
  CloseHandle(info.process);

  ASSERT_TRUE(CreateProcessA("sleep 30", startup, &info));
  // A timeout of 0 only asks for the state and does not wait.
  EXPECT_EQ(WaitForSingleObject(info.process, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SignalProcess(info.process, SIGTERM));
  EXPECT_EQ(WaitForSingleObject(info.process, 5000), WAIT_OBJECT_0);
  GetExitCodeProcess(info.process, &code);
  // A death by signal is reported as 128 plus its number, as shells do: SIGTERM is 15, so 143.
  EXPECT_EQ(code, 128u + SIGTERM);
  // Once the end has been seen the process can no longer be signalled.
  EXPECT_FALSE(SignalProcess(info.process, SIGTERM));
  CloseHandle(info.process);

  ASSERT_TRUE(CreateProcessA("sleep 30", startup, &info));
  ASSERT_TRUE(TerminateProcess(info.process, 7));
  EXPECT_EQ(WaitForSingleObject(info.process, 5000), WAIT_OBJECT_0);
  GetExitCodeProcess(info.process, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(info.process);

  // A program that does not exist does not start.
  EXPECT_FALSE(CreateProcessA("no-such-program-kestrova", startup, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
  // Blanks alone name no program.
  EXPECT_FALSE(CreateProcessA("   ", startup, &info));
}

TEST_F(KernelTest, AChildGivenUpWhileItRunsIsReapedLater) {
  STARTUPINFOA startup;
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessA("sleep 0.2", startup, &info));
  // The id is kept because the handle is closed while the child still runs.
  pid_t pid = static_cast<pid_t>(info.process_id);
  CloseHandle(info.process);
  // Three times the child's 0.2 s, so it has ended before the next call.
  usleep(600000);
  // The next call of the layer reaps it: no zombie is left.
  ASSERT_TRUE(CreateProcessA("true", startup, &info));
  WaitForSingleObject(info.process, INFINITE);
  CloseHandle(info.process);
  // ECHILD means there is no such child left to wait for, so the layer has already collected it; a
  // zombie would have returned its pid.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(KernelTest, AttributesListingsAndMoves) {
  std::string file = Path("a.txt");
  std::string sub = Path("sub");
  std::string link = Path("link");
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, CREATE_NEW);
  WriteFile(handle, "12345", 5, nullptr);
  CloseHandle(handle);
  ASSERT_TRUE(CreateDirectoryA(sub.c_str()));
  EXPECT_FALSE(CreateDirectoryA(sub.c_str()));
  ASSERT_EQ(symlink(sub.c_str(), link.c_str()), 0);

  EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(sub.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // A link to a folder shows the attributes of its target and the mark of a link together.
  EXPECT_EQ(GetFileAttributesA(link.c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(GetFileAttributesA(Path("none").c_str()), INVALID_FILE_ATTRIBUTES);
  chmod(file.c_str(), 0444);
  EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_READONLY);
  chmod(file.c_str(), 0644);

  std::string pattern = folder_ + "/*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  ASSERT_NE(find, nullptr);
  int entries = 0;
  bool saw_dot_dot = false;
  do {
    ++entries;
    if (std::strcmp(data.name, "..") == 0) saw_dot_dot = true;
    if (std::strcmp(data.name, "a.txt") == 0) {
      EXPECT_EQ(data.size, 5u);
      // File times count from an earlier start than Unix times, so a current time must lie above
      // the Unix epoch's value.
      EXPECT_GT(data.last_write_time.value, kZnFileTimeUnixEpoch);
    }
  } while (FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  FindClose(find);
  // The entries are ".", "..", a.txt, sub and link; the two dot entries are listed too.
  EXPECT_EQ(entries, 5);
  EXPECT_TRUE(saw_dot_dot);
  EXPECT_EQ(FindFirstFileA((Path("none") + "/*").c_str(), &data), nullptr);

  // A move never replaces what is there, unless asked.
  std::string other = Path("b.txt");
  handle = CreateFileA(other.c_str(), GENERIC_WRITE, CREATE_NEW);
  CloseHandle(handle);
  // MOVEFILE_COPY_ALLOWED does not include leave to replace, so the existing b.txt stops the move.
  EXPECT_FALSE(MoveFileExA(file.c_str(), other.c_str(), MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
  EXPECT_TRUE(MoveFileExA(file.c_str(), Path("c.txt").c_str(), MOVEFILE_COPY_ALLOWED));
  EXPECT_TRUE(MoveFileExA(Path("c.txt").c_str(), other.c_str(), MOVEFILE_REPLACE_EXISTING));

  // A folder is never a file to delete; a link to a folder goes alone.
  EXPECT_FALSE(DeleteFileA(sub.c_str()));
  EXPECT_TRUE(RemoveDirectoryA(link.c_str()));
  EXPECT_EQ(GetFileAttributesA(sub.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(DeleteFileA(other.c_str()));
  // Only an empty folder is removed.
  handle = CreateFileA((sub + "/x").c_str(), GENERIC_WRITE, CREATE_NEW);
  CloseHandle(handle);
  EXPECT_FALSE(RemoveDirectoryA(sub.c_str()));
}

TEST_F(KernelTest, TemporaryFilesAreTheUsersAlone) {
  char path[4096];
  ASSERT_TRUE(GetTempFileNameA(folder_.c_str(), "tmp", path));
  struct stat status;
  ASSERT_EQ(stat(path, &status), 0);
  // Only the owner may read and write the file, whatever others could do in the folder.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // rfind with position 0 tests for a prefix: it gives 0 only if the path starts with the folder
  // and "tmp".
  EXPECT_EQ(std::string(path).rfind(folder_ + "/tmp", 0), 0u);
  char second[4096];
  // The slash at the end of the folder is accepted, and as the first file still exists, the second
  // must get another name.
  ASSERT_TRUE(GetTempFileNameA((folder_ + "/").c_str(), "tmp", second));
  EXPECT_STRNE(path, second);
}

TEST_F(KernelTest, BuffersThatAreTooSmallAskForTheirSize) {
  char small[2];
  DWORD needed = GetCurrentDirectoryA(sizeof small, small);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // When the buffer is too small the result counts the closing zero; when the text fits, the
  // result is the length without it. For "/tmp" that is 5 and 4.
  EXPECT_EQ(needed, std::strlen(cwd) + 1);
  char buffer[4096];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), std::strlen(cwd));
  EXPECT_GT(GetModuleFileNameA(sizeof buffer, buffer), 0u);
  EXPECT_EQ(GetLongPathNameA("/no/such/path", buffer, sizeof buffer), 0u);
}

TEST(SerialTest, ControlStringsBecomeDeviceControlBlocks) {
  DCB dcb;
  ASSERT_TRUE(BuildCommDCBA("baud=9600 parity=N data=8 stop=1", &dcb));
  EXPECT_EQ(dcb.baud_rate, 9600u);
  EXPECT_EQ(dcb.parity, 'N');
  EXPECT_EQ(dcb.byte_size, 8u);
  EXPECT_EQ(dcb.stop_bits, 1u);
  // Keys and the parity letter are taken in either case, and the parity is stored as a capital.
  ASSERT_TRUE(BuildCommDCBA("BAUD=115200 Parity=e data=7 stop=2", &dcb));
  EXPECT_EQ(dcb.baud_rate, 115200u);
  EXPECT_EQ(dcb.parity, 'E');
  EXPECT_EQ(dcb.byte_size, 7u);
  EXPECT_EQ(dcb.stop_bits, 2u);
  for (const char* bad : {"baud=9601", "parity=x", "data=9", "stop=3", "speed=1", "baud", "baud=96 00"}) {
    // Each bad string works on a copy that holds 115200, so a rate changed by a failed call would
    // show.
    DCB kept = dcb;
    EXPECT_FALSE(BuildCommDCBA(bad, &kept)) << bad;
    EXPECT_EQ(kept.baud_rate, 115200u) << bad;
  }
  // A file is no terminal.
  HANDLE not_a_port = GetStdHandle(STD_ERROR_HANDLE);
  // Run only when standard error is not a terminal, since a terminal could rightly report a state.
  if (not_a_port != nullptr && !isatty(2)) {
    EXPECT_FALSE(GetCommState(not_a_port, &dcb));
  }
}

}  // namespace
