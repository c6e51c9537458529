// The widget control: binding a kind, the placeholder of an unknown kind
// and its record kept through saving and reading, a module without
// "OnCreate" and one whose "OnCreate" throws, copying through "OnSave" and
// "OnLoad", the read-only kind, properties of the module, element
// properties, blendLevel as opacity, annotations and the current widget.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/stream_handle.h"
#include "extension/canvas_drawing.h"
#include "objects/byte_layer.h"
#include "objects/io_status.h"
#include "objects/stack_file.h"
#include "recording_drawing_context.h"
#include "runtime/interface_widgets.h"
#include "script/exec_value.h"
#include "widget_test_support.h"

namespace {

using widget_test::WidgetTest;

// Above the 8000 that the control reports as the version it needs, so a save at this version
// writes the widget.
constexpr uint32_t kVersion = 8100;

// The record the control writes, read back into a new control.
ZnWidget* SavedAndRead(ZnWidget* control, uint32_t version = kVersion, uint32_t* r_length = nullptr) {
  ZnIOHandle* out = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&out));
  // This is shared by the whole program, so it is set back to zero to give every save here the
  // same start.
  Znsaveoffset = {0, 0};
  EXPECT_EQ(control->Save(out, false, false, version), kZnIOStatusOk);
  // The property sets end where the next record's tag begins.
  EXPECT_EQ(ZnIOWriteUInt8(0, out), kZnIOStatusOk);
  void* bytes = nullptr;
  uint32_t length = 0;
  // Closes the handle and passes the buffer to this function, which must free it on both paths
  // below.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(out, &bytes, &length), kZnIOStatusOk);
  if (r_length != nullptr) *r_length = length;
  // A length of 1 is just the zero byte added above, meaning the control wrote nothing. The length
  // is stored before this return, so a caller can check it even when it gets null.
  if (length <= 1) {
    free(bytes);
    return nullptr;
  }
  ZnIOHandle* in = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForData(bytes, length, &in));
  uint8_t tag = 0;
  // The tag is read here because Load expects the stream to stand just after it.
  EXPECT_EQ(ZnIOReadUInt8(&tag, in), kZnIOStatusOk);
  EXPECT_EQ(tag, kZnStackFileTagWidget);
  auto* copy = new ZnWidget;
  EXPECT_EQ(copy->Load(in, version), kZnIOStatusOk);
  ZnSHandleClose(in);
  // The bytes go only after the handle that reads them is closed. The returned control belongs to
  // the caller, who deletes it.
  free(bytes);
  return copy;
}

// Held releases the name that GetKind hands out; the returned string is a copy and outlives it.
std::string KindOf(ZnWidget* control) {
  Held kind;
  control->GetKind(reinterpret_cast<ZnNameRef*>(kind.out()));
  return Utf8Text(ZnNameGetString(static_cast<ZnNameRef>(kind.get())));
}

TEST_F(WidgetTest, BindingMakesTheRootAndRunsOnCreate) {
  ZnWidget* control = MakeControl(widget_test::kRecorder, {0, 0, 100, 100}, false);
  ASSERT_NE(control->GetWidget(), nullptr);
  EXPECT_TRUE(Root(control)->IsRoot());
  EXPECT_EQ(Root(control)->GetHost(), control);
  // One entry only: binding without a stored state runs OnCreate and does not go on to OnLoad.
  EXPECT_EQ(TakeLog(Root(control)), "OnCreate");
  EXPECT_EQ(KindOf(control), widget_test::kRecorder);
  EXPECT_EQ(control->GetType(), 59u);
  EXPECT_STREQ(control->GetTypeName(), "widget");
  EXPECT_EQ(control->GetVersionNeeded(), 8000u);
  // OnCreate has run by now, and its widget must not stay current after the call.
  EXPECT_EQ(ZnWidgetGetCurrent(), nullptr);
}

