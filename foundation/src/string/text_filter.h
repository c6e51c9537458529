// Text filters: short chains that turn native or UTF-16 text into a stream
// of code points, optionally case-folded and normalised, and that can say
// where in the underlying text a code point began. The comparison kernels
// drive two chains side by side.
#pragma once

#include <new>

#include "foundation/api.h"

// The protocol every filter keeps: Current() gives the code point at the
// read position (idempotent); Advance() moves past it; Mark() remembers the
// read position and MarkedLength() is then the number of units of the
// underlying text before that position plus one.
class ZnTextFilter {
 public:
  ZnTextFilter() = default;
  ZnTextFilter(const ZnTextFilter&) = delete;
  ZnTextFilter& operator=(const ZnTextFilter&) = delete;

  virtual ZnCodepoint Current() = 0;
  virtual bool Advance() = 0;
  virtual bool HasMore() = 0;
  virtual void Mark();
  virtual uint32_t MarkedLength();
  // Unlinks the filter from its neighbours and deletes both, so deleting the
  // top of a heap chain deletes the whole chain.
  virtual ~ZnTextFilter();
  virtual bool AttachReader(ZnTextFilter* reader);
  virtual bool AttachSource(ZnTextFilter* source);

  // Clears both links without deleting anything (for chains that are not on
  // the heap).
  void Unlink() { reader_ = source_ = nullptr; }

 protected:
  ZnTextFilter* reader_ = nullptr;
  ZnTextFilter* source_ = nullptr;
};

// Source over native bytes.
class ZnNativeTextFilter final : public ZnTextFilter {
 public:
  ZnNativeTextFilter(const ZnNativeChar* chars, uint32_t length, bool reversed)
      : chars_(reinterpret_cast<const uint8_t*>(chars)), length_(length), reversed_(reversed) {}
  ZnCodepoint Current() override;
  bool Advance() override;
  bool HasMore() override { return position_ < length_; }
  void Mark() override { mark_ = position_; }
  uint32_t MarkedLength() override { return static_cast<uint32_t>(mark_ + 1); }
  bool AttachSource(ZnTextFilter*) override { return false; }

 private:
  const uint8_t* chars_;
  uint32_t length_;
  int64_t mark_ = -1;
  uint32_t position_ = 0;
  bool reversed_;
};

// Source over UTF-16 units; a valid surrogate pair is one code point.
class ZnUnicodeTextFilter final : public ZnTextFilter {
 public:
  ZnUnicodeTextFilter(const ZnChar* chars, uint32_t length, bool reversed)
      : chars_(chars), length_(length), reversed_(reversed) {}
  ZnCodepoint Current() override;
  bool Advance() override;
  bool HasMore() override { return position_ < length_; }
  void Mark() override { mark_ = position_; }
  uint32_t MarkedLength() override { return static_cast<uint32_t>(mark_ + 1); }
  bool AttachSource(ZnTextFilter*) override { return false; }

 private:
  // Units of the code point at the read position (1 or 2).
  uint32_t Width() const;

  int64_t mark_ = -1;
  uint32_t position_ = 0;
  const ZnChar* chars_;
  uint32_t length_;
  bool reversed_;
};

// Simple case folding (ICU default folding) of the source's code points.
class ZnFoldTextFilter final : public ZnTextFilter {
 public:
  ZnCodepoint Current() override;
  bool Advance() override { return source_->Advance(); }
  bool HasMore() override { return source_->HasMore(); }
};

// Canonical composition over the source, one chunk at a time: a base
// character (Grapheme_Base or white space) with the code points that follow
// it (forward) or precede it (reversed), at most 256 units.
class ZnNormalizeTextFilter final : public ZnTextFilter {
 public:
  explicit ZnNormalizeTextFilter(bool reversed) : reversed_(reversed) {}
  ZnCodepoint Current() override;
  bool Advance() override;
  bool HasMore() override;
  void Mark() override { mark_ = static_cast<int64_t>(Position()) + 1; }
  uint32_t MarkedLength() override { return static_cast<uint32_t>(mark_); }

  static constexpr uint32_t kChunkCapacity = 256;
  // Composition can lengthen text by at most three times.
  static constexpr uint32_t kOutputCapacity = 3 * (kChunkCapacity + 2);

 private:
  void Refill();
  // Units of the underlying text before the read position (exact at chunk
  // boundaries; inside a chunk, exact wherever normalisation keeps the
  // length).
  uint32_t Position() const;

  ZnChar buffer_[kOutputCapacity];
  uint32_t count_ = 0;
  // Units of the buffer already read (from its start, or its end when
  // reversed).
  uint32_t read_ = 0;
  int64_t mark_ = 0;
  // Units of the underlying text before the chunk, and the chunk's own.
  uint32_t chunk_start_ = 0;
  uint32_t chunk_length_ = 0;
  bool reversed_;
};

// A chain built in place (no allocation), for one kernel call.
class ZnTextChain {
 public:
  ZnTextChain(const void* chars, uint32_t length, bool native, uint32_t option, bool reversed);
  ~ZnTextChain();
  ZnTextChain(const ZnTextChain&) = delete;
  ZnTextChain& operator=(const ZnTextChain&) = delete;

  ZnTextFilter* operator->() const { return top_; }
  ZnTextFilter& operator*() const { return *top_; }

 private:
  union Source {
    Source() {}
    ~Source() {}
    ZnNativeTextFilter native;
    ZnUnicodeTextFilter unicode;
  } source_;
  union Fold {
    Fold() {}
    ~Fold() {}
    ZnFoldTextFilter filter;
  } fold_;
  union Normalize {
    Normalize() {}
    ~Normalize() {}
    ZnNormalizeTextFilter filter;
  } normalize_;
  ZnTextFilter* base_ = nullptr;
  bool has_fold_ = false;
  bool has_normalize_ = false;
  ZnTextFilter* top_ = nullptr;
};

// Builds a chain on the heap and returns its top (null when memory runs
// out); deleting the top deletes the chain.
//   option 0: source; 1: UTF-16 gets a normalising filter on top;
//   2: fold filter on top; 3: fold, then (UTF-16 only) normalising filter.
ZnTextFilter* ZnTextFilterCreate(const void* chars, uint32_t length, bool native, uint32_t option, bool reversed);
// The same over a string value, by its representation.
ZnTextFilter* ZnTextFilterCreateWithString(ZnStringRef string, uint32_t option, bool reversed);
