// The JSON reader and string quoting.
#include "devtools/json_value.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Parses JSON text into a tree of values and quotes strings for output. ZnJsonRead runs a Reader,
// a recursive descent parser whose methods share one position, at_, and on success leave it just
// past what they parsed; a false from one of them normally ends the whole parse. Lookups on the
// finished tree do not report errors: a missing member or one of another kind gives null, an empty
// view or the caller's fallback.
ZnJsonValue::ZnJsonValue() = default;
ZnJsonValue::ZnJsonValue(const ZnJsonValue&) = default;
// noexcept lets standard containers move nested values as they grow instead of copying whole
// subtrees.
ZnJsonValue::ZnJsonValue(ZnJsonValue&&) noexcept = default;
ZnJsonValue& ZnJsonValue::operator=(const ZnJsonValue&) = default;
ZnJsonValue& ZnJsonValue::operator=(ZnJsonValue&&) noexcept = default;
ZnJsonValue::~ZnJsonValue() = default;

// Members are searched in document order, so of two with the same name the first wins.
const ZnJsonValue* ZnJsonValue::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  for (const auto& member : members)
    if (member.first == key) return &member.second;
  return nullptr;
}

// The view points into this value and is good only as long as the value lives unchanged. A missing
// member and an empty string look the same to the caller.
std::string_view ZnJsonValue::Text(std::string_view key) const {
  const ZnJsonValue* value = Find(key);
  if (value == nullptr || value->kind != Kind::kString) return {};
  return value->string;
}

double ZnJsonValue::Number(std::string_view key, double fallback) const {
  const ZnJsonValue* value = Find(key);
  if (value == nullptr || value->kind != Kind::kNumber) return fallback;
  return value->number;
}

namespace {

// at_ stays at or below text_.size(); the length checks rely on that, as their subtractions are
// unsigned. Peek needs More to be true first.
class Reader {
 public:
  Reader(std::string_view text, uint32_t max_depth) : text_(text), max_depth_(max_depth) {}

  bool ReadDocument(ZnJsonValue* r_value) {
    SkipSpace();
    if (!ReadValue(r_value, 0)) return false;
    SkipSpace();
    // Text after the value, as in {} x, is an error.
    return at_ == text_.size();
  }

 private:
  bool More() const { return at_ < text_.size(); }
  char Peek() const { return text_[at_]; }

  void SkipSpace() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (text_.size() - at_ < word.size() || text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool ReadValue(ZnJsonValue* value, uint32_t depth) {
    if (!More()) return false;
    switch (Peek()) {
      case '{':
        return ReadObject(value, depth);
      case '[':
        return ReadArray(value, depth);
      case '"':
        value->kind = ZnJsonValue::Kind::kString;
        return ReadString(&value->string);
      case 't':
        value->kind = ZnJsonValue::Kind::kBoolean;
        value->boolean = true;
        return Literal("true");
      case 'f':
        value->kind = ZnJsonValue::Kind::kBoolean;
        value->boolean = false;
        return Literal("false");
      case 'n':
        value->kind = ZnJsonValue::Kind::kNull;
        return Literal("null");
      default:
        // Everything else is tried as a number, which rejects stray characters such as the ] in
        // [1,].
        return ReadNumber(value);
    }
  }

  bool ReadObject(ZnJsonValue* value, uint32_t depth) {
    // Limits recursion and so stack use. With max_depth 1, [5] is read but [[5]] is not, since the
    // inner array comes at depth 1.
    if (depth >= max_depth_) return false;
    value->kind = ZnJsonValue::Kind::kObject;
    ++at_;
    SkipSpace();
    if (More() && Peek() == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      // Also turns away a comma before the closing brace, since a name must follow it.
      if (!More() || Peek() != '"') return false;
      std::string key;
      if (!ReadString(&key)) return false;
      SkipSpace();
      if (!More() || Peek() != ':') return false;
      ++at_;
      SkipSpace();
      ZnJsonValue member;
      if (!ReadValue(&member, depth + 1)) return false;
      value->members.emplace_back(std::move(key), std::move(member));
      SkipSpace();
      if (!More()) return false;
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() != '}') return false;
      ++at_;
      return true;
    }
  }

