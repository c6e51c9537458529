// Names of messages the objects send on every change of a property, made
// once rather than looked up at each send. They belong to the objects'
// library: its shutdown lets them go, so a later start makes them anew.
#pragma once

#include "foundation/api.h"

// "nameChanged"; null only when the name could not be made.
ZnNameRef ZnObjectsNameChangedName();

// Lets go of the names made above (at the end of the objects' life).
void ZnObjectsForgetMessageNames();
