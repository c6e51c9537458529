// The video clip object: its bytes, its record (tag 21), its temporary
// file and its property table.
#include "objects/video_clip.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/foundation.h"
#include "media/media_names.h"
#include "media/media_scales.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "script/exec_context_ops.h"

// Keeps a clip's bytes in one malloc'ed buffer owned by the object, with a frame rate and a scale
// whose presence is recorded in the object's flags. SetData replaces the bytes for copying, import
// and the text property, while Load adopts the buffer it reads from the stack file. The same flags
// decide which optional fields Save writes and Load expects, so both must keep the same order and
// conditions. The property functions at the end adapt these methods to the property table and
// report failures through the context's status.
ZnVideoClip::ZnVideoClip() = default;

ZnVideoClip::ZnVideoClip(const ZnVideoClip& source)
    : ZnObject(source), frame_rate_(source.frame_rate_), scale_(source.scale_) {
  // The copy needs a buffer of its own because each destructor frees its data_. SetData also frees
  // the previous data_, so the member has to start out null.
  SetData(source.data_, source.size_);
}

ZnVideoClip::~ZnVideoClip() { std::free(data_); }

ZnVideoClip* ZnVideoClip::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeVideoClip ? static_cast<ZnVideoClip*>(object)
                                                                          : nullptr;
}

bool ZnVideoClip::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnVideoClip(this); }

// The new buffer is filled before the old one is freed, so a failed allocation leaves the clip
// unchanged. A size of 0 ends with a null data_ and does not read bytes.
bool ZnVideoClip::SetData(const uint8_t* bytes, uint32_t size) {
  uint8_t* copy = nullptr;
  if (size > 0) {
    copy = static_cast<uint8_t*>(std::malloc(size));
    if (copy == nullptr) return false;
    std::memcpy(copy, bytes, size);
  }
  std::free(data_);
  data_ = copy;
  size_ = size;
  return true;
}

bool ZnVideoClip::Import(ZnStringRef name, const uint8_t* bytes, uint32_t size) {
  ZnMediaNameAfterPath(*this, name);
  return SetData(bytes, size);
}

// False means that no rate is set and leaves *r_rate untouched; a rate of 0 with the flag on still
// counts as set.
bool ZnVideoClip::GetFrameRate(uint16_t* r_rate) const {
  if ((GetFlags() & kZnVideoClipFlagFrameRate) == 0) return false;
  *r_rate = frame_rate_;
  return true;
}

// Null lowers the flag and zeroes the field, after which Save leaves the rate out of the record.
void ZnVideoClip::SetFrameRate(const uint16_t* rate) {
  ChangeFlags(rate != nullptr, kZnVideoClipFlagFrameRate);
  frame_rate_ = rate != nullptr ? *rate : 0;
}

void ZnVideoClip::SetScale(double scale) {
  scale_ = scale;
  ChangeFlags(true, kZnVideoClipFlagScale);
}

// On success the file stays on disk and the caller has to remove it. An empty clip makes no file,
// and *r_path changes only on success.
bool ZnVideoClip::WriteTemporaryFile(std::string* r_path) const {
  if (size_ == 0) return false;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") + "/videoclip-XXXXXX";
  // mkstemp makes the file with mode 0600.
  const int fd = mkstemp(path.data());
  if (fd < 0) return false;
  uint32_t done = 0;
  while (done < size_) {
    // write may take fewer bytes than asked: of 10000 bytes, a first write of 4096 leaves 5904 to
    // send from offset 4096. An interrupted call is repeated; another error or a zero result ends
    // the loop with done short of size_.
    const ssize_t written = write(fd, data_ + done, size_ - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<uint32_t>(written);
  }
  // close can report a write error that came late, so its result counts as much as the byte total,
  // and either failure removes the file.
  const bool closed = close(fd) == 0;
  if (done != size_ || !closed) {
    unlink(path.c_str());
    return false;
  }
  *r_path = path;
  return true;
}

// ---- The record ---------------------------------------------------------------------------

int32_t ZnVideoClip::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  // The record is filled before the tag goes out, so a failure here leaves nothing of this clip in
  // the file.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagVideoClip, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  // The size is written even when it is 0, since Load reads a sized block in every case.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(size_, handle);
  if (status == kZnIOStatusOk && size_ > 0) status = ZnIOWriteBlock(data_, size_, 1, handle);
  if (status == kZnIOStatusOk && (GetFlags() & kZnVideoClipFlagFrameRate) != 0)
    status = ZnIOWriteUInt16(frame_rate_, handle);
  if (status == kZnIOStatusOk && (GetFlags() & kZnVideoClipFlagScale) != 0)
    status = ZnIOWriteInt32(ZnMediaScaleToStored(scale_), handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  return status;
}

int32_t ZnVideoClip::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnObject::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  uint32_t size = 0;
  uint8_t* data = nullptr;
  // Reading into locals keeps the old bytes if the block cannot be read. On success the clip takes
  // over the buffer and later frees it with std::free.
  status = ZnIOReadSizedBlock(&data, &size, handle);
  if (status != kZnIOStatusOk) return status;
  std::free(data_);
  data_ = data;
  size_ = size;
  // ZnObject::Load has to run first, because the flags alone tell whether a rate, and then a
  // scale, follows the bytes. A wrong flag would shift the reads after it.
  if ((GetFlags() & kZnVideoClipFlagFrameRate) != 0) {
    status = ZnIOReadUInt16(&frame_rate_, handle);
    if (status != kZnIOStatusOk) return status;
  }
  if ((GetFlags() & kZnVideoClipFlagScale) != 0) {
    int32_t scaled = 0;
    status = ZnIOReadInt32(&scaled, handle);
    if (status != kZnIOStatusOk) return status;
    scale_ = ZnMediaScaleFromStored(scaled);
  }
  return LoadPropertySets(handle, version);
}

