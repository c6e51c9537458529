// The widget module's natives, called from the probing widget module of
// tests/widgets/probe.kmod and from native code: the no-current-widget
// error outside a handler, the script object of a root and of a child, the
// placing and unplacing errors, geometry that keeps the centre, a child's
// post reaching its owner at once, names, paints, points on the edges of a
// rectangle, one timer per widget, the natives the program lacks, and
// popup widgets (their size, a click outside, a result).
#include <memory>

#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/stack_window.h"
#include "graphics/context.h"
#include "images/bitmap.h"
#include "images/image_rep.h"
#include "message_path_fixture.h"
#include "objects/card.h"
#include "objects/image.h"
#include "extension/canvas_values.h"
#include "extension/engine_module.h"
#include "extension/widget_module.h"
#include "objects/button.h"
#include "objects/dispatch.h"
#include "widgets/widget_popup.h"
#include "widget_test_support.h"

namespace {

constexpr const char* kProbe = "test.widget.probe";

// Fixture for calling natives from inside a handler. Most tests go through Run, which calls a
// handler of the probe module so that the native finds a current widget; the helpers below make
// the values passed to it.
class WidgetModule : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    // The base sets up first, and the probe module must be loaded before a control or child of
    // that kind is made.
    WidgetTest::SetUp();
    widget_test::LoadModuleText(widget_test::ReadFile(KESTROVA_WIDGET_PROBE));
  }

  // Calls the probe's handler on the widget; false with the error pending.
  static bool Run(ZnWidgetRef widget, const char* handler, std::initializer_list<ZnValueRef> arguments,
                  Held* r_result = nullptr) {
    // The arguments are borrowed. A temporary such as Number(20) lives to the end of the full
    // expression that calls Run, which covers the whole call.
    std::vector<ZnValueRef> values(arguments);
    ZnValueRef result = nullptr;
    const bool called = ZnWidgetGetBase(widget)->Call(ZnNAME(handler), values.data(),
                                                      static_cast<uint32_t>(values.size()), &result);
    // With r_result the caller takes over the result's reference, and a value held from an earlier
    // call is dropped first, so one Held can serve several calls. After a failed call it may hold
    // nullptr. Without r_result the result is released here.
    if (r_result != nullptr) {
      r_result->reset();
      *r_result->out() = result;
    } else if (result != nullptr) {
      ZnValueRelease(result);
    }
    return called;
  }

  // A probe child (not placed) of the given frame.
  static ZnWidgetRef MakeProbeChild(float x, float y, float width, float height) {
    // The caller gets the creation reference and must release it or put it in a Held, also after
    // placing the child.
    ZnWidgetRef child = nullptr;
    EXPECT_TRUE(ZnWidgetCreateChild(ZnNAME(kProbe), &child));
    static_cast<ZnWidgetChild*>(ZnWidgetGetBase(child))->SetFrame(x, y, width, height);
    return child;
  }

  static Held Number(double value) {
    Held number;
    ZnNumberCreateWithReal(value, reinterpret_cast<ZnNumberRef*>(number.out()));
    return number;
  }

  static Held Point(float x, float y) {
    Held point;
    ZnCanvasPointCreate(ZnGPoint{x, y}, point.out());
    return point;
  }

  static Held Rectangle(float x, float y, float width, float height) {
    Held rect;
    ZnCanvasRectangleCreate(ZnGRectangle{x, y, width, height}, rect.out());
    return rect;
  }
};

