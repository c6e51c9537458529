// The input-method context of a window: the text being composed, the
// cursor in it and the committed result, kept per window by the desktop's
// input method (XIM pre-editing on X11; tests set it directly on the
// offscreen desktop), with the placement of the candidate and composition
// windows that the window procedure asks for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winapi/user.h"

struct ZnInputContext;
using HIMC = ZnInputContext*;

// What ImmGetCompositionStringW reads, and WM_IME_COMPOSITION's lParam flags.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;

// WM_IME_NOTIFY's commands.
constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;

// Placement styles of the candidate and composition windows.
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_POINT = 0x0002;
constexpr DWORD CFS_CANDIDATEPOS = 0x0040;

// ImmGetProperty's index and the property of an input method that shows
// its candidates at the caret.
constexpr DWORD IGP_PROPERTY = 0x0004;
constexpr DWORD IME_PROP_AT_CARET = 0x00010000;
constexpr LONG IMM_ERROR_GENERAL = -2;

// ImmNotifyIME's action on the composition string, and its cancel.
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_CANCEL = 0x0004;

struct CANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};

// The window's context (null for no window); each is released once.
HIMC ImmGetContext(HWND window);
bool ImmReleaseContext(HWND window, HIMC context);
// GCS_COMPSTR and GCS_RESULTSTR: the string's size in bytes, and with a
// buffer as many of its UTF-16 units as fit in `bytes` copied into it.
// GCS_CURSORPOS: the cursor's position in the composition string (units).
// Any other index, or no context: IMM_ERROR_GENERAL (-2).
LONG ImmGetCompositionStringW(HIMC context, DWORD index, void* buffer, DWORD bytes);
// Index 0 to 3 of the candidate windows; false for any other index.
bool ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form);
bool ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
// NI_COMPOSITIONSTR with CPS_CANCEL: the composition string goes and the
// desktop's input method drops what it composes for the window. False for
// any other action, or without a context.
bool ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// The keyboard's input method: IGP_PROPERTY answers IME_PROP_AT_CARET (the
// composition is drawn in the window's own field, at its caret).
DWORD ImmGetProperty(HWND window, DWORD index);

// ---- The desktop's side ---------------------------------------------------------------------

// The composition string and its cursor (units), the committed result, as
// the input method reports them. A string of more than 4,096 units is cut.
void ZnImmSetComposition(HWND window, const char16_t* text, size_t length, uint32_t cursor);
void ZnImmSetResult(HWND window, const char16_t* text, size_t length);
// Clears the window's composition (a composition that ended).
void ZnImmClearComposition(HWND window);
// Who hears of a cancelled composition, with its window: the X11 desktop
// resets the window's input context. None (null) on the offscreen desktop.
void ZnImmSetCancelHandler(void (*handler)(HWND window));
// Where the window's candidate window (index 0 to 3) and composition
// window were last placed; false when never placed (or a bad index).
bool ZnImmGetCandidateForm(HWND window, DWORD index, CANDIDATEFORM* r_form);
bool ZnImmGetCompositionForm(HWND window, COMPOSITIONFORM* r_form);
// Contexts got and not yet released.
size_t ZnImmOutstandingContexts();
// The window is gone: its state goes.
void ZnImmForgetWindow(HWND window);