TEST_F(WidgetTest, AnUnknownKindKeepsItsKindAndRepAndDrawsThePlaceholder) {
  auto* control = new ZnWidget;
  control->SetRect({10, 10, 40, 20});
  Held rep(MakeString("saved state"));
  // Binding an unknown kind is not an error. The control stays without a widget but remembers the
  // name and the state it was given.
  control->Bind(ZnNAME("test.widget.missing"), rep.get());
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(control->GetWidget(), nullptr);
  EXPECT_EQ(KindOf(control), "test.widget.missing");
  // With no widget there is no OnSave to ask, so the record must come from the remembered kind and
  // state. Without this, saving a stack whose widget module is absent would lose the widget's
  // data.
  ZnWidget* read = SavedAndRead(control);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(KindOf(read), "test.widget.missing");
  EXPECT_EQ(Utf8Text(read->GetStoredRep()), "saved state");
  EXPECT_EQ(read->GetRect().width, 40);

  objects_test::RecordingDrawingContext context;
  read->Draw(context, {10, 10, 40, 20}, false, false);
  // The single filled rectangle is the placeholder.
  EXPECT_EQ(context.Calls("FillRect").size(), 1u);
  // Without a widget the control takes no point.
  EXPECT_EQ(read->ContainsPoint(20, 20), nullptr);
  delete read;
  delete control;
}

TEST_F(WidgetTest, SavingBelowTheWidgetFormatWritesNothing) {
  ZnWidget* control = MakeControl();
  uint32_t length = 0;
  // 7000 is below the needed 8000, so not even the tag is written: a tag without its record would
  // mislead the reader.
  EXPECT_EQ(SavedAndRead(control, 7000, &length), nullptr);
  // Only the trailing byte.
  EXPECT_EQ(length, 1u);
}

TEST_F(WidgetTest, TheStateGoesThroughOnSaveAndOnLoad) {
  ZnWidget* control = MakeControl();
  Held state(MakeString("ticking"));
  ASSERT_TRUE(Root(control)->SetProperty(ZnNAME("state"), state.get()));
  // Taking the log also empties it, so the check after the save sees only what the save caused.
  TakeLog(Root(control));
  ZnWidget* read = SavedAndRead(control);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(TakeLog(Root(control)), "OnSave");
  ASSERT_NE(read->GetWidget(), nullptr);
  // The order matters: OnLoad runs after OnCreate, so the saved state replaces the starting values
  // that OnCreate sets.
  EXPECT_EQ(TakeLog(Root(read)), "OnCreate,OnLoad");
  Held value;
  ASSERT_TRUE(Root(read)->GetProperty(ZnNAME("state"), value.out()));
  EXPECT_EQ(Utf8Text(value.get()), "ticking");
  delete read;
}

TEST_F(WidgetTest, CopyingRunsOnCreateAndTakesTheState) {
  ZnWidget* control = MakeControl();
  Held state(MakeString("copied"));
  ASSERT_TRUE(Root(control)->SetProperty(ZnNAME("state"), state.get()));
  ZnControl* clone = control->Clone(false, 0, false);
  auto* copy = ZnWidget::From(clone);
  ASSERT_NE(copy, nullptr);
  // The copy has a widget of its own and does not share the original's.
  ASSERT_NE(copy->GetWidget(), control->GetWidget());
  // A copy goes through the same two handlers as a control read from a file.
  EXPECT_EQ(TakeLog(Root(copy)), "OnCreate,OnLoad");
  Held value;
  ASSERT_TRUE(Root(copy)->GetProperty(ZnNAME("state"), value.out()));
  EXPECT_EQ(Utf8Text(value.get()), "copied");
  delete copy;
}

TEST_F(WidgetTest, AModuleWithoutOnCreateBindsAndOneWhoseOnCreateThrowsDoesNot) {
  widget_test::LoadModuleText("module test.widget.plain widget\n");
  // This OnCreate adds a text that is no number to itself. The module loads without trouble, and
  // the failure comes only when the handler runs.
  widget_test::LoadModuleText(
      "module test.widget.broken widget\nuse __builtin__\nuse com.kestrova.arithmetic\n"
      "import type undefined from __builtin__\n"
      "import handler ZnArithmeticEvalNumberPlusNumber from com.kestrova.arithmetic\n"
      "handler OnCreate() returns nothing\n  assign_constant %0 \"not a number\"\n"
      "  invoke ZnArithmeticEvalNumberPlusNumber %1 %0 %0 %2\n  return\nend handler\n");
  ZnWidget* plain = MakeControl("test.widget.plain");
  EXPECT_NE(plain->GetWidget(), nullptr);
  auto* broken = new ZnWidget;
  Held rep(MakeString("kept"));
  broken->Bind(ZnNAME("test.widget.broken"), rep.get());
  // A throwing OnCreate leaves the control as an unknown kind does: no widget, with kind and state
  // kept. Bind deals with the error itself, so none is pending for the caller.
  EXPECT_EQ(broken->GetWidget(), nullptr);
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(Utf8Text(broken->GetStoredRep()), "kept");
  EXPECT_EQ(KindOf(broken), "test.widget.broken");
  delete broken;
  // The current widget is put back even though the handler ended by throwing.
  EXPECT_EQ(ZnWidgetGetCurrent(), nullptr);
}

