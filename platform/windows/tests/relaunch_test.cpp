// The single-instance hand-over without a window: the words a handed-over
// text gives, the text a start hands over, the instance record and its lock
// file names, the reading of a request, the private lock folder, and the
// starting side against lock files of its own making: stale ones removed,
// short ones left alone, a live one (its lock held) offered the command
// line over its socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/foundation.h"
#include "windows/relaunch.h"

namespace {

// Widens byte by byte, so it serves ASCII text alone; a signed char above 0x7F would turn into a
// wrong unit. Tests with other characters use u"" literals.
std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::vector<std::u16string> Split(const std::string& text) {
  std::u16string wide = U(text);
  return ZnRelaunchSplitWords(wide.data(), wide.size());
}

std::vector<std::u16string> Words(std::initializer_list<const char*> words) {
  std::vector<std::u16string> out;
  for (const char* word : words) out.push_back(U(word));
  return out;
}

TEST(RelaunchWordsTest, SplitsAsTheReceivingSideDoes) {
  struct Case {
    const char* text;
    std::vector<std::u16string> words;
  };
  // Besides splitting, the receiving side turns backslashes into slashes, inside quotes as well,
  // and drops empty words even when they are quoted.
  const Case cases[] = {
      {"a b", Words({"a", "b"})},
      {"  a\t\tb \r\n c  ", Words({"a", "b", "c"})},
      {"\"two words\" three", Words({"two words", "three"})},
      {"\"\"", Words({})},
      {"   ", Words({})},
      {"", Words({})},
      {"\"\" \"\"  x", Words({"x"})},
      // The closing quote ends the word; what follows starts the next.
      {"\"x\"y", Words({"x", "y"})},
      // Quotes inside a plain word stay.
      {"a\"b c\"", Words({"a\"b", "c\""})},
      // An open quote runs to the end.
      {"\"open to the end", Words({"open to the end"})},
      {"C:\\dir\\file.txt \"D:\\a b\\c\"", Words({"C:/dir/file.txt", "D:/a b/c"})},
  };
  // The input is printed with a failure, since the loop would otherwise not tell which case went
  // wrong.
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.words) << c.text;
}

TEST(RelaunchWordsTest, CommandTextQuotesWhatHoldsBlanksAndTurnsBackslashes) {
  // A blank or a tab in an argument calls for quotes, and so does an empty argument, which would
  // otherwise vanish between its neighbours.
  std::u16string text = ZnRelaunchCommandText({"/work", "two words", "", "C:\\dir\\f", "tab\there"});
  EXPECT_EQ(text, U("/work \"two words\" \"\" C:/dir/f \"tab\there\""));
  // The receiving side gets the words back (the empty one gives none).
  EXPECT_EQ(ZnRelaunchSplitWords(text.data(), text.size()), Words({"/work", "two words", "C:/dir/f", "tab\there"}));
  EXPECT_EQ(ZnRelaunchCommandText({}), u"");
  // UTF-8 arguments become UTF-16; a stray byte stands for itself.
  EXPECT_EQ(ZnRelaunchCommandText({"caf\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF"}),
            std::u16string(u"caf\u00E9 \U0001F600 \u00FF"));
}

TEST(RelaunchRecordTest, KeepsItsFortyEightBytesAndNamesItsLockFile) {
  ZnInstanceRecord record;
  for (uint32_t i = 0; i < 4; ++i) {
    // The eight words all differ, so a swapped pair would show in the file name below.
    record.identity[i] = 0x01020304u * (i + 1);
    record.key_digest[i] = 0xA0000000u + i;
  }
  record.start_time = 0x11223344;
  record.process_id = 0x1234;
  record.window = 0;
  uint8_t bytes[kZnInstanceRecordSize];
  ZnInstanceRecordEncode(record, bytes);
  // Words are stored low byte first: 0x01020304 begins with 04. The identity fills bytes 0 to 15,
  // the digest 16 to 31, then come the start time at 32, the process id at 36 and eight bytes for
  // the window.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[32], 0x44);
  EXPECT_EQ(bytes[36], 0x34);
  EXPECT_EQ(bytes[37], 0x12);
  for (int i = 40; i < 48; ++i) EXPECT_EQ(bytes[i], 0) << i;
  ZnInstanceRecord back;
  ASSERT_TRUE(ZnInstanceRecordDecode(bytes, sizeof bytes, &back));
  EXPECT_EQ(back.identity[3], record.identity[3]);
  EXPECT_EQ(back.key_digest[2], record.key_digest[2]);
  EXPECT_EQ(back.process_id, 0x1234u);
  // The length has to match exactly; one byte more is refused just like one byte less.
  EXPECT_FALSE(ZnInstanceRecordDecode(bytes, 47, &back));
  EXPECT_FALSE(ZnInstanceRecordDecode(bytes, 49, &back));

  std::string name = ZnRelaunchLockFileName(record, 0x1234);
  // Identity and digest are written as eight hexadecimal digits a word, followed by the process id
  // passed in. The start time is not part of the name.
  EXPECT_EQ(name, "._01020304020406080306090c04080c10a0000000a0000001a0000002a0000003_00001234.pid");
  EXPECT_TRUE(ZnRelaunchIsLockFileOf(name, ZnRelaunchLockFilePrefix(record)));
  EXPECT_FALSE(ZnRelaunchIsLockFileOf(name + "x", ZnRelaunchLockFilePrefix(record)));
  // The socket shares the lock file's prefix, so the ending has to be checked too, or a search for
  // lock files would pick up sockets.
  EXPECT_FALSE(ZnRelaunchIsLockFileOf(ZnRelaunchSocketName(name), ZnRelaunchLockFilePrefix(record)));
  EXPECT_EQ(ZnRelaunchSocketName(name), name.substr(0, name.size() - 4) + ".sock");
}

