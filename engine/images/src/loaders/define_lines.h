// The "#define NAME VALUE" lines of XBM and of the old XPM form, with the
// symbol split into a prefix and one of the known suffixes.
#pragma once

#include <cstdint>
#include <string>

enum class ZnImageDefine { kNone, kWidth, kHeight, kXHot, kYHot, kFormat, kColors, kCharsPerPixel };

// The prefix, the meaning of the suffix (kNone for another one) and the
// value; false when the line is no valid define line.
bool ZnImageParseDefineLine(const std::string& line, std::string* r_prefix, ZnImageDefine* r_meaning,
                            int32_t* r_value);
