// The registry operations of the Windows services: registry paths split
// into root, key path and value name, the roots and the value types by
// name, and values converted between the script's strings and data and the
// registry's types. Refusals come back as texts.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "winapi/registry.h"
#include "winapi/registry_store.h"

namespace {

struct Root {
  const char* name;
  // Null for the roots this system has no store for.
  const HKEY* key;
};

const Root kRoots[] = {
    {"HKEY_CLASSES_ROOT", &HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", &HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", &HKEY_LOCAL_MACHINE},
    // The 32- and 64-bit views of the machine's keys are one store here.
    {"HKEY_LOCAL_MACHINE_32", &HKEY_LOCAL_MACHINE},
    {"HKEY_LOCAL_MACHINE_64", &HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", nullptr},
    {"HKEY_PERFORMANCE_DATA", nullptr},
    {"HKEY_CURRENT_CONFIG", nullptr},
    {"HKEY_DYN_DATA", nullptr},
};

struct TypeName {
  const char* name;
  uint32_t type;
};

// In the order whose first name of a type is the name it reads as.
const TypeName kTypeNames[] = {
    {"binary", 3},       {"dword", 4},    {"dwordlittleendian", 4}, {"dwordbigendian", 5}, {"expandsz", 2},
    {"link", 6},         {"multisz", 7},  {"none", 0},              {"resourcelist", 8},   {"string", 1},
    {"sz", 1},           {"qword", 11},   {"qwordlittleendian", 11},
};

// The root's key, or null for a root that is not in the table or has no
// store here.
HKEY RootKey(const std::string& name) {
  for (const Root& root : kRoots)
    if (strcasecmp(root.name, name.c_str()) == 0) return root.key != nullptr ? *root.key : nullptr;
  return nullptr;
}

bool Utf8Of(ZnStringRef string, std::string* r_text) {
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) {
    ZnWin32DropPendingError();
    return false;
  }
  bool clean = std::memchr(bytes, 0, count) == nullptr;
  if (clean) r_text->assign(bytes, count);
  ZnMemoryDeallocate(bytes);
  return clean;
}

// Root, key path and value name: the first backslash ends the root, the
// last starts the value name.
struct KeyPath {
  std::string root;
  std::string key;
  std::string value;
  bool has_value = false;
};

KeyPath SplitFull(const std::string& path) {
  KeyPath parts;
  size_t first = path.find('\\');
  if (first == std::string::npos) {
    parts.root = path;
    return parts;
  }
  size_t last = path.rfind('\\');
  parts.root = path.substr(0, first);
  parts.has_value = true;
  parts.value = path.substr(last + 1);
  if (last > first) parts.key = path.substr(first + 1, last - first - 1);
  return parts;
}

// Root and key path: only the first backslash counts.
KeyPath SplitAtFirst(const std::string& path) {
  KeyPath parts;
  size_t first = path.find('\\');
  parts.root = path.substr(0, first);
  if (first != std::string::npos) parts.key = path.substr(first + 1);
  return parts;
}

bool MakeUnits(const char16_t* units, size_t count, ZnStringRef* r_string) {
  if (ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(units), static_cast<uint32_t>(count), r_string))
    return true;
  ZnWin32DropPendingError();
  return false;
}

// The value's bytes as a script value by type; false without memory.
bool ValueOf(uint32_t type, const std::vector<uint8_t>& bytes, ZnValueRef* r_value) {
  if (type == REG_NONE) return ZnStringCopy(kZnEmptyString, reinterpret_cast<ZnStringRef*>(r_value));
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == REG_LINK) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (type != REG_LINK) {
      size_t end = units.size();
      while (end > 0 && units[end - 1] == u'\0') --end;
      // A multi-string keeps one zero at its end.
      if (type == REG_MULTI_SZ && end < units.size()) ++end;
      units.resize(end);
    }
    return MakeUnits(units.data(), units.size(), reinterpret_cast<ZnStringRef*>(r_value));
  }
  if (ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), reinterpret_cast<ZnDataRef*>(r_value)))
    return true;
  ZnWin32DropPendingError();
  return false;
}