// Calls the natives straight from C++, with no handler running, and expects the same error from
// each. The natives that write a value must leave it null as well.
TEST_F(WidgetModule, NativesOutsideAHandlerThrowNoCurrentWidget) {
  // The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* name;
    void (*call)();
  };
  const Case cases[] = {
      {"redraw all", [] { ZnWidgetExecRedrawAll(); }},
      {"schedule a timer", [] { ZnWidgetExecScheduleTimerIn(1); }},
      {"cancel the timer", [] { ZnWidgetExecCancelTimer(); }},
      {"post", [] { ZnWidgetExecPost(ZnSTR("changed")); }},
      {"my bounds", [] {
         ZnValueRef rect = nullptr;
         ZnWidgetGetMyBounds(&rect);
         EXPECT_EQ(rect, nullptr);
       }},
      {"my name", [] {
         ZnValueRef name = nullptr;
         ZnWidgetGetMyName(&name);
         EXPECT_EQ(name, nullptr);
       }},
      {"the mouse button state", [] { ZnWidgetGetMouseButtonState(); }},
      {"a popup menu", [] { EXPECT_EQ(ZnWidgetExecPopupMenuAtLocation(ZnSTR("a\nb"), nullptr), nullptr); }},
      {"is popup", [] {
         bool is_popup = false;
         ZnWidgetEvalIsPopup(&is_popup);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    // Taking the message also clears the error, so one case's error can't satisfy the next.
    EXPECT_EQ(TakePendingErrorMessage(), "No current widget.");
  }
  // The edit mode and the rectangle tests need no widget.
  bool editing = true;
  ZnWidgetEvalInEditMode(&editing);
  // The check here is that no error was raised; the value of the edit mode is not compared.
  EXPECT_FALSE(ZnErrorIsPending());
}

// The same handler runs on a root and on a child placed in it. For the child the native fails with
// the error it gives when no widget is current, although a handler is running.
TEST_F(WidgetModule, AChildAsksForItsScriptObjectInVainItsRootCan) {
  ZnWidget* control = MakeControl(kProbe);
  Held object;
  ASSERT_TRUE(Run(control->GetWidget(), "MyObject", {}, &object)) << TakePendingErrorMessage();
  EXPECT_EQ(ZnValueGetTypeInfo(object.get()), ZnEngineScriptObjectTypeInfo());
  ZnWidgetRef child = MakeProbeChild(0, 0, 10, 10);
  ASSERT_TRUE(Root(control)->Place(child, nullptr, false));
  // The creation reference goes back once the root holds the child, and the child is used again
  // below through the tree's hold on it.
  ZnValueRelease(child);
  EXPECT_FALSE(Run(child, "MyObject", {}));
  EXPECT_EQ(TakePendingErrorMessage(), "No current widget.");
}

TEST_F(WidgetModule, PlacingAndUnplacingThroughTheModuleThrowTheTreeErrors) {
  ZnWidget* one = MakeControl(kProbe);
  ZnWidget* other = MakeControl(kProbe);
  // The two Held objects keep their widgets alive through the failed placings and the final
  // unplacing, whatever the tree does with them.
  Held child(MakeProbeChild(0, 0, 10, 10)), stranger(MakeProbeChild(0, 0, 10, 10));
  ASSERT_TRUE(Run(one->GetWidget(), "Place", {child.get()})) << TakePendingErrorMessage();
  // The refused placing must leave the child where it was: RectangleOf on its first owner still
  // succeeds further down.
  EXPECT_FALSE(Run(other->GetWidget(), "Place", {child.get()}));
  EXPECT_EQ(TakePendingErrorMessage(), "Widget is already placed inside another widget");
  EXPECT_FALSE(Run(other->GetWidget(), "Unplace", {stranger.get()}));
  EXPECT_EQ(TakePendingErrorMessage(), "Widget is not a child of this widget");
  // The stranger serves as both the widget to place and the relative one. It has no owner, so the
  // error is about the relative widget and not about being placed already.
  EXPECT_FALSE(Run(one->GetWidget(), "PlaceRelative", {stranger.get(), kZnFalse, stranger.get()}));
  EXPECT_EQ(TakePendingErrorMessage(), "Relative widget is not a child of this widget");
  // The rectangle of a widget placed in another widget is not this one's.
  EXPECT_FALSE(Run(other->GetWidget(), "RectangleOf", {child.get()}));
  EXPECT_EQ(TakePendingErrorMessage(), "No current widget.");
  Held rect;
  ASSERT_TRUE(Run(one->GetWidget(), "RectangleOf", {child.get()}, &rect));
  const ZnGRectangle got = ZnCanvasRectangleGet(rect.get());
  EXPECT_EQ(got.width, 10);
  ASSERT_TRUE(Run(one->GetWidget(), "Unplace", {child.get()}));
  // Unplacing takes the child out of the owner's list, not just out of the drawing.
  EXPECT_TRUE(Root(one)->GetChildren().empty());
}

// Follows one child frame through a width change and a location change. Both work from the centre,
// while the frame stores the top-left corner.
TEST_F(WidgetModule, AWidthOrHeightKeepsTheCentreAndALocationReadsBack) {
  ZnWidget* control = MakeControl(kProbe);
  ZnWidgetRef root = control->GetWidget();
  Held child(MakeProbeChild(0, 0, 10, 10));
  ASSERT_TRUE(Run(root, "Place", {child.get()}));
  ASSERT_TRUE(Run(root, "SetWidthOf", {Number(20).get(), child.get()})) << TakePendingErrorMessage();
  ZnWidgetFrame frame = ZnWidgetGetBase(child.get())->GetFrame();
  // The child spans 0 to 10, so its centre is at 5; 20 wide around that centre it starts at 5 - 10
  // = -5.
  EXPECT_EQ(frame.x, -5);
  EXPECT_EQ(frame.width, 20);
  Held at = Point(30, 40);
  ASSERT_TRUE(Run(root, "SetLocationOf", {at.get(), child.get()}));
  Held back;
  ASSERT_TRUE(Run(root, "LocationOf", {child.get()}, &back));
  // Points are interned: the same point is the same value.
  EXPECT_EQ(back.get(), at.get());
  frame = ZnWidgetGetBase(child.get())->GetFrame();
  // The location is the centre: with a size of 20 by 10, (30, 40) gives x = 30 - 10 = 20 and y =
  // 40 - 5 = 35.
  EXPECT_EQ(frame.x, 20);
  EXPECT_EQ(frame.y, 35);
  // My width is a Number; the width of a widget comes from a Float32.
  Held mine, its;
  ASSERT_TRUE(Run(root, "MyWidth", {}, &mine));
  EXPECT_EQ(ZnValueGetTypeCode(mine.get()), kZnValueTypeCodeNumber);
  EXPECT_EQ(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(mine.get())), 100);
  ASSERT_TRUE(Run(root, "WidthOf", {child.get()}, &its));
  ASSERT_EQ(ZnValueGetTypeCode(its.get()), kZnValueTypeCodeNumber);
  EXPECT_EQ(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(its.get())), 20);
}

