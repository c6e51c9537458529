// The project stream reader: sections with their types, lengths, bodies and
// digests, fed whole, in pieces or from a file; the empty stream, headers
// cut short and the extended header; the incremental pass's limit of
// 1,048,576 bytes; the section stream's reads, seeks and step back; bodies
// read in part; and the faults that fail a streaming pass.
#include <gtest/gtest.h>

#include <cstring>

#include "allocation_failure.h"
#include "foundation/file.h"
#include "foundation/value.h"
#include "objects/io_handle_standin.h"
#include "project_test_support.h"

namespace installer_test {
namespace {

// A text that deflate shrinks well.
Bytes Compressible(size_t count) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>("section text "[i % 13]);
  return bytes;
}

// Sections of many sizes and both header forms; one is longer than an
// incremental pass buffers.
ProjectBuilder MixedProject() {
  ProjectBuilder project;
  project.Section(kZnProjectSectionPrologue, Bytes(8, 0))
      .Section(kZnProjectSectionMainStack, RandomBytes(70001, 3))
      .Section(kZnProjectSectionAuxiliaryScriptOnlyStack, "abc")
      .Section(5, Bytes{})
      .Section(130, "extended type")
      .Section(kZnProjectSectionAuxiliaryStack, Compressible(kZnProjectBufferedSectionLimit + 5000))
      .Digest()
      .Section(kZnProjectSectionStartupScript, "put 1 into x\0")
      .Digest()
      .Section(kZnProjectSectionEpilogue, Bytes{});
  return project;
}

ZnStringRef EnginePath(const std::string& native) {
  ZnStringRef path = nullptr;
  EXPECT_TRUE(ZnSFilePathFromNative(native.c_str(), &path));
  return path;
}

enum class Feeding { kWhole, kPieces, kFile };

class ProjectStreamFeedingTest : public testing::TestWithParam<Feeding> {
 protected:
  // Feeds the container as the parameter says and processes it.
  bool Feed(const Bytes& container, Recorder* recorder) {
    ZnProjectStream* stream = nullptr;
    if (!ZnProjectStreamCreate(Recorder::Handle, recorder, &stream)) return false;
    bool ok = true;
    switch (GetParam()) {
      case Feeding::kWhole:
        ok = ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), true);
        break;
      case Feeding::kPieces:
        // Pieces that are not whole units, each processed as it comes.
        for (size_t at = 0; ok && at < container.size(); at += 999) {
          const size_t count = std::min<size_t>(999, container.size() - at);
          ok = ZnProjectStreamAddCopiedBlock(stream, container.data() + at, static_cast<uint32_t>(count),
                                             at + count == container.size()) &&
               ZnProjectStreamProcess(stream);
        }
        break;
      case Feeding::kFile: {
        // The container after 100 other bytes of the file.
        Bytes file = RandomBytes(100, 1);
        file.insert(file.end(), container.begin(), container.end());
        EXPECT_TRUE(WriteFile(folder_.Path("project.dat"), file));
        ZnStringRef path = EnginePath(folder_.Path("project.dat"));
        ok = ZnProjectStreamAddFile(stream, path, 100, true);
        ZnValueRelease(path);
        break;
      }
    }
    ok = ok && ZnProjectStreamProcess(stream);
    ZnProjectStreamDestroy(stream);
    return ok;
  }

  TemporaryFolder folder_;
};

TEST_P(ProjectStreamFeedingTest, EverySectionComesWithItsTypeLengthBodyAndDigest) {
  const ProjectBuilder project = MixedProject();
  Recorder recorder;
  ASSERT_TRUE(Feed(Container(project.bytes()), &recorder));
  const std::vector<uint32_t> types = {1, 3, 8, 5, 130, 7, 2, 10, 2, 0};
  ASSERT_EQ(recorder.sections.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(i);
    const SeenSection& seen = recorder.sections[i];
    EXPECT_EQ(seen.type, types[i]);
    const size_t start = project.starts()[i];
    const size_t header = seen.length > kZnProjectPlainLengthLimit || seen.type > kZnProjectPlainTypeLimit ? 8 : 4;
    EXPECT_EQ(seen.body,
              Bytes(project.bytes().begin() + start + header, project.bytes().begin() + start + header + seen.length));
    EXPECT_EQ(seen.digest, project.DigestBefore(i));
    EXPECT_EQ(recorder.positions[i], seen.length);
  }
}

INSTANTIATE_TEST_SUITE_P(Feedings, ProjectStreamFeedingTest,
                         testing::Values(Feeding::kWhole, Feeding::kPieces, Feeding::kFile),
                         [](const testing::TestParamInfo<Feeding>& info) {
                           return info.param == Feeding::kWhole    ? std::string("Whole")
                                  : info.param == Feeding::kPieces ? std::string("Pieces")
                                                                   : std::string("File");
                         });