TEST(RelaunchRecordTest, IdentityIsTheFileElseThePathAndTheKeyIsItsDigest) {
  const uint8_t key[] = {'a', 'b', 'c'};
  ZnInstanceFile file = {0x0000FD01u, 0x0000000123456789ull};
  ZnInstanceRecord record;
  ZnInstanceRecordMake(&file, "/ignored", key, sizeof key, &record);
  // The device number goes into the first word and the 64-bit file number into the next two, high
  // half first: 0x123456789 gives 1 and 0x23456789. With a file given, the path plays no part.
  EXPECT_EQ(record.identity[0], 0xFD01u);
  EXPECT_EQ(record.identity[1], 0x1u);
  EXPECT_EQ(record.identity[2], 0x23456789u);
  EXPECT_EQ(record.identity[3], 0u);
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72, read as little-endian words.
  EXPECT_EQ(record.key_digest[0], 0x98500190u);
  EXPECT_EQ(record.key_digest[3], 0x727fe128u);
  ZnInstanceRecord by_path;
  ZnInstanceRecordMake(nullptr, "abc", key, sizeof key, &by_path);
  // Without a file the path is digested in the same way, so the path "abc" gives the word that the
  // key "abc" gave above.
  EXPECT_EQ(by_path.identity[0], 0x98500190u);
  // Two programs, or two keys, are two applications.
  ZnInstanceFile other = {0x0000FD01u, 0x000000012345678Aull};
  ZnInstanceRecord second;
  ZnInstanceRecordMake(&other, "/ignored", key, sizeof key, &second);
  EXPECT_NE(ZnRelaunchLockFilePrefix(record), ZnRelaunchLockFilePrefix(second));
  // The same key cut to "ab": its length counts, not just where its bytes start.
  ZnInstanceRecordMake(&file, "/ignored", key, 2, &second);
  EXPECT_NE(ZnRelaunchLockFilePrefix(record), ZnRelaunchLockFilePrefix(second));
}

// Builds a request: the code and the byte count as 32-bit words, low byte first, then the text as
// UTF-16 in the same order. The count is passed separately so that a test can state one that does
// not match the text.
std::vector<uint8_t> Frame(uint32_t code, const std::u16string& text, uint32_t byte_count) {
  std::vector<uint8_t> bytes;
  for (uint32_t word : {code, byte_count})
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(word >> (8 * b)));
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

TEST(RelaunchRequestTest, ReadsWholeRequestsAndRefusesImpossibleCounts) {
  std::vector<uint8_t> frame = Frame(1027, u"a \u00E9", 6);
  uint32_t code = 0;
  std::u16string text;
  // The request is 8 bytes of header and 6 of text. Each of the 14 shorter lengths, from 0 to 13,
  // gives 0, which tells the reader to wait for more.
  for (size_t cut = 0; cut < frame.size(); ++cut)
    EXPECT_EQ(ZnRelaunchReadRequest(frame.data(), cut, &code, &text), 0) << cut;
  ASSERT_EQ(ZnRelaunchReadRequest(frame.data(), frame.size(), &code, &text), 1);
  EXPECT_EQ(code, 1027u);
  EXPECT_EQ(text, u"a \u00E9");
  // UTF-16 text takes two bytes a unit, so a count of 3 can never be completed.
  std::vector<uint8_t> odd = Frame(1027, u"", 3);
  EXPECT_EQ(ZnRelaunchReadRequest(odd.data(), odd.size(), &code, &text), -1);
  // Nothing follows the header here, so the count is refused as soon as it is read and not after
  // waiting for the text.
  std::vector<uint8_t> huge = Frame(1027, u"", kZnRelaunchMaximumText + 2);
  EXPECT_EQ(ZnRelaunchReadRequest(huge.data(), huge.size(), &code, &text), -1);
  // An unfamiliar code is no error at this level: the request is complete and the caller decides
  // what to do with it. With no text, the header alone is a whole request.
  std::vector<uint8_t> other = Frame(7, u"", 0);
  ASSERT_EQ(ZnRelaunchReadRequest(other.data(), other.size(), &code, &text), 1);
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(text.empty());
}