// The owner's handler stores the target it saw in its "target" property, which is how the test can
// look at it after the call.
TEST_F(WidgetModule, AChildsPostCallsItsOwnerAtOnceWithTheChildAsTarget) {
  ZnWidget* control = MakeControl(kProbe);
  ZnWidgetRef root = control->GetWidget();
  Held child(MakeProbeChild(0, 0, 10, 10));
  ASSERT_TRUE(Run(root, "Place", {child.get()}));
  Held message;
  ZnStringCreateWithCString("Changed", reinterpret_cast<ZnStringRef*>(message.out()));
  ASSERT_TRUE(Run(child.get(), "Tell", {message.get()})) << TakePendingErrorMessage();
  Held target;
  // The property is already set when Tell returns, with no message loop run in between, so the
  // post was delivered during the call.
  ASSERT_TRUE(ZnWidgetGetBase(root)->GetProperty(ZnNAME("target"), target.out()));
  EXPECT_EQ(target.get(), child.get());
  // The target lasts for the delivery and is null again afterwards.
  EXPECT_EQ(Znwidgetevents->GetTarget(), nullptr);
  // An unplaced child posts nothing.
  Held loose(MakeProbeChild(0, 0, 1, 1));
  // With no owner to call, the post still counts as done: the handler succeeds and no error is
  // raised.
  EXPECT_TRUE(Run(loose.get(), "Tell", {message.get()}));
}

TEST_F(WidgetModule, MyNameIsTheHostsAndEmptyWithoutOne) {
  ZnWidget* control = MakeControl(kProbe);
  control->SetName(ZnNAME("Dial"));
  Held name;
  ASSERT_TRUE(Run(control->GetWidget(), "MyName", {}, &name));
  EXPECT_EQ(Utf8Text(name.get()), "Dial");
  // This child was never placed, so there is no host to take a name from. The answer is an empty
  // string and not an error.
  Held loose(MakeProbeChild(0, 0, 1, 1));
  ASSERT_TRUE(Run(loose.get(), "MyName", {}, &name));
  EXPECT_EQ(Utf8Text(name.get()), "");
}

TEST_F(WidgetModule, MyPaintIsTheHostsColourAsASolidPaint) {
  ZnWidget* control = MakeControl(kProbe);
  // Colour parts are 16 bits wide and the paint's are floats from 0 to 1: 0xFFFF becomes 1 and
  // 0x8000 becomes 32768 / 65535, a little over one half. The fourth member is 0 here, yet the
  // paint comes out opaque.
  control->SetColor(1, ZnColor{0xFFFF, 0, 0x8000, 0}, nullptr);
  Held paint;
  ASSERT_TRUE(Run(control->GetWidget(), "MyPaint", {Number(1).get()}, &paint)) << TakePendingErrorMessage();
  ASSERT_TRUE(ZnCanvasValueIsOfType(paint.get(), kZnCanvasSolidPaintTypeInfo));
  const ZnCanvasColor color = ZnCanvasColorGet(ZnCanvasSolidPaintGetColorValue(paint.get()));
  EXPECT_EQ(color.red, 1.0f);
  EXPECT_EQ(color.green, 0.0f);
  // The quotient is rounded, so blue is compared as nearly equal, while the ends of the range must
  // be exact.
  EXPECT_FLOAT_EQ(color.blue, static_cast<float>(0x8000 / 65535.0));
  EXPECT_EQ(color.alpha, 1.0f);
}

