// The registry calls over the store files: locating the files, reading them
// under a shared lock and rewriting them atomically under an exclusive one.
#include "winapi/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "winapi/registry_store.h"

struct ZnRegistryHandle {
  int root;  // 0 classes, 1 current user, 2 local machine
  std::vector<std::string> parts;
};

namespace {

ZnRegistryHandle g_classes_root{0, {}};
ZnRegistryHandle g_current_user{1, {}};
ZnRegistryHandle g_local_machine{2, {}};

constexpr const char* kRootFileNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

std::mutex g_lock;
std::string g_user_folder;
std::string g_machine_folder;

bool IsRoot(HKEY key) { return key == &g_classes_root || key == &g_current_user || key == &g_local_machine; }

std::string UserFolder() {
  if (!g_user_folder.empty()) return g_user_folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/kestrova/registry";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : "/";
  }
  return std::string(home) + "/.config/kestrova/registry";
}

std::string MachineFolder() { return g_machine_folder.empty() ? "/var/lib/kestrova/registry" : g_machine_folder; }

std::string FolderOf(int root) { return root == 1 ? UserFolder() : MachineFolder(); }

std::string FileOf(int root) { return FolderOf(root) + "/" + kRootFileNames[root]; }

bool MakeFolders(const std::string& folder, mode_t mode) {
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash != folder.size() && folder[slash] != '/') continue;
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A root's store, held while its file is locked.
class Store {
 public:
  explicit Store(int root) : root_(root) {}
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    if (lock_ >= 0) close(lock_);
  }

  // Reads the file (none yet is an empty store) under the lock; for a
  // change the folder is made first.
  LONG Load(bool change) {
    std::string folder = FolderOf(root_);
    if (change && !MakeFolders(folder, root_ == 1 ? 0700 : 0755)) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    std::string lock_path = FileOf(root_) + ".lock";
    lock_ = open(lock_path.c_str(), (change ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0600);
    if (lock_ < 0) {
      // Nothing was ever written to this root.
      if (!change && errno == ENOENT) return ERROR_SUCCESS;
      return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    }
    while (flock(lock_, change ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) return ERROR_BADDB;
    }
    int file = open(FileOf(root_).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return errno == ENOENT ? ERROR_SUCCESS : errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    std::string bytes;
    char buffer[65536];
    for (;;) {
      ssize_t got = read(file, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        close(file);
        return ERROR_BADDB;
      }
      if (got == 0) break;
      bytes.append(buffer, static_cast<size_t>(got));
    }
    close(file);
    if (bytes.empty()) return ERROR_SUCCESS;
    return ZnRegistryStoreParse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &tree_) ? ERROR_SUCCESS
                                                                                                       : ERROR_BADDB;
  }

  // Writes the tree to a new file and renames it over the old one.
  LONG Save() {
    std::string path = FileOf(root_);
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_BADDB;
    fchmod(file, root_ == 1 ? 0600 : 0644);
    std::string bytes = ZnRegistryStoreWrite(tree_);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    bool written = done == bytes.size() && fsync(file) == 0;
    close(file);
    if (!written || rename(name.data(), path.c_str()) != 0) {
      unlink(name.data());
      return ERROR_BADDB;
    }
    int folder = open(FolderOf(root_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return ERROR_SUCCESS;
  }

  ZnRegistryKey& tree() { return tree_; }

 private:
  int root_;
  int lock_ = -1;
  ZnRegistryKey tree_;
};

bool PathBelow(HKEY parent, const char* sub_key, std::vector<std::string>* r_parts) {
  *r_parts = parent->parts;
  std::vector<std::string> more;
  if (sub_key != nullptr && !ZnRegistrySplitKeyPath(sub_key, &more)) return false;
  r_parts->insert(r_parts->end(), more.begin(), more.end());
  return r_parts->size() <= kZnRegistryMostDepth;
}

LONG NewHandle(int root, std::vector<std::string> parts, HKEY* r_key) {
  auto* handle = new (std::nothrow) ZnRegistryHandle{root, std::move(parts)};
  if (handle == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  *r_key = handle;
  return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY parent, const char* sub_key, bool create, HKEY* r_key) {
  if (parent == nullptr || r_key == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> parts;
  if (!PathBelow(parent, sub_key, &parts)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(parent->root);
  LONG status = store.Load(create);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* key = ZnRegistryFindKey(&store.tree(), parts);
  if (key == nullptr) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    ZnRegistryMakeKey(&store.tree(), parts);
    status = store.Save();
    if (status != ERROR_SUCCESS) return status;
  }
  return NewHandle(parent->root, std::move(parts), r_key);
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &g_classes_root;
const HKEY HKEY_CURRENT_USER = &g_current_user;
const HKEY HKEY_LOCAL_MACHINE = &g_local_machine;

LONG RegOpenKeyExA(HKEY parent, const char* sub_key, HKEY* r_key) { return OpenOrCreate(parent, sub_key, false, r_key); }

LONG RegCreateKeyExA(HKEY parent, const char* sub_key, HKEY* r_key) { return OpenOrCreate(parent, sub_key, true, r_key); }

LONG RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  if (!IsRoot(key)) delete key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD* r_type, uint8_t* r_data, DWORD* x_size) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(key->root);
  LONG status = store.Load(false);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* found = ZnRegistryFindKey(&store.tree(), key->parts);
  if (found == nullptr) return ERROR_KEY_DELETED;
  ZnRegistryValue* value = ZnRegistryFindValue(found, name != nullptr ? name : "");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (r_type != nullptr) *r_type = value->type;
  if (x_size == nullptr) return r_data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  DWORD room = *x_size;
  *x_size = static_cast<DWORD>(value->data.size());
  if (r_data == nullptr) return ERROR_SUCCESS;
  if (room < value->data.size()) return ERROR_MORE_DATA;
  if (!value->data.empty()) std::memcpy(r_data, value->data.data(), value->data.size());
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD type, const uint8_t* data, DWORD size) {
  if (key == nullptr || (data == nullptr && size != 0)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(key->root);
  LONG status = store.Load(true);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* found = ZnRegistryFindKey(&store.tree(), key->parts);
  if (found == nullptr) return ERROR_KEY_DELETED;
  std::string value_name = name != nullptr ? name : "";
  ZnRegistryValue* value = ZnRegistryFindValue(found, value_name);
  if (value == nullptr) {
    found->values.push_back({value_name, 0, {}});
    value = &found->values.back();
  }
  value->type = type;
  value->data.assign(reinterpret_cast<const char*>(data), size);
  return store.Save();
}

LONG RegDeleteValueA(HKEY key, const char* name) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(key->root);
  LONG status = store.Load(true);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* found = ZnRegistryFindKey(&store.tree(), key->parts);
  if (found == nullptr) return ERROR_KEY_DELETED;
  ZnRegistryValue* value = ZnRegistryFindValue(found, name != nullptr ? name : "");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  found->values.erase(found->values.begin() + (value - found->values.data()));
  return store.Save();
}

LONG RegDeleteTreeA(HKEY parent, const char* sub_key) {
  if (parent == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> parts;
  if (!PathBelow(parent, sub_key, &parts) || parts.empty()) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(parent->root);
  LONG status = store.Load(true);
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::string> above(parts.begin(), parts.end() - 1);
  ZnRegistryKey* owner = ZnRegistryFindKey(&store.tree(), above);
  if (owner == nullptr) return ERROR_FILE_NOT_FOUND;
  for (size_t i = 0; i < owner->subkeys.size(); ++i) {
    if (!ZnRegistryNamesEqual(owner->subkeys[i]->name, parts.back())) continue;
    owner->subkeys.erase(owner->subkeys.begin() + static_cast<long>(i));
    return store.Save();
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* r_name, DWORD* x_size) {
  if (key == nullptr || x_size == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(key->root);
  LONG status = store.Load(false);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* found = ZnRegistryFindKey(&store.tree(), key->parts);
  if (found == nullptr) return ERROR_KEY_DELETED;
  if (index >= found->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& name = found->subkeys[index]->name;
  if (r_name == nullptr || *x_size <= name.size()) {
    *x_size = static_cast<DWORD>(name.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(r_name, name.c_str(), name.size() + 1);
  *x_size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyA(HKEY key, DWORD* r_subkey_count, DWORD* r_longest_subkey_name) {
  if (key == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_lock);
  Store store(key->root);
  LONG status = store.Load(false);
  if (status != ERROR_SUCCESS) return status;
  ZnRegistryKey* found = ZnRegistryFindKey(&store.tree(), key->parts);
  if (found == nullptr) return ERROR_KEY_DELETED;
  DWORD longest = 0;
  for (const auto& subkey : found->subkeys)
    if (subkey->name.size() > longest) longest = static_cast<DWORD>(subkey->name.size());
  if (r_subkey_count != nullptr) *r_subkey_count = static_cast<DWORD>(found->subkeys.size());
  if (r_longest_subkey_name != nullptr) *r_longest_subkey_name = longest;
  return ERROR_SUCCESS;
}

bool ZnRegistryCanDeleteKey(HKEY root, const char* sub_key) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, sub_key, &key);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  // A key that exists goes when its store can be rewritten: the folder
  // takes a new file and the lock can be taken for a change.
  std::string folder = FolderOf(root->root);
  std::string lock_path = FileOf(root->root) + ".lock";
  return access(folder.c_str(), W_OK) == 0 && access(lock_path.c_str(), W_OK) == 0;
}

void ZnRegistrySetStoreFolders(const char* user_folder, const char* machine_folder) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_user_folder = user_folder != nullptr ? user_folder : "";
  g_machine_folder = machine_folder != nullptr ? machine_folder : "";
}
