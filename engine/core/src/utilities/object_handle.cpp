// Object handles, the objects' own handle, and weak object references.
#include "engine/object_handle.h"

#include "foundation/value.h"

bool ZnObjectHandle::Create(ZnObject* object, ZnObjectHandle** r_handle) {
  void* block;
  if (!ZnMemoryNew(sizeof(ZnObjectHandle), &block)) return false;
  auto* handle = static_cast<ZnObjectHandle*>(block);
  handle->count = 1;
  handle->object = object;
  *r_handle = handle;
  return true;
}

void ZnObjectHandle::Release() {
  count -= 1;
  if (count == 0) ZnMemoryDelete(this);
}

ZnObject::ZnObject() : handle_(nullptr) {
  ZnObjectHandle* handle;
  if (ZnObjectHandle::Create(this, &handle)) handle_ = handle;
}

ZnObject::~ZnObject() {
  if (handle_ == nullptr) return;
  handle_->ClearObject();
  handle_->Release();
}

ZnObjectRef::~ZnObjectRef() {
  if (handle_ != nullptr) handle_->Release();
}

void ZnObjectRef::InitFromObject(ZnObject* object) {
  if (handle_ != nullptr) handle_->Release();
  handle_ = object == nullptr ? nullptr : object->GetHandle();
  if (handle_ != nullptr) handle_->Retain();
}

void ZnObjectRef::Set(ZnObject* object) {
  ZnObjectHandle* handle = object == nullptr ? nullptr : object->GetHandle();
  if (handle == handle_) return;
  // Retain the new handle before the old one goes, so that setting a
  // reference to what it already holds through another path stays safe.
  if (handle != nullptr) handle->Retain();
  if (handle_ != nullptr) handle_->Release();
  handle_ = handle;
}