// Sets colours and patterns for one id on the card and on the control, and checks which one the
// widget's paint comes from. For a pattern it also checks the offset that places the tile.
TEST_F(WidgetModule, MyPaintIsTheNearestPatternAsAPatternPaintAtItsOwnersOrigin) {
  fixture::MessagePath path;
  auto* tile = new ZnImage;
  // SetPatternId refers to the image by this id further down, so the two must match.
  tile->SetId(4243);
  tile->SetRectRaw({0, 0, 2, 2});
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 2, &bitmap));
  // Pixel i sits at column i % 2 and row i / 2, so the top row is red and the bottom row blue.
  for (uint32_t i = 0; i < 4; ++i) ZnImageBitmapSetPixel(bitmap, i % 2, i / 2, i < 2 ? 0xFFFF0000u : 0xFF0000FFu);
  ASSERT_TRUE(tile->SetBitmap(bitmap, false));
  ZnImageBitmapDestroy(bitmap);
  path.card->AddChild(tile, nullptr);
  // Made with false as the last argument; the test then sets the card as parent and calls Open
  // itself, in that order.
  ZnWidget* control = MakeControl(kProbe, {10, 20, 100, 100}, false);
  control->SetParent(path.card);
  control->Open();
  const ZnRectangle card = path.card->GetRect();
  struct Case {
    const char* what;
    bool card_pattern, own_pattern, own_colour;
    bool pattern;
    // The expected offset of the pattern in the widget's coordinates; it isn't read when the case
    // expects a colour.
    float tx, ty;
  };
  const Case cases[] = {
      {"the card's pattern, at the card's top-left", true, false, false, true, card.x - 10.0f, card.y - 20.0f},
      {"its own pattern, at its own top-left", true, true, false, true, 0, 0},
      {"its own colour before the card's pattern", true, false, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one card and one control, so what the last case set has to go first, or it
    // would take part in the choice.
    path.card->RemovePatternId(1);
    control->RemovePatternId(1);
    control->RemoveColor(1);
    if (c.card_pattern) {
      ASSERT_TRUE(path.card->SetPatternId(1, 4243));
    }
    if (c.own_pattern) {
      ASSERT_TRUE(control->SetPatternId(1, 4243));
    }
    if (c.own_colour) {
      ASSERT_TRUE(control->SetColor(1, ZnColor{0, 0xFFFF, 0, 0}, nullptr));
    }
    Held paint;
    ASSERT_TRUE(Run(control->GetWidget(), "MyPaint", {Number(1).get()}, &paint)) << TakePendingErrorMessage();
    if (!c.pattern) {
      ASSERT_TRUE(ZnCanvasValueIsOfType(paint.get(), kZnCanvasSolidPaintTypeInfo));
      EXPECT_EQ(ZnCanvasColorGet(ZnCanvasSolidPaintGetColorValue(paint.get())).green, 1.0f);
      // A solid paint has no transform or image, so the pattern checks below don't apply.
      continue;
    }
    ASSERT_TRUE(ZnCanvasValueIsOfType(paint.get(), kZnCanvasPatternTypeInfo));
    const ZnGAffineTransform transform = ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(paint.get()));
    // The scale stays 1: a pattern is moved to its origin, not stretched.
    EXPECT_EQ(transform.a, 1.0f);
    EXPECT_EQ(transform.d, 1.0f);
    EXPECT_EQ(transform.tx, c.tx);
    EXPECT_EQ(transform.ty, c.ty);
    uint32_t width = 0, height = 0;
    ZnImageRep* rep = ZnCanvasImageGetRep(ZnCanvasPatternGetImageValue(paint.get()));
    ASSERT_NE(rep, nullptr);
    ASSERT_TRUE(ZnImageRepGetGeometry(rep, &width, &height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 2u);
  }
  // An id that names no image gives black.
  control->RemoveColor(1);
  // The card still has its pattern from the last case, so a missing image on the control gives
  // black and does not fall back to the card.
  ASSERT_TRUE(control->SetPatternId(1, 4999));
  Held paint;
  ASSERT_TRUE(Run(control->GetWidget(), "MyPaint", {Number(1).get()}, &paint)) << TakePendingErrorMessage();
  ASSERT_TRUE(ZnCanvasValueIsOfType(paint.get(), kZnCanvasSolidPaintTypeInfo));
  const ZnCanvasColor black = ZnCanvasColorGet(ZnCanvasSolidPaintGetColorValue(paint.get()));
  EXPECT_EQ(black.red + black.green + black.blue, 0.0f);
  EXPECT_EQ(black.alpha, 1.0f);
  // The card belongs to the local fixture, which ends with this body, so the control closes and
  // lets go of its parent first.
  control->Close();
  control->SetParent(nullptr);
}

