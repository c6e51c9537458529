// Waits for the fields and styled text.
#include "cards/per_card_data_standin.h"

#include <new>

#include "foundation/foundation.h"

ZnPerCardData::ZnPerCardData(uint32_t card_id) : id_(card_id) {}

// The copy shares the source's value under a reference of its own and takes the whole id word, top
// bit included. It starts as a ring of one, not as a member of the source's ring.
ZnPerCardData::ZnPerCardData(const ZnPerCardData& source)
    : ZnListNode(), id_(source.id_), data_(source.data_ == nullptr ? nullptr : ZnValueRetain(source.data_)) {}

ZnPerCardData::~ZnPerCardData() {
  if (data_ != nullptr) ZnValueRelease(data_);
}

void ZnPerCardData::SetData(ZnValueRef data) {
  // Retaining first keeps the value alive when the one already held is stored again. Null clears
  // the data.
  if (data != nullptr) ZnValueRetain(data);
  if (data_ != nullptr) ZnValueRelease(data_);
  data_ = data;
}

bool ZnPerCardDataCopyRing(const ZnPerCardData* ring, ZnPerCardData*& list) {
  const ZnPerCardData* record = ring;
  if (record == nullptr) return true;
  do {
    auto* copy = new (std::nothrow) ZnPerCardData(*record);
    if (copy == nullptr) return ZnErrorThrowOutOfMemory() && false;
    copy->AppendTo(list);
    record = record->NextRecord();
  } while (record != ring);
  return true;
}

void ZnPerCardDataDeleteRing(ZnPerCardData*& list) {
  while (list != nullptr) {
    ZnPerCardData* record = list;
    record->RemoveFrom(list);
    delete record;
  }
}
