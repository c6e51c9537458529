// The registry in the manner of the Windows registry calls, over a store of
// our own (registry_store.h): the current user's keys in
// $XDG_CONFIG_HOME/kestrova/registry (~/.config when the variable is not
// set), the machine's and the classes' in /var/lib/kestrova/registry, one
// file per root in those folders. Every call reads the root's file under a
// shared lock; every change rewrites it whole (a new file renamed over the
// old one) under an exclusive lock, so that other processes see a change
// whole or not at all. A file that cannot be read as a store is never
// written over: calls on its root fail with ERROR_BADDB. Names are UTF-8;
// values are a type number and bytes, taken and given back as they are.
#pragma once

#include <cstdint>

#include "winapi/kernel.h"

struct ZnRegistryHandle;
using HKEY = ZnRegistryHandle*;
using LONG = int32_t;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

enum : LONG {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_ACCESS_DENIED = 5,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_MORE_DATA = 234,
  ERROR_NO_MORE_ITEMS = 259,
  ERROR_BADDB = 1009,
  ERROR_KEY_DELETED = 1018,
};

// The registry's value types.
enum : DWORD {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_DWORD_BIG_ENDIAN = 5,
  REG_LINK = 6,
  REG_MULTI_SZ = 7,
  REG_RESOURCE_LIST = 8,
  REG_QWORD = 11,
};

// Opens the key below the parent (a root or an open key); ERROR_FILE_NOT_FOUND
// when it does not exist. A null or empty sub-key opens the parent again.
LONG RegOpenKeyExA(HKEY parent, const char* sub_key, HKEY* r_key);
// Opens the key, making it (and the keys above it) when missing.
LONG RegCreateKeyExA(HKEY parent, const char* sub_key, HKEY* r_key);
LONG RegCloseKey(HKEY key);
// The value's type and bytes. With null data only the size is given; with
// too little room, ERROR_MORE_DATA and the size needed. A null or empty
// name is the key's default value.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* r_type, uint8_t* r_data, DWORD* x_size);
LONG RegSetValueExA(HKEY key, const char* name, DWORD type, const uint8_t* data, DWORD size);
LONG RegDeleteValueA(HKEY key, const char* name);
// Deletes the key below the parent with everything under it.
LONG RegDeleteTreeA(HKEY parent, const char* sub_key);
// The name of the subkey at the index: ERROR_NO_MORE_ITEMS past the last,
// ERROR_MORE_DATA (and the size needed, without the zero) when *x_size
// (counting the zero) is too small.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* r_name, DWORD* x_size);
// The number of subkeys and the length of the longest subkey name.
LONG RegQueryInfoKeyA(HKEY key, DWORD* r_subkey_count, DWORD* r_longest_subkey_name);

// Not in the Windows registry: whether the key below the root could be
// deleted by this process (it does not exist, or its root's store may be
// rewritten).
bool ZnRegistryCanDeleteKey(HKEY root, const char* sub_key);
// Seams for tests: the folders of the current user's store and of the
// machine's (null: the default one).
void ZnRegistrySetStoreFolders(const char* user_folder, const char* machine_folder);
