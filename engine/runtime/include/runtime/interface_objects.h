// The interface module's operations on objects: marking cards, relayering
// controls, whether a point lies within an object and whether two objects
// overlap, an object's owner, and the questions about the screen that a
// headless engine answers from its own state (the mouse buttons, the top
// stack, the control at a point, the selection,
// the selected button of a family).
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

class ZnExpression;
class ZnObjectBase;

// Execution errors of these operations.
enum : uint16_t {
  kZnExecErrorIntersectThreshold = 748,
  kZnExecErrorRelayerNoLayer = 768,
  kZnExecErrorMouseAborted = 624,
};

// ---- Marking cards --------------------------------------------------------------

void ZnInterfaceExecMarkCard(ZnExecContext& context, ZnObjectBase* card, uint32_t part);
void ZnInterfaceExecUnmarkCard(ZnExecContext& context, ZnObjectBase* card, uint32_t part);
// The default stack's cards for which the condition is true.
void ZnInterfaceExecMarkCardsWhere(ZnExecContext& context, ZnExpression* condition);
void ZnInterfaceExecUnmarkCardsWhere(ZnExecContext& context, ZnExpression* condition);
void ZnInterfaceExecMarkAllCards(ZnExecContext& context);
void ZnInterfaceExecUnmarkAllCards(ZnExecContext& context);

// ---- Relayering (relations kZnRelayer...) -------------------------------------------

// To the front (3) or back (4) of the control's own owner.
void ZnInterfaceExecRelayer(ZnExecContext& context, uint32_t relation, ZnObjectBase* object, uint32_t part);
// Before (1) or after (2) the target control, or to the front or back of
// the target card or group.
void ZnInterfaceExecRelayerRelativeToControl(ZnExecContext& context, uint32_t relation, ZnObjectBase* object,
                                             uint32_t part, ZnObjectBase* target, uint32_t target_part);
// Before or after the control now at that layer of the object's card.
void ZnInterfaceExecRelayerToLayer(ZnExecContext& context, uint32_t relation, ZnObjectBase* object, uint32_t part,
                                   uint32_t layer);

// ---- Existence ------------------------------------------------------------------------------

// Whether the chunk names an object, resolved with its errors suppressed;
// the context's status is normal afterwards whatever happened.
void ZnInterfaceEvalThereIsAnObject(ZnExecContext& context, ZnExpression* chunk, bool* r_exists);
void ZnInterfaceEvalThereIsNotAnObject(ZnExecContext& context, ZnExpression* chunk, bool* r_missing);

// ---- Geometry ----------------------------------------------------------------------------

// Whether the rectangles overlap; the threshold ("bounds", "pixels",
// "opaque pixels" or a number 0 to 255) says how much of the pixels
// count, and without drawing every object is opaque to its bounds.
void ZnInterfaceEvalIntersect(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnObjectBase* other,
                              uint32_t other_part, bool* r_overlap);
void ZnInterfaceEvalIntersectWithThreshold(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                           ZnObjectBase* other, uint32_t other_part, ZnStringRef threshold,
                                           bool* r_overlap);
void ZnInterfaceEvalWithin(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnPoint point,
                           bool* r_within);
// The owner property of the object.
void ZnInterfaceEvalOwner(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef* r_owner);

// ---- The screen and the selection ------------------------------------------------------------

// "down" or "up" for mouse button n (0 the primary button).
void ZnInterfaceEvalMouse(ZnExecContext& context, uint32_t button, ZnNameRef* r_state);
// The long name of the top stack (or of the n-th open stack), or empty.
void ZnInterfaceEvalTopStack(ZnExecContext& context, ZnStringRef* r_name);
void ZnInterfaceEvalTopStackOf(ZnExecContext& context, uint32_t index, ZnStringRef* r_name);
// "control N" with the layer of the frontmost control at the point of the
// default stack's current card; empty when only the card is there.
void ZnInterfaceEvalControlAtLoc(ZnExecContext& context, ZnPoint point, ZnStringRef* r_control);
// The long id of the control at a screen point in the stack window there;
// empty when no window lies there.
void ZnInterfaceEvalControlAtScreenLoc(ZnExecContext& context, ZnPoint point, ZnStringRef* r_control);
// The selection in the selected field or in the given field: empty while
// no text is selected.
void ZnInterfaceEvalSelectedChunkOf(ZnExecContext& context, ZnStringRef* r_chunk);
void ZnInterfaceEvalSelectedChunkOfObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                          ZnStringRef* r_chunk);
void ZnInterfaceEvalSelectedLineOf(ZnExecContext& context, ZnStringRef* r_line);
void ZnInterfaceEvalSelectedLineOfObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                         ZnStringRef* r_line);
void ZnInterfaceEvalSelectedLoc(ZnExecContext& context, ZnStringRef* r_loc);
void ZnInterfaceEvalSelectedLocOf(ZnExecContext& context, ZnObjectBase* object, uint32_t part, ZnStringRef* r_loc);
void ZnInterfaceEvalSelectedTextOf(ZnExecContext& context, ZnStringRef* r_text);
void ZnInterfaceEvalSelectedTextOfObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                         ZnStringRef* r_text);

// "resolve image": the long id of the image with that id or name as the
// object sees it goes into "it" (empty when there is none).
void ZnInterfaceExecResolveImageById(ZnExecContext& context, ZnObjectBase* object, uint32_t id);
void ZnInterfaceExecResolveImageByName(ZnExecContext& context, ZnObjectBase* object, ZnStringRef name);
