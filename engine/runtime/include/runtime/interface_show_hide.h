// Showing and hiding objects, the groups' outlines, the menu bar and task
// bar (which headless do nothing: the desktop's panels are left alone), and
// runs of cards.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"

class ZnObjectBase;

// With a point the object's "loc" is set first; an error there leaves it
// hidden.
void ZnInterfaceExecShowObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part, bool has_point,
                               int32_t x, int32_t y);
void ZnInterfaceExecHideObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part);
void ZnInterfaceExecShowGroups(ZnExecContext& context);
void ZnInterfaceExecHideGroups(ZnExecContext& context);
void ZnInterfaceGetShowGroups(ZnExecContext& context, bool* r_value);
void ZnInterfaceSetShowGroups(ZnExecContext& context, bool value);
void ZnInterfaceExecShowMenuBar(ZnExecContext& context);
void ZnInterfaceExecHideMenuBar(ZnExecContext& context);
void ZnInterfaceExecShowTaskBar(ZnExecContext& context);
void ZnInterfaceExecHideTaskBar(ZnExecContext& context);
// The default stack's cards: count of them, all, or the marked ones.
void ZnInterfaceExecShowCards(ZnExecContext& context, uint32_t count);
void ZnInterfaceExecShowAllCards(ZnExecContext& context);
void ZnInterfaceExecShowMarkedCards(ZnExecContext& context);
