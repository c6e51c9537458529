// Strict UTF-8: what the packer accepts as UTF-8 in file names and in the
// text of script-only stacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One sequence at `*x_at`: no overlong forms, no surrogates, nothing past
// U+10FFFF. On success `*x_at` moves past it.
bool DecodeUtf8Sequence(const std::string& text, size_t* x_at, uint32_t* r_codepoint);

// Whether the whole text is made of such sequences.
bool IsUtf8(const std::string& text);
