// The credentials prompt's texts and the host's provider.
#include <cstdio>

#include "browser/browser_host.h"

namespace {
ZnBrowserCredentialsProvider s_provider = nullptr;
}

void ZnBrowserHostSetCredentialsProvider(ZnBrowserCredentialsProvider provider) { s_provider = provider; }
ZnBrowserCredentialsProvider ZnBrowserHostGetCredentialsProvider() { return s_provider; }

bool ZnBrowserMakeCredentialsPrompt(const std::string& url, const std::string& realm, int scheme_index,
                                    ZnBrowserCredentialsPrompt* r_prompt) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return false;
  std::string scheme = url.substr(0, scheme_end);
  size_t host_start = scheme_end + 3;
  size_t host_end = url.find_first_of("/?#", host_start);
  std::string authority = url.substr(host_start, host_end == std::string::npos ? std::string::npos : host_end - host_start);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority;
  std::string port;
  size_t colon = authority.rfind(':');
  size_t bracket = authority.rfind(']');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return false;
  unsigned long port_number = 0;
  if (!port.empty()) {
    if (port.size() > 5) return false;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      port_number = port_number * 10 + static_cast<unsigned long>(c - '0');
    }
  }
  bool secure = scheme == "https" || scheme_index == 1 || scheme_index == 2 || scheme_index == 3;
  char message[512];
  if (port_number != 0)
    std::snprintf(message, sizeof message, "To view this page, you must log into this area on %s:%u", host.c_str(),
                  static_cast<unsigned>(port_number));
  else
    std::snprintf(message, sizeof message, "To view this page, you must log into this area on %s", host.c_str());
  r_prompt->caption = "Authentication Required";
  r_prompt->message = message;
  r_prompt->realm = realm.empty() ? "(unknown)" : realm;
  r_prompt->security = secure ? "Your password will be sent securely." : "Your password will be sent unencrypted.";
  r_prompt->user_label = "Username:";
  r_prompt->password_label = "Password:";
  r_prompt->ok_label = "Log In";
  r_prompt->cancel_label = "Cancel";
  return true;
}

void ZnBrowserWipeSecret(std::string* x_text) {
  volatile char* chars = x_text->data();
  for (size_t i = 0; i < x_text->size(); ++i) chars[i] = '\0';
  x_text->clear();
}
