// The template object of every object type that exists here: new objects
// are copies of them, so their properties are the defaults of new objects.
#pragma once

#include <cstdint>

class ZnObject;

// Makes every template into Zntemplates (a slot already filled stays);
// false when one could not be made.
bool ZnObjectsCreateTemplates();
// The template slot of a reset kind code (4 audio clip ... 15 video clip),
// or -1 for any other code.
int32_t ZnObjectsTemplateSlotOfResetCode(uint32_t code);
// The slot of a template source of chunks (7 button ... 18 stack), or -1.
int32_t ZnObjectsTemplateSlotOfChunkSource(uint32_t source);
// The slot whose template makes controls of the object type (45 and 48 a
// group, 51 a button), or -1 when the type has none.
int32_t ZnObjectsTemplateSlotOfType(uint32_t type);
// The template in the slot destroyed and made afresh (empty when it
// cannot be made or the class does not exist here).
void ZnObjectsResetTemplateSlot(int32_t slot);
// The template in the slot, or null.
ZnObject* ZnObjectsTemplate(int32_t slot);
