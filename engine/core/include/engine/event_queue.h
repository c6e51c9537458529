// The event queue: the main thread's FIFO of input and engine events, posted
// now and handled one per turn of the screen's wait. Platform layers post
// mouse and keyboard input through the exported functions below; the engine
// posts quit, suspend and resume requests, menu picks, scale changes,
// callbacks and deferred actions. Dispatching an event turns it into calls on
// the engine's objects and messages to scripts.
//
// Main thread only, without locks: other threads hand work over through the
// notify queue (engine/notify_queue.h) instead of posting here. The main
// thread is the one that called ZnEventQueueInitialize; on any other thread
// (or before initialise) every operation is refused: posts answer false with
// nothing pending and keep what they would have taken over, queries answer
// false or null and changes do nothing.
//
// Objects and stacks in events are held through their object handles, which
// the events retain, so an event stays safe after its object is deleted; an
// event whose object or stack has gone does nothing when dispatched.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;
struct ZnObjectHandle;

// Event kinds (14 to 19 are not used).
enum : uint32_t {
  kZnEventCallback = 0,
  kZnEventQuitRequest = 1,
  kZnEventSuspend = 2,
  kZnEventResume = 3,
  kZnEventObjectMouseDown = 4,
  kZnEventMenuPick = 5,
  kZnEventStackScale = 6,
  kZnEventMouseFocus = 7,
  kZnEventMousePress = 8,
  kZnEventMouseWheel = 9,
  kZnEventMousePosition = 10,
  kZnEventKeyFocus = 11,
  kZnEventKeyPress = 12,
  kZnEventImeCompose = 13,
  kZnEventAction = 20,
};

// The states of a mouse press event.
enum : uint32_t {
  kZnMousePressReleased = 0,
  kZnMousePressPressed = 1,
  kZnMousePressReleasedElsewhere = 2,
};

// The key codes that stand for the mouse wheel.
enum : uint32_t {
  kZnKeyWheelDown = 0xFF1C,   // vertical, negative delta
  kZnKeyWheelUp = 0xFF1D,     // vertical, positive delta
  kZnKeyWheelLeft = 0xFF1E,   // horizontal, negative delta
  kZnKeyWheelRight = 0xFF1F,  // horizontal, positive delta
};

// A callback event's function: dispatched is true when the event is
// dispatched and false when the queue is finalised with it pending.
typedef void (*ZnEventCallback)(void* context, bool dispatched);

// A deferred action. The queue runs it when the event is dispatched and never
// deletes it; its owner does.
class ZnEventAction {
 public:
  virtual ~ZnEventAction() = default;
  virtual void Run() = 0;
};

// One queued event, zero-filled when made and owned by the queue. The words
// of each kind are in the order of the event table; words that hold pointers
// are pointer-sized. Handles are retained by the event; the menu pick's
// string and the composition's characters are owned by it.
struct ZnEvent {
  ZnEvent* next;
  uint32_t kind;
  union {
    struct {
      ZnEventCallback callback;
      void* context;
    } callback;
    struct {
      ZnObjectHandle* object;
    } object_mouse_down;
    struct {
      ZnObjectHandle* object;
      ZnStringRef string;
    } menu_pick;
    struct {
      ZnObjectHandle* stack;
      float scale;
    } stack_scale;
    struct {
      uint32_t time;
      ZnObjectHandle* stack;
      uint8_t inside;
    } mouse_focus;
    struct {
      uint32_t time;
      ZnObjectHandle* stack;
      uint32_t modifiers;  // the low 16 bits are used
      uint32_t state;      // kZnMousePress...
      uint32_t button;     // 0-based
    } mouse_press;
    struct {
      uint32_t time;
      ZnObjectHandle* stack;
      uint32_t modifiers;
      int32_t horizontal;
      int32_t vertical;
    } mouse_wheel;
    struct {
      uint32_t time;
      ZnObjectHandle* stack;
      uint32_t modifiers;
      int32_t x;
      int32_t y;
    } mouse_position;
    struct {
      ZnObjectHandle* stack;
      uint8_t gained;
    } key_focus;
    struct {
      ZnObjectHandle* stack;
      uint32_t modifiers;
      uint32_t key_code;
      ZnChar character;  // one UTF-16 unit, 0 for none
    } key_press;
    struct {
      ZnObjectHandle* stack;
      uint8_t enabled;
      uint32_t caret_offset;
      uint32_t count;
      ZnChar* characters;
    } ime_compose;
    struct {
      ZnEventAction* action;
    } action;
  } words;
};