// The rectangle takes in its left and top edges but not its right and bottom ones: from 10 with a
// size of 30 it holds 39.9 but not 40.
TEST_F(WidgetModule, APointOnTheRightOrBottomEdgeIsNotWithinTheRectangle) {
  Held rect = Rectangle(10, 10, 30, 30);
  struct Probe {
    float x, y;
    bool within;
  };
  for (const Probe& probe : {Probe{10, 10, true}, Probe{39.9f, 39.9f, true}, Probe{40, 20, false},
                             Probe{20, 40, false}, Probe{9.9f, 20, false}}) {
    SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
    Held point = Point(probe.x, probe.y);
    // Both answers start out wrong, so a native that writes nothing fails the checks.
    bool within = !probe.within, outside = probe.within;
    ZnWidgetEvalIsPointWithinRect(point.get(), rect.get(), &within);
    ZnWidgetEvalIsPointNotWithinRect(point.get(), rect.get(), &outside);
    EXPECT_EQ(within, probe.within);
    EXPECT_EQ(outside, !probe.within);
  }
}

// The failure comes when the handler is called, not when the module is loaded: the control and the
// child are made from the same module without trouble.
TEST_F(WidgetModule, TheNativesTheProgramLacksFailToBind) {
  ZnWidget* control = MakeControl(kProbe);
  Held child(MakeProbeChild(0, 0, 1, 1));
  EXPECT_FALSE(Run(control->GetWidget(), "FontOf", {child.get()}));
  const std::string message = TakePendingErrorMessage();
  // Looks for the native's name inside the message and leaves the rest of the wording open.
  EXPECT_NE(message.find("ZnWidgetGetFontOfWidget"), std::string::npos) << message;
}

// The mouse comes in the widget's own coordinates: the engine's with the
// flag, the event manager's without; the current click button is not there.
TEST_F(WidgetModule, ThePointerIsMappedIntoTheWidget) {
  ZnWidget* control = MakeControl(kProbe, {10, 20, 100, 100});
  Held child(MakeProbeChild(5, 5, 50, 50));
  ASSERT_TRUE(Root(control)->Place(child.get(), nullptr, false));
  // The engine's mouse location is set directly, with no mouse event. Taking off the control's
  // origin (10, 20) and the child's (5, 5) leaves (25, 35).
  Znmouseloc = ZnPoint{40, 60};
  Held point;
  ASSERT_TRUE(Run(child.get(), "MousePosition", {kZnTrue}, &point)) << TakePendingErrorMessage();
  const ZnGPoint at = ZnCanvasPointGet(point.get());
  EXPECT_EQ(at.x, 25);
  EXPECT_EQ(at.y, 35);
  ASSERT_TRUE(Run(child.get(), "MousePosition", {kZnFalse}, &point));
  // For the event manager's position just the type is checked, since no move has been sent to the
  // manager here.
  EXPECT_TRUE(ZnCanvasValueIsOfType(point.get(), kZnCanvasPointTypeInfo));
  Held button;
  // The same handler fails with the flag true and succeeds with it false, so the missing part is
  // limited to the current click button.
  EXPECT_FALSE(Run(child.get(), "ClickButton", {kZnTrue}, &button));
  EXPECT_EQ(TakePendingErrorMessage(), "'the current click button' is not implemented yet");
  ASSERT_TRUE(Run(child.get(), "ClickButton", {kZnFalse}, &button));
  // A child has no font of its own.
  Held font;
  ASSERT_TRUE(Run(child.get(), "MyFont", {}, &font)) << TakePendingErrorMessage();
  // The answer is the script's null value, which is not nullptr: the handler succeeded and
  // returned something.
  EXPECT_EQ(font.get(), kZnNull);
}

