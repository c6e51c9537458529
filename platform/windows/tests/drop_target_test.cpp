// The effects a drop target answers for the engine's drag actions, and the
// modifier word of a drag's key state.
#include "windows/drop_target.h"

#include <gtest/gtest.h>

namespace {

struct EffectCase {
  uint32_t action;
  uint32_t allowed;
  uint32_t over;
  uint32_t dropped;
};

// Actions: none 0, move 1, copy 2, link 4. Effects: copy 1, move 2, link 4.
constexpr EffectCase kEffects[] = {
    {0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE, DROPEFFECT_NONE},
    {1, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
    // A move that the source does not allow shows as a copy, but drops as a
    // move.
    {1, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_MOVE},
    {2, DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
    {4, DROPEFFECT_LINK | DROPEFFECT_COPY, DROPEFFECT_LINK, DROPEFFECT_LINK},
    {4, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_LINK},
    // Any other action keeps the effects the source passed.
    {3, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY | DROPEFFECT_LINK},
    {8, DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
};

TEST(DropTarget, EffectsFollowTheDragActionAndWhatTheSourceAllows) {
  for (const EffectCase& c : kEffects) {
    EXPECT_EQ(ZnWin32DragOverEffect(c.action, c.allowed), c.over) << c.action << " " << c.allowed;
    EXPECT_EQ(ZnWin32DropEffect(c.action, c.allowed), c.dropped) << c.action << " " << c.allowed;
  }
}

TEST(DropTarget, TheKeyStateGivesShiftControlAndAltOnly) {
  EXPECT_EQ(ZnWin32ModifiersOfKeyState(MK_SHIFT_STATE), 1);
  EXPECT_EQ(ZnWin32ModifiersOfKeyState(MK_CONTROL_STATE), 2);
  EXPECT_EQ(ZnWin32ModifiersOfKeyState(MK_ALT_STATE), 4);
  EXPECT_EQ(ZnWin32ModifiersOfKeyState(MK_SHIFT_STATE | MK_CONTROL_STATE | MK_ALT_STATE | MK_LBUTTON_STATE), 7);
  EXPECT_EQ(ZnWin32ModifiersOfKeyState(MK_LBUTTON_STATE | 0x10), 0);
}

}  // namespace
