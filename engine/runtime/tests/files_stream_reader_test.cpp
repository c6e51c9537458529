// The read command's readers over memory handles: fixed-size reads and
// binary numbers, characters in the Unicode encodings (and the code point
// kept for the next read), terminators with their line rules, words, and
// the waiting for a process.
#include "runtime/files_stream_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"

namespace {

std::string Text(ZnValueRef value) {
  if (value == nullptr) return "<none>";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData)
    return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(value)), ZnDataGetLength(value));
  char* bytes = nullptr;
  std::string text;
  if (ZnStringConvertToUTF8String(value, &bytes)) text = bytes;
  ZnMemoryDeallocate(bytes);
  return text;
}

// A memory stream read again and again by one source.
class Stream {
 public:
  Stream(std::string bytes, uint32_t encoding, bool device = false) : bytes_(std::move(bytes)) {
    EXPECT_TRUE(ZnSHandleCreateForData(bytes_.data(), static_cast<uint32_t>(bytes_.size()), &handle_));
    source.handle = handle_;
    source.encoding = encoding;
    source.device = device;
    source.pending = &pending;
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { ZnSHandleClose(handle_); }

  std::string For(uint32_t count, uint32_t unit, int32_t* r_status = nullptr) {
    ZnFilesReadResult result;
    EXPECT_TRUE(ZnFilesReadFor(source, count, unit, 0, &result));
    return Finish(result, r_status);
  }
  std::string Until(const char* terminator, uint32_t count = 1, int32_t* r_status = nullptr) {
    ZnFilesReadResult result;
    ZnStringRef text = nullptr;
    EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(terminator),
                                        static_cast<uint32_t>(std::strlen(terminator)), kZnStringEncodingUTF8, false,
                                        &text));
    EXPECT_TRUE(ZnFilesReadUntil(source, text, count, 0, &result));
    ZnValueRelease(text);
    return Finish(result, r_status);
  }
  int64_t Position() const { return ZnSHandleTell(handle_); }

  ZnFilesReadSource source;
  int32_t pending = -1;

 private:
  std::string Finish(ZnFilesReadResult& result, int32_t* r_status) {
    if (r_status != nullptr) *r_status = result.status;
    std::string text = Text(result.value);
    ZnValueRelease(result.value);
    return text;
  }

  std::string bytes_;
  ZnSystemFileHandle* handle_ = nullptr;
};

TEST(FilesStreamReaderTest, BinaryNumbersReadInHostOrder) {
  struct Case {
    std::string bytes;
    uint32_t count;
    uint32_t unit;
    const char* expected;
  };
  const Case cases[] = {
      {std::string("\x00\x01\x00\x02", 4), 2, kZnFilesUnitInt2, "256,512"},
      {std::string("\xff\xff\xff\xff\x05\x00\x00\x00\x00\x00\x00\x00\x09", 13), 3, kZnFilesUnitInt8, "-1,5,0"},
      {"\xff\xff\xff\xff", 1, kZnFilesUnitUInt4, "-1"},
      {"\xff\xff\xff\xff", 1, kZnFilesUnitUInt8, "-1"},
      {"\xfe\xff", 1, kZnFilesUnitUInt2, "65534"},
      {"\xfe", 1, kZnFilesUnitInt1, "-2"},
      {"\xfe", 1, kZnFilesUnitUInt1, "254"},
      {std::string("\x00\x00\xc0\x3f", 4), 1, kZnFilesUnitReal4, "1.500000"},
      // A unit cut off by the end is not shown.
      {std::string("\x01\x00\x02", 3), 2, kZnFilesUnitInt2, "1"},
  };
  for (const Case& c : cases) {
    Stream stream(c.bytes, kZnFileEncodingBinary);
    EXPECT_EQ(stream.For(c.count, c.unit), c.expected) << c.expected;
  }
  // int8 takes four bytes a unit: three units are twelve bytes.
  Stream stream(std::string(16, '\x01'), kZnFileEncodingBinary);
  stream.For(3, kZnFilesUnitInt8);
  EXPECT_EQ(stream.Position(), 12);
}

TEST(FilesStreamReaderTest, UnitsThatCannotBeReadEndWithAnError) {
  for (uint32_t unit : {kZnFilesUnitParagraph, kZnFilesUnitToken, kZnFilesUnitSentence, kZnFilesUnitTrueWord}) {
    Stream stream("abc", kZnFileEncodingNative);
    int32_t status = 0;
    EXPECT_EQ(stream.For(1, unit, &status), "");
    EXPECT_EQ(status, kZnFilesReadError) << unit;
  }
  // Text encodings count characters and code points only.
  Stream utf8("abc", kZnFileEncodingUTF8);
  int32_t status = 0;
  utf8.For(1, kZnFilesUnitByte, &status);
  EXPECT_EQ(status, kZnFilesReadError);
}

