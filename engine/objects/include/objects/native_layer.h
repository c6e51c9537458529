// A native layer: a platform view attached to an engine object (a native
// control's window), which follows the object's geometry, visibility,
// layering and tool. The platform supplies the layers through a factory;
// without one no object can have a layer.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

class ZnObject;

class ZnNativeLayer {
 public:
  virtual ~ZnNativeLayer() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void SetRect(const ZnRectangle& rect) = 0;
  virtual void Restack() = 0;
  virtual void SetViewport(const ZnRectangle& rect) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void ToolChanged(uint32_t tool) = 0;
  virtual void Sync() = 0;
  virtual bool Query(bool argument) = 0;
};

// Makes the layer of a kind for an object, or none.
using ZnNativeLayerFactory = ZnNativeLayer* (*)(ZnObject* object, uint32_t kind);
// The platform's factory (null: none).
void ZnNativeLayerSetFactory(ZnNativeLayerFactory factory);
ZnNativeLayer* ZnNativeLayerCreate(ZnObject* object, uint32_t kind);
// How many objects hold a native layer: the notices that walk a whole tree
// of objects for their layers have nothing to do while there are none.
uint32_t ZnNativeLayerHolderCount();
// An object took a layer (+1) or let its layer go (-1).
void ZnNativeLayerNoteHolder(int32_t change);
