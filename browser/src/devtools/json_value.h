// JSON values as the browser process sends them, a reader that checks
// every position against the end of its text, and the quoting of strings
// for messages we send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ZnJsonValue {
 public:
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };

  // Made and copied where the member pairs' type is complete: a pair of
  // the class itself cannot be instantiated inside its own definition.
  ZnJsonValue();
  ZnJsonValue(const ZnJsonValue&);
  ZnJsonValue(ZnJsonValue&&) noexcept;
  ZnJsonValue& operator=(const ZnJsonValue&);
  ZnJsonValue& operator=(ZnJsonValue&&) noexcept;
  ~ZnJsonValue();

  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string string;  // UTF-8
  std::vector<ZnJsonValue> items;
  std::vector<std::pair<std::string, ZnJsonValue>> members;

  bool IsNull() const { return kind == Kind::kNull; }
  // The member named key (exact), or null.
  const ZnJsonValue* Find(std::string_view key) const;
  // The member's text, or empty when missing or not a string.
  std::string_view Text(std::string_view key) const;
  // The member's number, or fallback.
  double Number(std::string_view key, double fallback) const;
};

// Reads one JSON text (RFC 8259, with surrounding white space). False on
// any error, including nesting deeper than max_depth and text after the
// value.
bool ZnJsonRead(std::string_view text, ZnJsonValue* r_value, uint32_t max_depth = 128);

// Appends text as a quoted JSON string.
void ZnJsonAppendQuoted(std::string* out, std::string_view text);

// Splits the browser process's output into messages, each ended by a NUL
// byte. A message longer than the limit is skipped up to its NUL.
class ZnDevToolsFramer {
 public:
  explicit ZnDevToolsFramer(size_t limit = 256u << 20) : limit_(limit) {}
  // Adds bytes; calls sink(message) for each complete message.
  template <typename Sink>
  void Add(const char* bytes, size_t length, Sink&& sink) {
    for (size_t i = 0; i < length; ++i) {
      size_t start = i;
      while (i < length && bytes[i] != '\0') ++i;
      size_t piece = i - start;
      if (!skipping_) {
        if (buffer_.size() + piece > limit_) {
          skipping_ = true;
          buffer_.clear();
        } else {
          buffer_.append(bytes + start, piece);
        }
      }
      if (i < length) {
        if (!skipping_) sink(std::string_view(buffer_));
        buffer_.clear();
        skipping_ = false;
      }
    }
  }
  size_t Pending() const { return buffer_.size(); }

 private:
  size_t limit_;
  std::string buffer_;
  bool skipping_ = false;
};