  bool ReadArray(ZnJsonValue* value, uint32_t depth) {
    if (depth >= max_depth_) return false;
    value->kind = ZnJsonValue::Kind::kArray;
    ++at_;
    SkipSpace();
    if (More() && Peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      ZnJsonValue item;
      if (!ReadValue(&item, depth + 1)) return false;
      value->items.push_back(std::move(item));
      SkipSpace();
      if (!More()) return false;
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() != ']') return false;
      ++at_;
      return true;
    }
  }

  // Takes the digits high first, so 20aC gives 0x20AC. at_ moves only if all four are valid.
  bool ReadHex4(uint32_t* r_unit) {
    if (text_.size() - at_ < 4) return false;
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[at_ + i];
      unit <<= 4;
      if (c >= '0' && c <= '9')
        unit |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        unit |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        unit |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    at_ += 4;
    *r_unit = unit;
    return true;
  }

  // Puts 6 bits into each continuation byte and the rest into the lead byte: 0x20AC gives E2 82
  // AC.
  static void AppendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool ReadString(std::string* out) {
    ++at_;  // the opening quote
    for (;;) {
      if (!More()) return false;
      char c = Peek();
      ++at_;
      if (c == '"') return true;
      // JSON forbids raw control characters in strings. The cast keeps bytes from 0x80 up from
      // looking negative where char is signed.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (!More()) return false;
      char e = Peek();
      ++at_;
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          uint32_t unit = 0;
          if (!ReadHex4(&unit)) return false;
          // A high surrogate needs a following escape of six characters for its low half.
          if (unit >= 0xD800 && unit < 0xDC00 && text_.size() - at_ >= 6 && text_[at_] == '\\' &&
              text_[at_ + 1] == 'u') {
            size_t mark = at_;
            at_ += 2;
            uint32_t low = 0;
            if (ReadHex4(&low) && low >= 0xDC00 && low < 0xE000) {
              AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
              break;
            }
            at_ = mark;
          }
          // A lone surrogate becomes the replacement character.
          AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
          break;
        }
        default:
          return false;
      }
    }
  }

  // Follows JSON's grammar, which is narrower than strtod's: that would also accept hex, inf or a
  // leading plus. After a leading 0 no further digit is taken, so 01 stops at the 1 and the caller
  // rejects it.
  bool ReadNumber(ZnJsonValue* value) {
    size_t start = at_;
    if (More() && Peek() == '-') ++at_;
    if (!More()) return false;
    if (Peek() == '0') {
      ++at_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    } else {
      return false;
    }
    if (More() && Peek() == '.') {
      ++at_;
      if (!More() || Peek() < '0' || Peek() > '9') return false;
      while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    }
    if (More() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      if (More() && (Peek() == '+' || Peek() == '-')) ++at_;
      if (!More() || Peek() < '0' || Peek() > '9') return false;
      while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    }
    // strtod needs a terminated copy; the span is checked above.
    std::string digits(text_.substr(start, at_ - start));
    value->kind = ZnJsonValue::Kind::kNumber;
    // An overflowing number such as 1e999 becomes infinity.
    value->number = std::strtod(digits.c_str(), nullptr);
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
  uint32_t max_depth_;
};

}  // namespace

bool ZnJsonRead(std::string_view text, ZnJsonValue* r_value, uint32_t max_depth) {
  ZnJsonValue value;
  Reader reader(text, max_depth);
  // Parsed into a local, so a failure leaves the caller's value untouched.
  if (!reader.ReadDocument(&value)) return false;
  *r_value = std::move(value);
  return true;
}

void ZnJsonAppendQuoted(std::string* out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out->append("\\\""); break;
      case '\\': out->append("\\\\"); break;
      case '\n': out->append("\\n"); break;
      case '\r': out->append("\\r"); break;
      case '\t': out->append("\\t"); break;
      default:
        if (u < 0x20) {
          out->append("\\u00");
          out->push_back(kHex[u >> 4]);
          out->push_back(kHex[u & 15]);
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}
