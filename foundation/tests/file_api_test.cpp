// The system layer's file API and standard streams, run against a fresh
// temporary folder for each test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// Starts the system layer for the test program unless something else did.
class SystemLayerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // The error type exists only while the layer is running, so a non-null pointer means that it
    // was started elsewhere and must not be started again.
    if (kZnSFileIOErrorTypeInfo != nullptr) return;
    ASSERT_TRUE(ZnSInitialize());
    // Reached only after a successful start, because the assertion above returns on failure.
    // Tear-down relies on this flag to stop nothing it did not start.
    started_ = true;
  }
  void TearDown() override {
    if (started_) ZnSFinalize();
  }

 private:
  bool started_ = false;
};

// Registration happens while globals are initialised, before the tests run. GoogleTest takes
// ownership of the object, so it is never deleted here.
[[maybe_unused]] testing::Environment* const kSystemLayer = testing::AddGlobalTestEnvironment(new SystemLayerEnvironment);

std::string Utf8Of(ZnStringRef string) {
  char* bytes = nullptr;
  uint32_t count = 0;
  EXPECT_TRUE(ZnStringConvertToUTF8(string, &bytes, &count));
  // The count is used and not a terminator, because strings with a zero inside are part of the
  // invalid path cases. The converted buffer belongs to the caller and goes back to the library's
  // allocator.
  std::string text(bytes, count);
  ZnMemoryDeallocate(bytes);
  return text;
}

// Returns an owned reference; PathOf wraps it in a Held for the tests.
ZnStringRef StringOfUtf8(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                      static_cast<uint32_t>(text.size()), kZnStringEncodingUTF8, false, &string));
  return string;
}

// The pending error, caught; fails the test when none is pending.
Held CatchError() {
  // An EXPECT is used because a function with a result cannot use ASSERT. Callers therefore check
  // for null before they look into the error.
  Held error;
  EXPECT_TRUE(ZnErrorCatch(error.out())) << "an error should be pending";
  return error;
}

// The value is borrowed from the error's info array, so it may be used only while the error is
// held. Null stands for a missing key.
ZnValueRef InfoValue(ZnErrorRef error, const char* key) {
  ZnValueRef value = nullptr;
  if (!ZnArrayFetchValue(ZnErrorGetInfo(error), false, ZnNAME(key), &value)) return nullptr;
  return value;
}

std::string InfoText(ZnErrorRef error, const char* key) {
  ZnValueRef value = InfoValue(error, key);
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeString) return "<none>";
  return Utf8Of(value);
}

int32_t InfoCode(ZnErrorRef error) {
  ZnValueRef value = InfoValue(error, "error_code");
  // The fallback is -1 and not 0, because 0 is a real code here: failures without a system error,
  // such as a file that is too large, carry it.
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeNumber) return -1;
  return ZnNumberFetchAsInteger(value);
}

std::string MessageOf(ZnErrorRef error) { return Utf8Of(ZnErrorGetMessage(error)); }

// Takes the pending error and checks type, message and all three info keys together. After a call
// nothing is pending, so the next operation starts clean.
void ExpectFileError(const std::string& message, const std::string& path, int32_t code) {
  Held error = CatchError();
  if (error.get() == nullptr) return;
  EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnSFileIOErrorTypeInfo);
  EXPECT_EQ(MessageOf(error.get()), message);
  EXPECT_EQ(InfoText(error.get(), "path"), path);
  EXPECT_EQ(InfoCode(error.get()), code);
  // Code 0 needs its own text, since strerror(0) describes success. Other codes must give the same
  // words as the C library.
  EXPECT_EQ(InfoText(error.get(), "description"), code == 0 ? "Unknown error" : std::strerror(code));
}

std::vector<uint8_t> BytesOf(ZnDataRef data) {
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  return std::vector<uint8_t>(bytes, bytes + ZnDataGetLength(data));
}

Held DataOf(const std::string& text) {
  Held data;
  EXPECT_TRUE(ZnDataCreateWithBytes(text.data(), static_cast<uint32_t>(text.size()), data.out()));
  return data;
}

