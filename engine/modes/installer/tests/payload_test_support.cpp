/*
 * Opens an archive from memory or from a file, extracts members by name and collects what the
 * consumer is given. Extract passes Record as the consumer, which appends to the Delivery it gets
 * as context and never refuses, so a false result comes from the extraction itself.
 */
#include "payload_test_support.h"

#include "foundation/value.h"

namespace installer_test {

bool Record(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t total) {
  Delivery* delivery = static_cast<Delivery*>(context);
  delivery->bytes.insert(delivery->bytes.end(), bytes, bytes + count);
  delivery->calls.emplace_back(count, delivered);
  delivery->totals.push_back(total);
  return true;
}

void PayloadTest::TearDown() {
  ZnPayloadClose(archive_);
  archive_ = nullptr;
}

bool PayloadTest::Open(const Bytes& bytes) {
  // The old archive is closed before bytes_ changes, since a memory archive was opened on that
  // very buffer.
  ZnPayloadClose(archive_);
  archive_ = nullptr;
  bytes_ = bytes;
  ZnPayloadSetLastError(kZnPayloadErrorNone);
  if (GetParam() == Source::kMemory)
    return ZnPayloadOpen(bytes_.data(), static_cast<uint32_t>(bytes_.size()), &archive_);
  EXPECT_TRUE(WriteFile(ArchivePath(), bytes_));
  return ZnPayloadOpenFile(ArchivePath().c_str(), &archive_);
}

bool PayloadTest::Extract(const std::string& name, Delivery* r_delivery) {
  ZnStringRef string = NativeString(name);
  const bool ok = ZnPayloadExtract(archive_, string, Record, r_delivery);
  ZnValueRelease(string);
  return ok;
}

std::string SourceName(const testing::TestParamInfo<Source>& info) {
  return info.param == Source::kMemory ? "Memory" : "File";
}

}  // namespace installer_test
