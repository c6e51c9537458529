// Writes a project stream as the installer reads it: sections (header,
// body, zero padding to four) through raw deflate, with the MD5 of every
// byte before each digest section, then the deflate data's end, zero bytes
// to a multiple of four and one zero word.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/digest.h"

class ProjectStreamWriter {
 public:
  // Takes each piece of the compressed container; false stops the writer.
  using Sink = std::function<bool(const uint8_t* bytes, size_t count)>;

  explicit ProjectStreamWriter(Sink sink);
  ~ProjectStreamWriter();
  ProjectStreamWriter(const ProjectStreamWriter&) = delete;
  ProjectStreamWriter& operator=(const ProjectStreamWriter&) = delete;

  // A section of `length` bytes, whose body follows in any number of
  // WriteBody calls; EndSection pads it (and fails when the body's bytes do
  // not add up to the length).
  bool BeginSection(uint32_t type, uint32_t length);
  bool WriteBody(const void* bytes, size_t count);
  bool EndSection();
  bool WriteSection(uint32_t type, const std::string& body);
  // A digest section: the MD5 of everything written before its header.
  bool WriteDigest();
  // Ends the deflate data and the container; `r_size` is the container's
  // byte count.
  bool Finish(uint64_t* r_size);

 private:
  // Hashes and deflates the bytes.
  bool Write(const void* bytes, size_t count);
  bool Deflate(int flush);
  bool Emit(const uint8_t* bytes, size_t count);

  Sink sink_;
  z_stream deflater_{};
  bool started_ = false;
  ZnMD5Context md5_{};
  uint64_t body_left_ = 0;
  uint64_t body_length_ = 0;
  uint64_t written_ = 0;
  uint8_t out_[65536];
};
