// Checks the dynamic symbol table of the program it is preloaded into, before
// the program's main runs.
//
//   KESTROVA_PROBE_EXPORTS  export lists, separated by ":" (one name a line,
//                           "#" starts a comment line)
//   KESTROVA_PROBE_HIDDEN   names that must not be found
//
// Every exported name must be found by dlsym in the program itself; no hidden
// name may be found; and no defined symbol of the program's dynamic table
// outside the export lists may name a "Zn" or "kZn" identifier (checked on the
// demangled form too, since an internal C++ function would leak mangled).
// The probe prints what is wrong and ends the process with _exit: 0 when all
// holds, 1 otherwise. Without KESTROVA_PROBE_EXPORTS it does nothing.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Problems {
  int count = 0;
  void Report(const char* what, const std::string& name) {
    std::printf("dlsym probe: %s: %s\n", what, name.c_str());
    ++count;
  }
};

// Reads one name a line; blank lines and lines starting with "#" are skipped.
bool ReadNameList(const std::string& path, std::vector<std::string>& names) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t last = line.find_last_not_of(" \t\r");
    names.push_back(line.substr(first, last - first + 1));
  }
  return true;
}

std::vector<std::string> SplitPaths(const char* list) {
  std::vector<std::string> paths;
  std::string rest = list;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) paths.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

// The main program's link map: the head of the list of loaded objects.
link_map* MainProgramMap() {
  void* self = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (self == nullptr) return nullptr;
  link_map* map = nullptr;
  if (dlinfo(self, RTLD_DI_LINKMAP, &map) != 0) map = nullptr;
  dlclose(self);
  return map;
}

// True when the address belongs to the given object.
bool IsInObject(const void* address, const link_map* object) {
  Dl_info info;
  link_map* owner = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) return false;
  return owner == object;
}

// Whether an identifier that starts with "Zn" or "kZn" appears in the text
// (at the start, or after a character that cannot be part of an identifier).
bool NamesFoundationIdentifier(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) {
      const unsigned char before = static_cast<unsigned char>(text[i - 1]);
      if (before == '_' || (before >= '0' && before <= '9') || (before >= 'a' && before <= 'z') ||
          (before >= 'A' && before <= 'Z')) {
        continue;
      }
    }
    if (text.compare(i, 2, "Zn") == 0 || text.compare(i, 3, "kZn") == 0) return true;
  }
  return false;
}

// The mapped segments of one object; every read of its dynamic tables is
// checked against them.
struct Segments {
  ElfW(Addr) base = 0;
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;  // [start, end)
  const ElfW(Dyn)* dynamic = nullptr;
  size_t dynamic_count = 0;

  bool Contains(uintptr_t address, size_t size) const {
    for (const auto& [start, end] : ranges) {
      if (address >= start && address <= end && size <= end - address) return true;
    }
    return false;
  }
  // A table address from the dynamic section: the loader has usually
  // relocated it in place already; otherwise it is relative to the base.
  uintptr_t Resolve(ElfW(Addr) pointer, size_t size) const {
    if (Contains(pointer, size)) return pointer;
    if (pointer <= UINTPTR_MAX - base && Contains(pointer + base, size)) return pointer + base;
    return 0;
  }
};

int CollectMainSegments(dl_phdr_info* info, size_t, void* data) {
  auto* segments = static_cast<Segments*>(data);
  segments->base = info->dlpi_addr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type == PT_LOAD) {
      const uintptr_t start = info->dlpi_addr + header.p_vaddr;
      segments->ranges.emplace_back(start, start + header.p_memsz);
    } else if (header.p_type == PT_DYNAMIC) {
      segments->dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
      segments->dynamic_count = header.p_memsz / sizeof(ElfW(Dyn));
    }
  }
  return 1;  // the first object visited is the main program
}