// Sorts because the order in which a folder lists its entries is not defined. The elements are
// borrowed from the list and are not released.
std::vector<std::string> SortedNames(ZnProperListRef list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i) {
    names.push_back(Utf8Of(ZnProperListFetchElementAtIndex(list, i)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a folder of its own, so tests can reuse names like "file" and check the complete
// listing of the folder for leftovers.
class FileApiTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array: mkdtemp replaces the six X characters in place, and only after
    // that does it hold the real folder name.
    char pattern[] = "/tmp/zn-file-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // This overload reports trouble through the variable and does not throw, so a failed removal
    // cannot end the test program. If set-up failed, the folder name is empty and nothing is
    // removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Native(const std::string& name) const { return folder_ + "/" + name; }
  Held PathOf(const std::string& name) const { return Held(StringOfUtf8(Native(name))); }

  void WriteFile(const std::string& name, const std::string& contents) const {
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement. Binary mode keeps the bytes unchanged.
    std::ofstream(Native(name), std::ios::binary) << contents;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> FolderNames(const std::string& name = "") const {
    std::vector<std::string> names;
    // Hidden names are listed too, and only the two dot entries are left out. A forgotten
    // temporary file beginning with a dot would therefore show up in the comparisons.
    for (const auto& entry : std::filesystem::directory_iterator(name.empty() ? folder_ : Native(name))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
};

TEST_F(FileApiTest, SetContentsCreatesAndReplacesAndGetContentsReadsBack) {
  Held path = PathOf("file.bin");
  // The explicit length of 7 keeps the zero and what follows; without it the string would end
  // after "one".
  const std::string first("one\0two", 7);
  ASSERT_TRUE(ZnSFileSetContents(path.get(), DataOf(first).get()));
  EXPECT_EQ(ReadFile("file.bin"), first);
  Held data;
  ASSERT_TRUE(ZnSFileGetContents(path.get(), data.out()));
  EXPECT_EQ(BytesOf(data.get()), std::vector<uint8_t>(first.begin(), first.end()));

  // A shorter replacement leaves nothing of the old contents.
  ASSERT_TRUE(ZnSFileSetContents(path.get(), DataOf("ab").get()));
  EXPECT_EQ(ReadFile("file.bin"), "ab");
  // Writing no bytes must leave an existing, empty file behind, which reads back as length 0 and
  // not as an error.
  ASSERT_TRUE(ZnSFileSetContents(path.get(), kZnEmptyData));
  Held empty;
  ASSERT_TRUE(ZnSFileGetContents(path.get(), empty.out()));
  EXPECT_EQ(ZnDataGetLength(empty.get()), 0u);
  // No temporary is left beside the file.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"file.bin"});
}

TEST_F(FileApiTest, SetContentsReplacesAtomicallyKeepingTheMode) {
  WriteFile("kept.txt", "old contents");
  // Sets a mode explicitly, so that it can be recognised on the replacement file, which is a new
  // file and has to be given the old one's mode.
  ASSERT_EQ(chmod(Native("kept.txt").c_str(), 0640), 0);
  struct stat before;
  ASSERT_EQ(stat(Native("kept.txt").c_str(), &before), 0);
  // An open descriptor keeps seeing the old file: the new one was renamed in.
  const int old_fd = open(Native("kept.txt").c_str(), O_RDONLY);
  ASSERT_GE(old_fd, 0);

  Held path = PathOf("kept.txt");
  ASSERT_TRUE(ZnSFileSetContents(path.get(), DataOf("new").get()));
  struct stat after;
  ASSERT_EQ(stat(Native("kept.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile("kept.txt"), "new");
  // Twelve bytes are read into sixteen zeroed ones, so the remainder ends the string for the text
  // comparison.
  char old_bytes[16] = {};
  EXPECT_EQ(read(old_fd, old_bytes, sizeof(old_bytes)), 12);
  EXPECT_STREQ(old_bytes, "old contents");
  close(old_fd);

  // A new file gets what a plain creation gives.
  const mode_t mask = umask(0);
  umask(mask);
  Held fresh = PathOf("fresh.txt");
  ASSERT_TRUE(ZnSFileSetContents(fresh.get(), DataOf("x").get()));
  struct stat created;
  ASSERT_EQ(stat(Native("fresh.txt").c_str(), &created), 0);
  EXPECT_EQ(created.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"fresh.txt", "kept.txt"}));
}

TEST_F(FileApiTest, SetContentsInAMissingFolderFailsAndLeavesNothing) {
  Held path = PathOf("missing/file.txt");
  // The temporary file is made in the target's folder, so a missing folder already fails at that
  // step. The error still names the target as its path, and the folder is not created.
  EXPECT_FALSE(ZnSFileSetContents(path.get(), DataOf("data").get()));
  ExpectFileError("Failed to create temporary file; GetTempFileNameW() failed: No such file or directory",
                  Native("missing/file.txt"), ENOENT);
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(FileApiTest, SetContentsOverAFolderFailsWithTheRenameMessage) {
  ASSERT_EQ(mkdir(Native("folder").c_str(), 0755), 0);
  // Gives the folder some content, so the check at the end shows that the failed call neither
  // emptied nor replaced it.
  WriteFile("folder/inside", "x");
  Held path = PathOf("folder");
  EXPECT_FALSE(ZnSFileSetContents(path.get(), DataOf("data").get()));
  Held error = CatchError();
  ASSERT_NE(error.get(), nullptr);
  // The temporary name differs from run to run. It is taken from the error and then used to build
  // the expected message.
  const std::string temp = InfoText(error.get(), "temp_path");
  // Searching backwards from position 0 is a test for a prefix. It shows that the temporary lies
  // beside the target, which keeps the rename within one file system.
  EXPECT_EQ(temp.rfind(folder_ + "/.tmp-", 0), 0u) << temp;
  EXPECT_EQ(MessageOf(error.get()),
            "Failed to rename file '" + temp + "' to '" + Native("folder") + "': " + std::strerror(EISDIR));
  EXPECT_EQ(InfoText(error.get(), "path"), Native("folder"));
  EXPECT_EQ(InfoCode(error.get()), EISDIR);
  // Only the folder is left, so the temporary was deleted after the rename failed.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"folder"});
  EXPECT_EQ(FolderNames("folder"), std::vector<std::string>{"inside"});
}

TEST_F(FileApiTest, GetContentsOfAFileOfFourGibibytesFails) {
  const int fd = open(Native("huge").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // Sparse: no blocks are written.
  const bool sized = ftruncate(fd, off_t{1} << 32) == 0;
  close(fd);
  // The descriptor is already closed here, so skipping leaves nothing open. Some file systems
  // cannot hold a file of this size.
  if (!sized) GTEST_SKIP() << "the temporary folder cannot hold a sparse 4 GiB file";
  Held path = PathOf("huge");
  Held data;
  EXPECT_FALSE(ZnSFileGetContents(path.get(), data.out()));
  // The limit is the library's own and no system call failed, hence code 0 with the description
  // for unknown errors.
  ExpectFileError("File '" + Native("huge") + "' is too large", Native("huge"), 0);
}

TEST(FileErrorTest, DescriptionsAndKeys) {
  struct Case {
    int code;
    const char* description;
  };
  // Codes without a known meaning share one fixed description. The C library may add the number,
  // as glibc does with "Unknown error 987654", so its text cannot be passed on as it is.
  const Case cases[] = {{0, "Unknown error"}, {987654, "Unknown error"}, {ENOENT, "No such file or directory"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(ZnSFileThrowErrorWithTempPath("'%{temp_path}' to '%{path}': %{description}", c.code, "/a/b",
                                               "/a/.t"));
    Held error = CatchError();
    ASSERT_NE(error.get(), nullptr);
    EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnSFileIOErrorTypeInfo);
    EXPECT_EQ(MessageOf(error.get()), std::string("'/a/.t' to '/a/b': ") + c.description);
    EXPECT_EQ(InfoCode(error.get()), c.code);

    // The stream variant takes the same codes but knows no file. Its errors have no "path" key,
    // which the last check in the loop confirms.
    EXPECT_FALSE(ZnSStreamThrowCError("Stream: %{description}", c.code));
    Held stream_error = CatchError();
    ASSERT_NE(stream_error.get(), nullptr);
    EXPECT_EQ(ZnValueGetTypeInfo(stream_error.get()), kZnSStreamIOErrorTypeInfo);
    EXPECT_EQ(MessageOf(stream_error.get()), std::string("Stream: ") + c.description);
    EXPECT_EQ(InfoValue(stream_error.get(), "path"), nullptr);
  }
  // The types' own messages.
  Held io;
  // Made without info, the error shows its type's own template: the placeholder after the colon
  // expands to nothing, which leaves the trailing space.
  ASSERT_TRUE(ZnErrorCreate(kZnSStreamIOErrorTypeInfo, nullptr, io.out()));
  EXPECT_EQ(MessageOf(io.get()), "Stream input/output error: ");
  EXPECT_EQ(ZnErrorGetDomain(io.get()), ZnNAME("stdio"));
  Held end;
  ASSERT_TRUE(ZnErrorCreate(kZnSFileEndOfFileErrorTypeInfo, nullptr, end.out()));
  EXPECT_EQ(ZnErrorGetDomain(end.get()), ZnNAME("file"));
  EXPECT_EQ(ZnNamedTypeInfoGetName(kZnSFileInvalidPathErrorTypeInfo), ZnNAME("kestrova.lang.InvalidFilenameError"));
  EXPECT_EQ(ZnNamedTypeInfoGetName(kZnSStreamEndOfFileErrorTypeInfo), ZnNAME("com.kestrova.stream.EndOfFileError"));
}

TEST_F(FileApiTest, GetContentsOfMissingFileNamesThePathInEngineForm) {
  Held path = PathOf("absent.txt");
  Held data;
  EXPECT_FALSE(ZnSFileGetContents(path.get(), data.out()));
  // A failed read stores no value, so the Held stays empty and releases nothing.
  EXPECT_EQ(data.get(), nullptr);
  ExpectFileError("Failed to open file '" + Native("absent.txt") + "': No such file or directory",
                  Native("absent.txt"), ENOENT);
}

TEST_F(FileApiTest, DirectoryEntriesListNamesWithoutDotEntries) {
  ASSERT_EQ(mkdir(Native("two").c_str(), 0755), 0);
  WriteFile("two/a", "1");
  WriteFile("two/b", "2");
  ASSERT_EQ(mkdir(Native("empty").c_str(), 0755), 0);
  WriteFile("plain", "3");

  const std::vector<std::string> expected = {"a", "b"};
  // A trailing slash must not matter: the same folder gives the same names with and without it.
  for (const std::string& name : {std::string("two"), std::string("two/")}) {
    Held path = PathOf(name);
    Held entries;
    ASSERT_TRUE(ZnSFileGetDirectoryEntries(path.get(), entries.out())) << name;
    // The list returned is immutable, so a caller who wants to edit it needs a mutable copy.
    EXPECT_FALSE(ZnProperListIsMutable(entries.get()));
    EXPECT_EQ(SortedNames(entries.get()), expected) << name;
  }

  Held empty_path = PathOf("empty");
  Held none;
  ASSERT_TRUE(ZnSFileGetDirectoryEntries(empty_path.get(), none.out()));
  EXPECT_EQ(ZnProperListGetLength(none.get()), 0u);

  Held plain_path = PathOf("plain");
  Held failed;
  EXPECT_FALSE(ZnSFileGetDirectoryEntries(plain_path.get(), failed.out()));
  // For a path that is not a folder the message names the path twice and the code is 2. The
  // description for that code differs from the reason given in the message.
  ExpectFileError("Failed to get entries of directory " + Native("plain") + ": " + Native("plain") +
                      " is not a directory",
                  Native("plain"), 2);

  Held missing_path = PathOf("nowhere");
  EXPECT_FALSE(ZnSFileGetDirectoryEntries(missing_path.get(), failed.out()));
  ExpectFileError("Failed to get entries of directory " + Native("nowhere") + ": No such file or directory",
                  Native("nowhere"), ENOENT);
}

TEST_F(FileApiTest, TypesOfFilesFoldersAndLinks) {
  ASSERT_EQ(mkdir(Native("folder").c_str(), 0755), 0);
  WriteFile("file", "x");
  ASSERT_EQ(symlink(Native("folder").c_str(), Native("to-folder").c_str()), 0);
  ASSERT_EQ(symlink(Native("file").c_str(), Native("to-file").c_str()), 0);
  struct Case {
    const char* name;
    bool follow;
    uint32_t type;
  };
  // The results are 1 for a file, 2 for a folder and 32 for a link. Following matters only for
  // links: "to-folder" is 32 by itself and 2 when followed.
  const Case cases[] = {
      {"folder", false, 2},   {"folder", true, 2},   {"file", false, 1},    {"file", true, 1},
      {"to-folder", false, 32}, {"to-folder", true, 2}, {"to-file", false, 32}, {"to-file", true, 1},
  };
  for (const Case& c : cases) {
    Held path = PathOf(c.name);
    uint32_t type = 0;
    ASSERT_TRUE(ZnSFileGetType(path.get(), c.follow, &type)) << c.name;
    EXPECT_EQ(type, c.type) << c.name << (c.follow ? " followed" : "");
  }
  EXPECT_EQ(kZnSFileTypeSymbolicLink, 32u);

  // A dangling link is a link unless followed.
  ASSERT_EQ(symlink(Native("gone").c_str(), Native("dangling").c_str()), 0);
  Held dangling = PathOf("dangling");
  uint32_t type = 0;
  ASSERT_TRUE(ZnSFileGetType(dangling.get(), false, &type));
  EXPECT_EQ(type, 32u);
  EXPECT_FALSE(ZnSFileGetType(dangling.get(), true, &type));
  ExpectFileError("Failed to get attributes from file '" + Native("dangling") + "': No such file or directory",
                  Native("dangling"), ENOENT);
}

TEST_F(FileApiTest, CreatesAndDeletesFoldersAndFiles) {
  Held folder = PathOf("made");
  ASSERT_TRUE(ZnSFileCreateDirectory(folder.get()));
  uint32_t type = 0;
  ASSERT_TRUE(ZnSFileGetType(folder.get(), false, &type));
  EXPECT_EQ(type, 2u);
  // Creating an existing folder is an error and not a silent success, so a caller that only wants
  // the folder to exist has to handle EEXIST.
  EXPECT_FALSE(ZnSFileCreateDirectory(folder.get()));
  ExpectFileError("Failed to create directory " + Native("made") + ": File exists", Native("made"), EEXIST);

  ASSERT_TRUE(ZnSFileDeleteDirectory(folder.get()));
  // Repeating the deletion shows that the first call really removed the folder. The file case
  // below does the same.
  EXPECT_FALSE(ZnSFileDeleteDirectory(folder.get()));
  ExpectFileError("Failed to delete directory " + Native("made") + ": No such file or directory", Native("made"),
                  ENOENT);

  WriteFile("doomed", "x");
  Held file = PathOf("doomed");
  ASSERT_TRUE(ZnSFileDelete(file.get()));
  EXPECT_FALSE(ZnSFileDelete(file.get()));
  ExpectFileError("Failed to delete file " + Native("doomed") + ": No such file or directory", Native("doomed"),
                  ENOENT);
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(FileApiTest, PathsBecomeUtf8AndInvalidPathsFail) {
  // U+00E9 reaches the system as C3 A9 and comes back from a listing.
  Held path = Held(StringOfUtf8(Native("caf\xC3\xA9")));
  ASSERT_TRUE(ZnSFileSetContents(path.get(), DataOf("x").get()));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"caf\xC3\xA9"});
  Held folder = Held(StringOfUtf8(folder_));
  Held entries;
  ASSERT_TRUE(ZnSFileGetDirectoryEntries(folder.get(), entries.out()));
  ASSERT_EQ(ZnProperListGetLength(entries.get()), 1u);
  ZnStringRef name = ZnProperListFetchElementAtIndex(entries.get(), 0);
  // The name has four units, though the file system stores five bytes for it. A listing that took
  // each byte for a character would give five.
  ASSERT_EQ(ZnStringGetLength(name), 4u);
  EXPECT_EQ(ZnStringGetCharAtIndex(name, 3), u'\u00E9');

  // A backslash is an ordinary character of a Linux file name.
  Held backslash = PathOf("a\\b");
  ASSERT_TRUE(ZnSFileSetContents(backslash.get(), DataOf("y").get()));
  EXPECT_EQ(ReadFile("a\\b"), "y");

  struct Case {
    const char* what;
    Held path;
    std::string shown;
  };
  // Both paths are refused before the system sees them. With a zero inside, a C path would end
  // early, and "a\0b" would silently open "a". The constant is retained because the Held releases
  // it.
  Case cases[] = {
      {"empty", Held(ZnValueRetain(kZnEmptyString)), ""},
      {"zero unit", Held(MakeUnicodeString(std::u16string(u"a\0b", 3))), std::string("a\0b", 3)},
  };
  for (Case& c : cases) {
    Held data;
    EXPECT_FALSE(ZnSFileGetContents(c.path.get(), data.out())) << c.what;
    Held error = CatchError();
    if (error.get() == nullptr) continue;
    // A type of its own sets these apart from failed system calls. The shown path keeps its zero,
    // so the message is compared at its full length.
    EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnSFileInvalidPathErrorTypeInfo) << c.what;
    EXPECT_EQ(MessageOf(error.get()), "No valid native path representation for path '" + c.shown + "'") << c.what;
    EXPECT_EQ(InfoText(error.get(), "path"), c.shown) << c.what;
  }
}

TEST_F(FileApiTest, FileStreamsReadWriteTellAndSeek) {
  Held path = PathOf("stream.txt");
  {
    Held stream;
    // The enclosing block ends the stream's life, which closes the file and writes out what was
    // buffered. Only then does ReadFile see the text.
    ASSERT_TRUE(ZnSFileCreateStream(path.get(), kZnSFileOpenModeWrite, stream.out()));
    EXPECT_TRUE(ZnStreamIsWritable(stream.get()));
    EXPECT_FALSE(ZnStreamIsMarkable(stream.get()));
    ASSERT_TRUE(ZnStreamWrite(stream.get(), "hello", 5));
  }
  EXPECT_EQ(ReadFile("stream.txt"), "hello");
  {
    Held stream;
    // Adding the append flag keeps the existing contents; the write flag alone would empty the
    // file first.
    ASSERT_TRUE(ZnSFileCreateStream(path.get(), kZnSFileOpenModeWrite | kZnSFileOpenModeAppend, stream.out()));
    ASSERT_TRUE(ZnStreamWrite(stream.get(), " world", 6));
  }
  EXPECT_EQ(ReadFile("stream.txt"), "hello world");

  Held reader;
  ASSERT_TRUE(ZnSFileCreateStream(path.get(), kZnSFileOpenModeRead, reader.out()));
  char buffer[16] = {};
  ASSERT_TRUE(ZnStreamRead(reader.get(), buffer, 5));
  EXPECT_STREQ(buffer, "hello");
  uint64_t position = 0;
  ASSERT_TRUE(ZnStreamTell(reader.get(), &position));
  EXPECT_EQ(position, 5u);
  // Skipping falls back to tell and seek.
  ASSERT_TRUE(ZnStreamSkip(reader.get(), 1));
  char rest[8] = {};
  ASSERT_TRUE(ZnStreamRead(reader.get(), rest, 5));
  EXPECT_STREQ(rest, "world");
  // Reading past the end raises the stream end-of-file error and stores nothing.
  char more[4] = {'k', 'k', 'k', 'k'};
  // From position 9 only two of the eleven bytes are left. A request for four fails as a whole,
  // and the marker bytes show that the two were not delivered either.
  ASSERT_TRUE(ZnStreamSeek(reader.get(), 9));
  EXPECT_FALSE(ZnStreamRead(reader.get(), more, 4));
  EXPECT_EQ(more[0], 'k');
  {
    Held error = CatchError();
    EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnSStreamEndOfFileErrorTypeInfo);
    EXPECT_EQ(MessageOf(error.get()), "Reached end of file while reading from stream");
  }
  bool finished = false;
  // Asked through the callback table of the stream. The end is reported after a read has run into
  // it, as the failed read above did.
  ASSERT_TRUE(ZnStreamGetCallbacks(reader.get())->is_finished(reader.get(), &finished));
  EXPECT_TRUE(finished);
  // A read-only stream cannot be written.
  EXPECT_FALSE(ZnStreamWrite(reader.get(), "x", 1));
  {
    Held error = CatchError();
    EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnSStreamIOErrorTypeInfo);
    // Writing to a stream opened for reading reaches the system's own refusal, so it is an
    // input/output error with a code and not a quiet false.
    EXPECT_EQ(MessageOf(error.get()), std::string("Failed to write to stream: ") + std::strerror(EBADF));
    EXPECT_EQ(InfoCode(error.get()), EBADF);
    EXPECT_EQ(InfoValue(error.get(), "path"), nullptr);
  }
}

TEST_F(FileApiTest, UpdateStreamsWriteAtTheEndAndReadFromThePosition) {
  WriteFile("update.txt", "hello");
  Held path = PathOf("update.txt");
  Held stream;
  ASSERT_TRUE(ZnSFileCreateStream(path.get(), kZnSFileOpenModeRead | kZnSFileOpenModeWrite, stream.out()));
  char two[3] = {};
  ASSERT_TRUE(ZnStreamRead(stream.get(), two, 2));
  EXPECT_STREQ(two, "he");
  // The position is 2 after the read, yet the text goes to the end: "helloXY" and not "heXYo". The
  // write follows the read directly, so callers need not seek when they change direction.
  ASSERT_TRUE(ZnStreamWrite(stream.get(), "XY", 2));
  ASSERT_TRUE(ZnStreamSeek(stream.get(), 0));
  char all[8] = {};
  ASSERT_TRUE(ZnStreamRead(stream.get(), all, 7));
  EXPECT_STREQ(all, "helloXY");
}

TEST_F(FileApiTest, CreateStreamModes) {
  WriteFile("exists", "old");
  Held exists = PathOf("exists");
  Held stream;
  // Modes with neither read nor write are refused with a plain false and no pending error. A
  // caller cannot rely on an error being there after every failure.
  EXPECT_FALSE(ZnSFileCreateStream(exists.get(), 0, stream.out()));
  EXPECT_FALSE(ZnSFileCreateStream(exists.get(), kZnSFileOpenModeAppend, stream.out()));
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(stream.get(), nullptr);

  // Create-new insists that the file does not exist yet. The refusal must also leave the contents
  // alone, which the later check for "old" depends on.
  EXPECT_FALSE(ZnSFileCreateStream(exists.get(), kZnSFileOpenModeWrite | kZnSFileOpenModeCreateNew, stream.out()));
  ExpectFileError("Failed to open file '" + Native("exists") + "': File exists", Native("exists"), EEXIST);

  Held absent = PathOf("absent");
  EXPECT_FALSE(ZnSFileCreateStream(absent.get(), kZnSFileOpenModeRead, stream.out()));
  ExpectFileError("Failed to open file '" + Native("absent") + "': No such file or directory", Native("absent"),
                  ENOENT);

  // Write alone truncates; read and write opens without truncating.
  ASSERT_TRUE(ZnSFileCreateStream(exists.get(), kZnSFileOpenModeRead | kZnSFileOpenModeWrite, stream.out()));
  // Dropping the reference closes the file before its contents are read, and empties the Held for
  // the next stream.
  stream.reset();
  EXPECT_EQ(ReadFile("exists"), "old");
  ASSERT_TRUE(ZnSFileCreateStream(exists.get(), kZnSFileOpenModeWrite, stream.out()));
  stream.reset();
  EXPECT_EQ(ReadFile("exists"), "");
}

// The standard streams run in child processes: the last release of one
// closes the C run time's stream, which the test program itself still needs.
using StandardStreamDeathTest = FileApiTest;

// The suite name is an alias of the ordinary fixture, so each test still gets its folder, while
// the DeathTest ending makes GoogleTest run the suite early.
TEST_F(StandardStreamDeathTest, AreCachedAndUnbuffered) {
  // The block runs in a child, and each exit code marks the step that failed. Because _exit does
  // not flush C streams, the text reaches the parent only if the stream wrote it at once. The
  // count of 3 shows that both calls returned the cached object with a new reference.
  EXPECT_EXIT(
      {
        ZnStreamRef first = nullptr;
        ZnStreamRef second = nullptr;
        if (!ZnSStreamGetStandardError(&first) || !ZnSStreamGetStandardError(&second)) _exit(3);
        if (first != second) _exit(4);
        // The cache and the two callers.
        if (ZnValueGetRetainCount(first) != 3) _exit(5);
        const char text[] = "written to the standard error stream\n";
        if (!ZnStreamWrite(first, text, sizeof(text) - 1)) _exit(6);
        ZnStreamRef output = nullptr;
        ZnStreamRef input = nullptr;
        if (!ZnSStreamGetStandardOutput(&output) || !ZnSStreamGetStandardInput(&input)) _exit(7);
        if (output == first || input == output) _exit(8);
        _exit(0);
      },
      testing::ExitedWithCode(0), "written to the standard error stream");
}

TEST_F(StandardStreamDeathTest, ReleasingTheLastReferenceClosesTheStandardStream) {
  // Finalising drops the cache's reference, the last one, and that must close descriptor 1. fcntl
  // returns -1 for a closed descriptor, so 0 means closed and 5 means still open. The result
  // travels as an exit code because nothing can be printed to standard output any more.
  EXPECT_EXIT(
      {
        ZnStreamRef output = nullptr;
        if (!ZnSStreamGetStandardOutput(&output)) _exit(3);
        ZnValueRelease(output);
        // The cache still holds it: standard output is open.
        if (fcntl(STDOUT_FILENO, F_GETFD) == -1) _exit(4);
        ZnSFinalize();
        _exit(fcntl(STDOUT_FILENO, F_GETFD) == -1 ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