TEST(ProjectStreamTest, DeflateDataOfNoBytesCallsNoHandler) {
  Recorder recorder;
  EXPECT_TRUE(ProcessWhole(Container({}), &recorder));
  EXPECT_TRUE(recorder.sections.empty());
}

TEST(ProjectStreamTest, AStreamEndingInsideAHeaderFailsOnlyOnceInputIsFinal) {
  uint8_t extended[kZnProjectSectionHeaderMaximumSize];
  ASSERT_EQ(ZnProjectEncodeSectionHeader(200, 3, extended), 8u);
  for (size_t cut = 1; cut < 8; ++cut) {
    SCOPED_TRACE(cut);
    // Plain headers are cut after one to three bytes, the extended one
    // after one to seven.
    ProjectBuilder project;
    project.Section(kZnProjectSectionPrologue, Bytes(8, 0));
    project.Raw(cut < 4 ? Bytes(cut, 3) : Bytes(extended, extended + cut));
    const Bytes container = Container(project.bytes());
    Recorder recorder;
    EXPECT_FALSE(ProcessWhole(container, &recorder));
    EXPECT_EQ(recorder.sections.size(), 1u);

    // Before the final input the reader waits for more.
    Recorder waiting;
    ZnProjectStream* stream = nullptr;
    ASSERT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &waiting, &stream));
    ASSERT_TRUE(
        ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), false));
    EXPECT_TRUE(ZnProjectStreamProcess(stream));
    EXPECT_EQ(waiting.sections.size(), 1u);
    ZnProjectStreamDestroy(stream);
  }
}

TEST(ProjectStreamTest, TheExtendedHeaderCarriesLongTypesAndLengths) {
  struct Case {
    uint32_t type;
    uint32_t length;
    std::vector<uint8_t> header;
  };
  const Case cases[] = {
      {130, 0x01000010, {0x82, 0x00, 0x00, 0x10, 0x00, 0x00, 0x01, 0x01}},
      {3, 5, {0x03, 0x00, 0x00, 0x05}},
      {127, 0xFFFFFF, {0x7F, 0xFF, 0xFF, 0xFF}},
      {128, 0, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}},
      {0, 0x1000000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {0x7FFFFFFF, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    uint8_t header[kZnProjectSectionHeaderMaximumSize];
    const uint32_t size = ZnProjectEncodeSectionHeader(c.type, c.length, header);
    EXPECT_EQ(Bytes(header, header + size), c.header) << c.type << " " << c.length;
  }

  // Read back, with only the start of the long body read: the rest is
  // skipped and still counts in the next digest.
  ProjectBuilder project;
  project.Section(130, Compressible(0x01000010)).Section(200, "after").Section(kZnProjectSectionEpilogue, Bytes{});
  Recorder recorder;
  recorder.read_limit = 100;
  ASSERT_TRUE(ProcessWhole(Container(project.bytes()), &recorder));
  ASSERT_EQ(recorder.sections.size(), 3u);
  EXPECT_EQ(recorder.sections[0].type, 130u);
  EXPECT_EQ(recorder.sections[0].length, 0x01000010u);
  EXPECT_EQ(recorder.sections[0].body, Compressible(100));
  EXPECT_EQ(recorder.sections[1].type, 200u);
  EXPECT_EQ(recorder.sections[1].body, BytesOf("after"));
  EXPECT_EQ(recorder.sections[1].digest, project.DigestBefore(1));
  EXPECT_EQ(recorder.sections[2].digest, project.DigestBefore(2));
}

TEST(ProjectStreamTest, HandlersThatReadPartOrNoneOfABodyStillGetEveryDigestRight) {
  const ProjectBuilder project = MixedProject();
  for (uint32_t limit : {0u, 1u, 10u, 4099u}) {
    SCOPED_TRACE(limit);
    Recorder recorder;
    recorder.read_limit = limit;
    recorder.piece = 7;
    ASSERT_TRUE(ProcessWhole(Container(project.bytes()), &recorder));
    ASSERT_EQ(recorder.sections.size(), project.starts().size());
    for (size_t i = 0; i < recorder.sections.size(); ++i) {
      EXPECT_EQ(recorder.sections[i].digest, project.DigestBefore(i)) << i;
      EXPECT_EQ(recorder.sections[i].body.size(), std::min(limit, recorder.sections[i].length)) << i;
    }
  }
}

// Processes `container` handed over as input that is not final.
struct IncrementalRun {
  explicit IncrementalRun(const Bytes& container) {
    EXPECT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream));
    EXPECT_TRUE(
        ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), false));
  }
  ~IncrementalRun() { ZnProjectStreamDestroy(stream); }

  Recorder recorder;
  ZnProjectStream* stream = nullptr;
};

