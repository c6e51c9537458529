// One running instance per user of an application that asks for it: a
// second start hands its command line to the instance that runs and ends.
//
// Running instances are known by their lock files in a folder of the user's
// own (mode 0700, in XDG_RUNTIME_DIR, else ~/.cache). An instance holds an
// flock on its lock file for its whole life, which is what marks it alive;
// a lock file that anyone can lock is stale. Beside each lock file of an
// instance with a window is a local socket on which it takes hand-overs,
// only from processes of the same user (checked on each connection).
//
// A hand-over is the data code, the byte count of the text and the text
// (UTF-16, little-endian, no terminator), each word 32-bit little-endian;
// the answer is one 32-bit word, 0 when the instance refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/api.h"
#include "winapi/user.h"

constexpr uint32_t kZnRelaunchDataCode = 1027;
constexpr size_t kZnInstanceRecordSize = 48;
// The most text a hand-over may carry (bytes of UTF-16).
constexpr uint32_t kZnRelaunchMaximumText = 1u << 20;
// How long a start waits for a running instance to answer.
constexpr int kZnRelaunchAnswerMilliseconds = 5000;
// The message that brings a hand-over to the dummy window's thread (its
// lParam the request that ZnRelaunchDeliverRequest answers and frees).
constexpr UINT kZnRelaunchRequestMessage = WM_USER + 6;

// What identifies a running instance; the whole of its lock file, in this
// order, each word little-endian.
struct ZnInstanceRecord {
  // The executable's device, inode (high word), inode (low word) and 0; or
  // the MD5 of its path when it cannot be looked at.
  uint32_t identity[4] = {0, 0, 0, 0};
  // The MD5 of the key (the default stack's name in 8-bit characters).
  uint32_t key_digest[4] = {0, 0, 0, 0};
  uint32_t start_time = 0;
  uint32_t process_id = 0;
  // 0: the hand-over goes over the socket, not to a window.
  uint32_t window = 0;
  uint32_t reserved = 0;
};

void ZnInstanceRecordEncode(const ZnInstanceRecord& record, uint8_t r_bytes[kZnInstanceRecordSize]);
// False unless there are exactly 48 bytes.
bool ZnInstanceRecordDecode(const uint8_t* bytes, size_t count, ZnInstanceRecord* r_record);
// The executable as the file system knows it.
struct ZnInstanceFile {
  uint64_t device;
  uint64_t inode;
};
// The identity and key words of a record: from the file when there is
// one, else from the path.
void ZnInstanceRecordMake(const ZnInstanceFile* file, const char* executable_path, const uint8_t* key,
                          size_t key_length, ZnInstanceRecord* r_record);

// "._" and the eight identity and key words as lower-case hexadecimal,
// then "_"; the lock file adds the process id in eight digits and ".pid",
// its socket the same with ".sock".
std::string ZnRelaunchLockFilePrefix(const ZnInstanceRecord& record);
std::string ZnRelaunchLockFileName(const ZnInstanceRecord& record, uint32_t process_id);
std::string ZnRelaunchSocketName(const std::string& lock_file_name);
// Whether the name is a lock file of the prefix: the prefix, eight
// characters and ".pid".
bool ZnRelaunchIsLockFileOf(const std::string& name, const std::string& prefix);

// The folder of the lock files, made (mode 0700) when missing; false when
// there is no such folder of the user's own that only the user can enter.
bool ZnRelaunchLockFolder(std::string* r_path);

// The text a start hands over: its arguments after the program, joined by
// blanks, an argument that is empty or holds white space in double quotes,
// every backslash a slash.
std::u16string ZnRelaunchCommandText(const std::vector<std::string>& arguments);

// The words of a handed-over text: backslashes become slashes; words are
// parted by white space; a word that begins with a double quote runs to the
// next one (or the end) and loses its quotes, an empty pair giving no word;
// any other word runs to white space, quotes and all.
std::vector<std::u16string> ZnRelaunchSplitWords(const char16_t* text, size_t length);

// Reads a hand-over from the bytes received so far: 1 when it is whole
// (its code and text set), 0 when more bytes are needed, -1 when it can
// never be one (a byte count that is odd or above the maximum).
int ZnRelaunchReadRequest(const uint8_t* bytes, size_t count, uint32_t* r_code, std::u16string* r_text);

// At start-up, for an application whose default stack handles "relaunch"
// (the key its name): true when a running instance took this start's
// command line (the caller ends with status 0); false otherwise, having
// written this instance's own lock file (and opened its socket when the
// screen has a window to take hand-overs on).
bool ZnRelaunchInstance(ZnStringRef key);
// Lets go of this instance's lock file and socket: closed and deleted.
void ZnRelaunchRemoveLockFile();
// The screen closes: hand-overs are no longer taken (the socket goes, the
// lock file stays until the end).
void ZnRelaunchStopListening();
// The dummy window's thread answers a request the socket brought: sends
// it to the window as WM_COPYDATA, brings a window it names to the front,
// answers the starting side and frees the request.
void ZnRelaunchDeliverRequest(HWND window, LPARAM request);
