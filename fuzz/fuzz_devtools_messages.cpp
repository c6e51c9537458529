// The reader of the browser process's messages: NUL-ended JSON texts. The
// input is framed whole, then split in two at every offset and framed in
// the two pieces; both give the same messages. Each message is read as
// JSON, and a message that reads is quoted back and read again to the same
// shape.
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/json_value.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

std::vector<std::string> Frame(const uint8_t* data, size_t size, size_t split) {
  std::vector<std::string> messages;
  ZnDevToolsFramer framer(1 << 12);
  auto sink = [&](std::string_view message) { messages.emplace_back(message); };
  framer.Add(reinterpret_cast<const char*>(data), split, sink);
  framer.Add(reinterpret_cast<const char*>(data) + split, size - split, sink);
  return messages;
}

void Write(const ZnJsonValue& value, std::string* out) {
  switch (value.kind) {
    case ZnJsonValue::Kind::kNull: *out += "null"; break;
    case ZnJsonValue::Kind::kBoolean: *out += value.boolean ? "true" : "false"; break;
    case ZnJsonValue::Kind::kNumber: *out += "0"; break;
    case ZnJsonValue::Kind::kString: ZnJsonAppendQuoted(out, value.string); break;
    case ZnJsonValue::Kind::kArray:
      *out += '[';
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (i != 0) *out += ',';
        Write(value.items[i], out);
      }
      *out += ']';
      break;
    case ZnJsonValue::Kind::kObject:
      *out += '{';
      for (size_t i = 0; i < value.members.size(); ++i) {
        if (i != 0) *out += ',';
        ZnJsonAppendQuoted(out, value.members[i].first);
        *out += ':';
        Write(value.members[i].second, out);
      }
      *out += '}';
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  std::vector<std::string> whole = Frame(data, size, size);
  for (size_t split = 0; split < size; ++split)
    if (Frame(data, size, split) != whole) __builtin_trap();
  for (const std::string& message : whole) {
    ZnJsonValue value;
    if (!ZnJsonRead(message, &value)) continue;
    std::string again;
    Write(value, &again);
    ZnJsonValue reread;
    if (!ZnJsonRead(again, &reread)) __builtin_trap();
    std::string twice;
    Write(reread, &twice);
    if (twice != again) __builtin_trap();
  }
  return 0;
}