// A folder of the test's own as XDG_RUNTIME_DIR, put back afterwards.
class RelaunchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
    char pattern[] = "/tmp/relaunch-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    const char* old = getenv("XDG_RUNTIME_DIR");
    had_old_ = old != nullptr;
    // Copied, since setenv may invalidate the text that getenv pointed to.
    if (had_old_) old_ = old;
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
  }
  void TearDown() override {
    // The lock belongs to the process, not to a test, so it is given up here before the folder is
    // deleted and the next test starts.
    ZnRelaunchRemoveLockFile();
    if (had_old_) {
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(base_);
  }
  std::string Folder() const { return base_ + "/._Kestrova_."; }

  // This test program's record for the key.
  static ZnInstanceRecord OwnRecord(const std::string& key) {
    char path[4096];
    // readlink writes no terminator, so one byte is kept free for it. If the call fails, the path
    // becomes empty and the stat below reports it.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    path[length < 0 ? 0 : length] = '\0';
    struct stat info;
    EXPECT_EQ(stat(path, &info), 0);
    // The identity has to equal the one ZnRelaunchInstance works out for this process; otherwise
    // the lock files the tests prepare would belong to some other application and be ignored.
    ZnInstanceFile file = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    ZnInstanceRecord record;
    ZnInstanceRecordMake(&file, path, reinterpret_cast<const uint8_t*>(key.data()), key.size(), &record);
    return record;
  }

  // The count is separate from the record so that a file can be written too short on purpose.
  static void WriteBytes(const std::string& path, const uint8_t* bytes, size_t count) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  }

  // True means that a running instance took the command line and this process would end. False
  // means that it carries on as an instance of its own.
  static bool RelaunchWithKey(const char* key) {
    ZnStringRef name = nullptr;
    EXPECT_TRUE(ZnStringCreateWithCString(key, &name));
    bool taken = ZnRelaunchInstance(name);
    ZnValueRelease(name);
    return taken;
  }

  std::string base_;
  std::string old_;
  bool had_old_ = false;
};

TEST_F(RelaunchFolderTest, IsMadePrivateAndRefusedWhenOthersCanEnter) {
  std::string path;
  ASSERT_TRUE(ZnRelaunchLockFolder(&path));
  EXPECT_EQ(path, Folder());
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The folder exists and belongs to this user, but others may now enter it. It is refused, and
  // its mode is not quietly corrected.
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  EXPECT_FALSE(ZnRelaunchLockFolder(&path));
  ASSERT_EQ(rmdir(Folder().c_str()), 0);
  // A link in its place is no folder of ours.
  ASSERT_EQ(mkdir((base_ + "/elsewhere").c_str(), 0700), 0);
  // The link leads to a folder that is itself private, so the refusal is about the link and not
  // about what it points to.
  ASSERT_EQ(symlink((base_ + "/elsewhere").c_str(), Folder().c_str()), 0);
  EXPECT_FALSE(ZnRelaunchLockFolder(&path));
  // Without a usable folder there is no hand-over and the program starts on its own; nothing is
  // written through the link either.
  EXPECT_FALSE(RelaunchWithKey("Anything"));
  EXPECT_TRUE(std::filesystem::is_empty(base_ + "/elsewhere"));
}

TEST_F(RelaunchFolderTest, WithoutARuntimeFolderTheCacheFolderServes) {
  unsetenv("XDG_RUNTIME_DIR");
  const char* old_home = getenv("HOME");
  // Kept as a copy, because the variable is changed on the next line.
  std::string saved = old_home != nullptr ? old_home : "";
  setenv("HOME", base_.c_str(), 1);
  std::string path;
  bool made = ZnRelaunchLockFolder(&path);
  // HOME is put back before the first assertion, since a failing ASSERT leaves the test at once
  // and later tests would run with the wrong home.
  if (old_home != nullptr) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  ASSERT_TRUE(made);
  EXPECT_EQ(path, base_ + "/.cache/._Kestrova_.");
}