// ---- Properties ---------------------------------------------------------------------------

namespace {

using namespace zn_property_rows;

// The result is null for another type of object and the functions below use it unchecked, so the
// rows are for video clip targets only.
ZnVideoClip* Of(const ZnPropertyTarget& target) { return ZnVideoClip::From(target.object); }

void GetDontRefresh(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = (Of(target)->GetFlags() & kZnVideoClipFlagDontRefresh) != 0;
}
void SetDontRefresh(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->ChangeFlags(on, kZnVideoClipFlagDontRefresh);
}

// *x_rate arrives pointing at storage for the number. A set rate is written through it; an absent
// one is reported by nulling the pointer itself.
void GetFrameRate(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_rate) {
  uint16_t rate = 0;
  if (Of(target)->GetFrameRate(&rate))
    **x_rate = rate;
  else
    *x_rate = nullptr;
}
void SetFrameRate(ZnExecContext&, const ZnPropertyTarget& target, const uint32_t* rate) {
  const uint16_t value = rate != nullptr ? static_cast<uint16_t>(*rate) : 0;
  Of(target)->SetFrameRate(rate != nullptr ? &value : nullptr);
}

void GetScale(ZnExecContext&, const ZnPropertyTarget& target, double* r_scale) { *r_scale = Of(target)->GetScale(); }
void SetScale(ZnExecContext&, const ZnPropertyTarget& target, double scale) { Of(target)->SetScale(scale); }

void GetSize(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_size) {
  *r_size = static_cast<int32_t>(Of(target)->GetSize());
}

void GetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  ZnVideoClip* clip = Of(target);
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(clip->GetData()), clip->GetSize(), r_text)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}
void SetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(text, &chars, &count)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return;
  }
  if (!Of(target)->SetData(reinterpret_cast<const uint8_t*>(chars), count)) context.status = kZnExecStatusError;
  // SetData made its own copy, so the converted characters are freed here whether or not it
  // succeeded.
  ZnMemoryDeallocate(chars);
}

const ZnObjectPropertyInfo kVideoClipRows[] = {
    Both(408, kBool, nullptr, Op<&GetDontRefresh>("VideoClip.DontRefresh"),
         Op<&SetDontRefresh>("VideoClip.SetDontRefresh"), "dontrefresh"),
    Both(409, kOptUInt16, nullptr, Op<&GetFrameRate>("VideoClip.FrameRate"),
         Op<&SetFrameRate>("VideoClip.SetFrameRate"), "framerate"),
    Both(445, kZnPropertyKindReal, nullptr, Op<&GetScale>("VideoClip.Scale"), Op<&SetScale>("VideoClip.SetScale"),
         "scale"),
    Both(354, kInt32, nullptr, Op<&GetSize>("VideoClip.Size"), kReadOnly, "size"),
    Both(568, kString, nullptr, Op<&GetText>("VideoClip.Text"), Op<&SetText>("VideoClip.SetText"), "text"),
};

const ZnPropertyTable kVideoClipPropertyTable = {&kZnRootPropertyTable, sizeof kVideoClipRows / sizeof kVideoClipRows[0],
                                                 kVideoClipRows};

}  // namespace

const ZnPropertyTable* ZnVideoClip::GetPropertyTable() const { return &kVideoClipPropertyTable; }
