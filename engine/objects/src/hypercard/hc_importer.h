// Reading a HyperCard stack file: the container (a bare data fork, MacBinary
// or BinHex 4.0), the data fork's blocks and the resource fork, into a plain
// description of the stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hypercard/hc_bitmap.h"
#include "hypercard/hc_bytes.h"
#include "hypercard/hc_container.h"
#include "hypercard/hc_stack.h"

class ZnHCImporter {
 public:
  explicit ZnHCImporter(std::string name);

  // Parses the whole file: 0 on success, 2 when the file cannot be imported.
  uint32_t Parse(const uint8_t* bytes, size_t length);

  const ZnHCStack& stack() const { return stack_; }
  ZnHCStack& stack() { return stack_; }

 private:
  bool ParseBlocks(ZnHCBytes fork, ZnHCContainerForm form);
  bool ParseBlock(ZnHCBytes block, ZnHCContainerForm form);
  void CollectCardOrder();

  ZnHCStack stack_;
  ZnHCPatternBytes patterns_;
  // Bitmaps are decoded up to this many bytes in all, whatever the file claims.
  size_t bitmap_bytes_left_ = size_t(1) << 28;
};

// Reads a HyperCard stack file: empties the status text, reports the
// loading line and parses. 0 with r_stack filled, or 2.
uint32_t ZnHCReadStackFile(const std::string& name, const uint8_t* bytes, size_t length, ZnHCStack& r_stack);
