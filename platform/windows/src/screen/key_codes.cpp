// Windows virtual keys as the engine's key codes (the X keysyms), with the
// AltGr detector and the modifier state.
#include "engine/engine_globals.h"
#include "screen/screen_private.h"

namespace {

// One more than the last virtual key the table covers, 222, which is VK_OEM_7.
constexpr uint32_t kTableSize = 223;

// One virtual key with its code without and with Shift; the two are equal where Shift changes
// nothing.
struct Row {
  uint32_t key;
  uint32_t unshifted;
  uint32_t shifted;
};

// The keys whose codes are not letters or digits; every other key up to
// 222 has none.
constexpr Row kRows[] = {
    {VK_BACK, 0xFF08, 0xFF08},      {VK_TAB, 0xFF09, 0xFF09},        {VK_CLEAR, 0xFFBD, 0xFFB5},
    {VK_RETURN, 0xFF0D, 0xFF0D},    {VK_SHIFT, 0xFFE1, 0xFFE1},      {VK_CONTROL, 0xFFE3, 0xFFE3},
    {VK_MENU, 0xFFE9, 0xFFE9},      {VK_PAUSE, 0xFF13, 0xFF6B},      {VK_CAPITAL, 0xFFE5, 0xFFE5},
    {VK_ESCAPE, 0xFF1B, 0xFF1B},    {VK_SPACE, 32, 32},              {VK_PRIOR, 0xFF55, 0xFF55},
    {VK_NEXT, 0xFF56, 0xFF56},      {VK_END, 0xFF57, 0xFF57},        {VK_HOME, 0xFF50, 0xFF50},
    {VK_LEFT, 0xFF51, 0xFF51},      {VK_UP, 0xFF52, 0xFF52},         {VK_RIGHT, 0xFF53, 0xFF53},
    {VK_DOWN, 0xFF54, 0xFF54},      {VK_SELECT, 0xFF60, 0xFF60},     {VK_PRINT, 0xFF61, 0xFF61},
    {VK_EXECUTE, 0xFF62, 0xFF62},   {VK_SNAPSHOT, 0xFF61, 0xFF61},   {VK_INSERT, 0xFF63, 0xFF63},
    {VK_DELETE, 0xFFFF, 0xFFFF},    {VK_HELP, 0xFF6A, 0xFF6A},       {VK_LWIN, 0xFF6C, 0xFF6C},
    {VK_RWIN, 0xFF6D, 0xFF6D},      {VK_APPS, 0xFF67, 0xFF67},       {VK_MULTIPLY, 0xFFAA, 0xFFAA},
    {VK_ADD, 0xFFAB, 0xFFAB},       {VK_SEPARATOR, 0xFFAC, 0xFFAC},  {VK_SUBTRACT, 0xFFAD, 0xFFAD},
    {VK_DECIMAL, 0xFFAE, 0xFFAE},   {VK_DIVIDE, 0xFFAF, 0xFFAF},     {VK_NUMLOCK, 0xFF7F, 0xFF7F},
    {VK_SCROLL, 0xFF14, 0xFF20},    {VK_OEM_1, ';', ':'},            {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},       {VK_OEM_MINUS, '-', '_'},        {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},           {VK_OEM_3, '`', '~'},            {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},          {VK_OEM_6, ']', '}'},            {VK_OEM_7, '\'', '"'},
};

// Indexed by the digit, in the US layout: index 2 holds the at sign, and 0 comes first although
// its key is last in the row.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
// Also indexed by digit: the keypad's navigation keysyms, so 7 gives 0xFF95 (Home) and 0 gives
// 0xFF9E (Insert).
constexpr uint32_t kShiftedKeypad[] = {0xFF9E, 0xFF9C, 0xFF99, 0xFF9B, 0xFF96, 0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};

// How far the AltGr sequence has come: 0 none, 1 the left control, 2 the right alt after it, 3 a
// key after both. It lasts from one key message to the next.
uint32_t g_altgr_state = 0;

}  // namespace