TEST_F(WidgetTest, TheKindIsReadOnlyAndOtherWordsReachTheModule) {
  ZnWidget* control = MakeControl();
  ZnExecContext context(control, nullptr, nullptr);
  ZnExecValue value = ZnExecValueMakeNone();
  ASSERT_TRUE(control->GetProperty(context, 0, 730, nullptr, false, value));
  EXPECT_EQ(Utf8Text(ZnNameGetString(value.nameref)), widget_test::kRecorder);
  ZnExecValueRelease(value);
  ZnExecValue text = ZnExecValueMakeNone();
  // The value takes over the new string, and the release at the end of the test lets it go. It has
  // to live that long because the refused text is used again for the custom property.
  ZnExecValueSetValue(text, MakeString("x"));
  EXPECT_FALSE(control->SetProperty(context, 0, 730, nullptr, false, text));

  // The module's property, then a word the module lacks: a custom property.
  ZnExecValue state = ZnExecValueMakeNone();
  ZnExecValueSetValue(state, MakeString("from a script"));
  ASSERT_TRUE(control->SetPropertyOrCustom(context, kZnEmptyName, ZnNAME("state"), nullptr, state));
  Held held;
  ASSERT_TRUE(Root(control)->GetProperty(ZnNAME("state"), held.out()));
  EXPECT_EQ(Utf8Text(held.get()), "from a script");
  // The call succeeds although the module has no such property: the value is kept on the control
  // as a custom property and the root widget never sees it. The read below finds it there.
  ASSERT_TRUE(control->SetPropertyOrCustom(context, kZnEmptyName, ZnNAME("uNotInTheModule"), nullptr, text));
  EXPECT_FALSE(Root(control)->HasProperty(ZnNAME("uNotInTheModule")));
  ZnExecValue custom = ZnExecValueMakeNone();
  ASSERT_TRUE(control->GetPropertyOrCustom(context, kZnEmptyName, ZnNAME("uNotInTheModule"), nullptr, custom));
  EXPECT_EQ(Utf8Text(custom.valueref), "x");
  ZnExecValueRelease(custom);
  ZnExecValueRelease(state);
  ZnExecValueRelease(text);
}

TEST_F(WidgetTest, AKeyedReadCallsTheElementGetter) {
  ZnWidget* control = MakeControl();
  ZnExecContext context(control, nullptr, nullptr);
  TakeLog(Root(control));
  Held key(MakeString("red"));
  ZnExecValue value = ZnExecValueMakeNone();
  // The key chooses the element getter over the plain one. The log lists the handler and then its
  // arguments, so this read gives "GethueOfElement,red", and the write below adds the new value as
  // a third part, "7".
  ASSERT_TRUE(control->GetPropertyOrCustom(context, kZnEmptyName, ZnNAME("hue"), key.get(), value));
  EXPECT_EQ(TakeLog(Root(control)), "GethueOfElement,red");
  ZnExecValueRelease(value);
  ZnExecValue seven = ZnExecValueMakeNone();
  ZnExecValueSetValue(seven, MakeString("7"));
  ASSERT_TRUE(control->SetPropertyOrCustom(context, kZnEmptyName, ZnNAME("hue"), key.get(), seven));
  EXPECT_EQ(TakeLog(Root(control)), "SethueOfElement,red,7");
  ZnExecValueRelease(seven);
}

TEST_F(WidgetTest, BlendLevelFiftyDrawsWithOpacity127) {
  ZnWidget* control = MakeControl();
  ZnExecContext context(control, nullptr, nullptr);
  ASSERT_TRUE(control->SetPropertyFromUInt(context, 0, 516, false, 50));
  objects_test::RecordingDrawingContext drawing;
  control->Draw(drawing, control->GetRect(), false, false);
  // 50 percent of 255 is 127.5, and the fraction is dropped; rounding up to 128 would fail here.
  EXPECT_EQ(drawing.GetOpacity(), 127);
}

