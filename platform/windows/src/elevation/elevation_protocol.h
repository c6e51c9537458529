// The exchange between the engine and its elevated helper (the same
// program started as "-elevated-slave" and eight hexadecimal digits, the
// engine's process id, through an elevator such as pkexec).
//
// The engine listens on the abstract Unix socket "kestrova-elevate-" and
// the same eight digits; each end checks the other's credentials. Over the
// connection go relay records (winapi/relay.h): the helper's hello, the
// engine's go-ahead or cancel, the two pipe ends of the child passed as
// descriptors, the child's start (or the helper's failure), and then the
// child's end and the engine's signals. Into the child's input pipe the
// engine first writes two blocks, each a 32-bit little-endian byte count
// and that many bytes: the child's command line in UTF-16LE with one
// terminating zero unit, and its environment, UTF-16LE "name=value"
// strings each ended by a zero unit and the block by one more (count 0:
// none). After them the pipe carries the child's standard input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The relay records of the exchange besides the child's end and signals.
enum : uint32_t {
  kZnElevationHello = 0x48454c4f,    // helper: its process id
  kZnElevationGo = 0x474f4f4e,       // engine: 0 go on, 1 cancel
  kZnElevationPipes = 0x50495045,    // helper: output read end, input write end
  kZnElevationStarted = 0x53545254,  // helper: the child's process id
  kZnElevationFailed = 0x4641494c,   // helper: the system's error number
};

// The largest blocks a helper takes.
constexpr size_t kZnElevationCommandLineLimit = 32 * 1024;
constexpr size_t kZnElevationEnvironmentLimit = 1024 * 1024;
// The PATH of the child, whatever the engine's.
constexpr const char* kZnElevationChildPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// "-elevated-slave" and the eight digits; the socket name without its
// leading zero byte.
std::string ZnElevationSlaveArgument(uint32_t process_id);
std::string ZnElevationSocketName(uint32_t process_id);
// The process id of a helper's argument: the 23 characters of
// "-elevated-slave" and eight hexadecimal digits that end it.
bool ZnElevationParseSlaveArgument(const char* argument, uint32_t* r_process_id);

// The blocks, count included.
std::string ZnElevationEncodeCommandLine(const std::string& utf8);
std::string ZnElevationEncodeEnvironment(const std::vector<std::string>& entries);
// One block's bytes through a reader of exactly that many bytes; false when
// the reader fails or the count passes the limit.
bool ZnElevationReadBlock(const std::function<bool(uint8_t*, size_t)>& read_exactly, size_t limit,
                          std::vector<uint8_t>* r_block);
// The blocks' contents decoded (to UTF-8); false for a block that is not
// what it must be (an odd size, no terminating zero, text after the end).
bool ZnElevationDecodeCommandLine(const std::vector<uint8_t>& block, std::string* r_utf8);
bool ZnElevationDecodeEnvironment(const std::vector<uint8_t>& block, std::vector<std::string>* r_entries);

// The variables a child started elevated gets of its parent's: LANG, LC_*,
// TZ and TERM; then the fixed PATH.
bool ZnElevationKeepsVariable(const std::string& entry);
std::vector<std::string> ZnElevationChildEnvironment(const std::vector<std::string>& entries);
