// Moves in progress: objects travelling along a path of points at a constant
// speed, advanced by the screen's wait.
#include "engine/run_loop.h"

#include <cmath>

#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/pending_messages.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/value.h"

namespace {

double SegmentLength(const ZnMovePoint* points, uint32_t segment) {
  double dx = static_cast<double>(points[segment + 1].x) - points[segment].x;
  double dy = static_cast<double>(points[segment + 1].y) - points[segment].y;
  return std::sqrt(dx * dx + dy * dy);
}

// A zero speed (a path of length 0 given a time) would make every segment
// take an undefined time: such segments end at once.
double SegmentDuration(const ZnMovePoint* points, uint32_t segment, double speed) {
  return speed > 0.0 ? SegmentLength(points, segment) / speed : 0.0;
}

// The top-left corner at which the object stands on the point.
ZnMovePoint CornerFor(ZnObjectBase* object, ZnMovePoint point) {
  ZnRectangle32 rect = object->GetObjectRect();
  return ZnMovePoint{point.x - (rect.width >> 1), point.y - (rect.height >> 1)};
}

// Moves the object's top-left to the corner; false when it stood there.
bool PlaceAt(ZnObjectBase* object, ZnMovePoint corner) {
  ZnRectangle32 rect = object->GetObjectRect();
  if (rect.x == corner.x && rect.y == corner.y) return false;
  rect.x = corner.x;
  rect.y = corner.y;
  // Controls (type 48 and above) take the rectangle as their own.
  if (object->GetType() >= 48) {
    object->ApplyNewRect(rect, false);
  } else {
    object->SetObjectRect(rect);
  }
  return true;
}

void SetSegment(ZnMoveRecord* record, uint32_t segment) {
  record->segment = segment;
  record->dx = static_cast<double>(record->points[segment + 1].x) - record->points[segment].x;
  record->dy = static_cast<double>(record->points[segment + 1].y) - record->points[segment].y;
}

// Truncation towards zero, held to the 32-bit range.
int32_t TruncateCoordinate(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (!(value < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

ZnMoveRecord::~ZnMoveRecord() { ZnMemoryDeallocate(points); }

ZnObjectMoves::~ZnObjectMoves() {
  while (head_ != nullptr) Delete(head_);
}

void ZnObjectMoves::Delete(ZnMoveRecord* record) {
  record->RemoveFrom(head_);
  delete record;
}

ZnMoveRecord* ZnObjectMoves::Find(ZnObjectBase* object) const {
  ZnMoveRecord* record = head_;
  if (record == nullptr) return nullptr;
  do {
    if (record->object.GetHandle() != nullptr && record->object.Get() == object) return record;
    record = static_cast<ZnMoveRecord*>(record->Next());
  } while (record != head_);
  return nullptr;
}

bool ZnObjectMoves::Start(ZnObjectBase* object, ZnMovePoint* points, uint32_t count, double* x_duration, bool quiet) {
  if (object == nullptr || count < 2) {
    ZnMemoryDeallocate(points);
    return false;
  }
  if (ZnMoveRecord* old = Find(object)) Delete(old);
  auto* record = new (std::nothrow) ZnMoveRecord();
  if (record == nullptr) {
    ZnMemoryDeallocate(points);
    return ZnErrorThrowOutOfMemory();
  }
  record->object.InitFromObject(object);
  record->points = points;
  record->segments = count - 1;
  SetSegment(record, 0);
  record->target = CornerFor(object, points[1]);
  record->quiet = quiet;

  double length = 0.0;
  for (uint32_t segment = 0; segment < record->segments; segment += 1) length += SegmentLength(points, segment);
  if (*x_duration == 0.0) {
    uint32_t move_speed = Znmovespeed;
    record->speed = move_speed == 0 ? 1.0 : move_speed;
    *x_duration = length / record->speed;
  } else {
    record->speed = length / *x_duration;
  }
  record->duration = SegmentDuration(points, 0, record->speed);
  record->AppendTo(head_);

  PlaceAt(object, CornerFor(object, points[0]));
  record->start = locked_ ? lock_time_ : ZnScreenGetCurrentTime();
  return true;
}

void ZnObjectMoves::Step(double now, double* x_next_deadline, ZnPendingMessages* messages) {
  if (locked_) return;
  // Lowered, never raised: a wait must not sleep past its own end because
  // something moves.
  // A syncRate of 0 steps every millisecond: a deadline of now itself
  // would keep the wait turning without sleeping.
  double step = now + (Znsyncrate != 0 ? Znsyncrate : 1) / 1000.0;
  if (step < *x_next_deadline) *x_next_deadline = step;

  // The objects whose moves ended, told after the walk so that what their
  // handlers do to the moves cannot disturb it.
  ZnObjectRef* stopped = nullptr;
  uint32_t stopped_count = 0;
  uint32_t records = 0;
  if (head_ != nullptr) {
    ZnListNode* node = head_;
    do {
      records += 1;
      node = node->Next();
    } while (node != head_);
    stopped = new (std::nothrow) ZnObjectRef[records];
  }

  bool moved = false;
  ZnMoveRecord* record = head_;
  for (uint32_t visit = 0; visit < records; visit += 1) {
    auto* next = static_cast<ZnMoveRecord*>(record->Next());
    ZnObjectBase* object = record->object.Get();
    if (object == nullptr) {
      Delete(record);
      record = next;
      continue;
    }
    ZnRectangle32 rect = object->GetObjectRect();
    bool finished = false;
    double overshoot = 0.0;
    ZnMovePoint corner;
    if (record->start + record->duration <= now || (rect.x == record->target.x && rect.y == record->target.y)) {
      corner = record->target;
      overshoot = now - (record->start + record->duration);
      finished = true;
    } else {
      double elapsed = now - record->start;
      const ZnMovePoint& from = record->points[record->segment];
      corner.x = TruncateCoordinate(from.x + elapsed * record->dx / record->duration) - (rect.width >> 1);
      corner.y = TruncateCoordinate(from.y + elapsed * record->dy / record->duration) - (rect.height >> 1);
    }
    if (PlaceAt(object, corner)) moved = true;

    if (finished && record->segment + 1 < record->segments) {
      do {
        SetSegment(record, record->segment + 1);
        record->duration = SegmentDuration(record->points, record->segment, record->speed);
        overshoot -= record->duration;
      } while (overshoot > 0.0 && record->segment + 1 < record->segments);
      record->duration = -overshoot;
      record->start = now;
      record->target = CornerFor(object, record->points[record->segment + 1]);
    } else if (finished) {
      bool quiet = record->quiet;
      if (!quiet && stopped != nullptr) stopped[stopped_count++].InitFromObject(object);
      Delete(record);
    }
    record = next;
  }

  if (moved && (Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);

  ZnNameRef move_stopped = ZnNAME("moveStopped");
  for (uint32_t i = 0; i < stopped_count; i += 1) {
    ZnObjectBase* object = stopped[i].Get();
    if (object == nullptr) continue;
    if (Znlockmessages && messages != nullptr) {
      messages->AddMessage(object, move_stopped, nullptr, nullptr);
    } else {
      object->SendMessage(move_stopped);
    }
  }
  delete[] stopped;
}

void ZnObjectMoves::Stop(ZnObjectBase* object, bool place_at_end) {
  ZnMoveRecord* record = Find(object);
  if (record == nullptr) return;
  record->RemoveFrom(head_);
  if (place_at_end) PlaceAt(object, CornerFor(object, record->points[record->segments]));
  delete record;
}

void ZnObjectMoves::SetLocked(bool locked) {
  if (locked == locked_) return;
  double now = ZnScreenGetCurrentTime();
  if (locked) {
    lock_time_ = now;
  } else if (head_ != nullptr) {
    ZnMoveRecord* record = head_;
    do {
      record->start += now - lock_time_;
      record = static_cast<ZnMoveRecord*>(record->Next());
    } while (record != head_);
  }
  locked_ = locked;
}
