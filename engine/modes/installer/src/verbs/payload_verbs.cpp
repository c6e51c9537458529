// The payload verbs: opening the archive (the executable's own ".payload"
// section or a ZIP file), closing it, listing and describing its members,
// extracting a member into "it" or into a file, and applying a patch member
// to a base member into a file. Failures go to the result as short texts;
// open and extract empty the result on success, the others leave it as it
// was.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/object_handle.h"
#include "foundation/file.h"
#include "foundation/foundation.h"
#include "installer/patch.h"
#include "installer/payload.h"
#include "installer/replacement_file.h"
#include "objects/object.h"
#include "script/exec_context_ops.h"
#include "verbs/verbs.h"

namespace {

constexpr ZnNativeChar kNameSeparator = 4;
// The smallest block that extraction into "it" starts with.
constexpr uint32_t kFirstBlockSize = 65536;

// The one open archive of the process. While an extraction runs (a
// "payloadProgress" handler may run any script, "payload close" included)
// a close waits until the extraction is over, so that the archive never
// goes from under its reader.
struct OpenPayload {
  ZnPayloadRef archive = nullptr;
  uint32_t extractions = 0;
  bool close_waiting = false;
};
OpenPayload s_payload;

void CloseNow() {
  ZnPayloadClose(s_payload.archive);
  s_payload.archive = nullptr;
  s_payload.close_waiting = false;
}

// Marks an extraction as running for its lifetime.
class ExtractionScope {
 public:
  ExtractionScope() { ++s_payload.extractions; }
  ~ExtractionScope() {
    if (--s_payload.extractions == 0 && s_payload.close_waiting) CloseNow();
  }
  ExtractionScope(const ExtractionScope&) = delete;
  ExtractionScope& operator=(const ExtractionScope&) = delete;
};

bool RequireOpen() {
  if (s_payload.archive != nullptr) return true;
  ZnResultSetToCString("payload not open");
  return false;
}

// Frees a native path on every path out.
class NativePath {
 public:
  explicit NativePath(ZnStringRef path) : path_(ZnVerbNativePath(path)) {}
  ~NativePath() { ZnMemoryDeallocate(path_); }
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;
  const char* get() const { return path_; }

 private:
  char* path_;
};

// ---- Extraction ----------------------------------------------------------------------

// Where an extraction's chunks go and whom it tells about them.
struct Extraction {
  ZnStringRef item;
  // The handler's target when the extraction began, held by its handle so
  // that a target deleted meanwhile is seen as gone.
  ZnObjectRef target;
  ZnNameRef message = nullptr;
  // A stored member is one piece, even when it is read from a file in
  // several: its progress is told once, when all of it came.
  bool stored = false;
  // The file being written, or null for "it".
  ZnReplacementFile* file = nullptr;
  // The bytes for "it": a block that grows by doubling (so a large member
  // costs linear time), with room for the terminator the string adds.
  ZnNativeChar* bytes = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  ~Extraction() {
    ZnMemoryDeallocate(bytes);
    ZnValueRelease(message);
  }

  bool Append(const uint8_t* chunk, uint32_t size, uint32_t total) {
    if (size == 0) return true;
    if (UINT32_MAX - 1 - count < size) return false;
    const uint64_t needed = uint64_t{count} + size + 1;
    if (needed > capacity) {
      // Doubling, but never far beyond the member's declared size.
      uint64_t grown = std::max<uint64_t>({needed, uint64_t{capacity} * 2, kFirstBlockSize});
      grown = std::min<uint64_t>(grown, std::max<uint64_t>(needed, uint64_t{total} + 1));
      void* block = nullptr;
      if (!ZnMemoryReallocate(bytes, grown, &block)) {
        ZnExecDropPendingError();
        return false;
      }
      bytes = static_cast<ZnNativeChar*>(block);
      capacity = static_cast<uint32_t>(grown);
    }
    std::memcpy(bytes + count, chunk, size);
    count += size;
    return true;
  }

  // "payloadProgress" item, bytes so far, total, to the target while it
  // exists; what its handler does is its own affair.
  void TellProgress(uint32_t so_far, uint32_t total) {
    if (stored && so_far != total) return;
    ZnObjectBase* object = target.Get();
    if (object == nullptr) return;
    if (message == nullptr && !ZnNameCreateWithNativeChars("payloadProgress", 15, &message)) {
      ZnExecDropPendingError();
      return;
    }
    ZnNumberRef delivered = nullptr;
    ZnNumberRef size = nullptr;
    if (ZnNumberCreateWithUnsignedInteger(so_far, &delivered) && ZnNumberCreateWithUnsignedInteger(total, &size))
      ZnObject::From(object)->SendMessageWith3Values(message, item, delivered, size);
    else
      ZnExecDropPendingError();
    ZnValueRelease(size);
    ZnValueRelease(delivered);
  }
};

bool TakeChunk(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t total) {
  Extraction* extraction = static_cast<Extraction*>(context);
  const bool kept = extraction->file != nullptr ? extraction->file->Write(bytes, count)
                                                : extraction->Append(bytes, count, total);
  if (!kept) return false;
  extraction->TellProgress(delivered + count, total);
  return true;
}

// The bytes that came, as native characters, become "it".
bool StoreIntoIt(ZnExecContext& context, Extraction& extraction) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithNativeCharBufferAndRelease(extraction.bytes, extraction.count, extraction.capacity, &text)) {
    ZnExecDropPendingError();
    return false;
  }
  // The string owns the block now.
  extraction.bytes = nullptr;
  const bool stored = ZnExecContextSetItToValue(context, text);
  ZnValueRelease(text);
  if (!stored) ZnExecDropPendingError();
  return stored;
}

