// What the host of a browser provides besides drawing: the answer to an
// HTTP credentials challenge. The host shows the prompt (a dialog on a
// desktop); without a provider no credentials are given and the request is
// cancelled.
#pragma once

#include <string>

struct ZnBrowserCredentialsPrompt {
  std::string caption;   // "Authentication Required"
  std::string message;   // "To view this page, you must log into this area on HOST[:PORT]"
  std::string realm;     // the realm, or "(unknown)"
  std::string security;  // whether the password travels securely
  std::string user_label;
  std::string password_label;
  std::string ok_label;
  std::string cancel_label;
  // The view the browser was made in (its window), which the prompt
  // belongs to; null when there is none.
  void* parent_view = nullptr;
};

// Answers true with the user's entries when the prompt was accepted.
typedef bool (*ZnBrowserCredentialsProvider)(const ZnBrowserCredentialsPrompt& prompt, std::string* r_user,
                                             std::string* r_password);
void ZnBrowserHostSetCredentialsProvider(ZnBrowserCredentialsProvider provider);
ZnBrowserCredentialsProvider ZnBrowserHostGetCredentialsProvider();

// The prompt's texts for a challenge from url (its host and port are
// shown) with the realm and the index of the scheme in "basic", "digest",
// "ntlm", "negotiate", "spdyproxy". False when the URL has no host or its
// port is not a decimal number.
bool ZnBrowserMakeCredentialsPrompt(const std::string& url, const std::string& realm, int scheme_index,
                                    ZnBrowserCredentialsPrompt* r_prompt);

// Overwrites the text with zeros before it is cleared, for credentials that
// must not stay in memory in the clear.
void ZnBrowserWipeSecret(std::string* x_text);
