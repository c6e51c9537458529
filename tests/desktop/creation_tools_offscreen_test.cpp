// Controls made by dragging a creation tool over the empty card of a stack
// window on the offscreen desktop: the press makes a copy of the tool's
// template at the point, the drag sizes it on the grid, and the release
// sends "new<type>" and "mouseUp"; the new control is selected. The graphic
// tool makes its template's shape: a rectangle, an oval, a rounded or a
// regular polygon sized like the others, a line placed by the drag, a
// polygon vertex by vertex with clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/graphic.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Creating"
on preOpenStack
  set the rect of this stack to 100,100,500,400
  set the visible of this stack to true
end preOpenStack
on mouseDown
  write "mouseDown" & return to stdout
  pass mouseDown
end mouseDown
on mouseUp
  write "mouseUp" & return to stdout
end mouseUp
on newButton
  write "newButton" && the rect of the target & return to stdout
end newButton
on newField
  write "newField" && the rect of the target & return to stdout
end newField
on newScrollbar
  write "newScrollbar" && the rect of the target & return to stdout
end newScrollbar
on newGraphic
  write "newGraphic" && the rect of the target & return to stdout
end newGraphic
on newPlayer
  write "newPlayer" && the rect of the target & return to stdout
end newPlayer
)";

constexpr uint32_t kToolButton = 4, kToolField = 8, kToolGraphic = 9, kToolScrollbar = 21;

// The window stands at 100,100 of the screen without a frame.
constexpr int kOrigin = 100;

ZnGraphic* GraphicTemplate() { return ZnGraphic::From(ZnObject::From(Zntemplates[kZnTemplateGraphic])); }

class CreationToolsOffscreenTest : public StackWindowTest {
 protected:
  CreationToolsOffscreenTest() : StackWindowTest("Creating", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    Pump();
  }
  void TearDown() override {
    Zntool = 1;
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
    if (ZnGraphic* model = GraphicTemplate()) model->SetScriptStyle(kZnGraphicStyleRectangle);
    StackWindowTest::TearDown();
  }

  void MoveTo(int x, int y) { ZnOffscreenMoveMouse(kOrigin + x, kOrigin + y); }
  // A press at the first point, moves through the others, the release at
  // the last; what the scripts wrote.
  std::string Drag(const std::vector<std::pair<int, int>>& points) {
    MoveTo(points.front().first, points.front().second);
    std::string written = Pump();
    ZnOffscreenButton(1, true);
    written += Pump();
    for (size_t at = 1; at < points.size(); ++at) {
      MoveTo(points[at].first, points[at].second);
      written += Pump();
    }
    ZnOffscreenButton(1, false);
    return written + Pump();
  }
  // The controls on the card, bottom first.
  std::vector<ZnControl*> Controls() {
    std::vector<ZnControl*> found;
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ZnObjectPtr* first = card->GetPointers();
    ZnObjectPtr* pointer = first;
    while (pointer != nullptr) {
      if (pointer->GetObject() != nullptr) found.push_back(pointer->GetObject());
      pointer = pointer->NextPointer();
      if (pointer == first) break;
    }
    return found;
  }
};