// Extract and patch into a file touch the disk: the secure mode may forbid
// it (error 679).
bool DiskAccessAllowed(ZnExecContext& context) { return ZnExecContextEnsureDiskAccessIsAllowed(context); }

// The names joined by the separator (a member's name may be empty, so the
// list's own emptiness does not tell the first name).
struct NameList {
  ZnStringRef text = nullptr;
  bool first = true;
};

bool AppendName(void* context, ZnStringRef name) {
  NameList* list = static_cast<NameList*>(context);
  const bool separated = list->first || ZnStringAppendNativeChar(list->text, kNameSeparator);
  list->first = false;
  return separated && ZnStringAppend(list->text, name);
}

// A member in a block of its own, freed with the holder.
struct MemberBytes {
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ~MemberBytes() { std::free(bytes); }
};

}  // namespace

bool ZnVerbPayloadIsOpen() { return s_payload.archive != nullptr; }

void ZnVerbPayloadOpen(ZnExecContext&, ZnStringRef path) {
  if (s_payload.archive != nullptr) return;
  ZnPayloadRef archive = nullptr;
  if (path != nullptr) {
    NativePath native(path);
    if (native.get() == nullptr || !ZnPayloadOpenFile(native.get(), &archive)) {
      // A file that cannot be read at all, or one that is no archive.
      const bool unreadable = native.get() == nullptr || ZnPayloadGetLastError() == kZnPayloadErrorNone;
      ZnResultSetToCString(unreadable ? "could not load paylod from file" : "could not open payload");
      return;
    }
  } else {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ZnPayloadFindInExecutable(&data, &size)) {
      ZnResultSetToCString("could not find payload");
      return;
    }
    if (!ZnPayloadOpen(data, size, &archive)) {
      ZnResultSetToCString("could not open payload");
      return;
    }
  }
  s_payload.archive = archive;
  ZnResultClear();
}

void ZnVerbPayloadClose(ZnExecContext&) {
  if (s_payload.archive == nullptr) return;
  if (s_payload.extractions > 0)
    s_payload.close_waiting = true;
  else
    CloseNow();
}

void ZnVerbPayloadCloseAtExit() {
  if (s_payload.archive != nullptr) CloseNow();
}

void ZnVerbPayloadList(ZnExecContext& context) {
  if (!RequireOpen()) return;
  NameList list;
  if (!ZnStringCreateMutable(0, &list.text) || !ZnPayloadForEachName(s_payload.archive, AppendName, &list) ||
      !ZnExecContextSetItToValue(context, list.text))
    ZnExecDropPendingError();
  ZnValueRelease(list.text);
}

void ZnVerbPayloadDescribe(ZnExecContext& context, ZnStringRef item) {
  if (!RequireOpen()) return;
  ZnPayloadDescription description;
  if (!ZnPayloadLookup(s_payload.archive, item, &description)) {
    ZnResultSetToCString("describe failed");
    return;
  }
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, ",%u,%u,,%u,", description.crc32, description.uncompressed_size,
                      description.compressed_size) ||
      !ZnExecContextSetItToValue(context, text))
    ZnExecDropPendingError();
  ZnValueRelease(text);
}

void ZnVerbPayloadExtract(ZnExecContext& context, ZnStringRef item, ZnStringRef file) {
  if (!RequireOpen()) return;
  const bool to_file = !ZnStringIsEmpty(file);
  if (to_file && !DiskAccessAllowed(context)) return;

  Extraction extraction;
  extraction.item = item;
  extraction.target.Set(Zntarget.Get());
  extraction.stored = ZnPayloadIsStored(s_payload.archive, item);
  // The file is written beside its target and takes its place only once
  // the whole member checked out: a failure leaves an older file as it was.
  ZnReplacementFile replacement;
  bool opened = false;
  if (to_file) {
    NativePath native(file);
    opened = native.get() != nullptr && replacement.Open(native.get());
    extraction.file = &replacement;
  }
  if (ZnExecContextGetItRef(context) != nullptr && !ZnExecContextSetItToEmpty(context)) ZnExecDropPendingError();
  if (to_file && !opened) {
    ZnResultSetToCString("could not open file");
    return;
  }

  bool extracted;
  {
    ExtractionScope running;
    extracted = ZnPayloadExtract(s_payload.archive, item, TakeChunk, &extraction);
  }
  if (to_file) {
    extracted = extracted && replacement.Commit();
  } else if (extraction.count > 0 || extracted) {
    // What came is kept in "it" even when the member failed later on.
    extracted = StoreIntoIt(context, extraction) && extracted;
  }
  if (extracted)
    ZnResultClear();
  else
    ZnResultSetToCString("extract failed");
}

void ZnVerbPayloadPatch(ZnExecContext& context, ZnStringRef item, ZnStringRef base, ZnStringRef file) {
  if (!RequireOpen()) return;
  if (item == nullptr || base == nullptr || file == nullptr) {
    ZnResultSetToCString("patch failed");
    return;
  }
  if (!DiskAccessAllowed(context)) return;
  MemberBytes patch;
  MemberBytes original;
  NativePath native(file);
  // The output replaces the file only once the whole patch applied.
  const bool patched = ZnPayloadExtractToMemory(s_payload.archive, item, &patch.bytes, &patch.count) &&
                       ZnPayloadExtractToMemory(s_payload.archive, base, &original.bytes, &original.count) &&
                       native.get() != nullptr &&
                       ZnPatchApplyToFile(patch.bytes, patch.count, original.bytes, original.count, native.get());
  if (!patched) ZnResultSetToCString("patch failed");
}

char* ZnVerbNativePath(ZnStringRef path) {
  char* native = nullptr;
  if (path == nullptr || !ZnSFilePathToNative(path, &native)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return native;
}
