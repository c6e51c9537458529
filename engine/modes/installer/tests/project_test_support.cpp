#include "project_test_support.h"

#include <algorithm>

#include "engine/digest.h"
#include "objects/io_handle_standin.h"

namespace installer_test {

Bytes Md5(const Bytes& bytes) {
  Bytes digest(kZnMD5DigestSize);
  ZnMD5Digest(bytes.data(), static_cast<uint32_t>(bytes.size()), digest.data());
  return digest;
}

ProjectBuilder& ProjectBuilder::Section(uint32_t type, const Bytes& body) {
  starts_.push_back(bytes_.size());
  uint8_t header[kZnProjectSectionHeaderMaximumSize];
  const uint32_t size = ZnProjectEncodeSectionHeader(type, static_cast<uint32_t>(body.size()), header);
  bytes_.insert(bytes_.end(), header, header + size);
  bytes_.insert(bytes_.end(), body.begin(), body.end());
  bytes_.resize((bytes_.size() + 3) & ~size_t{3}, 0);
  return *this;
}

Bytes ProjectBuilder::DigestBefore(size_t index) const {
  // No section has ended before the first one.
  if (index == 0) return Bytes(kZnMD5DigestSize, 0);
  return Md5(Bytes(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(starts_[index])));
}

ProjectBuilder& ProjectBuilder::Digest() { return Section(kZnProjectSectionDigest, Md5(bytes_)); }

ProjectBuilder& ProjectBuilder::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes Container(const Bytes& stream, int level) {
  Bytes container = RawDeflate(stream, level);
  container.resize(((container.size() + 3) & ~size_t{3}) + 4, 0);
  return container;
}

bool Recorder::Handle(void* context, const uint8_t* digest, uint32_t type, uint32_t length, ZnIOHandle* stream) {
  auto* recorder = static_cast<Recorder*>(context);
  SeenSection seen{type, length, Bytes(digest, digest + kZnMD5DigestSize), {}};
  const uint32_t wanted = std::min(length, recorder->read_limit);
  Bytes piece(recorder->piece);
  while (seen.body.size() < wanted) {
    const uint32_t ask = std::min<uint32_t>(recorder->piece, wanted - static_cast<uint32_t>(seen.body.size()));
    uint32_t count = 0;
    if (ZnSHandleRead(piece.data(), ask, stream, &count) != kZnIOStatusOk) break;
    seen.body.insert(seen.body.end(), piece.begin(), piece.begin() + count);
  }
  recorder->positions.push_back(ZnSHandleTell(stream));
  recorder->sections.push_back(std::move(seen));
  return recorder->answer;
}

bool ProcessWhole(const Bytes& container, ZnProjectSectionHandler handler, void* context) {
  ZnProjectStream* stream = nullptr;
  if (!ZnProjectStreamCreate(handler, context, &stream)) return false;
  const bool ok =
      ZnProjectStreamAddBorrowedBlock(stream, container.data(), static_cast<uint32_t>(container.size()), true) &&
      ZnProjectStreamProcess(stream);
  ZnProjectStreamDestroy(stream);
  return ok;
}

}  // namespace installer_test
