// The stream value: a custom value whose payload starts with the operations
// table, the generic entry points that dispatch through it, and the stream
// library's start and stop.
#include "foundation/stream.h"

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/typeinfo.h"
#include "value/value_private.h"

// Wraps a table of operations in a custom value, so that callers can use a stream without knowing
// what lies behind it. ZnStreamCreate puts the table pointer at the front of the value's extra
// bytes, and the implementation's own state follows it. The generic calls fetch the table from the
// stream, fail when the entry they need is null and otherwise forward to it. ZnStreamsInitialize
// must run before the first stream is created, because it makes the type that stream values are
// created with.
ZnTypeInfoRef kZnStreamTypeInfo = nullptr;

namespace {

// The payload begins with the table pointer; the implementation's fields
// follow (the custom value's extra bytes are aligned for any scalar, and one
// pointer keeps that alignment good for the 64-bit fields after it).
constexpr size_t kZnStreamHeaderSize = sizeof(const ZnStreamCallbacks*);

// Returns a reference, so that the same helper reads the pointer and lets ZnStreamCreate set it.
const ZnStreamCallbacks*& CallbacksSlot(ZnStreamRef stream) {
  return *static_cast<const ZnStreamCallbacks**>(ZnValueGetExtraBytesPtr(stream));
}

// The implementation's destroy still needs its extra bytes: OutputDestroy, for one, finds the
// buffer to free through them.
void StreamValueDestroy(ZnValueRef value) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(value);
  if (callbacks != nullptr && callbacks->destroy != nullptr) callbacks->destroy(value);
}

// Streams are identity values: the copy is the stream itself.
bool StreamValueCopy(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  *r_copy = release ? value : ZnValueRetain(value);
  return true;
}

bool StreamValueEqual(ZnValueRef left, ZnValueRef right) { return left == right; }

// Equality compares addresses, so the hash is taken from the address too; equal values must hash
// alike.
uint32_t StreamValueHash(ZnValueRef value) { return ZnHashPointer(value); }

// A stream has no description; like records, asking for one fails with
// nothing pending.
bool StreamValueDescribe(ZnValueRef, ZnStringRef*) { return false; }

constexpr ZnValueCustomCallbacks kZnStreamValueCallbacks = {
    kZnCustomTypeFlagUnique, StreamValueDestroy, StreamValueCopy,    StreamValueEqual,
    StreamValueHash,         StreamValueDescribe, nullptr, nullptr,
};

}  // namespace

ZnTypeInfoRef ZnStreamTypeInfo() { return kZnStreamTypeInfo; }

// The table is kept by pointer and not copied, so it must live as long as the stream. extra_size
// covers the implementation's state alone, without the header.
bool ZnStreamCreate(const ZnStreamCallbacks* callbacks, uint32_t extra_size, ZnStreamRef* r_stream) {
  // Keeps the sum below within 32 bits. With an 8-byte header, an extra_size of 4294967290 would
  // otherwise be cut to a payload of 2 bytes.
  if (extra_size > UINT32_MAX - kZnStreamHeaderSize) return ZnErrorThrowOutOfMemory();
  ZnStreamRef stream;
  if (!ZnValueCreateCustom(kZnStreamTypeInfo, static_cast<uint32_t>(kZnStreamHeaderSize + extra_size), &stream)) {
    return false;
  }
  // Must be set before the stream is handed out, since the entry points read through the slot
  // without a null check.
  CallbacksSlot(stream) = callbacks;
  *r_stream = stream;
  return true;
}

const ZnStreamCallbacks* ZnStreamGetCallbacks(ZnStreamRef stream) { return CallbacksSlot(stream); }

void* ZnStreamGetExtraBytesPtr(ZnStreamRef stream) {
  return static_cast<unsigned char*>(ZnValueGetExtraBytesPtr(stream)) + kZnStreamHeaderSize;
}

// These four tests look only at the table. A C run-time stream has both a read and a write entry,
// so it reports both, whatever mode its FILE was opened in.
bool ZnStreamIsReadable(ZnStreamRef stream) { return CallbacksSlot(stream)->read != nullptr; }
bool ZnStreamIsWritable(ZnStreamRef stream) { return CallbacksSlot(stream)->write != nullptr; }
bool ZnStreamIsMarkable(ZnStreamRef stream) { return CallbacksSlot(stream)->mark != nullptr; }
bool ZnStreamIsSeekable(ZnStreamRef stream) { return CallbacksSlot(stream)->seek != nullptr; }

// False can mean a missing operation or a failed one. BytesRemaining looks at the table itself to
// tell the two apart.
bool ZnStreamGetAvailableForRead(ZnStreamRef stream, uint32_t* r_amount) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->get_available_for_read != nullptr && callbacks->get_available_for_read(stream, r_amount);
}

bool ZnStreamRead(ZnStreamRef stream, void* r_buffer, uint32_t size) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->read != nullptr && callbacks->read(stream, r_buffer, size);
}

bool ZnStreamGetAvailableForWrite(ZnStreamRef stream, uint32_t* r_amount) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->get_available_for_write != nullptr && callbacks->get_available_for_write(stream, r_amount);
}

bool ZnStreamWrite(ZnStreamRef stream, const void* buffer, uint32_t size) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->write != nullptr && callbacks->write(stream, buffer, size);
}

bool ZnStreamMark(ZnStreamRef stream, int32_t limit) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->mark != nullptr && callbacks->mark(stream, limit);
}

bool ZnStreamReset(ZnStreamRef stream) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->reset != nullptr && callbacks->reset(stream);
}

bool ZnStreamTell(ZnStreamRef stream, uint64_t* r_position) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->tell != nullptr && callbacks->tell(stream, r_position);
}

bool ZnStreamSeek(ZnStreamRef stream, uint64_t position) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  return callbacks->seek != nullptr && callbacks->seek(stream, position);
}

bool ZnStreamSkip(ZnStreamRef stream, uint32_t amount) {
  const ZnStreamCallbacks* callbacks = CallbacksSlot(stream);
  if (callbacks->skip != nullptr) return callbacks->skip(stream, amount);
  // Without a skip entry the move is built from tell and seek: skipping 20 at position 100 seeks
  // to 120. Whether a target past the end fails is then up to the seek entry.
  if (callbacks->tell == nullptr || callbacks->seek == nullptr) return false;
  uint64_t position;
  if (!callbacks->tell(stream, &position)) return false;
  return callbacks->seek(stream, position + amount);
}

bool ZnStreamsInitialize() {
  ZnNameRef name = ZnNAME("kestrova.lang.Stream");
  if (name == nullptr) return ZnErrorThrowOutOfMemory();
  return ZnNamedCustomTypeInfoCreate(name, kZnNullTypeInfo, &kZnStreamValueCallbacks, &kZnStreamTypeInfo);
}

void ZnStreamsFinalize() {
  ZnValueRelease(kZnStreamTypeInfo);
  kZnStreamTypeInfo = nullptr;
}
