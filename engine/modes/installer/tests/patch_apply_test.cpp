// The patch applier: triples that add diff bytes to the base, copy extra
// bytes and move the base position; every check that fails a patch before
// anything is written; and the output written to a file only on success.
#include <gtest/gtest.h>

#include <cstring>

#include "installer/patch.h"
#include "installer_test_support.h"

namespace installer_test {
namespace {

struct Triple {
  int32_t x, y, z;
};

void AppendBigEndian(Bytes* bytes, int32_t value) {
  const uint32_t word = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(static_cast<uint8_t>(word >> shift));
}

// A patch from its parts; `control_padding` adds bytes that do not make a
// whole control word.
Bytes MakePatch(const std::vector<Triple>& triples, const Bytes& diff, const Bytes& extra, int32_t output_length,
                size_t control_padding = 0) {
  Bytes control;
  for (const Triple& t : triples) {
    AppendBigEndian(&control, t.x);
    AppendBigEndian(&control, t.y);
    AppendBigEndian(&control, t.z);
  }
  control.insert(control.end(), control_padding, 0xEE);
  Bytes patch;
  AppendBigEndian(&patch, static_cast<int32_t>(control.size()));
  AppendBigEndian(&patch, static_cast<int32_t>(diff.size()));
  AppendBigEndian(&patch, static_cast<int32_t>(extra.size()));
  AppendBigEndian(&patch, output_length);
  patch.insert(patch.end(), control.begin(), control.end());
  patch.insert(patch.end(), diff.begin(), diff.end());
  patch.insert(patch.end(), extra.begin(), extra.end());
  return patch;
}

class MemoryOutput final : public ZnPatchOutput {
 public:
  bool Write(const void* bytes, uint64_t count) override {
    ++writes;
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    output.assign(at, at + count);
    return true;
  }
  Bytes output;
  int writes = 0;
};

// Applies in memory: the output, or nothing when the patch failed (and
// then nothing may have been written).
std::optional<Bytes> Apply(const Bytes& patch, const Bytes& base) {
  ZnPatchMemoryStream patch_stream(patch.data(), patch.size());
  ZnPatchMemoryStream base_stream(base.data(), base.size());
  MemoryOutput output;
  if (!ZnPatchApply(&patch_stream, &base_stream, &output)) {
    EXPECT_EQ(output.writes, 0);
    return std::nullopt;
  }
  EXPECT_EQ(output.writes, 1);
  return output.output;
}

const Bytes kBase = {10, 20, 30, 40, 50};

TEST(PatchApplyTest, AddsDiffToBaseCopiesExtraAndSeeks) {
  // 3 bytes base+diff, 2 extra, seek back 3; then 2 bytes base+diff.
  const Bytes patch = MakePatch({{3, 2, -3}, {2, 0, 0}}, {1, 2, 3, 4, 5}, {'X', 'Y'}, 7);
  EXPECT_EQ(Apply(patch, kBase), (Bytes{11, 22, 33, 'X', 'Y', 14, 25}));
}

TEST(PatchApplyTest, AdditionWrapsAround) {
  EXPECT_EQ(Apply(MakePatch({{2, 0, 0}}, {0xF0, 0x01}, {}, 2), {0x20, 0xFF}), (Bytes{0x10, 0x00}));
}

TEST(PatchApplyTest, EmptyOutputLooksAtNoTriple) {
  // The control block holds no whole triple and the blocks are still read.
  EXPECT_EQ(Apply(MakePatch({}, {}, {}, 0, 4), kBase), Bytes{});
  EXPECT_EQ(Apply(MakePatch({{-5, -5, 0}}, {1}, {2}, 0), kBase), Bytes{});
  // A block cut short fails even so.
  Bytes cut = MakePatch({}, {1, 2}, {}, 0);
  cut.pop_back();
  EXPECT_EQ(Apply(cut, kBase), std::nullopt);
}

TEST(PatchApplyTest, BasePositionsOutsideTheBaseKeepTheDiffBytes) {
  // Seek before the start: the first two positions lie before the base.
  const Bytes before = MakePatch({{0, 0, -2}, {4, 0, 0}}, {1, 1, 1, 1}, {}, 4);
  EXPECT_EQ(Apply(before, kBase), (Bytes{1, 1, 11, 21}));
  // Run past the end of the base.
  const Bytes past = MakePatch({{0, 0, 3}, {4, 0, 0}}, {1, 1, 1, 1}, {}, 4);
  EXPECT_EQ(Apply(past, kBase), (Bytes{41, 51, 1, 1}));
  EXPECT_EQ(Apply(MakePatch({{3, 0, 0}}, {7, 8, 9}, {}, 3), {}), (Bytes{7, 8, 9}));
}

TEST(PatchApplyTest, AnExtraCopyThatDoesNotFitIsSkippedWithItsSeek) {
  // y past N: skipped, the seek too, and the next triple follows.
  const Bytes past_output = MakePatch({{1, 9, 100}, {1, 0, 0}}, {0, 0}, {'E'}, 2);
  EXPECT_EQ(Apply(past_output, kBase), (Bytes{10, 20}));
  // y past the extra block: skipped likewise.
  const Bytes past_extra = MakePatch({{1, 2, 100}, {1, 1, 0}}, {0, 0}, {'E'}, 3);
  EXPECT_EQ(Apply(past_extra, kBase), (Bytes{10, 20, 'E'}));
}

TEST(PatchApplyTest, ControlBytesBeyondWholeWordsAreIgnored) {
  for (size_t padding : {1, 2, 3}) {
    EXPECT_EQ(Apply(MakePatch({{2, 0, 0}}, {1, 1}, {}, 2, padding), kBase), (Bytes{11, 21})) << padding;
  }
}

TEST(PatchApplyTest, DamagedPatchesFailBeforeWriting) {
  struct Case {
    const char* what;
    Bytes patch;
  };
  Bytes short_header = MakePatch({}, {}, {}, 0);
  short_header.resize(15);
  Bytes negative_control = MakePatch({}, {}, {}, 0);
  negative_control[0] = 0x80;
  const Case cases[] = {
      {"header cut short", short_header},
      {"negative control length", negative_control},
      {"negative output length", MakePatch({}, {}, {}, -1)},
      {"x past N", MakePatch({{3, 0, 0}}, {1, 2, 3}, {}, 2)},
      {"x past the diff block", MakePatch({{3, 0, 0}}, {1, 2}, {9}, 3)},
      {"negative x", MakePatch({{-1, 1, 0}, {1, 0, 0}}, {1}, {1}, 1)},
      {"negative y", MakePatch({{1, -1, 0}, {1, 0, 0}}, {1, 1}, {}, 2)},
      {"fewer than three control words left", MakePatch({{1, 0, 0}}, {1, 1}, {}, 2, 8)},
      {"output longer than diff and extra together", MakePatch({{1, 0, 0}}, {1}, {}, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply(c.patch, kBase), std::nullopt) << c.what;
}

TEST(PatchApplyTest, LengthsThatThePatchCannotHoldAllocateNothing) {
  // Each claims close to 2 GiB that a 16-byte patch does not have; the sum
  // of the three would overflow 32 bits.
  Bytes patch;
  for (int32_t word : {0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0}) AppendBigEndian(&patch, word);
  EXPECT_EQ(Apply(patch, kBase), std::nullopt);
  patch.clear();
  for (int32_t word : {0, 0, 0, 0x7FFFFFFF}) AppendBigEndian(&patch, word);
  EXPECT_EQ(Apply(patch, kBase), std::nullopt);
}

TEST(PatchApplyTest, ToFileWritesOnlyAPatchThatApplied) {
  TemporaryFolder folder;
  const std::string path = folder.Path("new.bin");
  ASSERT_TRUE(WriteFile(path, BytesOf("old")));
  const Bytes bad = MakePatch({{3, 0, 0}}, {1, 2, 3}, {}, 2);
  EXPECT_FALSE(ZnPatchApplyToFile(bad.data(), bad.size(), kBase.data(), kBase.size(), path.c_str()));
  EXPECT_EQ(ReadFile(path), BytesOf("old"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bin"});
  const Bytes good = MakePatch({{2, 1, 0}}, {1, 1}, {'!'}, 3);
  ASSERT_TRUE(ZnPatchApplyToFile(good.data(), good.size(), kBase.data(), kBase.size(), path.c_str()));
  EXPECT_EQ(ReadFile(path), (Bytes{11, 21, '!'}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bin"});
  EXPECT_FALSE(ZnPatchApplyToFile(good.data(), good.size(), kBase.data(), kBase.size(),
                                  folder.Path("missing/new.bin").c_str()));
}

}  // namespace
}  // namespace installer_test