TEST(ProjectStreamTest, AnIncrementalPassBuffersSectionsUpToOneMebibyteAndDefersOnLonger) {
  for (uint32_t length : {kZnProjectBufferedSectionLimit, kZnProjectBufferedSectionLimit + 1}) {
    SCOPED_TRACE(length);
    ProjectBuilder project;
    project.Section(kZnProjectSectionPrologue, Bytes(8, 0))
        .Section(kZnProjectSectionMainStack, Compressible(length))
        .Section(kZnProjectSectionEpilogue, Bytes{});
    const Bytes container = Container(project.bytes());
    IncrementalRun run(container);
    ASSERT_TRUE(ZnProjectStreamProcess(run.stream));
    const bool buffered = length == kZnProjectBufferedSectionLimit;
    EXPECT_EQ(ZnProjectStreamIsDeferred(run.stream), !buffered);
    // Everything is in, but not final: the epilogue's header is the last
    // thing the inflater can reach without the held-back word.
    EXPECT_EQ(run.recorder.sections.size(), buffered ? 3u : 1u);
    // A deferred stream does nothing more until its input is final.
    ASSERT_TRUE(ZnProjectStreamAddCopiedBlock(run.stream, nullptr, 0, false));
    ASSERT_TRUE(ZnProjectStreamProcess(run.stream));
    EXPECT_EQ(run.recorder.sections.size(), buffered ? 3u : 1u);
    ASSERT_TRUE(ZnProjectStreamAddBorrowedBlock(run.stream, nullptr, 0, true));
    ASSERT_TRUE(ZnProjectStreamProcess(run.stream));
    ASSERT_EQ(run.recorder.sections.size(), 3u);
    EXPECT_EQ(run.recorder.sections[1].body, Compressible(length));
    EXPECT_EQ(run.recorder.sections[2].digest, project.DigestBefore(2));
  }
}

// A handler that tries the section stream's moves on a body "abcdefgh".
bool TryMoves(void* context, const uint8_t*, uint32_t type, uint32_t length, ZnIOHandle* stream) {
  auto* log = static_cast<std::string*>(context);
  if (type != kZnProjectSectionMainStack) return true;
  auto note = [&](const std::string& what) { *log += what + ";"; };
  char bytes[16] = {};
  uint32_t count = 0;
  note("step back at 0 " + std::to_string(ZnSHandleSeekRelative(-1, stream)));
  ZnSHandleRead(bytes, 1, stream, &count);
  note(std::string(bytes, count));
  note("back " + std::to_string(ZnSHandleSeekRelative(-1, stream)));
  note("tell " + std::to_string(ZnSHandleTell(stream)));
  note("back again " + std::to_string(ZnSHandleSeekRelative(-1, stream)));
  note("two bytes " + std::to_string(ZnSHandleSeekRelative(-2, stream)));
  ZnSHandleRead(bytes, 2, stream, &count);
  note(std::string(bytes, count));
  note("back " + std::to_string(ZnSHandleSeekRelative(-1, stream)));
  ZnSHandleRead(bytes, 1, stream, &count);
  note(std::string(bytes, count));
  note("backwards " + std::to_string(ZnSHandleSeekAbsolute(1, stream)));
  note("past the end " + std::to_string(ZnSHandleSeekAbsolute(length + 1, stream)));
  note("here " + std::to_string(ZnSHandleSeekAbsolute(2, stream)));
  note("skip " + std::to_string(ZnSHandleSeekAbsolute(5, stream)));
  note("size " + std::to_string(ZnSHandleGetFileSize(stream)));
  ZnSHandleRead(bytes, sizeof bytes, stream, &count);
  note(std::string(bytes, count));
  note("end " + std::to_string(ZnSHandleRead(bytes, 1, stream, &count)));
  note("write " + std::to_string(ZnSHandleWrite("x", 1, 1, stream)));
  return true;
}

TEST(ProjectStreamTest, TheSectionStreamReadsSkipsForwardAndStepsBackOneByteOnce) {
  ProjectBuilder project;
  project.Section(kZnProjectSectionMainStack, "abcdefgh").Section(kZnProjectSectionEpilogue, Bytes{});
  std::string log;
  ASSERT_TRUE(ProcessWhole(Container(project.bytes()), TryMoves, &log));
  EXPECT_EQ(log,
            "step back at 0 2;a;back 0;tell 0;back again 2;two bytes 2;ab;back 0;b;backwards 2;past the end 2;"
            "here 0;skip 0;size 8;fgh;end 3;write 2;");
}

TEST(ProjectStreamTest, AHandlerThatAnswersFalseStopsTheStream) {
  Recorder recorder;
  recorder.answer = false;
  EXPECT_FALSE(ProcessWhole(Container(MixedProject().bytes()), &recorder));
  EXPECT_EQ(recorder.sections.size(), 1u);
}

