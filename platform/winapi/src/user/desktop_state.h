// The desktop's state of the thread that opened it: the backend, classes,
// windows in z-order, timers and the input state. The message queue is
// apart (messages.cpp): other threads post into it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "user/desktop_internal.h"

struct ZnWindowTimer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  DWORD due;
  TIMERPROC procedure;
};

struct ZnOneShotTimer {
  UINT id;
  DWORD due;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
};

struct ZnDesktopState {
  std::unique_ptr<ZnDesktopBackend> backend;
  std::vector<std::unique_ptr<ZnWindowClass>> classes;
  std::unordered_map<uint32_t, ZnDesktopWindow*> windows;
  // Front to back.
  std::vector<ZnDesktopWindow*> z_order;
  uint32_t next_window_id = 16;

  std::vector<ZnWindowTimer> timers;
  std::vector<ZnOneShotTimer> one_shots;
  UINT next_one_shot = 1;

  // GetKeyState (as messages are taken) and GetAsyncKeyState (as input is
  // read): bit 7 down, bit 0 toggled.
  BYTE key_state[256] = {};
  BYTE async_state[256] = {};
  POINT mouse = {0, 0};
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  bool application_active = false;
  HCURSOR cursor = nullptr;
  LONG message_time = 0;

  // The last press, for double clicks: its button, window, time and place;
  // a press that made a double click starts none.
  int click_button = 0;
  HWND click_window = nullptr;
  DWORD click_time = 0;
  POINT click_point = {0, 0};

  int last_sound = 0;
  DWORD sound_frequency = 0;
  DWORD sound_duration = 0;
};

// The open desktop's state; null when none is open.
ZnDesktopState* ZnDesktopState_();

// Messages.cpp: the queue shared with other threads.
struct ZnQueuedMessage {
  MSG message;
  // Desktop events that take effect when they are reached in the queue.
  enum class Kind : uint8_t { kMessage, kConfigure, kFocusIn, kFocusOut, kExpose } kind = Kind::kMessage;
  RECT rect = {0, 0, 0, 0};
};
void ZnQueueAppend(const ZnQueuedMessage& entry);
void ZnQueueClear();
// The descriptor that wakes a message wait when something is posted.
int ZnQueueWakeDescriptor();

// A desktop event reached in the queue takes effect (desktop.cpp).
void ZnDesktopApplyEvent(const ZnQueuedMessage& entry);
// The window procedure's call, with the record's class.
LRESULT ZnDesktopCall(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Input.cpp: a key message taken from the queue sets the key state.
void ZnInputTakeMessage(const MSG& message);
// Painting.cpp: whether some window needs painting (the first such).
HWND ZnPaintingNextWindow();
