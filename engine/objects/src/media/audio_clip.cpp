// The audio clip object: its samples, its record (tag 20), its import and
// its property table.
#include "objects/audio_clip.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/foundation.h"
#include "media/audio_import.h"
#include "media/media_names.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/property_descriptors.h"
#include "script/exec_context_ops.h"

// Holds a sound as a malloc'd block of samples with its format and loudness, plus an optional
// saved copy that can be put back. Import replaces the sound from a file's bytes, and Save and
// Load carry it through the stack file, where both must treat the fields in the same order. The
// property table at the end gives scripts the size, destination and loudness, and its setters go
// through the clip's own methods so that the flags follow.
ZnAudioClip::ZnAudioClip() = default;

// Each clip owns its samples, so they are duplicated. If memory runs out the new clip has size 0
// but keeps the format and loudness; the source's saved copy is not taken over.
ZnAudioClip::ZnAudioClip(const ZnAudioClip& source)
    : ZnObject(source), format_(source.format_), loudness_(source.loudness_) {
  if (source.size_ > 0) {
    data_ = static_cast<uint8_t*>(std::malloc(source.size_));
    if (data_ != nullptr) {
      std::memcpy(data_, source.data_, source.size_);
      size_ = source.size_;
    }
  }
}

ZnAudioClip* ZnAudioClip::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeAudioClip ? static_cast<ZnAudioClip*>(object)
                                                                          : nullptr;
}

bool ZnAudioClip::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnAudioClip(this); }

void ZnAudioClip::SetLoudness(int32_t loudness) {
  loudness_ = static_cast<uint16_t>(loudness > 100 ? 100 : loudness < 0 ? 0 : loudness);
  // Full loudness is not stored: 150 is clamped to 100 and clears the flag, while -5 becomes 0 and
  // sets it. Save and Load consult this flag to know whether the loudness field is present.
  ChangeFlags(loudness_ != 100, kZnAudioClipFlagLoudnessSaved);
}

void ZnAudioClip::FreeSavedCopy() {
  std::free(saved_data_);
  saved_data_ = nullptr;
  saved_size_ = 0;
}

void ZnAudioClip::RestoreSavedCopy() {
  if (saved_data_ == nullptr) return;
  std::free(data_);
  // Ownership moves from the saved pointer to data_, which is why the saved one is cleared below
  // instead of freed.
  data_ = saved_data_;
  size_ = saved_size_;
  format_ = saved_format_;
  saved_data_ = nullptr;
  saved_size_ = 0;
}

// The steps that return false come before the first change, so a failed import leaves the old
// sound in place. A result without samples is accepted and leaves the clip empty.
bool ZnAudioClip::Import(ZnStringRef name, const uint8_t* bytes, uint32_t size) {
  ZnAudioImport import;
  import.format = format_;
  if (!ZnAudioImportDecode(bytes, size, &import)) return false;
  uint8_t* samples = nullptr;
  if (import.size > 0) {
    samples = static_cast<uint8_t*>(std::malloc(import.size));
    if (samples == nullptr) return false;
    // Copied, so the clip does not depend on the caller's buffer afterwards.
    std::memcpy(samples, bytes + import.offset, import.size);
  }
  // Without this, the next Save would restore the old saved copy over the newly imported sound.
  FreeSavedCopy();
  std::free(data_);
  data_ = samples;
  size_ = import.size;
  format_ = import.format;
  ZnMediaNameAfterPath(*this, name);
  return true;
}

// ---- The record ---------------------------------------------------------------------------

int32_t ZnAudioClip::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  // Saving changes the clip in memory too: a saved copy replaces the current samples and format
  // before anything is written.
  RestoreSavedCopy();
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    // The caller learns of the failure through the status, so the pending error is dropped.
    // Nothing has been written at this point.
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagAudioClip, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(size_, handle);
  // The size has already been written, so an empty clip is recorded as a size of 0 with no block
  // after it.
  if (status == kZnIOStatusOk && size_ > 0) status = ZnIOWriteBlock(data_, size_, 1, handle);
  for (uint16_t value : {format_.format, format_.channels, format_.sample_size, format_.rate})
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(value, handle);
  if (status == kZnIOStatusOk && (GetFlags() & kZnAudioClipFlagLoudnessSaved) != 0)
    status = ZnIOWriteUInt16(loudness_, handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnAudioClip::Load(ZnIOHandle* handle, uint32_t version) {
  // Must come first, because the flags tested further down belong to the object record.
  int32_t status = ZnObject::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  uint32_t size = 0;
  uint8_t* data = nullptr;
  // Read into locals, so a failed read leaves the present samples alone. A failure after this
  // block leaves the new samples with a format that may be only partly read.
  status = ZnIOReadSizedBlock(&data, &size, handle);
  if (status != kZnIOStatusOk) return status;
  FreeSavedCopy();
  std::free(data_);
  data_ = data;
  size_ = size;
  for (uint16_t* value : {&format_.format, &format_.channels, &format_.sample_size, &format_.rate})
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(value, handle);
  if (status == kZnIOStatusOk && (GetFlags() & kZnAudioClipFlagLoudnessSaved) != 0)
    status = ZnIOReadUInt16(&loudness_, handle);
  if (status != kZnIOStatusOk) return status;
  return LoadPropertySets(handle, version);
}

// ---- Properties ---------------------------------------------------------------------------

namespace {

using namespace zn_property_rows;

// The accessors below use the result unchecked, so the target has to be an audio clip.
ZnAudioClip* Of(const ZnPropertyTarget& target) { return ZnAudioClip::From(target.object); }

void GetSize(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_size) { *r_size = Of(target)->GetSize(); }

// The values run opposite to the flag: a set external flag reads as 0 and a clear one as 1.
constexpr ZnExecEnumEntry kDestinationEntries[] = {{"external", 0, false}, {"internal", 1, false}};
const ZnExecEnumTypeInfo kDestinationType = {"Interface.PlayDestination", 2, kDestinationEntries};

void GetDestination(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_destination) {
  *r_destination = (Of(target)->GetFlags() & kZnAudioClipFlagExternal) != 0 ? 0 : 1;
}
void SetDestination(ZnExecContext&, const ZnPropertyTarget& target, uint32_t destination) {
  Of(target)->ChangeFlags(destination == 0, kZnAudioClipFlagExternal);
}

void GetLoudness(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_loudness) {
  *r_loudness = Of(target)->GetLoudness();
}
void SetLoudness(ZnExecContext&, const ZnPropertyTarget& target, int32_t loudness) {
  // Out-of-range values are clamped there rather than refused.
  Of(target)->SetLoudness(loudness);
}

const ZnObjectPropertyInfo kAudioClipRows[] = {
    Both(354, kUInt32, nullptr, Op<&GetSize>("AudioClip.Size"), kReadOnly, "size"),
    Both(42, kEnum, &kDestinationType, Op<&GetDestination>("AudioClip.PlayDestination"),
         Op<&SetDestination>("AudioClip.SetPlayDestination"), "playdestination"),
    Both(41, kInt16, nullptr, Op<&GetLoudness>("AudioClip.PlayLoudness"),
         Op<&SetLoudness>("AudioClip.SetPlayLoudness"), "playloudness"),
};

// The row count is computed from the array, so adding a row needs no second change.
const ZnPropertyTable kAudioClipPropertyTable = {&kZnRootPropertyTable, sizeof kAudioClipRows / sizeof kAudioClipRows[0],
                                                 kAudioClipRows};

}  // namespace

const ZnPropertyTable* ZnAudioClip::GetPropertyTable() const { return &kAudioClipPropertyTable; }
