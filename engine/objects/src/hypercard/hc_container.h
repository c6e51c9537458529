// The three containers a HyperCard stack comes in: the bare data fork, a
// MacBinary file and BinHex 4.0 text. Each gives the data fork and, for the
// last two, the resource fork and the Mac file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hypercard/hc_bytes.h"

enum class ZnHCContainerForm { kBare, kMacBinary, kBinHex };

struct ZnHCContainer {
  ZnHCContainerForm form = ZnHCContainerForm::kBare;
  bool has_name = false;
  std::string name;
  ZnHCBytes data_fork;
  ZnHCBytes resource_fork;
  std::vector<uint8_t> decoded;  // the decoded BinHex data the forks point into
};

// Finds the container of the file; false when it is none of the three or
// a fork lies beyond the file.
bool ZnHCOpenContainer(const uint8_t* bytes, size_t length, ZnHCContainer& r_container);