TEST_F(CreationToolsOffscreenTest, EachToolMakesItsControlTheSizeOfTheDrag) {
  struct Case {
    uint32_t tool;
    uint32_t type;
    const char* message;
  };
  const Case cases[] = {
      {kToolButton, kZnObjectTypeButton, "newButton"},
      {kToolField, kZnObjectTypeField, "newField"},
      {kToolScrollbar, kZnObjectTypeScrollbar, "newScrollbar"},
      {kToolGraphic, kZnObjectTypeGraphic, "newGraphic"},
      {22, kZnObjectTypePlayer, "newPlayer"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Zntool = c.tool;
    // Four rows of two columns on the card.
    const int left = row < 4 ? 40 : 200;
    const int top = 20 + (row % 4) * 60;
    row += 1;
    const size_t before = Controls().size();
    // The handle is held a pixel inside its corner: the release 87 right
    // of and 39 below the press puts the far edges on the grid lines 88
    // and 40 away.
    const std::string written = Drag({{left, top}, {left + 40, top + 20}, {left + 87, top + 39}});
    const std::vector<ZnControl*> controls = Controls();
    ASSERT_EQ(controls.size(), before + 1);
    ZnControl* made = controls.back();
    EXPECT_EQ(made->GetType(), c.type);
    const ZnRectangle& rect = made->GetRect();
    EXPECT_EQ(rect.x, left);
    EXPECT_EQ(rect.y, top);
    EXPECT_EQ(rect.width, 88);
    EXPECT_EQ(rect.height, 40);
    const std::string rect_text = std::to_string(left) + "," + std::to_string(top) + "," +
                                  std::to_string(left + 88) + "," + std::to_string(top + 40);
    EXPECT_EQ(written, std::string("mouseDown\n") + c.message + " " + rect_text + "\nmouseUp\n");
    // The new control is the selection and has the stack's next id.
    EXPECT_NE(made->GetState() & kZnObjectStateSelected, 0u);
    EXPECT_EQ(made->GetState() & kZnControlStateEditDragMask, 0u);
    EXPECT_EQ(g_stack->FindObjectById(c.type, made->GetId()), made);
  }
  // Five controls with ids of their own.
  const std::vector<ZnControl*> controls = Controls();
  ASSERT_EQ(controls.size(), 5u);
  for (size_t a = 0; a < controls.size(); ++a)
    for (size_t b = a + 1; b < controls.size(); ++b) EXPECT_NE(controls[a]->GetId(), controls[b]->GetId());
}

TEST_F(CreationToolsOffscreenTest, APressSnapsToTheGridAndADragUpAndLeftFlipsTheCorner) {
  Zntool = kToolButton;
  // 61,63 lands on 60,64; the drag ends above and left of it.
  const std::string written = Drag({{61, 63}, {40, 50}, {20, 36}});
  const std::vector<ZnControl*> controls = Controls();
  ASSERT_EQ(controls.size(), 1u);
  const ZnRectangle& rect = controls[0]->GetRect();
  EXPECT_EQ(rect.x, 20);
  EXPECT_EQ(rect.y, 36);
  EXPECT_EQ(int(rect.x) + rect.width, 60);
  EXPECT_EQ(int(rect.y) + rect.height, 64);
  EXPECT_EQ(written, "mouseDown\nnewButton 20,36,60,64\nmouseUp\n");
}

TEST_F(CreationToolsOffscreenTest, TheGraphicToolPlacesALineOfTheTemplatesStyle) {
  ASSERT_NE(GraphicTemplate(), nullptr);
  GraphicTemplate()->SetScriptStyle(kZnGraphicStyleLine);
  Zntool = kToolGraphic;
  const std::string written = Drag({{40, 40}, {70, 60}, {100, 80}});
  const std::vector<ZnControl*> controls = Controls();
  ASSERT_EQ(controls.size(), 1u);
  ZnGraphic* line = ZnGraphic::From(controls[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetStyle(), kZnGraphicStyleLine);
  EXPECT_FALSE(line->IsPlacing());
  ASSERT_EQ(line->GetPointCount(), 2u);
  EXPECT_EQ(line->GetPoints()[0].x, 40);
  EXPECT_EQ(line->GetPoints()[0].y, 40);
  EXPECT_EQ(line->GetPoints()[1].x, 100);
  EXPECT_EQ(line->GetPoints()[1].y, 80);
  // Size 1 around the points: one pixel of room on every side.
  const ZnRectangle& rect = line->GetRect();
  EXPECT_EQ(rect.x, 39);
  EXPECT_EQ(rect.y, 39);
  EXPECT_EQ(rect.width, 62);
  EXPECT_EQ(rect.height, 42);
  EXPECT_EQ(written, "mouseDown\nnewGraphic 39,39,101,81\nmouseUp\n");
  // The next press with the same tool makes another graphic.
  Drag({{200, 40}, {240, 60}});
  EXPECT_EQ(Controls().size(), 2u);
}

TEST_F(CreationToolsOffscreenTest, TheGraphicToolSizesItsTemplatesOvalRoundedAndRegularShapesByTheDrag) {
  Zntool = kToolGraphic;
  int row = 0;
  for (uint32_t style : {kZnGraphicStyleOval, kZnGraphicStyleRoundRect, kZnGraphicStyleRegular}) {
    SCOPED_TRACE(style);
    GraphicTemplate()->SetScriptStyle(style);
    const int top = 20 + row * 60;
    row += 1;
    const std::string written = Drag({{40, top}, {90, top + 30}, {127, top + 39}});
    ZnGraphic* made = ZnGraphic::From(Controls().back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetStyle(), style);
    EXPECT_EQ(made->GetPointCount(), 0u);
    const ZnRectangle& rect = made->GetRect();
    EXPECT_EQ(rect.x, 40);
    EXPECT_EQ(rect.y, top);
    EXPECT_EQ(rect.width, 88);
    EXPECT_EQ(rect.height, 40);
    EXPECT_EQ(written, "mouseDown\nnewGraphic 40," + std::to_string(top) + ",128," + std::to_string(top + 40) +
                           "\nmouseUp\n");
  }
}

TEST_F(CreationToolsOffscreenTest, AGraphicToolPolygonTakesAVertexPerClickAndIsNewWhenItCloses) {
  GraphicTemplate()->SetScriptStyle(kZnGraphicStylePolygon);
  Zntool = kToolGraphic;
  // The press that makes it and one click per vertex; the click back on
  // the first point closes it.
  std::string written = Drag({{40, 40}, {100, 40}});
  written += Drag({{100, 40}, {100, 100}});
  written += Drag({{100, 100}, {40, 40}});
  const std::vector<ZnControl*> controls = Controls();
  ASSERT_EQ(controls.size(), 1u);
  ZnGraphic* polygon = ZnGraphic::From(controls[0]);
  ASSERT_NE(polygon, nullptr);
  EXPECT_TRUE(polygon->IsPlacing());
  EXPECT_EQ(written, "mouseDown\n");
  MoveTo(40, 40);
  written = Pump();
  ZnOffscreenButton(1, true);
  written += Pump();
  ZnOffscreenButton(1, false);
  written += Pump();
  EXPECT_FALSE(polygon->IsPlacing());
  ASSERT_EQ(polygon->GetPointCount(), 4u);
  const ZnPoint* p = polygon->GetPoints();
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 40);
  EXPECT_EQ(p[2].x, 100);
  EXPECT_EQ(p[2].y, 100);
  EXPECT_EQ(p[3].x, 40);
  EXPECT_EQ(p[3].y, 40);
  EXPECT_EQ(written, "newGraphic 39,39,101,101\n");
  EXPECT_EQ(Controls().size(), 1u);
}

TEST_F(CreationToolsOffscreenTest, ThePointerAndBrowseToolsMakeNothing) {
  for (uint32_t tool : {1u, 16u}) {
    Zntool = tool;
    Drag({{40, 40}, {100, 80}});
    EXPECT_TRUE(Controls().empty()) << tool;
  }
}

}  // namespace
