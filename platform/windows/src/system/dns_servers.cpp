// The DNS servers: the resolver's configuration file names them; without
// any there, the registry's NameServer value, divided at line feeds, spaces
// and commas.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "windows/win32_system.h"

namespace {

// Plain global without a lock: a new path counts from the next ConfiguredServers call, which opens
// the file afresh each time.
std::string g_resolver_configuration = "/etc/resolv.conf";

constexpr const char* kNameServerKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\NameServer";

// The addresses of the configuration's "nameserver" lines, one per line.
std::string ConfiguredServers() {
  // A file that cannot be opened makes the first getline fail, so the list stays empty and
  // GetDNSServers turns to the registry.
  std::ifstream file(g_resolver_configuration);
  std::string list;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string keyword;
    std::string address;
    // Needs two words, the first exactly "nameserver"; blank lines, comments and other settings
    // are skipped, and whatever follows the address is ignored.
    if (!(words >> keyword >> address) || keyword != "nameserver") continue;
    if (!list.empty()) list += '\n';
    list += address;
  }
  return list;
}

}  // namespace

void ZnWin32SetResolverConfigurationPath(const char* path) {
  g_resolver_configuration = path != nullptr ? path : "/etc/resolv.conf";
}

std::string ZnWin32SplitNameServers(const std::string& text) {
  std::string list;
  std::string item;
  // A flag rather than a test of list for emptiness, since the first entry may itself be empty:
  // ",a" gives an empty line and then "a".
  bool first = true;
  auto add = [&](const std::string& entry) {
    if (!first) list += '\n';
    list += entry;
    first = false;
  };
  for (char c : text) {
    // Each separator closes an item, even an empty one, so "a, b" gives "a", an empty line and
    // "b". A separator at the very end adds nothing, because the last item is added only when it
    // has text.
    if (c == '\n' || c == ' ' || c == ',') {
      add(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) add(item);
  return list;
}

bool ZnWin32System::GetDNSServers(ZnStringRef* r_list) {
  std::string list = ConfiguredServers();
  if (list.empty()) {
    ZnStringRef key = nullptr;
    if (!ZnStringCreateWithCString(kNameServerKey, &key)) {
      ZnWin32DropPendingError();
      return false;
    }
    ZnValueRef value = nullptr;
    ZnStringRef type = nullptr;
    const char* error = nullptr;
    bool queried = ZnSRegistryQuery(key, &value, &type, &error);
    ZnValueRelease(key);
    ZnValueRelease(type);
    if (!queried) return false;
    // A setting that cannot be read counts as having no servers: the call succeeds with an empty
    // string. It fails only when the query itself fails, the value is not a string or a conversion
    // fails.
    if (error != nullptr || value == nullptr) {
      ZnValueRelease(value);
      return ZnStringCopy(kZnEmptyString, r_list);
    }
    if (ZnValueGetTypeCode(value) != kZnValueTypeCodeString) {
      ZnValueRelease(value);
      return false;
    }
    char* bytes = nullptr;
    bool converted = ZnStringConvertToUTF8String(static_cast<ZnStringRef>(value), &bytes);
    ZnValueRelease(value);
    if (!converted) {
      ZnWin32DropPendingError();
      return false;
    }
    list = ZnWin32SplitNameServers(bytes);
    ZnMemoryDeallocate(bytes);
  }
  return ZnWin32StringFromUtf8(list.c_str(), r_list);
}
