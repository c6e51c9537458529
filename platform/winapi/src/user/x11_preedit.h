// On-the-spot pre-editing of the X input method: what it composes is kept
// per window as the window's input context (winapi/imm.h) and comes to
// the window as WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_COMPSTR |
// GCS_CURSORPOS, and GCS_RESULTSTR for a committed string) and
// WM_IME_ENDCOMPOSITION. The functions take the window's handle; the
// Xlib-shaped callbacks below carry it as their client data.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "winapi/user.h"

// A composition starts: no limit on its length (-1).
int ZnX11PreeditStart(HWND window);
// Part of the composed text changes (chg_first, chg_length characters
// replaced by the text, none when it is null); the caret moves.
void ZnX11PreeditDraw(HWND window, const XIMPreeditDrawCallbackStruct* draw);
// The caret moves inside the composed text; its position is answered.
void ZnX11PreeditCaret(HWND window, XIMPreeditCaretCallbackStruct* caret);
// The composition ends: what is left composed goes.
void ZnX11PreeditDone(HWND window);
bool ZnX11PreeditComposing(HWND window);
// A string the input method committed (UTF-8) while composing: posted as
// the result; false (nothing posted) when the window is not composing.
bool ZnX11PreeditCommit(HWND window, const char* utf8, size_t length);
// A committed string (UTF-8) posted as the input method's result whether
// or not the window composes (any composition ends with it); false when
// there is no window or no text.
bool ZnX11PreeditPostResult(HWND window, const char* utf8, size_t length);
void ZnX11PreeditForget(HWND window);

// The callbacks an input context of XIMPreeditCallbacks style is made with
// (the input method ignores what the last three answer).
int ZnX11PreeditStartCallback(XIC context, XPointer client, XPointer call);
int ZnX11PreeditDoneCallback(XIC context, XPointer client, XPointer call);
int ZnX11PreeditDrawCallback(XIC context, XPointer client, XPointer call);
int ZnX11PreeditCaretCallback(XIC context, XPointer client, XPointer call);