// The popup menu's button hands its pick to the receiver in place of
// "menuPick".
TEST_F(WidgetModule, APopupMenuPickGoesToTheReceiver) {
  auto* button = new ZnButton;
  button->SetMenuMode(kZnMenuModePopup);
  button->SetMenuText(ZnSTR("One\nTwo"));
  Held chosen;
  // The receiver is a plain function with a context pointer, here the Held. It retains the pick
  // before storing it, because the Held releases what it holds.
  button->SetPickReceiver(
      [](void* context, ZnStringRef pick) { *static_cast<Held*>(context)->out() = ZnValueRetain(pick); }, &chosen);
  button->PickMenuItem(ZnSTR("Two"), 2);
  EXPECT_EQ(Utf8Text(chosen.get()), "Two");
  EXPECT_EQ(button->GetMenuHistory(), 2);
  delete button;
}

// Headless nothing is chosen from a popup menu, and its button goes.
TEST_F(WidgetModule, APopupMenuWithNobodyToChooseGivesNothing) {
  ZnWidget* control = MakeControl(kProbe);
  Held chosen;
  // The handler must succeed: a menu without a choice gives the null value, not an error.
  ASSERT_TRUE(Run(control->GetWidget(), "Menu", {ZnSTR("One\nTwo"), Point(5, 5).get()}, &chosen))
      << TakePendingErrorMessage();
  EXPECT_EQ(chosen.get(), kZnNull);
}

// With a screen: timers, and popups opened as the dispatcher's menu stack.
class WidgetModuleOnScreen : public WidgetModule {
 protected:
  // Puts a screen and a dispatcher in the globals the engine looks them up in. They come after the
  // base setup and before a test makes its controls.
  void SetUp() override {
    WidgetModule::SetUp();
    screen_ = std::make_unique<ZnScreen>();
    Znscreen = screen_.get();
    dispatch_ = new ZnDispatch();
    Zndispatcher = dispatch_;
  }
  void TearDown() override {
    // The controls go first, while the screen and the dispatcher still exist. Then each global is
    // cleared before its object is destroyed, so nothing can reach a dead one through it.
    DeleteControls();
    Zndispatcher = nullptr;
    delete dispatch_;
    Znscreen = nullptr;
    screen_.reset();
    WidgetModule::TearDown();
  }
  // Counts the messages waiting for the target under the name "internal", the one a scheduled
  // timer is queued with. Other messages and other targets don't count.
  static uint32_t PendingTimers(ZnObject* target) {
    uint32_t count = 0;
    ZnPendingMessages& messages = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < messages.Count(); ++i) {
      ZnPendingMessageInfo info;
      if (messages.GetInfo(i, &info) && info.target == target && ZnNameIsEqualToCaseless(info.name, ZnNAME("internal")))
        count += 1;
    }
    return count;
  }
  // A probe popup at the screen point whose widget asks for the size.
  static ZnPopupWidgetStack* Open(ZnValueRef size, ZnPopupWidgetStack** r_saved) {
    Held properties;
    EXPECT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(properties.out())));
    EXPECT_TRUE(ZnArrayStoreValue(static_cast<ZnArrayRef>(properties.get()), false, ZnNAME("preferredSize"), size));
    ZnPopupWidgetStack* popup = nullptr;
    if (!ZnWidgetPopupOpen(ZnNAME(kProbe), ZnPoint{50, 60}, static_cast<ZnArrayRef>(properties.get()), &popup,
                           r_saved))
      return nullptr;
    return popup;
  }

  std::unique_ptr<ZnScreen> screen_;
  ZnDispatch* dispatch_ = nullptr;
};

// Pixels in memory that a popup stack renders into.
class MemorySurface : public ZnStackSurface {
 public:
  // Every pixel starts with the fill, so a test can tell pixels that were drawn or cleared from
  // untouched ones.
  MemorySurface(uint32_t width, uint32_t height, uint32_t fill)
      : width_(width), height_(height), pixels_(width * height, fill) {}
  // The raster and the context both point straight at the pixel vector, so drawing shows up in At
  // without a copy back. A row takes width * 4 bytes, one 32-bit ARGB value a pixel. The area
  // asked for is ignored and the whole surface is handed out.
  bool LockGraphics(const ZnGIntegerRectangle&, ZnGContextRef* r_context, ZnGRaster* r_raster) override {
    *r_raster = ZnGRaster{kZnGRasterFormatARGB, width_, height_, width_ * 4, pixels_.data()};
    return ZnGContextCreateWithPixels(width_, height_, width_ * 4, pixels_.data(), true, r_context);
  }
  void UnlockGraphics(const ZnGIntegerRectangle&, ZnGContextRef context, const ZnGRaster&) override {
    // Releases the context that LockGraphics created; the two must be called in pairs.
    ZnGContextRelease(context);
  }
  // This surface supports drawing through LockGraphics alone; the other ways in answer false.
  bool LockPixels(const ZnGIntegerRectangle&, ZnGRaster*, ZnGIntegerRectangle*) override { return false; }
  void UnlockPixels(const ZnGIntegerRectangle&, const ZnGRaster&) override {}
  bool LockTarget(void**) override { return false; }
  void UnlockTarget() override {}
  bool Composite(const ZnGRectangle&, ZnGImageRef, const ZnGRectangle&, float, int32_t) override { return false; }
  // Rows lie one after another from the top. There is no range check, so x and y must stay below
  // the width and the height.
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[y * width_ + x]; }

 private:
  uint32_t width_;
  uint32_t height_;
  // Its size never changes after construction, which keeps the pointers handed out by LockGraphics
  // valid.
  std::vector<uint32_t> pixels_;
};

