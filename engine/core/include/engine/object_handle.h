// Object handles, the engine core's view of an object, and weak object
// references.
//
// Objects are deleted while scripts, events and other holders outside the
// object tree still refer to them. Every object therefore owns a small shared
// record, its handle {count, object}, that outlives it: holders keep a count
// of the handle and ask it for the object, and the object clears the
// handle's object pointer when it goes. The record is freed when its count
// reaches zero.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/list_node.h"
#include "foundation/api.h"

class ZnObjectBase;
class ZnStackSurface;
struct ZnGRegion;
struct ZnMessageParameter;

struct ZnObjectHandle {
  uint32_t count;
  ZnObjectBase* object;

  // A new handle {1, object}: the object's own count.
  static bool Create(ZnObjectBase* object, ZnObjectHandle** r_handle);

  // Adds a count.
  void Retain() { count += 1; }
  // Drops a count; the record is freed at zero (inline: every message and
  // call drops one).
  void Release() {
    if (--count == 0) Free();
  }
  // Frees the record (its count gone).
  void Free();
  // The object, or null once it is gone.
  ZnObjectBase* Get() const { return object; }
  // Whether the object still exists.
  bool IsValid() const { return object != nullptr; }
  // Called by the object as it goes: holders now see no object.
  void ClearObject() { object = nullptr; }

  // Makes the holder hold the other holder's record: nothing when both hold
  // the same one; otherwise the old record is released and the new one
  // retained. Either may be empty.
  static void Assign(ZnObjectHandle*& holder, ZnObjectHandle* other);
  // Releases the record only while its object still exists, clearing the
  // object word first.
  static void ReleaseIfLive(ZnObjectHandle*& holder);
};

// Every engine object as the engine core sees it: a node of its container's
// ring with its own handle, and the operations that the core calls on
// objects (the object model's ZnObject derives from it and gives them their
// real behaviour; the base answers as an object without a script would).
//
// The constructor makes the handle {1, this} (when memory runs out the
// object has no handle and the out-of-memory error is pending); the
// destructor clears the handle and drops its own count unless the object
// has let go of it before (DropHandle).
class ZnObjectBase : public ZnListNode {
 public:
  ZnObjectBase();
  ~ZnObjectBase() override;

  // The object's own handle (not retained); null when it could not be made
  // or the object has let go of it.
  ZnObjectHandle* GetHandle() const { return handle_; }

  // The type number (41 stack, 46 card, 48 group, 50 and above controls).
  virtual uint32_t GetType() const { return 0; }
  // The card with that id in the object's stack, or its current card for
  // id 0; none when there is no such card.
  virtual ZnObjectBase* GetCard(uint32_t id) {
    (void)id;
    return nullptr;
  }

