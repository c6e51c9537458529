// The payload tests' fixture: an archive opened from bytes, in memory or
// from a file as the test's parameter says, and a consumer that records
// what it was given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/payload.h"
#include "installer_test_support.h"

namespace installer_test {

enum class Source { kMemory, kFile };

struct Delivery {
  Bytes bytes;
  // One {count, delivered before} per call, and the totals seen.
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  std::vector<uint32_t> totals;
};

bool Record(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t total);

class PayloadTest : public testing::TestWithParam<Source> {
 protected:
  void TearDown() override;
  // Opens the bytes as an archive (kept open until the test ends).
  bool Open(const Bytes& bytes);
  bool Extract(const std::string& name, Delivery* r_delivery);
  // The archive's file (file source) or a fresh file holding the bytes.
  std::string ArchivePath() const { return folder_.Path("archive.zip"); }

  TemporaryFolder folder_;
  Bytes bytes_;
  ZnPayloadRef archive_ = nullptr;
};

std::string SourceName(const testing::TestParamInfo<Source>& info);

}  // namespace installer_test
