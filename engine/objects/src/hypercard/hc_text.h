// Text, script and text-style conversion of HyperCard data: Mac OS Roman
// bytes to the native character set with carriage returns as line feeds.
#pragma once

#include <cstdint>
#include <string>

// Field text, names of fonts: the character table, CR to LF.
std::string ZnHCConvertText(const std::string& mac_text);
// Scripts: as text, but the not-equal, less-or-equal, greater-or-equal and
// not signs become "<>", "<=", ">=" and the backslash.
std::string ZnHCConvertScript(const std::string& mac_text);
// A HyperCard text style word as the engine's 16-bit font style.
uint16_t ZnHCConvertTextStyle(uint16_t style);