// Builds a script list of numbers. The vector owns one reference to each number until the list is
// made, and the loop at the end gives those up, leaving the list to keep its numbers.
Held NumberList(std::initializer_list<double> numbers) {
  std::vector<ZnValueRef> values;
  for (double number : numbers) {
    ZnNumberRef made = nullptr;
    ZnNumberCreateWithReal(number, &made);
    values.push_back(made);
  }
  Held list;
  ZnProperListCreate(values.data(), static_cast<uint32_t>(values.size()),
                     reinterpret_cast<ZnProperListRef*>(list.out()));
  for (ZnValueRef value : values) ZnValueRelease(value);
  return list;
}

// A popup clears its window to transparent and draws its widget over it.
TEST_F(WidgetModuleOnScreen, APopupClearsItsWindowAndDrawsItsWidget) {
  // The blend modes (clear among them) come with the graphics library.
  ASSERT_TRUE(ZnGInitialize());
  widget_test::LoadModuleText(widget_test::ReadFile(KESTROVA_WIDGET_PAINTER));
  Held properties, rect;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(properties.out())));
  // The painter takes its size from this text, and the popup follows: it comes out 20 wide.
  ZnStringCreateWithCString("0,0,20,20", reinterpret_cast<ZnStringRef*>(rect.out()));
  ZnArrayStoreValue(static_cast<ZnArrayRef>(properties.get()), false, ZnNAME("rect"), rect.get());
  ZnPopupWidgetStack* saved = nullptr;
  ZnPopupWidgetStack* popup = nullptr;
  ASSERT_TRUE(ZnWidgetPopupOpen(ZnNAME("test.widget.painter"), ZnPoint{0, 0},
                                static_cast<ZnArrayRef>(properties.get()), &popup, &saved))
      << TakePendingErrorMessage();
  EXPECT_EQ(popup->GetRect().width, 20);
  ZnWidgetBase* widget = ZnWidgetGetBase(popup->GetControl()->GetWidget());
  // The painted area covers a quarter of the popup, which leaves cleared pixels to look at beside
  // it.
  ASSERT_TRUE(widget->SetProperty(ZnNAME("area"), NumberList({0, 0, 10, 10}).get()));
  ASSERT_TRUE(widget->SetProperty(ZnNAME("fill"), NumberList({1, 0, 0}).get()));
  // The surface starts opaque green. A pixel that reads 0 later must have been cleared, since one
  // left alone would still be green.
  MemorySurface surface(20, 20, 0xFF00FF00u);
  popup->RenderToSurface(&surface, nullptr);
  EXPECT_EQ(surface.At(2, 2), 0xFFFF0000u);
  // (9, 9) is the last pixel inside the 10 by 10 area and column 10 the first outside it, so the
  // edge is checked on both sides.
  EXPECT_EQ(surface.At(9, 9), 0xFFFF0000u);
  EXPECT_EQ(surface.At(15, 15), 0u);
  EXPECT_EQ(surface.At(10, 2), 0u);
  Held result;
  // The popup is finished while the graphics library is still up; ZnGFinalize comes last.
  ZnWidgetPopupFinish(popup, saved, result.out());
  ZnGFinalize();
}

TEST_F(WidgetModuleOnScreen, ScheduledTwiceFromTheModuleLeavesOneTimer) {
  ZnWidget* control = MakeControl(kProbe);
  ASSERT_TRUE(Run(control->GetWidget(), "Schedule", {Number(0.5).get()})) << TakePendingErrorMessage();
  ASSERT_TRUE(Run(control->GetWidget(), "Schedule", {Number(0.25).get()}));
  // The timer is queued for the control, not for the widget, so that is the target to count. The
  // second call replaces the first: two messages would give 2 here.
  EXPECT_EQ(PendingTimers(control), 1u);
  Root(control)->CancelTimer();
  EXPECT_EQ(PendingTimers(control), 0u);
}