// Number of entries of the dynamic symbol table, from DT_GNU_HASH: one past
// the highest index reached through any bucket's chain.
bool CountFromGnuHash(const Segments& segments, uintptr_t table, size_t& r_count) {
  if (!segments.Contains(table, 4 * sizeof(uint32_t))) return false;
  const auto* header = reinterpret_cast<const uint32_t*>(table);
  const uint32_t bucket_count = header[0];
  const uint32_t symbol_offset = header[1];
  const uint32_t bloom_count = header[2];
  uintptr_t buckets = table + 4 * sizeof(uint32_t);
  if (bloom_count > (UINTPTR_MAX - buckets) / sizeof(ElfW(Addr))) return false;
  buckets += bloom_count * sizeof(ElfW(Addr));
  if (bucket_count > (UINTPTR_MAX - buckets) / sizeof(uint32_t)) return false;
  if (!segments.Contains(buckets, bucket_count * sizeof(uint32_t))) return false;
  const uintptr_t chains = buckets + bucket_count * sizeof(uint32_t);
  const auto* bucket = reinterpret_cast<const uint32_t*>(buckets);

  uint32_t highest = 0;
  bool any = false;
  for (uint32_t i = 0; i < bucket_count; ++i) {
    if (bucket[i] == 0) continue;
    if (bucket[i] < symbol_offset) return false;
    if (!any || bucket[i] > highest) highest = bucket[i];
    any = true;
  }
  if (!any) {
    r_count = symbol_offset;
    return true;
  }
  // Walk the last chain to its end (the entry with bit 0 set).
  for (uint64_t index = highest;; ++index) {
    const uint64_t link = index - symbol_offset;
    if (link > (UINTPTR_MAX - chains) / sizeof(uint32_t)) return false;
    const uintptr_t entry = chains + link * sizeof(uint32_t);
    if (!segments.Contains(entry, sizeof(uint32_t))) return false;
    if ((*reinterpret_cast<const uint32_t*>(entry) & 1u) != 0) {
      r_count = index + 1;
      return true;
    }
  }
}

// Every defined symbol name of the main program's dynamic table.
bool ListMainDynamicSymbols(std::vector<std::string>& names) {
  Segments segments;
  dl_iterate_phdr(CollectMainSegments, &segments);
  if (segments.dynamic == nullptr ||
      !segments.Contains(reinterpret_cast<uintptr_t>(segments.dynamic),
                         segments.dynamic_count * sizeof(ElfW(Dyn)))) {
    return false;
  }
  ElfW(Addr) symtab = 0, strtab = 0, gnu_hash = 0, sysv_hash = 0;
  size_t string_size = 0, symbol_entry = sizeof(ElfW(Sym));
  for (size_t i = 0; i < segments.dynamic_count && segments.dynamic[i].d_tag != DT_NULL; ++i) {
    const ElfW(Dyn)& entry = segments.dynamic[i];
    switch (entry.d_tag) {
      case DT_SYMTAB: symtab = entry.d_un.d_ptr; break;
      case DT_STRTAB: strtab = entry.d_un.d_ptr; break;
      case DT_STRSZ: string_size = entry.d_un.d_val; break;
      case DT_SYMENT: symbol_entry = entry.d_un.d_val; break;
      case DT_GNU_HASH: gnu_hash = entry.d_un.d_ptr; break;
      case DT_HASH: sysv_hash = entry.d_un.d_ptr; break;
      default: break;
    }
  }
  if (symtab == 0 || strtab == 0 || string_size == 0 || symbol_entry < sizeof(ElfW(Sym))) return false;
  const uintptr_t strings = segments.Resolve(strtab, string_size);
  if (strings == 0) return false;

  size_t symbol_count = 0;
  bool counted = false;
  if (gnu_hash != 0) {
    const uintptr_t table = segments.Resolve(gnu_hash, 4 * sizeof(uint32_t));
    counted = table != 0 && CountFromGnuHash(segments, table, symbol_count);
  }
  if (!counted && sysv_hash != 0) {
    const uintptr_t table = segments.Resolve(sysv_hash, 2 * sizeof(uint32_t));
    if (table != 0) {
      symbol_count = reinterpret_cast<const uint32_t*>(table)[1];  // nchain
      counted = true;
    }
  }
  if (!counted) return false;
  if (symbol_count > SIZE_MAX / symbol_entry) return false;
  const uintptr_t symbols = segments.Resolve(symtab, symbol_count * symbol_entry);
  if (symbols == 0 && symbol_count != 0) return false;

  const char* string_table = reinterpret_cast<const char*>(strings);
  for (size_t i = 1; i < symbol_count; ++i) {
    const auto* symbol = reinterpret_cast<const ElfW(Sym)*>(symbols + i * symbol_entry);
    if (symbol->st_shndx == SHN_UNDEF) continue;
    if (symbol->st_name >= string_size) return false;
    const size_t room = string_size - symbol->st_name;
    const size_t length = strnlen(string_table + symbol->st_name, room);
    if (length == room) return false;  // not terminated inside the table
    names.emplace_back(string_table + symbol->st_name, length);
  }
  return true;
}

