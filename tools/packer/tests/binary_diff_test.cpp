// The differ: suffix arrays against a plain sort, and patches that the
// installer's applier turns back into the new file, small where the files
// agree, quickly even for runs of equal bytes and for 100 MB inputs.
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "diff/binary_diff.h"
#include "diff/suffix_array.h"
#include "installer/patch.h"
#include "installer_test_support.h"

namespace installer_test {
namespace {

std::vector<int32_t> NaiveSuffixArray(const Bytes& bytes) {
  std::vector<int32_t> order(bytes.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return std::lexicographical_compare(bytes.begin() + a, bytes.end(), bytes.begin() + b, bytes.end());
  });
  return order;
}

TEST(SuffixArrayTest, MatchesAPlainSort) {
  std::vector<Bytes> inputs = {{}, {7}, BytesOf("banana"), BytesOf("mississippi"), BytesOf("aaaaaaaaaaaaaaaa"),
                               BytesOf("abababababababababa"), BytesOf("abcabcabcabcabcabx")};
  // Random texts over alphabets from 2 letters to every byte value.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Bytes bytes = RandomBytes(1 + seed % 97 * 3, seed);
    const uint32_t alphabet = seed % 4 == 0 ? 256 : 2 + seed % 5;
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(byte % alphabet);
    inputs.push_back(bytes);
  }
  for (const Bytes& input : inputs) {
    std::vector<int32_t> array(input.size());
    BuildSuffixArray(input.data(), static_cast<int32_t>(input.size()), array.data());
    ASSERT_EQ(array, NaiveSuffixArray(input)) << std::string(input.begin(), input.end());
  }
}

Bytes Deflated(const Bytes& bytes) {
  uLongf size = compressBound(bytes.size());
  Bytes out(size);
  compress2(out.data(), &size, bytes.data(), bytes.size(), 6);
  out.resize(size);
  return out;
}

class CollectOutput final : public ZnPatchOutput {
 public:
  bool Write(const void* bytes, uint64_t count) override {
    output.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
    return true;
  }
  Bytes output;
};

// Makes the patch, applies it, and gives the patch back.
Bytes RoundTrip(const Bytes& old_bytes, const Bytes& new_bytes) {
  Bytes patch;
  std::string error;
  EXPECT_TRUE(MakeBinaryPatch(old_bytes.data(), old_bytes.size(), new_bytes.data(), new_bytes.size(), &patch, &error))
      << error;
  ZnPatchMemoryStream patch_stream(patch.data(), patch.size());
  ZnPatchMemoryStream base_stream(old_bytes.data(), old_bytes.size());
  CollectOutput output;
  EXPECT_TRUE(ZnPatchApply(&patch_stream, &base_stream, &output));
  EXPECT_TRUE(output.output == new_bytes) << "the patch does not give the new file";
  return patch;
}

// The old bytes with some edits: bytes changed, a block inserted, a block
// deleted and a block moved.
Bytes Edited(const Bytes& old_bytes, uint32_t seed) {
  Bytes edited = old_bytes;
  const size_t n = edited.size();
  for (size_t i = n / 10; i < n; i += n / 7 + 1) edited[i] ^= 0x55;
  const Bytes inserted = RandomBytes(n / 50 + 3, seed);
  edited.insert(edited.begin() + static_cast<ptrdiff_t>(n / 3), inserted.begin(), inserted.end());
  edited.erase(edited.begin() + static_cast<ptrdiff_t>(n / 2), edited.begin() + static_cast<ptrdiff_t>(n / 2 + n / 40));
  std::rotate(edited.begin() + static_cast<ptrdiff_t>(n / 5), edited.begin() + static_cast<ptrdiff_t>(n / 4),
              edited.begin() + static_cast<ptrdiff_t>(n / 4 + n / 20));
  return edited;
}

std::string SampleText(size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i)
    text += "record " + std::to_string(i * 7919 % 100000) + ": the quick brown fox, item " + std::to_string(i) + "\n";
  return text.substr(0, size);
}

TEST(BinaryDiffTest, PatchesGiveTheNewFile) {
  const Bytes random = RandomBytes(200000, 11);
  const Bytes text = BytesOf(SampleText(300000));
  const struct {
    const char* what;
    Bytes old_bytes;
    Bytes new_bytes;
  } cases[] = {
      {"both empty", {}, {}},
      {"from nothing", {}, BytesOf("all new")},
      {"to nothing", random, {}},
      {"identical", random, random},
      {"edited random", random, Edited(random, 2)},
      {"edited text", text, Edited(text, 3)},
      {"unrelated", RandomBytes(5000, 4), RandomBytes(7000, 5)},
      {"one byte", {1}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoundTrip(c.old_bytes, c.new_bytes);
  }
}

TEST(BinaryDiffTest, ASmallChangeMakesASmallPatch) {
  const Bytes old_bytes = RandomBytes(1000000, 21);
  Bytes new_bytes = old_bytes;
  new_bytes[500000] ^= 1;
  const Bytes inserted = BytesOf("a few new bytes in the middle");
  new_bytes.insert(new_bytes.begin() + 700000, inserted.begin(), inserted.end());
  const Bytes patch = RoundTrip(old_bytes, new_bytes);
  // The diff block is zeros where the files agree: deflated (as in the
  // payload) the patch is tiny next to the file.
  EXPECT_LT(Deflated(patch).size(), 4000u);
  EXPECT_LT(Deflated(RoundTrip(old_bytes, Edited(old_bytes, 22))).size(), old_bytes.size() / 10);
}

// Long runs of equal bytes, and periodic text, shifted against the old
// file: cases in which a search that ends on the shortest suffixes of a
// run, or a scan that searches again one byte further each time, would
// take quadratic time (and this test would not finish).
TEST(BinaryDiffTest, RunsOfEqualBytesAndPeriodicText) {
  const Bytes zeros(4 << 20, 0);
  Bytes shifted = zeros;
  shifted.insert(shifted.begin(), 1);
  shifted[3 << 20] = 9;
  EXPECT_LT(Deflated(RoundTrip(zeros, shifted)).size(), 20000u);
  std::string periodic;
  while (periodic.size() < (2 << 20)) periodic += "ab";
  Bytes other = BytesOf("b" + periodic);
  other.erase(other.begin() + 1000, other.begin() + 1003);
  RoundTrip(BytesOf(periodic), other);
  RoundTrip(BytesOf(std::string(1 << 20, 'a') + std::string(1 << 20, 'b')), BytesOf(std::string(3 << 19, 'a')));
}

TEST(BinaryDiffTest, HundredMegabyteInputs) {
  const Bytes old_bytes = RandomBytes(100 << 20, 31);
  const Bytes patch = RoundTrip(old_bytes, Edited(old_bytes, 32));
  EXPECT_FALSE(patch.empty());
}

}  // namespace
}  // namespace installer_test
