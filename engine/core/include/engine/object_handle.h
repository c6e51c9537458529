// Object handles and weak object references.
//
// Objects are deleted while scripts, events and other holders outside the
// object tree still refer to them. Every object therefore owns a small shared
// record, its handle {count, object}, that outlives it: holders keep a count
// of the handle and ask it for the object, and the object clears the
// handle's object pointer when it goes. The record is freed when its count
// reaches zero.
#pragma once

#include <cstdint>

#include "engine/list_node.h"

class ZnObject;

struct ZnObjectHandle {
  uint32_t count;
  ZnObject* object;

  // A new handle {1, object}: the object's own count.
  static bool Create(ZnObject* object, ZnObjectHandle** r_handle);

  // Adds a count.
  void Retain() { count += 1; }
  // Drops a count; the record is freed at zero.
  void Release();
  // The object, or null once it is gone.
  ZnObject* Get() const { return object; }
  // Whether the object still exists.
  bool IsValid() const { return object != nullptr; }
  // Called by the object as it goes: holders now see no object.
  void ClearObject() { object = nullptr; }
};

// The engine object's own handle, as far as the engine core needs it. This
// stands in for the object model's base object until that library exists:
// the constructor makes the handle {1, this} (when memory runs out the
// object has no handle and the out-of-memory error is pending) and the
// destructor clears the handle and drops its own count.
class ZnObject : public ZnListNode {
 public:
  ZnObject();
  ~ZnObject() override;

  // The object's own handle (not retained); null when it could not be made.
  ZnObjectHandle* GetHandle() const { return handle_; }

 private:
  ZnObjectHandle* handle_;
};

// A weak reference to an object: one pointer to the object's handle (null
// when empty), holding one count of it. Destroying the reference drops that
// count.
class ZnObjectRef {
 public:
  ZnObjectRef() : handle_(nullptr) {}
  ~ZnObjectRef();

  ZnObjectRef(const ZnObjectRef&) = delete;
  ZnObjectRef& operator=(const ZnObjectRef&) = delete;

  // Starts as a reference to the object's handle (retained); a null object
  // gives an empty reference. Any handle held before is released.
  void InitFromObject(ZnObject* object);
  // Takes the object's handle; when it differs from the held one, releases
  // the held handle and keeps the new one retained. A null object empties
  // the reference.
  void Set(ZnObject* object);
  // The same for stack and card pointers (object types derived from
  // ZnObject).
  template <typename T>
  void SetFromStackOrCard(T* stack_or_card) {
    Set(static_cast<ZnObject*>(stack_or_card));
  }
  // The object while it exists, else null.
  ZnObject* Get() const { return handle_ == nullptr ? nullptr : handle_->Get(); }
  // The handle held (not retained), or null.
  ZnObjectHandle* GetHandle() const { return handle_; }

 private:
  ZnObjectHandle* handle_;
};
