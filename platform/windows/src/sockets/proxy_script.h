// Proxy auto-configuration: a PAC script of JavaScript, run by duktape
// (loaded by soname at first use) in a forked helper of its own, so that a
// script that loops or eats memory is stopped by a deadline and a memory
// cap instead of holding the engine. The script sees "__dnsResolve(host)"
// (the host's first IPv4 address, or undefined) and "__myIpAddress()" (the
// first interface that is up and not a loopback, or empty) and must define
// "__FindProxyForURL(url, host)".
#pragma once

#include <string>

// Whether the script runs: its definitions are made and it evaluates
// without an error within the deadline. *r_failure says why not (duktape
// missing, the script's error, the deadline).
bool ZnProxyScriptRuns(const std::string& script, std::string* r_failure);
// What the script's __FindProxyForURL answers for the URL and host; empty
// when it answers nothing that is text, fails or runs out of time.
std::string ZnProxyScriptFind(const std::string& script, const std::string& url, const std::string& host);
