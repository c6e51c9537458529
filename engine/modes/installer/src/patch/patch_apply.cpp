#include <endian.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "installer/replacement_file.h"
#include "installer/patch.h"

namespace {

constexpr uint32_t kControlWordSize = 4;
constexpr uint32_t kWordsPerTriple = 3;

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t[], FreeBlock>;

// A zero-filled block of `size` bytes (one byte for an empty block, so that
// success never gives null).
bool Allocate(uint64_t size, Block* r_block) {
  if (size > SIZE_MAX) return false;
  r_block->reset(static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : static_cast<size_t>(size), 1)));
  return *r_block != nullptr;
}

int32_t ControlWord(const uint8_t* control, uint64_t index) {
  uint32_t word;
  std::memcpy(&word, control + index * kControlWordSize, sizeof word);
  return static_cast<int32_t>(be32toh(word));
}

// output[i] = diff[i] + base[b + i] for the positions whose base byte lies
// inside the base; the others keep the diff byte.
void AddBase(uint8_t* output, const uint8_t* diff, int64_t x, const uint8_t* base, int64_t base_size, int64_t b) {
  std::memcpy(output, diff, static_cast<size_t>(x));
  const int64_t first = b < 0 ? -b : 0;
  const int64_t end = b + x > base_size ? base_size - b : x;
  for (int64_t i = first; i < end; ++i) output[i] = static_cast<uint8_t>(output[i] + base[b + i]);
}

// Creates its temporary file only when the applier writes, that is once
// the whole output was built.
class FileOutput final : public ZnPatchOutput {
 public:
  explicit FileOutput(const char* native_path) : path_(native_path) {}
  bool Write(const void* bytes, uint64_t count) override {
    return count <= SIZE_MAX && file_.Open(path_) && file_.Write(bytes, static_cast<size_t>(count));
  }
  bool Commit() { return file_.Commit(); }

 private:
  const char* path_;
  ZnReplacementFile file_;
};

}  // namespace

bool ZnPatchMemoryStream::ReadBigEndian32(int32_t* r_value) {
  uint32_t word;
  if (!ReadBytes(&word, sizeof word)) return false;
  *r_value = static_cast<int32_t>(be32toh(word));
  return true;
}

bool ZnPatchMemoryStream::ReadBytes(void* r_bytes, uint64_t count) {
  if (count > size_ - position_) return false;
  if (count != 0) std::memcpy(r_bytes, bytes_ + position_, static_cast<size_t>(count));
  position_ += count;
  return true;
}

bool ZnPatchApply(ZnPatchInput* patch, ZnPatchBase* base, ZnPatchOutput* output) {
  int32_t header[4];
  for (int32_t& word : header) {
    if (!patch->ReadBigEndian32(&word)) return false;
  }
  const int64_t control_length = header[0];
  const int64_t diff_length = header[1];
  const int64_t extra_length = header[2];
  const int64_t output_length = header[3];
  if (control_length < 0 || diff_length < 0 || extra_length < 0 || output_length < 0) return false;
  // The blocks must be in the patch, and every output byte comes from the
  // diff or the extra block.
  if (static_cast<uint64_t>(control_length + diff_length + extra_length) > patch->Remaining() ||
      output_length > diff_length + extra_length)
    return false;
  const uint64_t base_size = base->Size();
  if (base_size > INT64_MAX / 2) return false;
  const uint64_t control_words = static_cast<uint64_t>(control_length) / kControlWordSize;

  Block base_bytes, output_bytes, control, diff, extra;
  if (!Allocate(base_size, &base_bytes) || !Allocate(output_length, &output_bytes) ||
      !Allocate(control_words * kControlWordSize, &control) || !Allocate(diff_length, &diff) ||
      !Allocate(extra_length, &extra))
    return false;
  // The last one to three bytes of a control block whose length is not a
  // multiple of four are skipped: the diff block starts after all C bytes.
  uint8_t ignored[kControlWordSize];
  if (!base->ReadBytes(base_bytes.get(), base_size) ||
      !patch->ReadBytes(control.get(), control_words * kControlWordSize) ||
      !patch->ReadBytes(ignored, static_cast<uint64_t>(control_length) % kControlWordSize) ||
      !patch->ReadBytes(diff.get(), diff_length) || !patch->ReadBytes(extra.get(), extra_length))
    return false;

  int64_t o = 0, b = 0, d = 0, e = 0;
  uint64_t next_word = 0;
  while (o < output_length) {
    if (control_words - next_word < kWordsPerTriple) return false;
    const int64_t x = ControlWord(control.get(), next_word);
    const int64_t y = ControlWord(control.get(), next_word + 1);
    const int64_t z = ControlWord(control.get(), next_word + 2);
    next_word += kWordsPerTriple;
    // Counts that are negative cannot copy anything: the patch is damaged.
    if (x < 0 || y < 0 || o + x > output_length || d + x > diff_length) return false;
    AddBase(output_bytes.get() + o, diff.get() + d, x, base_bytes.get(), static_cast<int64_t>(base_size), b);
    d += x;
    o += x;
    b += x;
    if (o + y <= output_length && e + y <= extra_length) {
      std::memcpy(output_bytes.get() + o, extra.get() + e, static_cast<size_t>(y));
      e += y;
      o += y;
      b += z;
    }
  }
  return output->Write(output_bytes.get(), static_cast<uint64_t>(output_length));
}

bool ZnPatchApplyToFile(const uint8_t* patch, uint64_t patch_size, const uint8_t* base, uint64_t base_size,
                        const char* native_path) {
  ZnPatchMemoryStream patch_stream(patch, patch_size);
  ZnPatchMemoryStream base_stream(base, base_size);
  FileOutput output(native_path);
  return ZnPatchApply(&patch_stream, &base_stream, &output) && output.Commit();
}