TEST_F(WidgetModuleOnScreen, APopupOpensAtThePointInTheSizeItsWidgetAsksFor) {
  Held size;
  ASSERT_TRUE(ZnArrayCreateMutable(reinterpret_cast<ZnArrayRef*>(size.out())));
  // The list counts from 1: the width comes first, then the height.
  ZnArrayStoreValueAtIndex(static_cast<ZnArrayRef>(size.get()), 1, Number(200).get());
  ZnArrayStoreValueAtIndex(static_cast<ZnArrayRef>(size.get()), 2, Number(100).get());
  ZnPopupWidgetStack* saved = nullptr;
  ZnPopupWidgetStack* popup = Open(size.get(), &saved);
  ASSERT_NE(popup, nullptr) << TakePendingErrorMessage();
  EXPECT_EQ(ZnWidgetGetCurrentPopup(), popup);
  EXPECT_TRUE(popup->IsOpen());
  const ZnRectangle rect = popup->GetRect();
  // The corner is the point that Open passes, (50, 60), and the control inside takes the same
  // width as the window.
  EXPECT_EQ(rect.x, 50);
  EXPECT_EQ(rect.y, 60);
  EXPECT_EQ(rect.width, 200);
  EXPECT_EQ(rect.height, 100);
  EXPECT_EQ(popup->GetControl()->GetRect().width, 200);
  EXPECT_EQ(dispatch_->GetMenuStack(), popup);
  // A press outside the widget closes the popup: the result is null.
  Znmouseloc = ZnPoint{250, 20};
  EXPECT_TRUE(popup->MouseDown(1));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(dispatch_->GetMenuStack(), nullptr);
  Held result;
  // Closing and finishing are two steps: the press closes the popup and takes it off the menu
  // stack, and finishing then hands out the result and clears the current popup.
  ZnWidgetPopupFinish(popup, saved, result.out());
  EXPECT_EQ(result.get(), kZnNull);
  EXPECT_EQ(ZnWidgetGetCurrentPopup(), nullptr);
}

TEST_F(WidgetModuleOnScreen, APopupWhoseSizeIsNoPairDoesNotOpen) {
  ZnPopupWidgetStack* saved = nullptr;
  // A single number is not a list of two, so opening fails. There is nothing to finish then: no
  // current popup and no menu stack may be left behind.
  EXPECT_EQ(Open(Number(200).get(), &saved), nullptr);
  EXPECT_EQ(TakePendingErrorMessage(), "Size must be a list of two numbers");
  EXPECT_EQ(ZnWidgetGetCurrentPopup(), nullptr);
  EXPECT_EQ(dispatch_->GetMenuStack(), nullptr);
}

TEST_F(WidgetModuleOnScreen, AWidgetClosesItsPopupWithAResult) {
  ZnPopupWidgetStack* saved = nullptr;
  ZnPopupWidgetStack* popup = Open(kZnEmptyString, &saved);
  ASSERT_NE(popup, nullptr) << TakePendingErrorMessage();
  ZnWidgetRef widget = popup->GetControl()->GetWidget();
  Held is_popup;
  ASSERT_TRUE(Run(widget, "IsPopup", {}, &is_popup)) << TakePendingErrorMessage();
  EXPECT_EQ(is_popup.get(), kZnTrue);
  // Inside the widget a press is the widget's.
  Znmouseloc = ZnPoint{5, 5};
  // The press must not close the popup; what MouseDown answers is not checked here.
  popup->MouseDown(1);
  EXPECT_TRUE(popup->IsOpen());
  Held done;
  ZnStringCreateWithCString("done", reinterpret_cast<ZnStringRef*>(done.out()));
  // The handler closes the popup from inside its own widget. The result is kept with the popup
  // until ZnWidgetPopupFinish hands it out.
  ASSERT_TRUE(Run(widget, "CloseWith", {done.get()}));
  EXPECT_FALSE(popup->IsOpen());
  Held result;
  ZnWidgetPopupFinish(popup, saved, result.out());
  EXPECT_EQ(Utf8Text(result.get()), "done");
  // A widget that is in no popup is not popped up.
  ZnWidget* control = MakeControl(kProbe);
  // The same handler on a control of its own answers false and raises no error, so a widget can
  // ask without knowing where it runs.
  ASSERT_TRUE(Run(control->GetWidget(), "IsPopup", {}, &is_popup));
  EXPECT_EQ(is_popup.get(), kZnFalse);
}

}  // namespace
