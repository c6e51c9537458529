// A list of objects held by their handles while messages run: any handler
// may take one of them out of its container or delete it, so each is
// looked up again before it is used.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "script/exec_context_ops.h"

class ZnHeldObjects {
 public:
  ZnHeldObjects() = default;
  ~ZnHeldObjects() {
    for (uint32_t i = 0; i < count_; ++i) items_[i]->Release();
    if (items_ != inline_) ZnMemoryDeallocate(items_);
  }
  ZnHeldObjects(const ZnHeldObjects&) = delete;
  ZnHeldObjects& operator=(const ZnHeldObjects&) = delete;

  // False when memory ran out: the caller goes on with the objects held so
  // far.
  bool Add(ZnObject* object) {
    ZnObjectHandle* handle = object->GetHandle();
    if (handle == nullptr) return true;
    if (count_ == capacity_) {
      ZnObjectHandle** grown = nullptr;
      if (!ZnMemoryNewArray(capacity_ * 2, grown)) {
        ZnExecDropPendingError();
        return false;
      }
      for (uint32_t i = 0; i < count_; ++i) grown[i] = items_[i];
      if (items_ != inline_) ZnMemoryDeallocate(items_);
      items_ = grown;
      capacity_ *= 2;
    }
    handle->Retain();
    items_[count_++] = handle;
    return true;
  }
  uint32_t Count() const { return count_; }
  // The object while it exists, else null.
  ZnObject* At(uint32_t index) const { return ZnObject::From(items_[index]->Get()); }

 private:
  static constexpr uint32_t kInline = 8;
  ZnObjectHandle* inline_[kInline];
  ZnObjectHandle** items_ = inline_;
  uint32_t count_ = 0;
  uint32_t capacity_ = kInline;
};