TEST_F(WidgetTest, AnnotationsTellCaseApartAndAMissingOneIsNull) {
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  Held lower(MakeString("lower")), upper(MakeString("upper"));
  ASSERT_TRUE(root->SetAnnotation(ZnNAME("note"), lower.get()));
  // This must make a second annotation and not overwrite the first, as names differing only in
  // case are separate here.
  ASSERT_TRUE(root->SetAnnotation(ZnNAME("Note"), upper.get()));
  Held value;
  ASSERT_TRUE(root->GetAnnotation(ZnNAME("note"), value.out()));
  EXPECT_EQ(Utf8Text(value.get()), "lower");
  // Emptied before the next read, so that a value left from the last one cannot satisfy the check.
  value.reset();
  ASSERT_TRUE(root->GetAnnotation(ZnNAME("Note"), value.out()));
  EXPECT_EQ(Utf8Text(value.get()), "upper");
  value.reset();
  // Asking for an annotation that was never set succeeds and gives null, so callers must test the
  // value and not the result.
  ASSERT_TRUE(root->GetAnnotation(ZnNAME("none"), value.out()));
  EXPECT_EQ(value.get(), kZnNull);
}

TEST_F(WidgetTest, OnSaveThatLeavesItsParameterGivesNull) {
  widget_test::LoadModuleText(
      "module test.widget.silent widget\nuse __builtin__\nimport type any from __builtin__\n"
      "import type undefined from __builtin__\n"
      "handler OnSave(inout xRep as optional any) returns nothing\n  return\nend handler\n");
  ZnWidget* control = MakeControl("test.widget.silent");
  Held rep;
  ASSERT_TRUE(Root(control)->Save(rep.out()));
  // The handler returns without touching its inout parameter. Saving still succeeds, and the state
  // is a proper null value, not a null pointer.
  EXPECT_EQ(rep.get(), kZnNull);
}

TEST_F(WidgetTest, TheCurrentWidgetIsPutBackAfterAFailingCall) {
  ZnWidget* control = MakeControl();
  ZnWidgetRef child = nullptr;
  ASSERT_TRUE(ZnWidgetCreateChild(ZnNAME(widget_test::kRecorder), &child));
  Held held(child);
  // Unplaced, the child's event call runs locked and its failure stays
  // pending; the probe makes "OnMouseUp" reach for the card.
  ASSERT_TRUE(ZnWidgetGetBase(child)->SetProperty(ZnNAME("probe"), kZnTrue));
  EXPECT_FALSE(ZnWidgetGetBase(child)->CallInContext(ZnNAME("OnMouseUp"), nullptr, 0, nullptr));
  // Taking the message also clears the pending error, which would otherwise reach whatever runs
  // next.
  EXPECT_NE(TakePendingErrorMessage(), "");
  EXPECT_EQ(ZnWidgetGetCurrent(), nullptr);
  (void)control;
}

}  // namespace

namespace {

TEST_F(WidgetTest, AWidgetExportsItsKindAndState) {
  ZnWidget* control = MakeControl();
  Held state(MakeString("exported"));
  ASSERT_TRUE(Root(control)->SetProperty(ZnNAME("state"), state.get()));
  ZnExecContext context(control, nullptr, nullptr);
  Held array;
  ZnInterfaceExecExportWidgetToArray(context, control, reinterpret_cast<ZnArrayRef*>(array.out()));
  ASSERT_FALSE(context.IsFailedStatus());
  ZnValueRef kind = nullptr, saved = nullptr;
  // The fetched values belong to the array and are not released here; they are good only while the
  // array is held.
  ASSERT_TRUE(ZnArrayFetchValue(static_cast<ZnArrayRef>(array.get()), false, ZnNAME("$kind"), &kind));
  ASSERT_TRUE(ZnArrayFetchValue(static_cast<ZnArrayRef>(array.get()), false, ZnNAME("$state"), &saved));
  EXPECT_EQ(Utf8Text(kind), widget_test::kRecorder);
  EXPECT_EQ(Utf8Text(saved), "exported");
  // A widget without a module gives its stored state.
  auto* placeholder = new ZnWidget;
  // The same state is given to a control that cannot bind, so the export has to take it from the
  // stored state and not from OnSave.
  placeholder->Bind(ZnNAME("test.widget.missing"), state.get());
  Held kept;
  ZnInterfaceExecExportWidgetToArray(context, placeholder, reinterpret_cast<ZnArrayRef*>(kept.out()));
  ASSERT_TRUE(ZnArrayFetchValue(static_cast<ZnArrayRef>(kept.get()), false, ZnNAME("$state"), &saved));
  EXPECT_EQ(Utf8Text(saved), "exported");
  delete placeholder;
}

}  // namespace