const char* TypeNameOf(uint32_t type) {
  for (const TypeName& entry : kTypeNames)
    if (entry.type == type) return entry.name;
  return "";
}

bool IsEmptyValue(ZnValueRef value) {
  if (value == nullptr) return true;
  uint32_t code = ZnValueGetTypeCode(value);
  if (code == kZnValueTypeCodeString) return ZnStringIsEmpty(static_cast<ZnStringRef>(value));
  if (code == kZnValueTypeCodeData) return ZnDataIsEmpty(static_cast<ZnDataRef>(value));
  return false;
}

}  // namespace

uint32_t ZnWin32RegistryTypeOfName(const char* name) {
  if (name == nullptr) return REG_SZ;
  for (const TypeName& entry : kTypeNames)
    if (strcasecmp(entry.name, name) == 0) return entry.type;
  return REG_SZ;
}

bool ZnWin32ServiceObject::QueryRegistry(ZnStringRef path, ZnValueRef* r_value, ZnStringRef* r_type,
                                         const char** r_error) {
  *r_value = nullptr;
  *r_type = nullptr;
  *r_error = nullptr;
  std::string text;
  if (!Utf8Of(path, &text)) return false;
  KeyPath parts = SplitFull(text);
  if (!parts.has_value) {
    *r_error = "no key";
    return ZnStringCopy(kZnEmptyString, reinterpret_cast<ZnStringRef*>(r_value));
  }
  HKEY root = RootKey(parts.root);
  HKEY key = nullptr;
  if (root == nullptr || RegOpenKeyExA(root, parts.key.c_str(), &key) != ERROR_SUCCESS) {
    *r_error = "bad key";
    return true;
  }
  DWORD type = 0;
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, parts.value.c_str(), &type, nullptr, &size);
  std::vector<uint8_t> bytes;
  if (status == ERROR_SUCCESS) {
    bytes.resize(size);
    status = RegQueryValueExA(key, parts.value.c_str(), &type, bytes.data(), &size);
    bytes.resize(size);
  }
  RegCloseKey(key);
  if (status == ERROR_FILE_NOT_FOUND) {
    // The path may name a key, not a value.
    std::string as_key = parts.key.empty() ? parts.value : parts.key + "\\" + parts.value;
    HKEY named = nullptr;
    if (RegOpenKeyExA(root, as_key.c_str(), &named) == ERROR_SUCCESS) {
      RegCloseKey(named);
      return ZnStringCopy(kZnEmptyString, reinterpret_cast<ZnStringRef*>(r_value)) &&
             ZnWin32StringFromUtf8("none", r_type);
    }
  }
  if (status != ERROR_SUCCESS) {
    system_->SetErrno(status);
    *r_error = "can't find key";
    return true;
  }
  if (bytes.empty()) return true;
  return ZnWin32StringFromUtf8(TypeNameOf(type), r_type) && ValueOf(type, bytes, r_value);
}

