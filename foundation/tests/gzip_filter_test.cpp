// Gzip members: the fixed header and the empty member, round trips, the
// optional header fields, interoperation with zlib's own gzip mode and with
// the gzip tool, and clean failure on truncated, corrupt and foreign data.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "foundation/data.h"
#include "foundation/foundation.h"
#include "test_values.h"

// Checks gzip compression and decompression of data values against exact bytes, zlib and the gzip
// program. SampleBytes makes repeatable input; Compress and Decompress wrap byte vectors in data
// values, call the functions under test and copy the result out again. BuildMember puts the
// deflate stream of our own compressor between a hand-made header and trailer, so the header tests
// also depend on compression working. Decompress checks for a pending error on each call, which is
// how the rejection tests cover clean failure as well as the false result.
extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

// The caller owns the returned reference, and the tests hand it straight to a Held. If creation
// fails, the EXPECT records it but does not stop the test, and nullptr comes back.
ZnDataRef MakeData(const Bytes& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

Bytes BytesOf(ZnDataRef data) {
  const uint32_t length = ZnDataGetLength(data);
  // An empty data value becomes an empty vector here, before its byte pointer is asked for.
  if (length == 0) return {};
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  return Bytes(bytes, bytes + length);
}

// Text that compresses well, mixed with a little noise so that deflate
// uses both literals and matches.
Bytes SampleBytes(size_t count, uint32_t seed = 1) {
  Bytes bytes(count);
  uint32_t state = seed;
  for (size_t i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so a given seed produces the same bytes on every run.
    state = state * 1103515245u + 12345u;
    // Every seventh byte is the top byte of the generator state; the others spell the
    // nine-character pattern, blank included. Index 0 is noise, 1 is 'e', 7 is noise and 8 is the
    // blank. Since i % 9 stays within 0 to 8, the terminator of the string is not picked.
    bytes[i] = (i % 7 == 0) ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>("kestrova "[i % 9]);
  }
  return bytes;
}

// Leaves r_output as it was when compression fails, so callers must look at the result first.
bool Compress(const Bytes& input, Bytes* r_output) {
  Held data(MakeData(input));
  Held out;
  if (!ZnGzipCompress(data.get(), out.out())) return false;
  *r_output = BytesOf(out.get());
  return true;
}

// Decompresses; on failure nothing may be pending.
bool Decompress(const Bytes& input, Bytes* r_output) {
  Held data(MakeData(input));
  Held out;
  const bool ok = ZnGzipDecompress(data.get(), out.out());
  EXPECT_FALSE(ZnErrorIsPending());
  // The expectation above has already recorded the failure. Catching and releasing the error
  // clears it, so that a single stray error is not reported again by every later call.
  if (ZnErrorIsPending()) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  if (ok) *r_output = BytesOf(out.get());
  return ok;
}

// Returns an empty vector after a recorded failure, so code that indexes the result relies on
// compression having worked.
Bytes MustCompress(const Bytes& input) {
  Bytes output;
  EXPECT_TRUE(Compress(input, &output));
  return output;
}

// Both trailer fields, the CRC and then the length, are stored low byte first: 5000 is 0x1388 and
// becomes 88 13 00 00.
void PutLittleEndian32(Bytes* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// zlib's own gzip mode (window bits 31).
Bytes ZlibGzip(const Bytes& input) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The whole output must fit, because deflate is called just once with Z_FINISH and reports
  // Z_STREAM_END only when everything has been written.
  Bytes output(deflateBound(&stream, input.size()) + 64);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return output;
}

bool ZlibGunzip(const Bytes& input, Bytes* r_output) {
  z_stream stream{};
  if (inflateInit2(&stream, 31) != Z_OK) return false;
  Bytes output;
  unsigned char chunk[16384];
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  int status;
  // Each round appends what inflate produced, which is the chunk size less the space left over.
  // The loop ends at the end of the member or on any error; truncated input also ends it, since
  // inflate gives Z_BUF_ERROR once it can make no progress.
  do {
    stream.next_out = chunk;
    stream.avail_out = sizeof(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    output.insert(output.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
  } while (status == Z_OK);
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return false;
  *r_output = output;
  return true;
}

// The raw deflate stream of our own member (between header and trailer).
Bytes RawDeflate(const Bytes& input) {
  const Bytes member = MustCompress(input);
  // Ten header bytes and eight trailer bytes are cut off, which is right because our compressor
  // writes no optional fields. For empty input the member has 20 bytes, so two remain.
  return Bytes(member.begin() + 10, member.end() - 8);
}

// A member with the given flags and optional fields around a raw stream.
Bytes BuildMember(uint8_t flags, const Bytes& input, const Bytes& extra = {}, const std::string& name = "",
                  const std::string& comment = "") {
  // Unlike our own compressor, this header has a non-zero time, so the decompressor is also seen
  // to ignore that field.
  Bytes member = {0x1F, 0x8B, 0x08, flags, 0x12, 0x34, 0x56, 0x78, 0x00, 0x03};
  // The format fixes the order of the optional fields: extra, name, comment, header CRC. The tests
  // pass every field and let the flags choose which are written. The extra field is preceded by
  // its length in two bytes, low byte first, so six bytes give 06 00.
  if (flags & 4) {
    member.push_back(static_cast<uint8_t>(extra.size()));
    member.push_back(static_cast<uint8_t>(extra.size() >> 8));
    member.insert(member.end(), extra.begin(), extra.end());
  }
  if (flags & 8) {
    member.insert(member.end(), name.begin(), name.end());
    member.push_back(0);
  }
  if (flags & 16) {
    member.insert(member.end(), comment.begin(), comment.end());
    member.push_back(0);
  }
  if (flags & 2) {
    // This must come after the other optional fields, because the header CRC covers every header
    // byte before it. The low 16 bits of the CRC-32 are what gets stored.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, member.data(), static_cast<uInt>(member.size())));
    member.push_back(static_cast<uint8_t>(crc));
    member.push_back(static_cast<uint8_t>(crc >> 8));
  }
  const Bytes raw = RawDeflate(input);
  member.insert(member.end(), raw.begin(), raw.end());
  PutLittleEndian32(&member, static_cast<uint32_t>(crc32(0, input.data(), static_cast<uInt>(input.size()))));
  PutLittleEndian32(&member, static_cast<uint32_t>(input.size()));
  return member;
}

// Temporary files and the gzip tool.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array. If it
    // fails, path_ stays empty, ok() is false and the destructor leaves the directory alone.
    char pattern[] = "/tmp/kestrova-gzip-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made != nullptr) path_ = made;
  }
  ~TempDir() {
    // The files must go first, as rmdir removes only an empty directory. A registered file that
    // was not created just makes unlink fail, and that result is ignored.
    for (const std::string& file : files_) unlink(file.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  bool ok() const { return !path_.empty(); }
  // Registers a path for removal and returns it; the file itself is not created here.
  std::string File(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

bool WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered bytes may reach the disk only at that point.
  return std::fclose(file) == 0 && ok;
}

bool ReadFile(const std::string& path, Bytes* r_bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  Bytes bytes;
  unsigned char chunk[16384];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  *r_bytes = bytes;
  return true;
}

// Runs gzip with the arguments, standard input and output redirected to the
// files; the exit status, or -1 when gzip cannot be run.
int RunGzip(const std::vector<std::string>& arguments, const std::string& input, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  std::string program = "gzip";
  argv.push_back(program.data());
  // argv needs writable character pointers, so the arguments are copied. The copies and the
  // program name must stay alive and unchanged until the spawn call has returned.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, "gzip", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  // Exit status 127 is how a spawned child reports that the program could not be executed, so it
  // counts as gzip being absent. A child ended by a signal has already given -1 above.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

TEST(GzipFilterTest, EmptyInputGivesTheTwentyByteMember) {
  // Ten header bytes, two bytes of deflate stream, then a zero CRC and a zero length: 10 + 2 + 8 =
  // 20.
  const Bytes expected = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
                          0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(MustCompress({}), expected);
  // Starts non-empty, so the check below passes only if Decompress really replaced the contents.
  Bytes output = {1};
  ASSERT_TRUE(Decompress(expected, &output));
  EXPECT_TRUE(output.empty());

  Held data(MakeData(expected));
  Held out;
  ASSERT_TRUE(ZnGzipDecompress(data.get(), out.out()));
  // Compares identity, not content: an empty result has to be the shared empty data value.
  EXPECT_EQ(out.get(), kZnEmptyData);
}

TEST(GzipFilterTest, CompressWritesTheFixedHeaderAndTrailer) {
  const Bytes input = SampleBytes(5000);
  const Bytes member = MustCompress(input);
  // Header and trailer together take 18 bytes, so the iterator arithmetic below stays inside the
  // vector.
  ASSERT_GE(member.size(), 18u);
  const Bytes header(member.begin(), member.begin() + 10);
  EXPECT_EQ(header, (Bytes{0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}));
  Bytes trailer;
  PutLittleEndian32(&trailer, static_cast<uint32_t>(crc32(0, input.data(), static_cast<uInt>(input.size()))));
  PutLittleEndian32(&trailer, 5000);
  EXPECT_EQ(Bytes(member.end() - 8, member.end()), trailer);
  EXPECT_LT(member.size(), input.size());
}

TEST(GzipFilterTest, RoundTripsAcrossSizes) {
  // The sizes include both sides of the 16-bit boundary, 65535 and 65536. The size also serves as
  // the seed, so each round has different noise.
  for (size_t size : {size_t{1}, size_t{2}, size_t{100}, size_t{65535}, size_t{65536}, size_t{300000}}) {
    const Bytes input = SampleBytes(size, static_cast<uint32_t>(size));
    Bytes output;
    ASSERT_TRUE(Decompress(MustCompress(input), &output)) << size;
    EXPECT_EQ(output, input) << size;
  }
  // Highly compressible data expands far beyond the input's size.
  const Bytes zeros(4 << 20, 0);
  Bytes output;
  ASSERT_TRUE(Decompress(MustCompress(zeros), &output));
  EXPECT_EQ(output, zeros);
}

TEST(GzipFilterTest, MutableDataIsCompressedToo) {
  const Bytes input = SampleBytes(1000);
  Held data;
  ASSERT_TRUE(ZnDataCreateMutable(0, data.out()));
  ASSERT_TRUE(ZnDataAppendBytes(data.get(), input.data(), static_cast<uint32_t>(input.size())));
  Held out;
  ASSERT_TRUE(ZnGzipCompress(data.get(), out.out()));
  EXPECT_FALSE(ZnDataIsMutable(out.get()));
  Bytes output;
  ASSERT_TRUE(Decompress(BytesOf(out.get()), &output));
  EXPECT_EQ(output, input);
}

TEST(GzipFilterTest, InteroperatesWithZlibGzipMode) {
  for (size_t size : {size_t{0}, size_t{10}, size_t{70000}}) {
    const Bytes input = SampleBytes(size, 7);
    Bytes output;
    ASSERT_TRUE(Decompress(ZlibGzip(input), &output)) << size;
    EXPECT_EQ(output, input);
    Bytes back;
    ASSERT_TRUE(ZlibGunzip(MustCompress(input), &back)) << size;
    EXPECT_EQ(back, input);
  }
}

TEST(GzipFilterTest, InteroperatesWithTheGzipTool) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string plain = dir.File("plain"), packed = dir.File("packed.gz"), unpacked = dir.File("unpacked");
  const Bytes input = SampleBytes(100000, 3);
  ASSERT_TRUE(WriteFile(plain, input));

  // gzip's member from standard input, and from a named file with its
  // name and time stored (flag 8).
  const std::vector<std::string> runs[] = {{"-c", "-9", "-n"}, {"-c", "-N", plain}};
  for (const std::vector<std::string>& arguments : runs) {
    const int status = RunGzip(arguments, plain, packed);
    ASSERT_NE(status, -1) << "gzip is not installed";
    ASSERT_EQ(status, 0);
    Bytes member, output;
    ASSERT_TRUE(ReadFile(packed, &member));
    ASSERT_GE(member.size(), 10u);
    // Both runs have three arguments, so the comparison with the path decides: the run with -n
    // must leave flag 8 clear, the run with the named file must set it.
    EXPECT_EQ(member[3] & 8, arguments.size() == 3 && arguments[2] == plain ? 8 : 0);
    ASSERT_TRUE(Decompress(member, &output)) << arguments[2];
    EXPECT_EQ(output, input);
  }

  // Our member, read by gzip (which also checks the CRC and the length).
  ASSERT_TRUE(WriteFile(packed, MustCompress(input)));
  ASSERT_EQ(RunGzip({"-d", "-c"}, packed, unpacked), 0);
  Bytes output;
  ASSERT_TRUE(ReadFile(unpacked, &output));
  EXPECT_EQ(output, input);

  ASSERT_TRUE(WriteFile(packed, MustCompress({})));
  // The output file still holds the previous result; RunGzip opens it with O_TRUNC, so an empty
  // file afterwards comes from this run.
  ASSERT_EQ(RunGzip({"-d", "-c"}, packed, unpacked), 0);
  ASSERT_TRUE(ReadFile(unpacked, &output));
  EXPECT_TRUE(output.empty());
}

TEST(GzipFilterTest, AcceptsEveryOptionalHeaderField) {
  const Bytes input = SampleBytes(777, 5);
  struct Case {
    uint8_t flags;
    const char* what;
  };
  // The flags are single bits, so 30 = 2 + 4 + 8 + 16 turns on all four fields. Flag 1 adds no
  // bytes to the header.
  const Case cases[] = {{2, "header CRC"}, {4, "extra field"}, {8, "file name"},
                        {16, "comment"},   {30, "all four"},   {1, "text flag"}};
  for (const Case& c : cases) {
    const Bytes member = BuildMember(c.flags, input, {'A', 'B', 2, 0, 'x', 'y'}, "file.txt", "a comment");
    Bytes output;
    ASSERT_TRUE(Decompress(member, &output)) << c.what;
    EXPECT_EQ(output, input) << c.what;
    Bytes back;
    ASSERT_TRUE(ZlibGunzip(member, &back)) << c.what;  // the members themselves are sound
  }
  // Empty optional fields.
  Bytes output;
  // With nothing in them the fields still take four bytes: a two-byte length of zero and two lone
  // terminators.
  ASSERT_TRUE(Decompress(BuildMember(4 | 8 | 16, input, {}, "", ""), &output));
  EXPECT_EQ(output, input);
}

TEST(GzipFilterTest, RejectsForeignAndMalformedHeaders) {
  const Bytes input = SampleBytes(300, 9);
  const Bytes good = MustCompress(input);
  auto with = [&](size_t index, uint8_t value) {
    Bytes bytes = good;
    bytes[index] = value;
    return bytes;
  };
  // With flag 2 alone, the header CRC sits directly after the ten fixed bytes, at indexes 10 and
  // 11.
  Bytes bad_hcrc = BuildMember(2, input);
  bad_hcrc[10] ^= 1;
  Bytes long_extra = BuildMember(4, {});  // XLEN claims more than remains
  // The length becomes 0xFFFF, so the field claims 65535 bytes in a member of 22.
  long_extra[10] = 0xFF;
  long_extra[11] = 0xFF;
  // At 22 bytes this is longer than the 20-byte empty member, so a check of the minimum length
  // alone would not reject it. The search for the zero byte has to stop at the end of the data.
  const Bytes unterminated_name = {0x1F, 0x8B, 0x08, 8, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd', 'e',
                                   'f',  'g',  'h',  'i', 'j', 'k', 'l'};
  const Bytes unterminated_comment = {0x1F, 0x8B, 0x08, 16, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd', 'e',
                                      'f',  'g',  'h',  'i', 'j', 'k', 'l'};
  const Bytes extra_length_cut = {0x1F, 0x8B, 0x08, 4, 0, 0, 0, 0, 0, 3, 0x05};
  const Bytes header_crc_cut = {0x1F, 0x8B, 0x08, 2, 0, 0, 0, 0, 0, 3, 0x05};
  struct Case {
    Bytes bytes;
    const char* what;
  };
  const Case cases[] = {
      {{}, "empty"},
      {with(0, 0x1E), "first magic byte"},
      {with(1, 0x8C), "second magic byte"},
      {with(2, 7), "method other than deflate"},
      {with(3, 32), "reserved flag 32"},
      {with(3, 128), "reserved flag 128"},
      {bad_hcrc, "wrong header CRC"},
      {long_extra, "extra field past the end"},
      {unterminated_name, "file name without its zero byte"},
      {unterminated_comment, "comment without its zero byte"},
      {extra_length_cut, "extra length cut"},
      {header_crc_cut, "header CRC cut"},
      {Bytes(good.begin(), good.begin() + 10), "header only"},
      {Bytes(40, 0), "zeros"},
      {Bytes{'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "a zip header"},
  };
  for (const Case& c : cases) {
    Bytes output;
    EXPECT_FALSE(Decompress(c.bytes, &output)) << c.what;
  }
}

TEST(GzipFilterTest, RejectsBadTrailersAndStreams) {
  const Bytes input = SampleBytes(2000, 11);
  const Bytes good = MustCompress(input);
  const size_t n = good.size();
  auto changed = [&](size_t index, uint8_t delta) {
    Bytes bytes = good;
    // The sum wraps modulo 256, so a delta of 0xFF subtracts one. The length 2000 is 0x07D0; its
    // low byte D0 becomes CF, which declares 1999.
    bytes[index] = static_cast<uint8_t>(bytes[index] + delta);
    return bytes;
  };
  Bytes trailing = good;
  trailing.push_back(0);
  Bytes two_members = good;
  two_members.insert(two_members.end(), good.begin(), good.end());
  Bytes huge_size = good;
  huge_size[n - 1] = huge_size[n - 2] = huge_size[n - 3] = huge_size[n - 4] = 0xFF;
  Bytes reserved_block = good;
  // Byte 10 is the first of the deflate stream, and bits 1 and 2 hold the type of the first block.
  // Setting both gives type 3, which deflate reserves.
  reserved_block[10] |= 0x06;
  Bytes gap = good;  // a byte between the end of the stream and the trailer
  // The trailer stays intact as the last eight bytes, so only noticing that the stream ended one
  // byte early can reveal the gap.
  gap.insert(gap.end() - 8, 0);
  struct Case {
    Bytes bytes;
    const char* what;
  };
  const Case cases[] = {
      {changed(n - 8, 1), "CRC off by one"},
      {changed(n - 5, 0x80), "CRC high byte"},
      {changed(n - 4, 1), "size one more"},
      {changed(n - 4, 0xFF), "size one less"},
      {huge_size, "size far beyond the stream"},
      {trailing, "a byte after the trailer"},
      {two_members, "a second member"},
      {gap, "a byte before the trailer"},
      {reserved_block, "reserved block type"},
  };
  for (const Case& c : cases) {
    Bytes output;
    EXPECT_FALSE(Decompress(c.bytes, &output)) << c.what;
  }

  // A size that is wrong by a multiple of 2^32 cannot be told apart, but a
  // declared size of 0 for a non-empty stream can.
  Bytes zero_size = good;
  std::memset(zero_size.data() + n - 4, 0, 4);
  Bytes output;
  EXPECT_FALSE(Decompress(zero_size, &output));
}

TEST(GzipFilterTest, EveryTruncationFails) {
  const Bytes member = MustCompress(SampleBytes(3000, 13));
  // The bound leaves out the full length, since the complete member would decompress.
  for (size_t length = 0; length < member.size(); ++length) {
    Bytes output;
    EXPECT_FALSE(Decompress(Bytes(member.begin(), member.begin() + length), &output)) << length;
  }
  const Bytes empty_member = MustCompress({});
  for (size_t length = 0; length < empty_member.size(); ++length) {
    Bytes output;
    EXPECT_FALSE(Decompress(Bytes(empty_member.begin(), empty_member.begin() + length), &output)) << length;
  }
}

TEST(GzipFilterTest, CorruptionNeverGivesOtherBytes) {
  // Flipping a bit anywhere either fails cleanly or, in the fields nothing
  // checks (the text flag, time, extra flags, system), gives back the very same bytes.
  const Bytes input = SampleBytes(1500, 17);
  const Bytes member = MustCompress(input);
  for (size_t index = 0; index < member.size(); ++index) {
    for (uint8_t bit : {uint8_t{0x01}, uint8_t{0x10}, uint8_t{0x80}}) {
      Bytes bytes = member;
      bytes[index] ^= bit;
      Bytes output;
      if (Decompress(bytes, &output)) {
        EXPECT_EQ(output, input) << index;
        // Success is allowed only for flips in the flags, time, extra flags and system bytes, at
        // indexes 3 to 9. Flips in the two magic bytes, the method, the stream or the trailer must
        // all fail.
        EXPECT_TRUE(index >= 3 && index < 10) << index;
      }
    }
  }
}

TEST(GzipFilterTest, IsCompressedLooksAtTheHeaderOnly) {
  struct Case {
    Bytes bytes;
    bool expected;
  };
  // Ten bytes are the least that can be accepted. Flags 31 sets all five defined bits and passes,
  // while 32 is the lowest reserved bit and fails. A bare header counts as compressed here,
  // although Decompress rejects one.
  const Case cases[] = {
      {{0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0}, false},  // 9 bytes
      {{0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 3}, true},
      {{0x1F, 0x8B, 0x08, 31, 0, 0, 0, 0, 0, 3}, true},
      {{0x1F, 0x8B, 0x08, 32, 0, 0, 0, 0, 0, 3}, false},
      {{0x1F, 0x8B, 0x08, 0xFF, 0, 0, 0, 0, 0, 3}, false},
      {{0x1F, 0x8B, 0x07, 0, 0, 0, 0, 0, 0, 3}, false},
      {{0x1F, 0x8C, 0x08, 0, 0, 0, 0, 0, 0, 3}, false},
      {{0x1E, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 3}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    Held data(MakeData(c.bytes));
    EXPECT_EQ(ZnGzipIsCompressed(data.get()), c.expected) << c.bytes.size();
  }
  Held data(MakeData(MustCompress(SampleBytes(50))));
  EXPECT_TRUE(ZnGzipIsCompressed(data.get()));
}

}  // namespace
