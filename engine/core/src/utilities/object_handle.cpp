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

ZnObject::ZnObject() : m_handle(nullptr) {
  ZnObjectHandle* handle;
  if (ZnObjectHandle::Create(this, &handle)) m_handle = handle;
}

ZnObject::~ZnObject() {
  if (m_handle == nullptr) return;
  m_handle->ClearObject();
  m_handle->Release();
}

ZnObjectRef::~ZnObjectRef() {
  if (m_handle != nullptr) m_handle->Release();
}

void ZnObjectRef::InitFromObject(ZnObject* object) {
  if (m_handle != nullptr) m_handle->Release();
  m_handle = object == nullptr ? nullptr : object->GetHandle();
  if (m_handle != nullptr) m_handle->Retain();
}

void ZnObjectRef::Set(ZnObject* object) {
  ZnObjectHandle* handle = object == nullptr ? nullptr : object->GetHandle();
  if (handle == m_handle) return;
  // Retain the new handle before the old one goes, so that setting a
  // reference to what it already holds through another path stays safe.
  if (handle != nullptr) handle->Retain();
  if (m_handle != nullptr) m_handle->Release();
  m_handle = handle;
}