// A path resolver for images that, asked while a widget's handler runs,
// notes the current widget, has another widget's handlers run (one that
// works, then one that fails) and notes the current widget after each.
namespace nested_calls {
// The resolver is a plain function with no argument for a test's own data, so the test passes the
// inner widget in and reads the notes back through these two variables. The reference is borrowed:
// the test holds the widget.
ZnWidgetRef inner = nullptr;
std::vector<ZnWidgetRef> seen;

bool RunNestedCalls(ZnStringRef, ZnImageRep**) {
  seen.push_back(ZnWidgetGetCurrent());
  ZnWidgetBase* base = ZnWidgetGetBase(inner);
  EXPECT_TRUE(base->CallInContext(ZnNAME("OnTimer"), nullptr, 0, nullptr));
  seen.push_back(ZnWidgetGetCurrent());
  // Unplaced, the inner widget runs locked: its reach for the card fails.
  EXPECT_TRUE(base->SetProperty(ZnNAME("probe"), kZnTrue));
  EXPECT_FALSE(base->CallInContext(ZnNAME("OnMouseUp"), nullptr, 0, nullptr));
  // The inner error must be taken here, so that the only error the outer handler meets is the one
  // from its own image call.
  EXPECT_NE(TakePendingErrorMessage(), "");
  seen.push_back(ZnWidgetGetCurrent());
  // No image is given, which makes the canvas module raise the error that ends the outer handler.
  return false;
}
}  // namespace nested_calls

namespace {

// Control passes from the outer OnClick to the canvas module, from there to the resolver, and from
// the resolver into the inner widget's OnTimer and OnMouseUp before it all unwinds.
TEST_F(WidgetTest, ANestedCallPutsTheOuterWidgetBackAsCurrentAlsoAfterAFailure) {
  widget_test::LoadModuleText(
      "module test.widget.nesting widget\nuse com.kestrova.foreign\nuse __builtin__\nuse com.kestrova.canvas\n"
      "import type undefined from __builtin__\nimport type any from __builtin__\n"
      "import type Image from com.kestrova.canvas\n"
      "import handler ZnCanvasImageMakeWithPath from com.kestrova.canvas\n"
      "handler OnClick() returns optional any\n  local tImage as Image\n  at 1\n  assign_constant %1 \"nested\"\n"
      "  invoke ZnCanvasImageMakeWithPath %0 %1 tImage\n  return\nend handler\n");
  // Both stand alone: a failure stays pending rather than reaching a host.
  ZnWidgetRef outer = nullptr;
  ASSERT_TRUE(ZnWidgetCreateChild(ZnNAME("test.widget.nesting"), &outer));
  Held outer_held(outer);
  ZnWidgetRef inner = nullptr;
  ASSERT_TRUE(ZnWidgetCreateChild(ZnNAME(widget_test::kRecorder), &inner));
  Held inner_held(inner);
  nested_calls::inner = inner;
  // Cleared because the list outlives the test, and notes from a repeated run would break the
  // exact comparison.
  nested_calls::seen.clear();
  ZnCanvasSetImagePathResolver(nested_calls::RunNestedCalls);
  // The resolver's answer fails the outer handler in the end.
  EXPECT_FALSE(ZnWidgetGetBase(outer)->CallInContext(ZnNAME("OnClick"), nullptr, 0, nullptr));
  EXPECT_EQ(TakePendingErrorMessage(), "Unable to create image from reference.");
  ZnWidgetUseCanvasForPainting(true);
  // One note before the inner calls, one after the call that works and one after the call that
  // fails. If a nested call left the inner widget current, or set none, the second or third entry
  // would differ.
  EXPECT_EQ(nested_calls::seen, (std::vector<ZnWidgetRef>{outer, outer, outer}));
  // Shows that the failing handler really started: OnMouseUp is logged although its call returned
  // false.
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(inner)), "OnCreate,OnTimer,OnMouseUp");
  EXPECT_EQ(ZnWidgetGetCurrent(), nullptr);
  // The inner widget is released when the test ends, so the borrowed reference must not stay
  // behind.
  nested_calls::inner = nullptr;
}

}  // namespace
