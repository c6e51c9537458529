// The patch applier: rebuilds a new file from a base and a patch, all in
// memory, and hands the output over in one write.
//
// A patch is four big-endian signed 32-bit words, the control length C,
// the diff length D, the extra length E and the output length N, then the
// control block (C / 4 words read as triples x, y, z), the diff block and
// the extra block. Each triple adds x diff bytes to base bytes, copies y
// extra bytes, then moves the base position by z.
#pragma once

#include <cstddef>
#include <cstdint>

// What the applier reads the patch from.
class ZnPatchInput {
 public:
  virtual ~ZnPatchInput() = default;
  virtual bool ReadBigEndian32(int32_t* r_value) = 0;
  // Fails, consuming nothing, when fewer than `count` bytes remain.
  virtual bool ReadBytes(void* r_bytes, uint64_t count) = 0;
  // The bytes that remain, so that no block is allocated that the patch
  // cannot fill.
  virtual uint64_t Remaining() const = 0;
};

// What the applier reads the base from.
class ZnPatchBase {
 public:
  virtual ~ZnPatchBase() = default;
  virtual uint64_t Size() const = 0;
  virtual bool ReadBytes(void* r_bytes, uint64_t count) = 0;
};

class ZnPatchOutput {
 public:
  virtual ~ZnPatchOutput() = default;
  virtual bool Write(const void* bytes, uint64_t count) = 0;
};

// Bytes in memory as a patch or a base: {bytes, size, position}.
class ZnPatchMemoryStream final : public ZnPatchInput, public ZnPatchBase {
 public:
  ZnPatchMemoryStream(const uint8_t* bytes, uint64_t size) : bytes_(bytes), size_(size) {}
  bool ReadBigEndian32(int32_t* r_value) override;
  bool ReadBytes(void* r_bytes, uint64_t count) override;
  uint64_t Remaining() const override { return size_ - position_; }
  uint64_t Size() const override { return size_; }

 private:
  const uint8_t* bytes_;
  uint64_t size_;
  uint64_t position_ = 0;
};

// Every length is checked (signs, sums in 64 bits, against the patch's
// remaining bytes) before anything is allocated; nothing is written unless
// the whole output was built.
bool ZnPatchApply(ZnPatchInput* patch, ZnPatchBase* base, ZnPatchOutput* output);

// Applies a patch in memory to a base in memory and writes the output to a
// temporary file beside the path (UTF-8), renamed over the path only when
// the patch applied and the file was written; an old file at the path is
// otherwise left as it was.
bool ZnPatchApplyToFile(const uint8_t* patch, uint64_t patch_size, const uint8_t* base, uint64_t base_size,
                        const char* native_path);