// Posting for platform code. Each makes a record, appends it, wakes the
// screen and returns true; false (out of memory pending) only when the
// record or what it must copy cannot be allocated. A stack is stored as its
// object handle (a null stack as none: such an event does nothing).
ZN_API bool ZnEventQueuePostMouseFocus(ZnObjectBase* stack, uint32_t time, bool inside);
ZN_API bool ZnEventQueuePostMousePress(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, uint32_t state,
                                       uint32_t button);
// Replaces the most recent mouse event of the same stack when that one is a
// position event as well; a focus, press or wheel event in between keeps it.
ZN_API bool ZnEventQueuePostMousePosition(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, int32_t x,
                                          int32_t y);
ZN_API bool ZnEventQueuePostKeyFocus(ZnObjectBase* stack, bool gained);
ZN_API bool ZnEventQueuePostKeyPress(ZnObjectBase* stack, uint32_t modifiers, ZnChar character, uint32_t key_code);
// Copies count UTF-16 units of the characters (none when they are null).
ZN_API bool ZnEventQueuePostImeCompose(ZnObjectBase* stack, bool enabled, uint32_t caret_offset,
                                       const ZnChar* characters, uint32_t count);

// Posting for the engine, with the same results.
bool ZnEventQueuePostCallback(ZnEventCallback callback, void* context);
bool ZnEventQueuePostQuit();
bool ZnEventQueuePostSuspend();
bool ZnEventQueuePostResume();
// The event takes over the caller's count of the handle; on failure the
// count is released.
bool ZnEventQueuePostObjectMouseDown(ZnObjectHandle* object);
// The handle as for ZnEventQueuePostObjectMouseDown; the string is copied
// (null as the empty string).
bool ZnEventQueuePostMenuPick(ZnObjectHandle* object, ZnStringRef string);
// First removes the last pending scale event of the same stack.
bool ZnEventQueuePostStackScale(ZnObjectBase* stack, float scale);
bool ZnEventQueuePostMouseWheel(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, int32_t horizontal,
                                int32_t vertical);
bool ZnEventQueuePostAction(ZnEventAction* action);
// Places the action at the head of the queue.
bool ZnEventQueuePostActionFirst(ZnEventAction* action);

// Empties the queue and makes the calling thread its main thread (engine
// initialisation).
void ZnEventQueueInitialize();
// Discards every event, calling pending callbacks with dispatched = false
// (engine shutdown).
void ZnEventQueueFinalize();
// Takes the head event off the queue, dispatches it and frees it; false
// when the queue was empty.
bool ZnEventQueueDispatchNext();
// Consumes a pending click of the button (1-based, 0 for any): a press with
// a later release in the queue. The modifier state, click stack and click
// location are set from it, and every mouse event up to the release is
// removed. False, with the queue unchanged, when there is none.
bool ZnEventQueueGetMouseClick(uint32_t button);
// Removes the stack events whose stack is the given one or has gone.
void ZnEventQueueFlushStack(ZnObjectBase* stack);
// Keeps the events for which the predicate is true, in order; frees the
// others.
typedef bool (*ZnEventPredicate)(void* context, const ZnEvent* event);
void ZnEventQueueFilter(ZnEventPredicate predicate, void* context);

// The first queued event (not removed), or null; the rest follow by next.
ZnEvent* ZnEventQueuePeekHead();
// The stack handle of a stack event (kinds 6 to 13), else null.
ZnObjectHandle* ZnEventGetStackHandle(const ZnEvent* event);
// Kinds 7 to 10.
bool ZnEventIsMouseEvent(const ZnEvent* event);
// Unlinks the event from the queue (it stays allocated); false when it is
// not queued.
bool ZnEventQueueRemove(ZnEvent* event);
// Releases what the event holds and frees it.
void ZnEventFree(ZnEvent* event);