bool ZnWin32ServiceObject::SetRegistry(ZnStringRef path, ZnValueRef value, uint32_t type, const char** r_error) {
  *r_error = nullptr;
  std::string text;
  if (!Utf8Of(path, &text)) return false;
  KeyPath parts = SplitFull(text);
  HKEY root = RootKey(parts.root);
  if (root == nullptr) {
    *r_error = "bad key";
    return true;
  }
  if (parts.key.empty()) {
    *r_error = "bad key specified";
    return true;
  }
  // The value's bytes by type, before anything is written.
  std::vector<uint8_t> bytes;
  bool empty = IsEmptyValue(value);
  uint32_t code = value != nullptr ? ZnValueGetTypeCode(value) : kZnValueTypeCodeString;
  if (!empty && type != REG_NONE) {
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK || type == REG_MULTI_SZ) {
      if (code != kZnValueTypeCodeString) return false;
      ZnStringRef string = static_cast<ZnStringRef>(value);
      uint32_t length = ZnStringGetLength(string);
      bytes.reserve(2 * length + 2);
      for (uint32_t i = 0; i < length; ++i) {
        ZnChar unit = ZnStringGetCharAtIndex(string, i);
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
      }
      bytes.push_back(0);
      bytes.push_back(0);
    } else {
      if (code != kZnValueTypeCodeData) return false;
      ZnDataRef data = static_cast<ZnDataRef>(value);
      const uint8_t* start = ZnDataGetBytePtr(data);
      bytes.assign(start, start + ZnDataGetLength(data));
    }
  }
  HKEY key = nullptr;
  LONG status = RegCreateKeyExA(root, parts.key.c_str(), &key);
  if (status != ERROR_SUCCESS) {
    system_->SetErrno(status);
    *r_error = "can't create key";
    return true;
  }
  if (empty) {
    status = RegDeleteValueA(key, parts.value.c_str());
    if (status != ERROR_SUCCESS) {
      system_->SetErrno(status);
      *r_error = "can't delete value";
    }
  } else {
    status = RegSetValueExA(key, parts.value.c_str(), type, bytes.data(), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) {
      system_->SetErrno(status);
      *r_error = "can't set value";
    }
  }
  RegCloseKey(key);
  return true;
}

bool ZnWin32ServiceObject::DeleteRegistry(ZnStringRef path, const char** r_error) {
  *r_error = nullptr;
  std::string text;
  if (!Utf8Of(path, &text)) return false;
  KeyPath parts = SplitAtFirst(text);
  std::vector<std::string> key_parts;
  if (parts.key.empty() || !ZnRegistrySplitKeyPath(parts.key, &key_parts) || key_parts.empty()) {
    *r_error = "no key";
    return true;
  }
  HKEY root = RootKey(parts.root);
  if (root == nullptr) {
    *r_error = "bad key";
    return true;
  }
  LONG status = RegDeleteTreeA(root, parts.key.c_str());
  if (status != ERROR_SUCCESS) {
    system_->SetErrno(status);
    *r_error = "could not delete key";
    return true;
  }
  ZnEngineScriptSetResult(nullptr);
  return true;
}

bool ZnWin32ServiceObject::ListRegistry(ZnStringRef path, ZnStringRef* r_list, const char** r_error) {
  *r_list = nullptr;
  *r_error = nullptr;
  std::string text;
  if (!Utf8Of(path, &text)) return false;
  KeyPath parts = SplitAtFirst(text);
  HKEY root = RootKey(parts.root);
  HKEY key = nullptr;
  if (root == nullptr || RegOpenKeyExA(root, parts.key.c_str(), &key) != ERROR_SUCCESS) {
    *r_error = "bad key";
    return true;
  }
  DWORD longest = 0;
  bool listed = RegQueryInfoKeyA(key, nullptr, &longest) == ERROR_SUCCESS;
  std::string list;
  std::vector<char> name(longest + 1);
  for (DWORD index = 0; listed; ++index) {
    DWORD size = static_cast<DWORD>(name.size());
    LONG status = RegEnumKeyExA(key, index, name.data(), &size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      listed = false;
      break;
    }
    if (index > 0) list += '\n';
    list.append(name.data(), size);
  }
  RegCloseKey(key);
  return listed && ZnWin32StringFromUtf8(list.c_str(), r_list);
}

bool ZnWin32ServiceObject::CanDeleteKey(ZnStringRef path) {
  std::string text;
  if (!Utf8Of(path, &text)) return false;
  KeyPath parts = SplitAtFirst(text);
  HKEY root = RootKey(parts.root);
  return root != nullptr && ZnRegistryCanDeleteKey(root, parts.key.c_str());
}
