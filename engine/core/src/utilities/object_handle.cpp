// Object handles, the objects' own handle, and weak object references.
#include "engine/object_handle.h"

#include "engine/object_generation.h"
#include "foundation/value.h"

uint64_t Znobjectgeneration = 1;

bool ZnObjectHandle::Create(ZnObjectBase* object, ZnObjectHandle** r_handle) {
  void* block;
  if (!ZnMemoryNew(sizeof(ZnObjectHandle), &block)) return false;
  auto* handle = static_cast<ZnObjectHandle*>(block);
  handle->count = 1;
  handle->object = object;
  *r_handle = handle;
  return true;
}

void ZnObjectHandle::Free() { ZnMemoryDelete(this); }

void ZnObjectHandle::Assign(ZnObjectHandle*& holder, ZnObjectHandle* other) {
  if (holder == other) return;
  if (other != nullptr) other->Retain();
  if (holder != nullptr) holder->Release();
  holder = other;
}

void ZnObjectHandle::ReleaseIfLive(ZnObjectHandle*& holder) {
  if (holder == nullptr || holder->object == nullptr) return;
  holder->ClearObject();
  ZnObjectsRearranged();
  holder->Release();
  holder = nullptr;
}

ZnObjectBase::ZnObjectBase() : handle_(nullptr) {
  ZnObjectHandle* handle;
  if (ZnObjectHandle::Create(this, &handle)) handle_ = handle;
}

ZnObjectBase::~ZnObjectBase() { DropHandle(); }

void ZnObjectBase::DropHandle() {
  if (handle_ == nullptr) return;
  handle_->ClearObject();
  ZnObjectsRearranged();
  handle_->Release();
  handle_ = nullptr;
}

ZnObjectRef::~ZnObjectRef() {
  if (handle_ != nullptr) handle_->Release();
}

void ZnObjectRef::InitFromObject(ZnObjectBase* object) {
  if (handle_ != nullptr) handle_->Release();
  handle_ = object == nullptr ? nullptr : object->GetHandle();
  if (handle_ != nullptr) handle_->Retain();
}

void ZnObjectRef::SetHandle(ZnObjectHandle* handle) {
  // Retain the new handle before the old one goes, so that setting a
  // reference to what it already holds through another path stays safe.
  ZnObjectHandle::Assign(handle_, handle);
}
