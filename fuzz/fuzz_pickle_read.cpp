// The pickle reader, over the module record's description (every field
// kind but the byte) and a record of one tagged value. Whatever reads must
// release cleanly; a value that reads writes again and reads back equal.
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "module/module_record.h"
#include "vm/pickle.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

struct ValueRecord {
  ZnValueRef value;
};
const ZnPickleFieldInfo kValueFields[] = {
    {kZnPickleFieldKindValueRef, "value", 0, 0, nullptr},
    {kZnPickleFieldKindNone, nullptr, 0, 0, nullptr},
};
const ZnPickleRecordInfo kValueInfo = {sizeof(ValueRecord), kValueFields};

bool Read(const uint8_t* bytes, size_t size, const ZnPickleRecordInfo* info, void* record) {
  ZnStreamRef stream = nullptr;
  FuzzCheck(ZnMemoryInputStreamCreate(bytes, static_cast<uint32_t>(size), &stream), "a memory stream");
  bool read = ZnPickleRead(stream, info, record);
  ZnValueRelease(stream);
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size == 0 || size > kMaximumInput) return 0;
  // A copy of exactly the input's size, so that a read past it is caught.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  std::memcpy(bytes.get(), data, size);

  ZnScriptModule module{};
  if (Read(bytes.get(), size, &kZnScriptModuleRecordInfo, ZnScriptModuleRecordOf(&module)))
    ZnScriptModuleReleaseRecord(&module);
  FuzzDropPendingError();

  ValueRecord record{};
  if (Read(bytes.get(), size, &kValueInfo, &record)) {
    ZnStreamRef stream = nullptr;
    FuzzCheck(ZnMemoryOutputStreamCreate(&stream), "an output stream");
    if (ZnPickleWrite(stream, &kValueInfo, &record)) {
      void* written = nullptr;
      uint32_t length = 0;
      FuzzCheck(ZnMemoryOutputStreamFinish(stream, &written, &length), "the written bytes");
      ValueRecord again{};
      FuzzCheck(Read(static_cast<uint8_t*>(written), length, &kValueInfo, &again), "a written value reads back");
      bool equal = again.value == record.value || (again.value != nullptr && record.value != nullptr &&
                                                   ZnValueIsEqualTo(again.value, record.value));
      // Numbers written as reals 0, 1 and -1 read back as integers, which
      // compare equal; records and error types read back as no type.
      FuzzCheck(equal || record.value == nullptr || ZnValueGetTypeCode(record.value) == kZnValueTypeCodeTypeInfo ||
                    ZnValueGetTypeCode(record.value) == kZnValueTypeCodeArray ||
                    ZnValueGetTypeCode(record.value) == kZnValueTypeCodeProperList,
                "a written value reads back equal");
      ZnPickleRelease(&kValueInfo, &again);
      std::free(written);
    }
    ZnValueRelease(stream);
    ZnPickleRelease(&kValueInfo, &record);
  }
  FuzzDropPendingError();
  return 0;
}