TEST(FilesStreamReaderTest, NativeTextHasItsLineEndsMadeLineFeeds) {
  // The count is of bytes on the stream, before the line ends change.
  Stream stream("ab\r\ncd\ref", kZnFileEncodingNative);
  int32_t status = -1;
  EXPECT_EQ(stream.For(5, kZnFilesUnitChar, &status), "ab\nc");
  EXPECT_EQ(status, kZnFilesReadOk);
  EXPECT_EQ(stream.For(9, kZnFilesUnitChar, &status), "d\nef");
  EXPECT_EQ(status, kZnFilesReadEnd);
}

TEST(FilesStreamReaderTest, CharactersKeepTheCodePointBeyondTheLastForTheNextRead) {
  // "e" with a combining acute is one character.
  for (bool device : {false, true}) {
    Stream stream("e\xcc\x81xy", kZnFileEncodingUTF8, device);
    EXPECT_EQ(stream.For(1, kZnFilesUnitChar), "e\xcc\x81") << device;
    EXPECT_EQ(stream.For(1, kZnFilesUnitChar), "x") << device;
    int32_t status = 0;
    EXPECT_EQ(stream.For(5, kZnFilesUnitChar, &status), "y") << device;
    EXPECT_EQ(status, kZnFilesReadEnd);
  }
  // Code points count one by one.
  Stream points("e\xcc\x81x", kZnFileEncodingUTF8);
  EXPECT_EQ(points.For(1, kZnFilesUnitCodepoint), "e");
}

