// Objects as clipboard blobs: blocks back to back, one per object, each a
// header ("QUOR" and four version characters), a big-endian body length
// and the body. A "QUOR8100" body holds one object record at 8100; a legacy
// "QUOR2700" body holds the same object at 2700, 5500 and 7000, of which a
// reader keeps the newest it reads. An object record is the
// foreign-character-set byte, the logical font table, the object's own
// record (a card's followed by its controls) and an end byte 0.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/api.h"
#include "objects/byte_layer.h"

class ZnObject;

// Writes blocks into a growing memory handle; legacy writers put objects
// that need no more than 7000 into three-record "QUOR2700" blocks.
class ZnObjectsWriter {
 public:
  explicit ZnObjectsWriter(bool legacy);
  ~ZnObjectsWriter();
  ZnObjectsWriter(const ZnObjectsWriter&) = delete;
  ZnObjectsWriter& operator=(const ZnObjectsWriter&) = delete;

  // False when the memory handle could not be made.
  bool IsValid() const { return handle_ != nullptr; }
  // One block for the object (the part names its card); a failure sets
  // the error flag and leaves a partial blob.
  void Write(ZnObject* object, uint32_t part);
  bool HasFailed() const { return failed_; }
  // The bytes written so far; the handle is closed.
  bool TakeData(ZnDataRef* r_data);

 private:
  ZnIOHandle* handle_ = nullptr;
  bool failed_ = false;
  bool legacy_;
};

// One block of the object, without the legacy form.
bool ZnObjectsToData(ZnObject* object, uint32_t part, ZnDataRef* r_data);
// One object record at the version.
int32_t ZnObjectWriteRecord(uint32_t part, ZnIOHandle* handle, ZnObject* object, uint32_t version);
// One object record read at the version; per-card data kept under card 0
// goes to the target's current card. Null on any failure (nothing kept).
ZnObject* ZnObjectFromStream(ZnIOHandle* handle, uint32_t version, ZnObject* target);
// Deletes an object read from a blob that was not pasted: a card with the
// controls it brought along.
void ZnObjectsDeleteUnpasted(ZnObject* object);
// Every object of a whole blob in order; empty (every object read deleted)
// when the blob is empty or any block fails.
std::vector<ZnObject*> ZnObjectsFromData(const uint8_t* bytes, uint32_t length, ZnObject* target);
