// What the screen's wait runs on every turn besides its messages: run-loop
// actions that native code registers, objects moving along paths, and the
// signal counters. All of it belongs to the main thread.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/list_node.h"
#include "engine/object_handle.h"

class ZnPendingMessages;

// ---------------------------------------------------------------------------
// Run-loop actions

typedef void (*ZnRunloopActionCallback)(void* context);

struct ZnRunloopAction {
  ZnRunloopActionCallback callback;
  void* context;
  uint32_t use_count;
  ZnRunloopAction* next;
};
typedef ZnRunloopAction* ZnRunloopActionRef;

class ZnRunloopActions {
 public:
  ZnRunloopActions() = default;
  ~ZnRunloopActions();
  ZnRunloopActions(const ZnRunloopActions&) = delete;
  ZnRunloopActions& operator=(const ZnRunloopActions&) = delete;

  // Registers the callback with its context: a registration of the same pair
  // counts one more use of its node; otherwise a new node with one use goes
  // to the head. False (out of memory pending) when no node can be made.
  bool Add(ZnRunloopActionCallback callback, void* context, ZnRunloopActionRef* r_action);
  // Drops one use; the last use unlinks and frees the node. Null does
  // nothing.
  void Remove(ZnRunloopActionRef action);
  // Calls every callback, head first. The next link is read before each
  // call, so a callback may remove its own node.
  void Run();

  ZnRunloopAction* Head() const { return head_; }

 private:
  ZnRunloopAction* head_ = nullptr;
};

// ---------------------------------------------------------------------------
// Moves in progress

// A path point: where the object's centre goes.
struct ZnMovePoint {
  int32_t x;
  int32_t y;
};

class ZnMoveRecord : public ZnListNode {
 public:
  ZnMoveRecord() = default;
  ~ZnMoveRecord() override;

  ZnObjectRef object;
  ZnMovePoint* points = nullptr;  // owned (ZnMemoryAllocate)
  uint32_t segments = 0;          // points - 1
  uint32_t segment = 0;           // the current one, from 0
  ZnMovePoint target = {0, 0};    // top-left at the end of the segment
  double dx = 0.0;
  double dy = 0.0;
  double start = 0.0;     // seconds
  double duration = 0.0;  // of the current segment, seconds
  double speed = 0.0;     // pixels per second
  bool quiet = false;
};

class ZnObjectMoves {
 public:
  ZnObjectMoves() = default;
  ~ZnObjectMoves();
  ZnObjectMoves(const ZnObjectMoves&) = delete;
  ZnObjectMoves& operator=(const ZnObjectMoves&) = delete;

  // Starts moving the object along the points (count of them, at least 2),
  // replacing any move of the same object. The record takes over the points
  // (a block from ZnMemoryAllocate) whether or not it succeeds. With
  // x_duration 0 the speed is moveSpeed and x_duration becomes the time the
  // path takes; otherwise the speed follows from it. The object is placed on
  // the first point at once. False (out of memory pending) when no record
  // can be made, or with count below 2 (nothing is then started).
  bool Start(ZnObjectBase* object, ZnMovePoint* points, uint32_t count, double* x_duration, bool quiet);
  // Advances every move to now; x_next_deadline is lowered to now + syncRate.
  // "moveStopped" for the moves that ended goes out after the walk: queued
  // on messages (when given) while lockMessages is on, else sent at once.
  void Step(double now, double* x_next_deadline, ZnPendingMessages* messages);
  // Ends the object's move without a message, placing it on the last point
  // when place_at_end is set.
  void Stop(ZnObjectBase* object, bool place_at_end);

  bool GetLocked() const { return locked_; }
  // Locking notes the time; unlocking shifts every move by the time spent
  // locked, so each continues from where it stood.
  void SetLocked(bool locked);

  bool IsEmpty() const { return head_ == nullptr; }
  // The move of the object, or null.
  ZnMoveRecord* Find(ZnObjectBase* object) const;

 private:
  void Delete(ZnMoveRecord* record);

  ZnMoveRecord* head_ = nullptr;
  bool locked_ = false;
  double lock_time_ = 0.0;
};

// ---------------------------------------------------------------------------
// Signals

// Sends "signal" with "1" to the default stack's current card once for each
// count of the first signal counter, then "signal" with "2" for the second.
void ZnScreenDeliverSignals();
