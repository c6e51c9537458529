// The single-instance hand-over: the starting side, which finds the running
// instances by their lock files and offers each the command line over its
// socket, and the running side, whose listener takes hand-overs from the
// user's own processes and brings them to the dummy window's thread.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <thread>

#include "foundation/foundation.h"
#include "screen/screen_private.h"
#include "windows/relaunch.h"
#include "windows/win32_screen.h"

namespace {

// A hand-over on its way to the dummy window's thread.
struct Request {
  // Its lpData points into text below, so the text must not change once this is filled in.
  COPYDATASTRUCT data;
  std::u16string text;
  // The request owns this descriptor once posted: whoever answers the hand-over also closes it.
  int connection;
};

// What this instance holds once it wrote its lock file.
struct Owned {
  // In every descriptor here -1 means none, which lets the clean-up run at any stage and more than
  // once.
  int folder = -1;
  // Kept open for as long as the instance runs, because closing it gives up the lock that marks
  // the instance as alive.
  int lock = -1;
  std::string lock_name;
  int listener = -1;
  std::string socket_name;
  // A pipe: the listener polls the first end, and StopListening writes a byte to the second.
  int stop[2] = {-1, -1};
  std::thread thread;
  // Keeps the exit handler from being registered twice if a lock file is written again after a
  // removal.
  bool registered = false;
};
Owned g_owned;

int64_t NowMilliseconds() {
  timespec now;
  // The monotonic clock, so that setting the system time neither shortens nor stretches a
  // deadline.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits for the descriptor until the deadline (and, with a stop
// descriptor, until that is readable): true when it is ready.
bool WaitFor(int descriptor, short events, int64_t deadline, int stop = -1) {
  for (;;) {
    // The time left is worked out anew each turn, so signals that interrupt the poll cannot extend
    // the wait.
    int64_t left = deadline - NowMilliseconds();
    if (left <= 0) return false;
    pollfd watched[2] = {{descriptor, events, 0}, {stop, POLLIN, 0}};
    int ready = poll(watched, stop >= 0 ? 2 : 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // The stop descriptor wins even when the watched one is ready too.
    if (stop >= 0 && watched[1].revents != 0) return false;
    // An error or a hang-up also counts as ready; the caller learns of it from its next send or
    // recv.
    return watched[0].revents != 0;
  }
}

bool WriteAll(int descriptor, const uint8_t* bytes, size_t count, int64_t deadline) {
  while (count > 0) {
    // MSG_NOSIGNAL makes a vanished peer an error return; without it SIGPIPE would by default end
    // the process. MSG_DONTWAIT leaves the waiting to WaitFor, which keeps the deadline. One send
    // may take only part of the bytes, hence the loop.
    ssize_t wrote = send(descriptor, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote > 0) {
      bytes += wrote;
      count -= static_cast<size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(descriptor, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

// The kernel records the peer's user id for the connection, so it does not depend on anything the
// peer sends. Both sides ask: the starter before it sends its command line, the listener before it
// reads one.
bool SameUser(int connection) {
  ucred credentials;
  socklen_t length = sizeof credentials;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         length == sizeof credentials && credentials.uid == geteuid();
}

// The address of a name in the lock folder, reached through the folder's
// descriptor so that a long folder path still fits.
bool AddressOf(int folder, const std::string& name, sockaddr_un* r_address) {
  std::memset(r_address, 0, sizeof *r_address);
  r_address->sun_family = AF_UNIX;
  std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
  // A path as long as the array is refused too, since the terminating zero needs a place. The path
  // holds only while the folder's descriptor stays open in this process.
  if (path.size() >= sizeof r_address->sun_path) return false;
  std::memcpy(r_address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool FolderIsPrivate(const struct stat& info) {
  // No permission at all for group or others: mode 0700 passes, while 0750 leaves 050 under the
  // mask and fails.
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool UsableBase(const char* path) {
  struct stat info;
  return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == geteuid();
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative HOME is passed over in favour of the password database; if that gives no absolute
  // path either, the result is empty.
  if (home != nullptr && home[0] == '/') return home;
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

// The command line after the program, as the process was given it.
std::vector<std::string> OwnArguments() {
  std::vector<std::string> arguments;
  // The kernel ends each argument with a zero byte, so splitting there keeps spaces and empty
  // arguments intact. The first piece is the program itself.
  std::ifstream input("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  bool first = true;
  while (std::getline(input, argument, '\0')) {
    if (!first) arguments.push_back(argument);
    first = false;
  }
  return arguments;
}

// Offers the text to the instance whose socket has the name: true when it
// took it.
bool Offer(int folder, const std::string& socket_name, const std::u16string& text) {
  // Every failure on the way, from a missing socket to a late answer, is the same false, and the
  // caller goes on to the next instance.
  sockaddr_un address;
  if (!AddressOf(folder, socket_name, &address)) return false;
  int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (connection < 0) return false;
  // One deadline covers both the sending and the wait for the answer.
  int64_t deadline = NowMilliseconds() + kZnRelaunchAnswerMilliseconds;
  bool accepted = false;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SameUser(connection)) {
    // The frame is two 32-bit words, the code and the length in bytes, then the UTF-16 text, all
    // low byte first. The text "ab" has length 4 and makes a frame of 12 bytes ending in 61 00 62
    // 00.
    std::vector<uint8_t> frame(8 + text.size() * 2);
    uint32_t words[2] = {kZnRelaunchDataCode, static_cast<uint32_t>(text.size() * 2)};
    for (int w = 0; w < 2; ++w)
      for (int b = 0; b < 4; ++b) frame[4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    for (size_t k = 0; k < text.size(); ++k) {
      frame[8 + 2 * k] = static_cast<uint8_t>(text[k]);
      frame[8 + 2 * k + 1] = static_cast<uint8_t>(text[k] >> 8);
    }
    if (text.size() * 2 <= kZnRelaunchMaximumText && WriteAll(connection, frame.data(), frame.size(), deadline)) {
      uint8_t answer[4];
      size_t have = 0;
      while (have < 4 && WaitFor(connection, POLLIN, deadline)) {
        ssize_t got = recv(connection, answer + have, 4 - have, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        have += static_cast<size_t>(got);
      }
      // Fewer than four bytes is a refusal, and so are four zeros; any other answer means the text
      // was taken.
      accepted = have == 4 && (answer[0] | answer[1] | answer[2] | answer[3]) != 0;
    }
  }
  close(connection);
  return accepted;
}

// The lock files of the running instances of this application, in the
// order the folder lists them; stale ones (nobody holds their lock) are
// deleted on the way, with their sockets.
std::vector<std::string> FindRunning(int folder, const std::string& prefix) {
  std::vector<std::string> running;
  // closedir closes the descriptor it was given, so the listing works on a duplicate and the
  // caller's folder stays open. The two share one read position, so the folder should be freshly
  // opened.
  int listing = dup(folder);
  if (listing < 0) return running;
  DIR* directory = fdopendir(listing);
  if (directory == nullptr) {
    close(listing);
    return running;
  }
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (!ZnRelaunchIsLockFileOf(name, prefix)) continue;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a named
    // pipe, which the regular-file test below then drops.
    int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) continue;
    struct stat info;
    // The spare byte makes a file longer than a record give a different count from a whole one.
    uint8_t bytes[kZnInstanceRecordSize + 1];
    ssize_t got = fstat(file, &info) == 0 && S_ISREG(info.st_mode) ? pread(file, bytes, sizeof bytes, 0) : -1;
    ZnInstanceRecord record;
    if (got < 0 || !ZnInstanceRecordDecode(bytes, static_cast<size_t>(got), &record)) {
      // Not a whole record: not ours to judge, left where it is.
      close(file);
      continue;
    }
    // A running owner holds an exclusive lock, so a shared one can be had only when the owner is
    // gone; the kernel drops the lock even after a crash. Being shared, it also keeps two searches
    // at the same moment from taking each other for the owner.
    if (flock(file, LOCK_SH | LOCK_NB) == 0) {
      // Its owner is gone (whatever process now has its id).
      unlinkat(folder, name.c_str(), 0);
      unlinkat(folder, ZnRelaunchSocketName(name).c_str(), 0);
      close(file);
      continue;
    }
    close(file);
    running.push_back(name);
  }
  closedir(directory);
  return running;
}

// Runs on its own thread and serves one connection at a time until the stop pipe is readable or
// the poll fails. It works on the copies it was passed and does not touch g_owned.
void Listen(int listener, int stop, HWND window) {
  for (;;) {
    pollfd watched[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
    int ready = poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || watched[1].revents != 0) return;
    int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) continue;
    if (!SameUser(connection)) {
      close(connection);
      continue;
    }
    std::vector<uint8_t> bytes;
    // Covers the whole request, so a slow sender holds up the others no longer than this.
    int64_t deadline = NowMilliseconds() + kZnRelaunchAnswerMilliseconds;
    auto* request = new (std::nothrow) Request();
    int state = 0;
    // State 0 asks for more bytes and 1 means the request is whole; any other value ends the
    // reading as a failure. Each turn parses everything received so far from the start.
    while (request != nullptr && state == 0 && WaitFor(connection, POLLIN, deadline, stop)) {
      uint8_t part[4096];
      ssize_t got = recv(connection, part, sizeof part, MSG_DONTWAIT);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;
      bytes.insert(bytes.end(), part, part + got);
      uint32_t code = 0;
      state = ZnRelaunchReadRequest(bytes.data(), bytes.size(), &code, &request->text);
      if (state == 1) request->data.dwData = code;
    }
    // Closing without an answer is enough: the starter reads the end of the stream and counts it
    // as a refusal.
    if (state != 1) {
      delete request;
      close(connection);
      continue;
    }
    // Filled in only now that the text is final, since growing the string could move its
    // characters away from lpData.
    request->data.cbData = static_cast<DWORD>(request->text.size() * 2);
    request->data.lpData = request->text.data();
    request->connection = connection;
    // Once the post succeeds, the request and its connection belong to the window's thread and
    // must not be touched here. If it fails, the listener refuses and cleans up itself.
    if (!PostMessageW(window, kZnRelaunchRequestMessage, 0, reinterpret_cast<LPARAM>(request))) {
      uint8_t refused[4] = {0, 0, 0, 0};
      WriteAll(connection, refused, sizeof refused, NowMilliseconds() + 100);
      close(connection);
      delete request;
    }
  }
}

void StopListening() {
  // The thread is joined before any descriptor is closed, because it still polls them; a number
  // closed too early could be reused for something else.
  if (g_owned.thread.joinable()) {
    char byte = 1;
    ssize_t wrote = write(g_owned.stop[1], &byte, 1);
    (void)wrote;
    g_owned.thread.join();
  }
  for (int& end : g_owned.stop) {
    if (end >= 0) close(end);
    end = -1;
  }
  if (g_owned.listener >= 0) {
    close(g_owned.listener);
    // Needs the folder's descriptor, so the folder may be closed only after this.
    unlinkat(g_owned.folder, g_owned.socket_name.c_str(), 0);
  }
  g_owned.listener = -1;
}

// Opens the socket beside the lock file and starts its listener.
void StartListening(HWND window) {
  // Any failure below leaves the instance running with its lock but without a listener; offers to
  // it then fail.
  std::string name = ZnRelaunchSocketName(g_owned.lock_name);
  sockaddr_un address;
  if (!AddressOf(g_owned.folder, name, &address)) return;
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  // A socket of that name belonged to a stale lock of this process id.
  unlinkat(g_owned.folder, name.c_str(), 0);
  // bind creates the socket's file, so a later failure has to delete it again. The pipe comes
  // last, so there is none to close when a step fails.
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
      pipe2(g_owned.stop, O_CLOEXEC) != 0) {
    close(listener);
    unlinkat(g_owned.folder, name.c_str(), 0);
    return;
  }
  g_owned.listener = listener;
  g_owned.socket_name = name;
  g_owned.thread = std::thread(Listen, listener, g_owned.stop[0], window);
}

// This instance's lock file: made under a passing name, locked, filled and
// only then given its name, so that no search sees it unlocked.
bool WriteLockFile(int folder, const ZnInstanceRecord& record) {
  std::string name = ZnRelaunchLockFileName(record, record.process_id);
  std::string passing = ".new_" + name;
  // A process with the same id may have died before its rename; its leftover would make the
  // exclusive create below fail.
  unlinkat(folder, passing.c_str(), 0);
  int file = openat(folder, passing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  uint8_t bytes[kZnInstanceRecordSize];
  ZnInstanceRecordEncode(record, bytes);
  // The lock belongs to the open file and not to its name, so it survives the rename. The steps
  // run in this order and stop at the first failure.
  bool ok = flock(file, LOCK_EX | LOCK_NB) == 0 && pwrite(file, bytes, sizeof bytes, 0) == sizeof bytes &&
            renameat(folder, passing.c_str(), folder, name.c_str()) == 0;
  if (!ok) {
    unlinkat(folder, passing.c_str(), 0);
    close(file);
    return false;
  }
  g_owned.lock = file;
  g_owned.lock_name = name;
  return true;
}

}  // namespace

// Uses the runtime folder if it belongs to the user, else .cache in the home folder, and creates
// what is lacking. The result is written only on success.
bool ZnRelaunchLockFolder(std::string* r_path) {
  std::string base;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (UsableBase(runtime)) {
    base = runtime;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return false;
    base = home + "/.cache";
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  std::string path = base + "/._Kestrova_.";
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  // lstat judges the entry itself, so a symbolic link under this name fails the folder test.
  if (lstat(path.c_str(), &info) != 0 || !FolderIsPrivate(info)) return false;
  *r_path = path;
  return true;
}

// True means a running instance took the command line. False means this process carries on by
// itself, whether it wrote its lock file, already had one or failed on the way.
bool ZnRelaunchInstance(ZnStringRef key) {
  if (g_owned.lock >= 0) return false;
  std::string path;
  if (!ZnRelaunchLockFolder(&path)) return false;
  int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  struct stat info;
  // Checked again on the open descriptor, because the path could have come to name another folder
  // since the first check; everything later goes through this descriptor.
  if (fstat(folder, &info) != 0 || !FolderIsPrivate(info)) {
    close(folder);
    return false;
  }

  char executable[4096];
  ssize_t length = readlink("/proc/self/exe", executable, sizeof executable);
  // readlink neither ends the text with a zero nor reports a cut, so a result that fills the
  // buffer is treated as too long.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof executable) {
    close(folder);
    return false;
  }
  executable[length] = '\0';
  ZnNativeChar* key_chars = nullptr;
  uint32_t key_count = 0;
  if (!ZnStringConvertToNative(key, &key_chars, &key_count)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    close(folder);
    return false;
  }
  struct stat program;
  ZnInstanceFile file = {0, 0};
  bool have_file = stat(executable, &program) == 0;
  // Device and inode numbers identify the program's file itself, whatever path led to it.
  if (have_file) file = ZnInstanceFile{static_cast<uint64_t>(program.st_dev), static_cast<uint64_t>(program.st_ino)};
  ZnInstanceRecord record;
  ZnInstanceRecordMake(have_file ? &file : nullptr, executable, reinterpret_cast<const uint8_t*>(key_chars), key_count,
                       &record);
  ZnMemoryDeallocate(key_chars);
  record.start_time = GetTickCount();
  record.process_id = static_cast<uint32_t>(getpid());

  std::u16string text = ZnRelaunchCommandText(OwnArguments());
  // The search comes before this instance writes its own lock file, so it does not find itself.
  // The first instance to accept ends it.
  for (const std::string& name : FindRunning(folder, ZnRelaunchLockFilePrefix(record))) {
    if (Offer(folder, ZnRelaunchSocketName(name), text)) {
      close(folder);
      return true;
    }
  }

  if (!WriteLockFile(folder, record)) {
    close(folder);
    return false;
  }
  // The descriptor now belongs to g_owned and stays open, as the socket's address and the later
  // deletions go through it.
  g_owned.folder = folder;
  // Hand-overs come to the dummy window; without one nobody takes them.
  ZnWin32Screen* screen = ZnWin32ScreenGet();
  if (screen != nullptr && screen->GetDummyWindow() != nullptr) StartListening(screen->GetDummyWindow());
  if (!g_owned.registered) {
    g_owned.registered = true;
    // Registered after g_owned was built, so it runs before g_owned is destroyed; destroying a
    // std::thread that was not joined would terminate the program.
    std::atexit(ZnRelaunchRemoveLockFile);
  }
  return false;
}

// The lock file stays, so other starts still find this instance, but their offers fail for want of
// a socket.
void ZnRelaunchStopListening() { StopListening(); }

void ZnRelaunchRemoveLockFile() {
  // The listener goes first, while the folder is still open. The lock file is then deleted before
  // its lock is released, and the folder is closed last. The reset fields make a second call do
  // nothing.
  StopListening();
  if (g_owned.lock >= 0) {
    unlinkat(g_owned.folder, g_owned.lock_name.c_str(), 0);
    close(g_owned.lock);
  }
  g_owned.lock = -1;
  g_owned.lock_name.clear();
  if (g_owned.folder >= 0) close(g_owned.folder);
  g_owned.folder = -1;
}

// Takes over the request that Listen posted: it answers, closes the connection and deletes the
// request.
void ZnRelaunchDeliverRequest(HWND window, LPARAM lParam) {
  auto* request = reinterpret_cast<Request*>(lParam);
  if (request == nullptr) return;
  // SendMessageW returns only after the window has handled the message, so the pointers into the
  // request stay valid throughout.
  LRESULT answer = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request->data));
  // 0 is a refusal and 1 a plain acceptance; any other answer is taken as the handle of a window
  // to bring to the front.
  if (answer != 0 && answer != 1) {
    HWND front = reinterpret_cast<HWND>(answer);
    if (IsWindowVisible(front)) {
      SetWindowPos(front, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetFocus(front);
    }
  }
  // The answer is reduced to 0 or 1 before it is narrowed: a handle such as 0x20100 has a low byte
  // of 0 and would read as a refusal.
  uint8_t bytes[4] = {static_cast<uint8_t>(answer != 0 ? 1 : 0), 0, 0, 0};
  // If the starter has already given up, the write fails and the result is ignored; the hand-over
  // has been handled by then.
  WriteAll(request->connection, bytes, sizeof bytes, NowMilliseconds() + 1000);
  close(request->connection);
  delete request;
}