  // Engine-originated messages along the message path: the object becomes
  // the target and its stack the default stack while the message travels,
  // and the result is emptied afterwards. Each answers the status (10: not
  // handled).
  virtual int32_t SendMessage(ZnNameRef name) {
    (void)name;
    return 10;
  }
  virtual int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) {
    (void)name;
    (void)value;
    return 10;
  }
  virtual int32_t SendMessageWithValues(ZnNameRef name, ZnValueRef first, ZnValueRef second) {
    (void)name;
    (void)first;
    (void)second;
    return 10;
  }
  virtual int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) {
    (void)name;
    (void)number;
    return 10;
  }
  // A pending message that has come due for the object (the list is the
  // caller's).
  virtual void DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
    (void)name;
    (void)parameters;
  }
  // The object's stack: a retained handle that the caller releases, or null
  // for an object outside a stack.
  virtual ZnObjectHandle* GetStack() { return nullptr; }

  // Mouse and keyboard, as the event queue calls them on stacks, cards and
  // controls (buttons 1-based; key codes 0xFF1C to 0xFF1F are the wheel).
  // Each answers whether the object handled it; the base handles nothing.
  virtual bool MouseMove(int32_t x, int32_t y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual void MouseRelease() {}
  virtual bool MouseDown(uint32_t button) {
    (void)button;
    return false;
  }
  virtual bool MouseUp(uint32_t button, uint32_t flag) {
    (void)button;
    (void)flag;
    return false;
  }
  virtual bool MouseDoubleDown(uint32_t button) {
    (void)button;
    return false;
  }
  virtual bool MouseDoubleUp(uint32_t button) {
    (void)button;
    return false;
  }
  virtual bool KeyDown(ZnStringRef text, uint32_t code) {
    (void)text;
    (void)code;
    return false;
  }
  virtual bool KeyUp(ZnStringRef text, uint32_t code) {
    (void)text;
    (void)code;
    return false;
  }
  // A stack's window gains or loses the keyboard.
  virtual void KeyboardFocus() {}
  virtual void KeyboardUnfocus() {}

  // A stack's window: the mouse enters it; a point of the window in the
  // stack's coordinates (the base has no window and takes it as it is); a
  // new scale factor, then an update of the view.
  virtual void EnterWindow() {}
  virtual ZnPoint MapPointFromWindow(ZnPoint point) { return point; }
  // A point of the stack in its window's coordinates (the mouse and click
  // locations given back).
  virtual ZnPoint MapPointToWindow(ZnPoint point) { return point; }
  // A stack's window was minimised or restored.
  virtual void Iconify() {}
  virtual void Uniconify() {}
  // A stack draws the region of its window (device pixels) into the
  // surface, through its tile cache or its card's drawing.
  virtual void RenderToSurface(ZnStackSurface* surface, ZnGRegion* region) {
    (void)surface;
    (void)region;
  }
  virtual void SetScaleFactor(float scale) { (void)scale; }
  virtual void UpdateView(int32_t argument) { (void)argument; }
  // A card's control that holds its focus; none in the base.
  virtual ZnObjectBase* GetFocusedControl() { return nullptr; }
  // A field's text-input composition: started, stopped, the caret's offset
  // in it, the composed text inserted, and the caret's rectangle.
  virtual void StartComposition() {}
  virtual void StopComposition() {}
  virtual void SetCompositionCursorOffset(uint32_t offset) { (void)offset; }
  virtual void InsertComposedText(ZnStringRef text) { (void)text; }
  virtual ZnRectangle32 GetCompositionRect() { return ZnRectangle32{0, 0, 0, 0}; }

  // The rectangle as the screen's moves read and place it: a control takes
  // the new rectangle as its own (ApplyNewRect), any other object is set to
  // it (SetObjectRect). The base has no rectangle: it reads as empty and
  // stays where it is.
  virtual ZnRectangle32 GetObjectRect() { return ZnRectangle32{0, 0, 0, 0}; }
  virtual void SetObjectRect(const ZnRectangle32& rect) { (void)rect; }
  virtual void ApplyNewRect(const ZnRectangle32& rect, bool redraw_all) {
    (void)rect;
    (void)redraw_all;
  }

 protected:
  // Clears the handle's object word and drops the object's count of it:
  // holders see the object as gone from now on.
  void DropHandle();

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
  void InitFromObject(ZnObjectBase* object);
  // Takes the object's handle; when it differs from the held one, releases
  // the held handle and keeps the new one retained. A null object empties
  // the reference.
  void Set(ZnObjectBase* object) { SetHandle(object == nullptr ? nullptr : object->GetHandle()); }
  // The same with a handle (null empties the reference).
  void SetHandle(ZnObjectHandle* handle);
  // The same for stack and card pointers (object types derived from
  // ZnObjectBase).
  template <typename T>
  void SetFromStackOrCard(T* stack_or_card) {
    Set(static_cast<ZnObjectBase*>(stack_or_card));
  }
  // The object while it exists, else null.
  ZnObjectBase* Get() const { return handle_ == nullptr ? nullptr : handle_->Get(); }
  // The handle held (not retained), or null.
  ZnObjectHandle* GetHandle() const { return handle_; }
  // Exchanges what two references hold (no count changes).
  void Swap(ZnObjectRef& other) {
    ZnObjectHandle* held = handle_;
    handle_ = other.handle_;
    other.handle_ = held;
  }

 private:
  ZnObjectHandle* handle_;
};

// A reference that names a message target: the object's handle and the part
// (the card whose data of the object is meant; 0 for none). Get gives
// {null, 0} once the object is gone.
class ZnObjectPartRef {
 public:
  ZnObjectPartRef() = default;
  ZnObjectPartRef(const ZnObjectPartRef&) = delete;
  ZnObjectPartRef& operator=(const ZnObjectPartRef&) = delete;

  ZnObjectBase* Get() const { return object_.Get(); }
  uint32_t GetPart() const { return object_.Get() == nullptr ? 0 : part_; }
  ZnObjectHandle* GetHandle() const { return object_.GetHandle(); }
  void Set(ZnObjectBase* object, uint32_t part) {
    object_.Set(object);
    part_ = object == nullptr ? 0 : part;
  }
  // Copies the other reference (the new handle retained, the old released).
  void Assign(const ZnObjectPartRef& other) {
    object_.SetHandle(other.object_.GetHandle());
    part_ = other.part_;
  }
  // Releases the handle and zeroes the part.
  void Clear() { Set(nullptr, 0); }
  // Exchanges the two references word by word (used to install and restore
  // the target around a message).
  void Swap(ZnObjectPartRef& other) {
    object_.Swap(other.object_);
    uint32_t part = part_;
    part_ = other.part_;
    other.part_ = part;
  }

 private:
  ZnObjectRef object_;
  uint32_t part_ = 0;
};