TEST(ProjectStreamTest, DamagedOrLeftOverInputFailsAStreamingPass) {
  const Bytes stream = MixedProject().bytes();
  const Bytes container = Container(stream);
  struct Case {
    const char* what;
    Bytes input;
  };
  // A final block of the reserved type.
  Bytes damaged = container;
  damaged[0] = 0x07;
  Bytes left_over = container;
  left_over.resize(container.size() + 8192, 0);
  Bytes odd = container;
  odd.push_back(0);
  // The deflate data cut in the middle of a body.
  Bytes cut = RawDeflate(stream);
  cut.resize(cut.size() / 2);
  cut.resize((cut.size() & ~size_t{3}) + 4, 0);
  const Case cases[] = {
      {"damaged deflate data", damaged},
      {"input queued after the deflate data", left_over},
      {"a length that is not a multiple of four", odd},
      {"deflate data cut short", cut},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    EXPECT_FALSE(ProcessWhole(c.input, &recorder)) << c.what;
  }
}

TEST(ProjectStreamTest, TheLastWordNeverReachesTheInflater) {
  // Deflate data that ends right at the end of the input lacks its last
  // four bytes.
  ProjectBuilder project;
  project.Section(kZnProjectSectionPrologue, Bytes(8, 0)).Section(kZnProjectSectionEpilogue, Bytes{});
  Bytes bare = RawDeflate(project.bytes(), 0);
  bare.resize((bare.size() + 3) & ~size_t{3}, 0);
  Recorder recorder;
  EXPECT_FALSE(ProcessWhole(bare, &recorder));
  Recorder whole;
  EXPECT_TRUE(ProcessWhole(Container(project.bytes(), 0), &whole));
  EXPECT_EQ(whole.sections.size(), 2u);
}

TEST(ProjectStreamTest, FilesAreQueuedFromTheirOffset) {
  TemporaryFolder folder;
  const Bytes container = Container(MixedProject().bytes());
  ASSERT_TRUE(WriteFile(folder.Path("project.dat"), container));
  ZnStringRef path = EnginePath(folder.Path("project.dat"));
  ZnStringRef missing = EnginePath(folder.Path("missing.dat"));
  ZnProjectStream* stream = nullptr;
  Recorder recorder;
  ASSERT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream));
  EXPECT_FALSE(ZnProjectStreamAddFile(stream, missing, 0, true));
  EXPECT_FALSE(ZnProjectStreamAddFile(stream, path, static_cast<uint32_t>(container.size()) + 1, true));
  // At its end the file adds nothing, but the input is then final.
  EXPECT_TRUE(ZnProjectStreamAddFile(stream, path, static_cast<uint32_t>(container.size()), true));
  EXPECT_TRUE(ZnProjectStreamProcess(stream));
  EXPECT_TRUE(recorder.sections.empty());
  ZnProjectStreamDestroy(stream);
  // A file queued but never read is closed with the stream.
  ASSERT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream));
  EXPECT_TRUE(ZnProjectStreamAddFile(stream, path, 0, false));
  ZnProjectStreamDestroy(stream);
  ZnValueRelease(path);
  ZnValueRelease(missing);
}

TEST(ProjectStreamTest, RunningOutOfMemoryFailsCleanly) {
  Recorder recorder;
  ZnProjectStream* stream = nullptr;
  // The record and its two buffers.
  for (int nth = 1; nth <= 3; ++nth) {
    ScopedAllocationFailure failure(nth);
    EXPECT_FALSE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream)) << nth;
  }
  ASSERT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream));
  // A copied block and its copy.
  const uint8_t bytes[8] = {};
  for (int nth = 1; nth <= 2; ++nth) {
    ScopedAllocationFailure failure(nth);
    EXPECT_FALSE(ZnProjectStreamAddCopiedBlock(stream, bytes, sizeof bytes, true)) << nth;
  }
  ZnProjectStreamDestroy(stream);
}

TEST(ProjectStreamTest, QueuedInputStaysBelowFourGibibytes) {
  Recorder recorder;
  ZnProjectStream* stream = nullptr;
  ASSERT_TRUE(ZnProjectStreamCreate(Recorder::Handle, &recorder, &stream));
  static const uint8_t byte = 0;
  // Borrowed blocks are never read here: only their lengths count.
  EXPECT_TRUE(ZnProjectStreamAddBorrowedBlock(stream, &byte, 0xFFFFFFF0u, false));
  EXPECT_FALSE(ZnProjectStreamAddBorrowedBlock(stream, &byte, 0x10, false));
  EXPECT_TRUE(ZnProjectStreamAddBorrowedBlock(stream, &byte, 0x0F, false));
  ZnProjectStreamDestroy(stream);
}

}  // namespace
}  // namespace installer_test
