// What the stack-file tests share: byte vectors written as hexadecimal text,
// a memory handle that hands back what was written, and a read handle over a
// byte vector.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"

using Bytes = std::vector<uint8_t>;

// "00 0a 'C'" style text: hexadecimal pairs, and quoted runs of characters
// taken as they stand.
inline Bytes Hex(std::string_view text) {
  Bytes bytes;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '\'') {
      size_t end = text.find('\'', i + 1);
      for (size_t j = i + 1; j < end; ++j) bytes.push_back(static_cast<uint8_t>(text[j]));
      i = end + 1;
    } else {
      bytes.push_back(static_cast<uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
      i += 2;
    }
  }
  return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

// Deep equality: arrays by their entries (keys caselessly as arrays fetch
// them), proper lists by their elements, everything else as the foundation
// compares it.
inline bool SameValue(ZnValueRef left, ZnValueRef right) {
  if (ZnValueIsEqualTo(left, right)) return true;
  uint32_t type = ZnValueGetTypeCode(left);
  if (type != ZnValueGetTypeCode(right)) return false;
  if (type == kZnValueTypeCodeArray) {
    if (ZnArrayGetCount(left) != ZnArrayGetCount(right)) return false;
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef value;
    while (ZnArrayIterate(left, &position, &key, &value)) {
      ZnValueRef other;
      if (!ZnArrayFetchValue(right, true, key, &other) || !SameValue(value, other)) return false;
    }
    return true;
  }
  if (type == kZnValueTypeCodeProperList) {
    uint32_t length = ZnProperListGetLength(left);
    if (length != ZnProperListGetLength(right)) return false;
    for (uint32_t i = 0; i < length; ++i) {
      if (!SameValue(ZnProperListFetchElementAtIndex(left, i), ZnProperListFetchElementAtIndex(right, i))) return false;
    }
    return true;
  }
  return false;
}

// A growing memory handle; Take closes it and gives what was written.
class WriteHandle {
 public:
  WriteHandle() { EXPECT_TRUE(ZnSHandleCreateForMemory(&handle_)); }
  WriteHandle(const WriteHandle&) = delete;
  WriteHandle& operator=(const WriteHandle&) = delete;
  ~WriteHandle() { ZnSHandleClose(handle_); }
  ZnIOHandle* get() const { return handle_; }
  Bytes Take() {
    void* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(ZnSHandleTakeBufferAndClose(handle_, &bytes, &length), kZnIOStatusOk);
    handle_ = nullptr;
    Bytes taken(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
    ZnMemoryDeallocate(bytes);
    return taken;
  }

 private:
  ZnIOHandle* handle_ = nullptr;
};

// A read-only handle over a copy of the bytes.
class ReadHandle {
 public:
  explicit ReadHandle(Bytes bytes) : bytes_(std::move(bytes)) {
    EXPECT_TRUE(ZnSHandleCreateForData(bytes_.data(), static_cast<uint32_t>(bytes_.size()), &handle_));
  }
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;
  ~ReadHandle() { ZnSHandleClose(handle_); }
  ZnIOHandle* get() const { return handle_; }
  int64_t Position() const { return ZnSHandleTell(handle_); }
  bool AtEnd() const { return ZnIOGetRemaining(handle_) == 0; }

 private:
  Bytes bytes_;
  ZnIOHandle* handle_ = nullptr;
};

// Sets a byte-layer switch for the life of the guard.
class SwitchGuard {
 public:
  SwitchGuard(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;
  ~SwitchGuard() { flag_ = saved_; }

 private:
  bool& flag_;
  bool saved_;
};
