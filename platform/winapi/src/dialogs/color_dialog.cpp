// The colour dialog over GTK's colour chooser: it starts at the given
// colour and shows the 16 custom colours as its palette.
#include <cmath>

#include "dialogs/gtk_library.h"

namespace {

GdkRGBA FromColorRef(COLORREF color) {
  GdkRGBA rgba;
  rgba.red = static_cast<double>(color & 0xFF) / 255.0;
  rgba.green = static_cast<double>((color >> 8) & 0xFF) / 255.0;
  rgba.blue = static_cast<double>((color >> 16) & 0xFF) / 255.0;
  rgba.alpha = 1.0;
  return rgba;
}

BYTE Channel(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 1.0) return 255;
  return static_cast<BYTE>(std::lround(value * 255.0));
}

constexpr int kCustomColorCount = 16;

}  // namespace

bool ChooseColorW(CHOOSECOLORW* x_choose) {
  if (x_choose == nullptr || !ZnCommonDialogsLoad(nullptr)) return false;
  GtkWidget* dialog = Zngtk.gtk_color_chooser_dialog_new("Color", nullptr);
  if (dialog == nullptr) return false;
  auto* chooser = reinterpret_cast<GtkColorChooser*>(dialog);
  Zngtk.gtk_dialog_set_default_response(reinterpret_cast<GtkDialog*>(dialog), GTK_RESPONSE_OK);
  Zngtk.gtk_color_chooser_set_use_alpha(chooser, FALSE);
  if (x_choose->lpCustColors != nullptr) {
    GdkRGBA palette[kCustomColorCount];
    for (int i = 0; i < kCustomColorCount; ++i) palette[i] = FromColorRef(x_choose->lpCustColors[i]);
    // Two rows of eight, as the classic dialog shows them.
    Zngtk.gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, kCustomColorCount / 2,
                                        kCustomColorCount, palette);
  }
  if ((x_choose->Flags & CC_RGBINIT) != 0) {
    const GdkRGBA initial = FromColorRef(x_choose->rgbResult);
    Zngtk.gtk_color_chooser_set_rgba(chooser, &initial);
  }
  bool chosen = false;
  ZnGtkRunDialog(dialog, x_choose->hwndOwner, [&](gint response) {
    if (response != GTK_RESPONSE_OK) return;
    GdkRGBA rgba = {0, 0, 0, 1};
    Zngtk.gtk_color_chooser_get_rgba(chooser, &rgba);
    x_choose->rgbResult = RGB(Channel(rgba.red), Channel(rgba.green), Channel(rgba.blue));
    chosen = true;
  });
  return chosen;
}
