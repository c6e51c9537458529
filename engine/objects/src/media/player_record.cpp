// The player's record in stack files (tag 23): the file name, the selection
// times as their low 32 bits, the play rate as a fraction of ±10 in 32 bits,
// the callbacks text and the property sets. A transient player writes only
// its property sets.
#include <cmath>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/player.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// The rate over 10, times 2147483647, truncated; outside the 32 bits the
// field holds, the most negative value.
int32_t StoredRate(double rate) {
  const double value = std::trunc(rate / 10.0 * 2147483647.0);
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ZnPlayer::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  if (transient_) return SavePropertySets(handle, version);
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  const bool unicode = version >= kZnStackFileVersionUnicode;
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagPlayer, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk)
    status = ZnIOWriteString(file_name_ != nullptr ? file_name_ : kZnEmptyString, handle, unicode, 2);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(static_cast<uint32_t>(start_time_), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(static_cast<uint32_t>(end_time_), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteInt32(StoredRate(play_rate_), handle);
  if (status == kZnIOStatusOk)
    status = ZnIOWriteString(callbacks_ != nullptr ? callbacks_ : kZnEmptyString, handle, unicode, 2);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnPlayer::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  const bool unicode = version >= kZnStackFileVersionUnicode;
  ZnOwnedValue name;
  ZnOwnedValue callbacks;
  uint32_t start = 0;
  uint32_t end = 0;
  int32_t rate = 0;
  status = ZnIOReadString(name.out(), handle, unicode, 2);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt32(&start, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt32(&end, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadInt32(&rate, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadString(callbacks.out(), handle, unicode, 2);
  if (status != kZnIOStatusOk) return status;
  ZnStringRef file = static_cast<ZnStringRef>(name.take());
  if (file_name_ != nullptr) ZnValueRelease(file_name_);
  file_name_ = file;
  ZnStringRef text = static_cast<ZnStringRef>(callbacks.take());
  if (callbacks_ != nullptr) ZnValueRelease(callbacks_);
  callbacks_ = text;
  start_time_ = start;
  end_time_ = end;
  play_rate_ = rate * 10.0 / 2147483647.0;
  return LoadPropertySets(handle, version);
}
