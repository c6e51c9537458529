// The registry's store: one file per root, a tree of keys whose names are
// compared without regard to case (and keep the case they were made with),
// each key holding named values of a type number and raw bytes, as the
// Windows registry keeps them.
//
// The file: "KREG", a 32-bit version (1), then the root key. A key is its
// name (a 32-bit length and UTF-8 bytes), its values (a 32-bit count, then
// for each its name, its 32-bit type and its bytes with their 32-bit
// length) and its subkeys (a 32-bit count, then each key). Numbers are
// little-endian; every length is checked against the bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ZnRegistryValue {
  std::string name;
  uint32_t type = 0;
  std::string data;
};

struct ZnRegistryKey {
  std::string name;
  std::vector<ZnRegistryValue> values;
  std::vector<std::unique_ptr<ZnRegistryKey>> subkeys;
};

// How deep keys may nest, and the longest key name (in bytes).
constexpr uint32_t kZnRegistryMostDepth = 512;
constexpr size_t kZnRegistryMostKeyName = 255 * 4;

// Names compared as the registry compares them: letters of either case are
// the same (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic).
bool ZnRegistryNamesEqual(const std::string& a, const std::string& b);
// The key path's parts between backslashes (empty parts are dropped);
// false for a part longer than a key name may be.
bool ZnRegistrySplitKeyPath(const std::string& path, std::vector<std::string>* r_parts);

// The store's bytes to a tree (r_root emptied first), and back.
bool ZnRegistryStoreParse(const uint8_t* bytes, size_t size, ZnRegistryKey* r_root);
std::string ZnRegistryStoreWrite(const ZnRegistryKey& root);

// Finding and making keys and values in a tree.
ZnRegistryKey* ZnRegistryFindKey(ZnRegistryKey* root, const std::vector<std::string>& parts);
ZnRegistryKey* ZnRegistryMakeKey(ZnRegistryKey* root, const std::vector<std::string>& parts);
ZnRegistryValue* ZnRegistryFindValue(ZnRegistryKey* key, const std::string& name);
