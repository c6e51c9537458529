// The project stream tests' helpers: project streams built section by
// section with their digests, the compressed container around them, and a
// section handler that records what it was handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/project_stream.h"
#include "installer_test_support.h"

namespace installer_test {

Bytes Md5(const Bytes& bytes);

// A decompressed project stream.
class ProjectBuilder {
 public:
  // A section: its header (plain or extended), the body, zero padding.
  ProjectBuilder& Section(uint32_t type, const Bytes& body);
  ProjectBuilder& Section(uint32_t type, const std::string& body) { return Section(type, BytesOf(body)); }
  // A digest section holding the MD5 of everything before it.
  ProjectBuilder& Digest();
  // Bytes as they are (a header cut short, say).
  ProjectBuilder& Raw(const Bytes& bytes);
  const Bytes& bytes() const { return bytes_; }
  // Where each section made by Section or Digest starts.
  const std::vector<size_t>& starts() const { return starts_; }
  // The digest a handler is given with the section at that index.
  Bytes DigestBefore(size_t index) const;

 private:
  Bytes bytes_;
  std::vector<size_t> starts_;
};

// The compressed container of a stream: its raw deflate, zero bytes up to
// a multiple of four, and one zero word.
Bytes Container(const Bytes& stream, int level = 6);

struct SeenSection {
  uint32_t type;
  uint32_t length;
  Bytes digest;
  // What the handler read of the body.
  Bytes body;
};

// A section handler that reads up to `read_limit` bytes of each body in
// pieces of `piece` bytes and keeps what it saw.
struct Recorder {
  static bool Handle(void* context, const uint8_t* digest, uint32_t type, uint32_t length, ZnIOHandle* stream);

  std::vector<SeenSection> sections;
  uint32_t read_limit = UINT32_MAX;
  uint32_t piece = 1000;
  // The answer to every section.
  bool answer = true;
  // Each body's stream as tell reported it after reading.
  std::vector<int64_t> positions;
};

// Runs the container through a stream as one final block.
bool ProcessWhole(const Bytes& container, ZnProjectSectionHandler handler, void* context);
inline bool ProcessWhole(const Bytes& container, Recorder* recorder) {
  return ProcessWhole(container, Recorder::Handle, recorder);
}

}  // namespace installer_test