// Returns 0 for a key without a code. The ranges that can be computed come first, and the rows are
// searched only for the rest.
uint32_t ZnWin32KeyTableCode(uint32_t key, bool shifted) {
  if (key >= kTableSize) return 0;
  if (key >= '0' && key <= '9')
    return shifted ? static_cast<uint32_t>(kShiftedDigits[key - '0']) : key;
  // The virtual key of a letter is its capital's ASCII code, so only the unshifted case needs the
  // step of 32: 65 becomes 97.
  if (key >= 'A' && key <= 'Z') return shifted ? key : key + ('a' - 'A');
  if (key >= static_cast<uint32_t>(VK_NUMPAD0) && key <= static_cast<uint32_t>(VK_NUMPAD9))
    return shifted ? kShiftedKeypad[key - VK_NUMPAD0] : 0xFFB0 + (key - VK_NUMPAD0);
  // The function keys are consecutive in both numberings: F5 is 0xFFBE + 4 = 0xFFC2.
  if (key >= static_cast<uint32_t>(VK_F1) && key <= static_cast<uint32_t>(VK_F24)) return 0xFFBE + (key - VK_F1);
  for (const Row& row : kRows)
    if (row.key == key) return shifted ? row.shifted : row.unshifted;
  return 0;
}

// Hands out a reference, so a caller can set the state as well as read it.
uint32_t& ZnWin32AltGrState() { return g_altgr_state; }

uint32_t ZnWin32TranslateKey(uint32_t key, LPARAM lparam) {
  // Bit 24 of a key message's lParam marks an extended key, such as the right-hand Control or the
  // keypad's Enter.
  constexpr LPARAM kExtended = LPARAM{1} << 24;
  // AltGr: the left control, then the right alt with nothing but the
  // extended bit, and every key after them until another key comes.
  if (g_altgr_state == 0 && key == static_cast<uint32_t>(VK_CONTROL) && (lparam & kExtended) == 0) {
    g_altgr_state = 1;
  } else if (g_altgr_state == 1 && key == static_cast<uint32_t>(VK_MENU) && lparam == kExtended) {
    g_altgr_state = 2;
  } else if (g_altgr_state >= 2) {
    g_altgr_state = 3;
  } else {
    g_altgr_state = 0;
  }

  // The modifiers are read afresh only while a fetched message is being handled; otherwise
  // Znmodifiers stands as it was. GetKeyState goes with the messages already taken from the queue,
  // not with the keyboard at this instant.
  if (Znmessagecontext.fetched) {
    uint16_t state = 0;
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) state |= kZnModifierShiftBit;
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) state |= kZnModifierControlBit;
    if ((GetKeyState(VK_MENU) & 0x8000) != 0) state |= kZnModifierAltBit;
    if ((GetKeyState(VK_CAPITAL) & 1) != 0) state |= kZnModifierCapsLockBit;
    Znmodifiers = state;
  }
  uint16_t control_alt = kZnModifierControlBit | kZnModifierAltBit;
  // A key typed under AltGr loses both Control and Alt, so that it counts as a character and not
  // as a shortcut. Once the two are no longer both down, the sequence is over.
  if (g_altgr_state == 3) {
    if ((Znmodifiers & control_alt) == control_alt) {
      Znmodifiers = static_cast<uint16_t>(Znmodifiers & ~control_alt);
    } else {
      g_altgr_state = 0;
    }
  }

  // Unlike the table lookup, which answers 0 here, a key beyond the table comes back unchanged.
  if (key >= kTableSize) return key;
  bool shifted = (Znmodifiers & (kZnModifierShiftBit | kZnModifierCapsLockBit)) != 0;
  uint32_t code = ZnWin32KeyTableCode(key, shifted);
  // Both Enter keys share one virtual key; the extended bit tells the keypad's, which has the
  // keysym 0xFF8D.
  if (code == 0xFF0D && (lparam & kExtended) != 0) code = 0xFF8D;
  return code;
}
