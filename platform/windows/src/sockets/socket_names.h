// Socket names and ports.
#pragma once

#include <cstdint>
#include <string>

// The parts of a socket name: what follows the first "|" is the id; before
// it, the host precedes the first ":" and the port follows it (empty when
// there is no ":").
void ZnSocketNameSplit(const std::string& name, std::string* r_host, std::string* r_port, std::string* r_id);
// The part before "|" has a ":".
bool ZnSocketNameHasPort(const std::string& name);
// A port text: a decimal number up to 65535, or a service name.
bool ZnSocketParsePort(const std::string& text, uint32_t* r_port);
bool ZnSocketServicePort(const std::string& name, uint32_t* r_port);
uint32_t ZnSocketServiceCount();
