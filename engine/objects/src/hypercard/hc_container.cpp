/*
 * Tells the three forms apart by fixed bytes and hands back bounded views of the forks, not
 * copies. Bare and MacBinary views point into the caller's bytes, which have to outlive the
 * container; BinHex text is decoded into the container first and its views point there. A failed
 * attempt may leave the container partly filled, so its fields count only after true.
 */
#include "hypercard/hc_container.h"

#include <cstring>

#include "hypercard/hc_binhex.h"

namespace {

constexpr size_t kProbeLength = 2048;
constexpr size_t kMacBinaryHeader = 128;
constexpr size_t kBlockHeader = 8;

bool OpenMacBinary(ZnHCBytes file, ZnHCContainer& r_container) {
  if (!file.TypeIs(65, "STAK")) return false;
  r_container.form = ZnHCContainerForm::kMacBinary;
  // The name at 2 ends at its zero, and never past the type at 65.
  ZnHCBytes name_area = file.Slice(2, 63);
  size_t length = 0;
  while (length < name_area.size && name_area.data[length] != 0) ++length;
  r_container.has_name = true;
  r_container.name.assign(reinterpret_cast<const char*>(name_area.data), length);
  uint32_t data_length, resource_length;
  if (!file.U32(83, data_length) || !file.U32(87, resource_length)) return false;
  // Blocks are read on through the file, as from a stream.
  r_container.data_fork = file.Slice(kMacBinaryHeader, file.size - kMacBinaryHeader);
  // The data fork is padded to a multiple of 128 before the resource fork: a length of 300 rounds
  // up to 384, which puts the resource fork at 512.
  size_t resource_at = kMacBinaryHeader + ((size_t(data_length) + 127) & ~size_t(127));
  if (resource_length != 0) {
    if (!file.Has(resource_at, resource_length)) return false;
    r_container.resource_fork = file.Slice(resource_at, resource_length);
  }
  return true;
}

bool OpenBinHex(ZnHCBytes file, ZnHCContainer& r_container) {
  static const char kMark[] = "BinHex";
  size_t probe = file.size < kProbeLength ? file.size : kProbeLength;
  const void* found = memmem(file.data, probe, kMark, sizeof kMark - 1);
  if (found == nullptr) return false;
  size_t at = size_t(static_cast<const uint8_t*>(found) - file.data) + sizeof kMark - 1;
  // Only the mark has to lie in the probe; the colon that opens the encoded text may come anywhere
  // after it.
  const void* colon = std::memchr(file.data + at, ':', file.size - at);
  if (colon == nullptr) return false;
  at = size_t(static_cast<const uint8_t*>(colon) - file.data) + 1;
  std::vector<uint8_t> six_bit;
  if (!ZnHCDecodeBinHexCharacters(file.data + at, file.size - at, six_bit)) return false;
  r_container.form = ZnHCContainerForm::kBinHex;
  r_container.decoded = ZnHCExpandBinHexRuns(six_bit);
  ZnHCBytes decoded{r_container.decoded.data(), r_container.decoded.size()};
  uint8_t name_length;
  uint32_t data_length, resource_length;
  if (!decoded.U8(0, name_length) || !decoded.TypeIs(size_t(name_length) + 2, "STAK") ||
      !decoded.U32(size_t(name_length) + 12, data_length) || !decoded.U32(size_t(name_length) + 16, resource_length))
    return false;
  r_container.has_name = true;
  r_container.name.assign(reinterpret_cast<const char*>(decoded.data + 1), name_length);
  // The header grows with the name: with a 5 byte name the type is at 7, the two lengths at 17 and
  // 21, and the data fork at 27.
  size_t data_at = size_t(name_length) + 22;
  if (!decoded.Has(data_at, data_length)) return false;
  r_container.data_fork = decoded.Slice(data_at, data_length);
  // The data fork's checksum sits between the forks; neither is verified.
  size_t resource_at = data_at + data_length + 2;
  if (resource_length != 0) {
    if (!decoded.Has(resource_at, resource_length)) return false;
    r_container.resource_fork = decoded.Slice(resource_at, resource_length);
  }
  return true;
}

}  // namespace

bool ZnHCOpenContainer(const uint8_t* bytes, size_t length, ZnHCContainer& r_container) {
  // The first 2048 bytes are looked at, but a shorter file is not refused for
  // that alone: BinHex text of a small stack can be shorter.
  if (bytes == nullptr || length < kBlockHeader) return false;
  ZnHCBytes file{bytes, length};
  if (file.TypeIs(4, "STAK")) {
    r_container.form = ZnHCContainerForm::kBare;
    r_container.data_fork = file;
    return true;
  }
  // The length test comes first because bytes 74 and 82 are read directly and OpenMacBinary
  // subtracts the header length from the file size. A file that passes here but fails there is not
  // tried as BinHex.
  if (length >= kMacBinaryHeader && bytes[0] == 0 && bytes[74] == 0 && bytes[82] == 0)
    return OpenMacBinary(file, r_container);
  return OpenBinHex(file, r_container);
}
