// The widget of a test's stack found by its name, once its module has bound.
#pragma once

#include <gtest/gtest.h>

#include "extension/widget.h"
#include "extension/widget_control.h"
#include "offscreen_desktop_support.h"
#include "test_values.h"

// Sets r_widget to the stack's widget NAME; a failure when the stack's script
// made none or the widget's module did not bind.
inline void DesktopTestFindBoundWidget(const char* name, ZnWidget** r_widget) {
  Held held(MakeName(name));
  *r_widget = dynamic_cast<ZnWidget*>(g_stack->FindControlByName(kZnObjectTypeWidget, static_cast<ZnNameRef>(held.get())));
  ASSERT_NE(*r_widget, nullptr) << "the script made no widget " << name << ": " << OffscreenTestGlobalText();
  ASSERT_NE((*r_widget)->GetWidget(), nullptr) << "the module of the widget " << name << " did not bind";
}