std::string Demangled(const std::string& name) {
  if (name.compare(0, 2, "_Z") != 0) return name;
  int status = 0;
  char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || text == nullptr) return name;
  std::string result = text;
  std::free(text);
  return result;
}

int RunProbe(const char* export_lists, const char* hidden_list) {
  Problems problems;
  std::vector<std::string> exports;
  for (const std::string& path : SplitPaths(export_lists)) {
    if (!ReadNameList(path, exports)) problems.Report("cannot read export list", path);
  }
  std::vector<std::string> hidden;
  if (hidden_list != nullptr && *hidden_list != '\0' && !ReadNameList(hidden_list, hidden)) {
    problems.Report("cannot read hidden-name list", hidden_list);
  }
  const std::set<std::string> exported(exports.begin(), exports.end());

  link_map* program = MainProgramMap();
  if (program == nullptr) problems.Report("cannot find", "the main program");

  for (const std::string& name : exports) {
    void* address = dlsym(RTLD_DEFAULT, name.c_str());
    if (address == nullptr) {
      problems.Report("missing export", name);
    } else if (program != nullptr && !IsInObject(address, program)) {
      problems.Report("export found outside the program", name);
    }
  }
  for (const std::string& name : hidden) {
    if (exported.count(name) != 0) {
      problems.Report("name is both exported and hidden", name);
    } else if (dlsym(RTLD_DEFAULT, name.c_str()) != nullptr) {
      problems.Report("hidden name found by dlsym", name);
    }
  }

  std::vector<std::string> symbols;
  if (!ListMainDynamicSymbols(symbols)) {
    problems.Report("cannot read", "the program's dynamic symbol table");
  }
  for (const std::string& name : symbols) {
    if (exported.count(name) != 0) continue;
    if (NamesFoundationIdentifier(name) || NamesFoundationIdentifier(Demangled(name))) {
      problems.Report("symbol exported without being listed", name + "  (" + Demangled(name) + ")");
    }
  }

  if (problems.count == 0) {
    std::printf("dlsym probe: ok: %zu exports found, %zu hidden names hidden, %zu dynamic symbols checked\n",
                exports.size(), hidden.size(), symbols.size());
  } else {
    std::printf("dlsym probe: %d problem(s)\n", problems.count);
  }
  return problems.count == 0 ? 0 : 1;
}

__attribute__((constructor)) void ProbeBeforeMain() {
  const char* export_lists = std::getenv("KESTROVA_PROBE_EXPORTS");
  if (export_lists == nullptr) return;
  const int status = RunProbe(export_lists, std::getenv("KESTROVA_PROBE_HIDDEN"));
  std::fflush(stdout);
  _exit(status);
}

}  // namespace