TEST(FilesStreamReaderTest, UnicodeEncodingsDecodeOneCodePointAtATime) {
  struct Case {
    std::string bytes;
    uint32_t encoding;
    uint32_t count;
    const char* expected;
  };
  const Case cases[] = {
      // A broken sequence is one replacement, and the byte that broke it is
      // read again.
      {"\xc3" "A\xe2\x82", kZnFileEncodingUTF8, 3, "\xef\xbf\xbd" "A"},
      {"\x80\xfe" "b", kZnFileEncodingUTF8, 1, "b"},
      {std::string("h\x00\x3d\xd8\x00\xde", 6), kZnFileEncodingUTF16LE, 2, "h\xf0\x9f\x98\x80"},
      {std::string("\x00h\xd8\x3d\xde\x00", 6), kZnFileEncodingUTF16BE, 2, "h\xf0\x9f\x98\x80"},
      {std::string("\x3d\xd8h\x00", 4), kZnFileEncodingUTF16LE, 2, "\xef\xbf\xbdh"},
      {std::string("\x00\xf6\x01\x00", 4), kZnFileEncodingUTF32LE, 1, "\xf0\x9f\x98\x80"},
      {std::string("\x00\x01\xf6\x00", 4), kZnFileEncodingUTF32BE, 1, "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    Stream stream(c.bytes, c.encoding);
    EXPECT_EQ(stream.For(c.count, kZnFilesUnitCodepoint), c.expected) << c.expected;
  }
}

TEST(FilesStreamReaderTest, ALoneHighSurrogateGivesBackTheUnitAfterIt) {
  for (bool device : {false, true}) {
    // A return looks at what follows for its line feed: a lone high
    // surrogate, whose next unit begins the next character.
    Stream after_return(std::string("\x0a\x00\x00\x0d\xd8\x00\x00\x3d", 8), kZnFileEncodingUTF16BE, device);
    EXPECT_EQ(after_return.Until("\n", 3), "\xe0\xa8\x80\n\xef\xbf\xbd=") << device;
    // The unit after it may be a high surrogate that has its partner.
    Stream pair(std::string("\x00\xd8\x01\xd8\x00\xdc!\x00", 8), kZnFileEncodingUTF16LE, device);
    EXPECT_EQ(pair.For(3, kZnFilesUnitCodepoint), "\xef\xbf\xbd\xf0\x90\x90\x80!") << device;
  }
}

TEST(FilesStreamReaderTest, TerminatorsAndTheirLineRules) {
  for (uint32_t encoding : {kZnFileEncodingNative, kZnFileEncodingUTF8}) {
    Stream stream("a\r\nb\rc\n\nd", encoding);
    // A return and a line feed are one line end; a lone return is one too.
    EXPECT_EQ(stream.Until("\n"), "a\n") << encoding;
    EXPECT_EQ(stream.Until("\n"), "b\n") << encoding;
    EXPECT_EQ(stream.Until("\n", 2), "c\n\n") << encoding;
    int32_t status = 0;
    EXPECT_EQ(stream.Until("\n", 1, &status), "d") << encoding;
    EXPECT_EQ(status, kZnFilesReadEnd);
  }
  // On binary streams a terminator is its bytes only.
  Stream binary("a\r\nb", kZnFileEncodingBinary);
  EXPECT_EQ(binary.Until("\n"), "a\r\n");
  // A longer terminator that begins with a line feed takes a return too.
  Stream longer("x\rend y", kZnFileEncodingNative);
  EXPECT_EQ(longer.Until("\nend"), "x\nend");
  // The end-of-file character reads everything that is left.
  Stream rest("one\r\ntwo", kZnFileEncodingNative);
  int32_t status = 0;
  EXPECT_EQ(rest.Until("\x04", 1, &status), "one\ntwo");
  EXPECT_EQ(status, kZnFilesReadEnd);
  // A terminator the stream's characters cannot hold is never found.
  Stream never("abc", kZnFileEncodingNative);
  EXPECT_EQ(never.Until("\xe2\x82\xac!", 1, &status), "abc");
  EXPECT_EQ(status, kZnFilesReadEnd);
}

TEST(FilesStreamReaderTest, TerminatorsCompareInNormalForm) {
  // "é" as a precomposed terminator finds "e" with a combining acute.
  Stream stream("abe\xcc\x81z", kZnFileEncodingUTF8);
  EXPECT_EQ(stream.Until("\xc3\xa9"), "abe\xcc\x81");
  EXPECT_EQ(stream.For(1, kZnFilesUnitChar), "z");
}

TEST(FilesStreamReaderTest, WordsEndWithTheBlankAfterThem) {
  for (uint32_t encoding : {kZnFileEncodingNative, kZnFileEncodingUTF8, kZnFileEncodingBinary}) {
    Stream stream("  one two\tthree", encoding);
    EXPECT_EQ(stream.For(2, kZnFilesUnitWord), "  one two\t") << encoding;
    int32_t status = 0;
    EXPECT_EQ(stream.For(2, kZnFilesUnitWord, &status), "three") << encoding;
    EXPECT_EQ(status, kZnFilesReadEnd);
  }
  Stream items("a,b,,c", kZnFileEncodingNative);
  EXPECT_EQ(items.For(3, kZnFilesUnitItem), "a,b,,");
}

struct FakeProcess {
  bool alive = true;
  uint32_t waits = 0;
  bool interrupt = false;
};

bool FakeAlive(void* context) { return static_cast<FakeProcess*>(context)->alive; }
bool FakeWait(void* context, double) {
  auto* process = static_cast<FakeProcess*>(context);
  process->waits += 1;
  return process->interrupt;
}

TEST(FilesStreamReaderTest, ProcessReadsWaitInQuarterSecondsUntilTheTimeOut) {
  struct Case {
    uint32_t encoding;
    uint32_t waits;
  };
  // Text reads time out once the time left falls below 0, byte-level reads
  // once it reaches 0.
  const Case cases[] = {{kZnFileEncodingNative, 4}, {kZnFileEncodingBinary, 3}};
  for (const Case& c : cases) {
    Stream stream("", c.encoding);
    FakeProcess process;
    stream.source.process = true;
    stream.source.alive = FakeAlive;
    stream.source.wait = FakeWait;
    stream.source.context = &process;
    ZnFilesReadResult result;
    ASSERT_TRUE(ZnFilesReadUntil(stream.source, kZnLineEndString, 1, 1.0, &result));
    EXPECT_EQ(result.status, kZnFilesReadTimedOut);
    EXPECT_EQ(process.waits, c.waits) << c.encoding;
    ZnValueRelease(result.value);
  }
  // A process that has ended ends the read; an interrupted wait fails it.
  Stream stream("", kZnFileEncodingNative);
  FakeProcess process;
  process.alive = false;
  stream.source.process = true;
  stream.source.alive = FakeAlive;
  stream.source.wait = FakeWait;
  stream.source.context = &process;
  ZnFilesReadResult result;
  ASSERT_TRUE(ZnFilesReadFor(stream.source, 3, kZnFilesUnitChar, 10, &result));
  EXPECT_EQ(result.status, kZnFilesReadEnd);
  ZnValueRelease(result.value);
  process.alive = true;
  process.interrupt = true;
  ASSERT_TRUE(ZnFilesReadFor(stream.source, 3, kZnFilesUnitChar, 10, &result));
  EXPECT_EQ(result.status, kZnFilesReadError);
  EXPECT_TRUE(result.interrupted);
  ZnValueRelease(result.value);
}

}  // namespace
