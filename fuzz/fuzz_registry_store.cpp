// The registry's store reader and key-path splitter: any bytes read as a
// store without reading past them (every length checked against what
// remains, nesting bounded); a store that reads writes back to the same
// bytes; any text splits into parts that hold no backslash.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "winapi/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZnRegistryKey root;
  if (ZnRegistryStoreParse(data, size, &root)) {
    std::string again = ZnRegistryStoreWrite(root);
    FuzzCheck(again == std::string(reinterpret_cast<const char*>(data), size), "a store writes back as it was read");
  }
  std::vector<std::string> parts;
  std::string path(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
  if (ZnRegistrySplitKeyPath(path, &parts)) {
    for (const std::string& part : parts) {
      FuzzCheck(!part.empty() && part.find('\\') == std::string::npos, "parts hold no backslash");
      FuzzCheck(ZnRegistryNamesEqual(part, part), "a name equals itself");
    }
  }
  return 0;
}
