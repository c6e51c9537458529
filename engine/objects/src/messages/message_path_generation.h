// The generation of what decides where a message may be acted on, beside
// the objects' arrangement (Znobjectgeneration) and the scripts' handlers
// (Znhandlerlistgeneration): it moves on whenever an object's script text,
// its parse state or its behavior changes, a card's backgrounds change, a
// stack's externals change or the dispatcher's stacks change. An answer of
// the path's look-ahead stands while all three are what they were.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObject;

extern uint64_t Znmessagepathgeneration;

inline void ZnMessagePathChanged() { ++Znmessagepathgeneration; }

// True when a message of the kind and name sent to the object was found
// to reach no handler and nothing it depends on changed since (false says
// only that nothing is known: ZnObject::MessageFindsNoHandler looks).
bool ZnMessagePathKnownQuiet(const ZnObject* object, uint8_t kind, ZnNameRef name);

// Lets go of the look-ahead's remembered answers (at the end of the
// objects' life, before the names they hold go).
void ZnMessagePathForgetAnswers();
