// The registry store's tree, its names and its file form.
#include "winapi/registry_store.h"

#include <cstring>

namespace {

constexpr char kMagic[4] = {'K', 'R', 'E', 'G'};
constexpr uint32_t kVersion = 1;

// The next code point of the UTF-8 text (a byte that does not begin a
// well-formed sequence stands for itself).
uint32_t NextCodePoint(const std::string& text, size_t* x_index) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = *x_index;
  uint32_t c = p[i];
  size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
  if (extra == 0 || extra == 9) {
    *x_index = i + 1;
    return c;
  }
  uint32_t code = c & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (p[i + k] & 0xC0) != 0x80) {
      *x_index = i + 1;
      return c;
    }
    code = (code << 6) | (p[i + k] & 0x3F);
  }
  *x_index = i + extra + 1;
  return code;
}

uint32_t Fold(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs its letters: upper case first, except in the
    // runs that start on an odd code point.
    bool odd_run = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_run ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool Number(uint32_t* r_value) {
    if (size_ - offset_ < 4) return false;
    *r_value = static_cast<uint32_t>(bytes_[offset_]) | (static_cast<uint32_t>(bytes_[offset_ + 1]) << 8) |
               (static_cast<uint32_t>(bytes_[offset_ + 2]) << 16) |
               (static_cast<uint32_t>(bytes_[offset_ + 3]) << 24);
    offset_ += 4;
    return true;
  }
  bool Bytes(std::string* r_bytes) {
    uint32_t length = 0;
    if (!Number(&length) || length > size_ - offset_) return false;
    r_bytes->assign(reinterpret_cast<const char*>(bytes_ + offset_), length);
    offset_ += length;
    return true;
  }
  // A count of records that each take at least the given bytes.
  bool Count(uint32_t least, uint32_t* r_count) {
    return Number(r_count) && static_cast<uint64_t>(*r_count) * least <= size_ - offset_;
  }
  bool AtEnd() const { return offset_ == size_; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

bool ReadKey(Reader& reader, uint32_t depth, ZnRegistryKey* r_key) {
  if (depth > kZnRegistryMostDepth) return false;
  if (!reader.Bytes(&r_key->name) || r_key->name.size() > kZnRegistryMostKeyName) return false;
  uint32_t count = 0;
  // A value takes at least three numbers; a key three too.
  if (!reader.Count(12, &count)) return false;
  r_key->values.resize(count);
  for (ZnRegistryValue& value : r_key->values) {
    if (!reader.Bytes(&value.name) || !reader.Number(&value.type) || !reader.Bytes(&value.data)) return false;
  }
  if (!reader.Count(12, &count)) return false;
  r_key->subkeys.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    r_key->subkeys.push_back(std::make_unique<ZnRegistryKey>());
    if (!ReadKey(reader, depth + 1, r_key->subkeys.back().get())) return false;
  }
  return true;
}

void PutNumber(std::string* x_bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) x_bytes->push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutBytes(std::string* x_bytes, const std::string& bytes) {
  PutNumber(x_bytes, static_cast<uint32_t>(bytes.size()));
  *x_bytes += bytes;
}

void WriteKey(const ZnRegistryKey& key, std::string* x_bytes) {
  PutBytes(x_bytes, key.name);
  PutNumber(x_bytes, static_cast<uint32_t>(key.values.size()));
  for (const ZnRegistryValue& value : key.values) {
    PutBytes(x_bytes, value.name);
    PutNumber(x_bytes, value.type);
    PutBytes(x_bytes, value.data);
  }
  PutNumber(x_bytes, static_cast<uint32_t>(key.subkeys.size()));
  for (const auto& subkey : key.subkeys) WriteKey(*subkey, x_bytes);
}

}  // namespace

bool ZnRegistryNamesEqual(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (Fold(NextCodePoint(a, &i)) != Fold(NextCodePoint(b, &j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool ZnRegistrySplitKeyPath(const std::string& path, std::vector<std::string>* r_parts) {
  r_parts->clear();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      if (end - start > kZnRegistryMostKeyName) return false;
      r_parts->push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return r_parts->size() <= kZnRegistryMostDepth;
}

bool ZnRegistryStoreParse(const uint8_t* bytes, size_t size, ZnRegistryKey* r_root) {
  *r_root = ZnRegistryKey{};
  if (size < 8 || std::memcmp(bytes, kMagic, 4) != 0) return false;
  Reader reader(bytes + 4, size - 4);
  uint32_t version = 0;
  if (!reader.Number(&version) || version != kVersion) return false;
  if (!ReadKey(reader, 0, r_root) || !reader.AtEnd()) {
    *r_root = ZnRegistryKey{};
    return false;
  }
  return true;
}

std::string ZnRegistryStoreWrite(const ZnRegistryKey& root) {
  std::string bytes(kMagic, 4);
  PutNumber(&bytes, kVersion);
  WriteKey(root, &bytes);
  return bytes;
}

ZnRegistryKey* ZnRegistryFindKey(ZnRegistryKey* root, const std::vector<std::string>& parts) {
  ZnRegistryKey* key = root;
  for (const std::string& part : parts) {
    ZnRegistryKey* next = nullptr;
    for (const auto& subkey : key->subkeys) {
      if (ZnRegistryNamesEqual(subkey->name, part)) {
        next = subkey.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    key = next;
  }
  return key;
}

ZnRegistryKey* ZnRegistryMakeKey(ZnRegistryKey* root, const std::vector<std::string>& parts) {
  ZnRegistryKey* key = root;
  for (const std::string& part : parts) {
    ZnRegistryKey* next = nullptr;
    for (const auto& subkey : key->subkeys) {
      if (ZnRegistryNamesEqual(subkey->name, part)) {
        next = subkey.get();
        break;
      }
    }
    if (next == nullptr) {
      key->subkeys.push_back(std::make_unique<ZnRegistryKey>());
      next = key->subkeys.back().get();
      next->name = part;
    }
    key = next;
  }
  return key;
}

ZnRegistryValue* ZnRegistryFindValue(ZnRegistryKey* key, const std::string& name) {
  for (ZnRegistryValue& value : key->values)
    if (ZnRegistryNamesEqual(value.name, name)) return &value;
  return nullptr;
}
