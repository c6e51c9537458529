/*
 * Decodes BinHex text in two stages: the first packs each four six-bit characters into three
 * bytes, and the second undoes the 0x90 runs over the whole decoded buffer.
 */
#include "hypercard/hc_binhex.h"

#include <cstring>

namespace {

const char kAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

int SixBits(uint8_t character) {
  // strchr also finds the zero that ends the alphabet, so a zero byte is ruled out first; it would
  // otherwise pass as the value 64.
  const char* found = character == 0 ? nullptr : std::strchr(kAlphabet, character);
  return found == nullptr ? -1 : int(found - kAlphabet);
}

}  // namespace

bool ZnHCDecodeBinHexCharacters(const uint8_t* text, size_t length, std::vector<uint8_t>& r_bytes) {
  int values[4];
  int count = 0;
  for (size_t i = 0; i < length && text[i] != ':'; ++i) {
    if (text[i] == '\r' || text[i] == '\n') continue;
    int value = SixBits(text[i]);
    if (value < 0) return false;
    values[count++] = value;
    if (count == 4) {
      r_bytes.push_back(uint8_t(values[0] << 2 | values[1] >> 4));
      r_bytes.push_back(uint8_t(values[1] << 4 | values[2] >> 2));
      r_bytes.push_back(uint8_t(values[2] << 6 | values[3]));
      count = 0;
    }
  }
  return true;
}

std::vector<uint8_t> ZnHCExpandBinHexRuns(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0x90) {
      out.push_back(bytes[i]);
      continue;
    }
    if (i + 1 >= bytes.size()) break;
    uint8_t count = bytes[++i];
    if (count == 0) {
      out.push_back(0x90);
    } else if (!out.empty()) {
      uint8_t repeated = out.back();
      // Counting starts at 1 because the byte is already out once: 41 90 03 gives 41 41 41.
      for (unsigned n = 1; n < count; ++n) out.push_back(repeated);
    }
  }
  return out;
}