TEST_F(RelaunchFolderTest, StaleLocksGoShortOnesStayAndTheOwnLockIsHeldUntilRemoved) {
  std::string path;
  ASSERT_TRUE(ZnRelaunchLockFolder(&path));
  ZnInstanceRecord record = OwnRecord("Relaunch Test");
  // A lock file of an instance that ended without removing it (its id may
  // be anyone's now: this very process's parent, say).
  ZnInstanceRecord stale = record;
  // The parent is a living process that does not hold the lock. The file is still treated as
  // stale, which shows that the lock decides and not whether the process id exists.
  stale.process_id = static_cast<uint32_t>(getppid());
  uint8_t bytes[kZnInstanceRecordSize];
  ZnInstanceRecordEncode(stale, bytes);
  std::string stale_path = path + "/" + ZnRelaunchLockFileName(stale, stale.process_id);
  WriteBytes(stale_path, bytes, sizeof bytes);
  WriteBytes(path + "/" + ZnRelaunchSocketName(ZnRelaunchLockFileName(stale, stale.process_id)), bytes, 1);
  // One byte short of a record, as a file would look while another start is still writing it.
  // Although nobody holds its lock, it is neither read as a record nor removed.
  std::string short_path = path + "/" + ZnRelaunchLockFileName(stale, 0xFFFFFFF0u);
  WriteBytes(short_path, bytes, 47);

  // None of these files belongs to a live instance, so the start goes on. On the way it removes
  // the stale lock file together with its socket and then writes its own.
  EXPECT_FALSE(RelaunchWithKey("Relaunch Test"));
  EXPECT_FALSE(std::filesystem::exists(stale_path));
  EXPECT_FALSE(std::filesystem::exists(path + "/" + ZnRelaunchSocketName(ZnRelaunchLockFileName(stale, stale.process_id))));
  EXPECT_EQ(std::filesystem::file_size(short_path), 47u);

  std::string own_path = path + "/" + ZnRelaunchLockFileName(record, static_cast<uint32_t>(getpid()));
  ASSERT_TRUE(std::filesystem::exists(own_path));
  std::ifstream in(own_path, std::ios::binary);
  std::vector<char> own((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(own.size(), kZnInstanceRecordSize);
  ZnInstanceRecord read;
  ASSERT_TRUE(ZnInstanceRecordDecode(reinterpret_cast<const uint8_t*>(own.data()), own.size(), &read));
  EXPECT_EQ(read.process_id, static_cast<uint32_t>(getpid()));
  EXPECT_EQ(read.window, 0u);
  EXPECT_EQ(read.identity[0], record.identity[0]);
  // Held: nobody else can lock it.
  int other = open(own_path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file and not to the process, so a second open here competes
  // like a stranger would. Even a shared lock is refused, so the one held is exclusive; LOCK_NB
  // makes the call fail where it would otherwise wait.
  EXPECT_NE(flock(other, LOCK_SH | LOCK_NB), 0);
  close(other);
  // Without a window no socket takes hand-overs.
  EXPECT_FALSE(std::filesystem::exists(path + "/" + ZnRelaunchSocketName(ZnRelaunchLockFileName(record, getpid()))));

  ZnRelaunchRemoveLockFile();
  EXPECT_FALSE(std::filesystem::exists(own_path));
  EXPECT_TRUE(std::filesystem::exists(short_path));
}

// A running instance played by the test: its lock file held and a socket
// that answers each hand-over with the given word, keeping the texts.
class PlayedInstance {
 public:
  PlayedInstance(const std::string& folder, const ZnInstanceRecord& record, uint32_t process_id, uint32_t answer) {
    std::string name = ZnRelaunchLockFileName(record, process_id);
    // The descriptor stays open for the object's lifetime, because closing it would give up the
    // lock and make the instance look dead.
    lock_ = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(lock_, 0);
    EXPECT_EQ(flock(lock_, LOCK_EX | LOCK_NB), 0);
    uint8_t bytes[kZnInstanceRecordSize];
    ZnInstanceRecord own = record;
    own.process_id = process_id;
    ZnInstanceRecordEncode(own, bytes);
    EXPECT_EQ(write(lock_, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
    // The lock is held but listener_ stays -1 and no thread starts: a live instance that cannot be
    // reached.
    if (answer == 0xFFFFFFFFu) return;  // no socket at all
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Through the folder's descriptor: the whole path is too long for an
    // address.
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The socket's name alone has 80 characters, and with the test's folder in front the path
    // comes to 119, more than the 108 bytes of sun_path. Through a one-digit descriptor it is 96.
    std::string socket_path = "/proc/self/fd/" + std::to_string(folder_) + "/" + ZnRelaunchSocketName(name);
    EXPECT_LT(socket_path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    // The socket is already listening before the thread starts, so a start that connects early
    // waits in the queue and is not turned away. The thread serves a single connection.
    thread_ = std::thread([this, answer] {
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::vector<uint8_t> bytes;
      uint8_t part[512];
      uint32_t code = 0;
      std::u16string text;
      // Reads until the request is whole or impossible. A connection that closes early ends the
      // loop with the code still 0.
      while (ZnRelaunchReadRequest(bytes.data(), bytes.size(), &code, &text) == 0) {
        ssize_t got = read(connection, part, sizeof part);
        if (got <= 0) break;
        bytes.insert(bytes.end(), part, part + got);
      }
      code_ = code;
      text_ = text;
      // Set after the code and the text, and before the reply. By the time the starting side has
      // its answer, the test can read both without joining the thread.
      served_ = true;
      // The answer goes out as a 32-bit word, low byte first; just its lowest byte is filled in,
      // which is enough for 0 and 1.
      uint8_t reply[4] = {static_cast<uint8_t>(answer), 0, 0, 0};
      EXPECT_EQ(write(connection, reply, 4), 4);
      close(connection);
    });
  }
  ~PlayedInstance() {
    // Wakes an accept that is still waiting; without it the join would hang when nobody connected.
    // The listener is closed after the join, so its number cannot be reused while the thread still
    // needs it.
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    if (folder_ >= 0) close(folder_);
    // Gives up the lock. The file itself stays in the folder until the fixture deletes everything.
    close(lock_);
  }
  std::atomic<bool> served_{false};
  uint32_t code_ = 0;
  std::u16string text_;

 private:
  // -1 marks a descriptor that was not opened, which the destructor checks for the folder and the
  // listener.
  int lock_ = -1;
  int folder_ = -1;
  int listener_ = -1;
  std::thread thread_;
};

TEST_F(RelaunchFolderTest, ALiveInstanceThatAcceptsTakesTheCommandLine) {
  std::string path;
  ASSERT_TRUE(ZnRelaunchLockFolder(&path));
  ZnInstanceRecord record = OwnRecord("Relaunch Test");
  {
    PlayedInstance running(path, record, 0x7FFF0001u, 1);
    EXPECT_TRUE(RelaunchWithKey("Relaunch Test"));
    EXPECT_TRUE(running.served_);
    EXPECT_EQ(running.code_, kZnRelaunchDataCode);
    // This program's own arguments after its path, as one text.
    std::vector<std::string> arguments;
    // The arguments are separated by zero bytes, hence the delimiter given to getline. The first
    // one is the program itself and is skipped.
    std::ifstream input("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    for (bool first = true; std::getline(input, argument, '\0'); first = false)
      if (!first) arguments.push_back(argument);
    EXPECT_EQ(running.text_, ZnRelaunchCommandText(arguments));
  }
  // No lock file of this process: it was taken, and ends.
  EXPECT_FALSE(std::filesystem::exists(path + "/" + ZnRelaunchLockFileName(record, getpid())));
}

TEST_F(RelaunchFolderTest, AnInstanceThatRefusesOrCannotBeReachedIsPassedOver) {
  std::string path;
  ASSERT_TRUE(ZnRelaunchLockFolder(&path));
  ZnInstanceRecord record = OwnRecord("Relaunch Test");
  // The order in which the lock files are found is not fixed, so both instances have to be passed
  // over for the start to go on. served_ shows that the refusing one was really asked.
  PlayedInstance refusing(path, record, 0x7FFF0003u, 0);
  PlayedInstance unreachable(path, record, 0x7FFF0004u, 0xFFFFFFFFu);
  EXPECT_FALSE(RelaunchWithKey("Relaunch Test"));
  EXPECT_TRUE(refusing.served_);
  EXPECT_EQ(refusing.code_, kZnRelaunchDataCode);
  // Both are alive: their lock files stay, and this process wrote its own.
  EXPECT_TRUE(std::filesystem::exists(path + "/" + ZnRelaunchLockFileName(record, 0x7FFF0003u)));
  EXPECT_TRUE(std::filesystem::exists(path + "/" + ZnRelaunchLockFileName(record, 0x7FFF0004u)));
  EXPECT_TRUE(std::filesystem::exists(path + "/" + ZnRelaunchLockFileName(record, getpid())));
}

}  // namespace
