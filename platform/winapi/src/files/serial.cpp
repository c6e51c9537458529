// Serial ports over termios: see winapi/serial.h.
#include "winapi/serial.h"

#include <termios.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel/kernel_object.h"

namespace {

// Translates serial port settings between DCB records and termios. BuildCommDCBA only turns text
// into a DCB; the other calls reach the device through Terminal, which fetches its current
// termios, and the two setters change that and write it back. The baud table is used in both
// directions: a rate that is not in it is refused when set and reads back as 0. SetCommTimeouts
// belongs after SetCommState, since cfmakeraw also resets the VMIN and VTIME values that hold the
// read timeout.
struct BaudRow {
  DWORD rate;
  speed_t speed;
};

constexpr BaudRow kBaudRates[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOf(DWORD rate, speed_t* r_speed) {
  for (const BaudRow& row : kBaudRates) {
    if (row.rate != rate) continue;
    *r_speed = row.speed;
    return true;
  }
  return false;
}

bool RateOf(speed_t speed, DWORD* r_rate) {
  for (const BaudRow& row : kBaudRates) {
    if (row.speed != speed) continue;
    *r_rate = row.rate;
    return true;
  }
  return false;
}

// The text is a slice without a terminating zero, so its length is compared first. Only the text
// is lowered: word must be given in lower case.
bool SameWord(const char* text, size_t length, const char* word) {
  if (std::strlen(word) != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

bool ParseNumber(const char* text, size_t length, DWORD* r_value) {
  // Nine digits at most, since 999999999 fits a 32-bit value and ten digits may not.
  if (length == 0 || length > 9) return false;
  DWORD value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + static_cast<DWORD>(text[i] - '0');
  }
  *r_value = value;
  return true;
}

// Also serves as the test that the device is a terminal, since tcgetattr fails on anything else.
// Returns the descriptor, or -1.
int Terminal(HANDLE device, struct termios* r_settings) {
  int fd = ZnKernelDescriptor(device);
  if (fd < 0) return -1;
  if (tcgetattr(fd, r_settings) != 0) {
    ZnKernelFail();
    return -1;
  }
  return fd;
}

}  // namespace

bool BuildCommDCBA(const char* control, DCB* x_dcb) {
  if (control == nullptr) return ZnKernelFail(EINVAL);
  // Parsing works on a copy that is stored at the very end. Bad text therefore leaves the caller's
  // DCB unchanged, and keys that are not named keep their values: "baud=9600 parity=n" alters two
  // fields.
  DCB dcb = *x_dcb;
  const char* at = control;
  for (;;) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '\0') break;
    const char* key = at;
    while (*at != '\0' && *at != '=' && *at != ' ' && *at != '\t') ++at;
    // The "=" must follow the key directly, so "baud =9600" is refused.
    if (*at != '=') return ZnKernelFail(EINVAL);
    size_t key_length = static_cast<size_t>(at - key);
    const char* value = ++at;
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
    size_t value_length = static_cast<size_t>(at - value);
    DWORD number = 0;
    speed_t speed;
    if (SameWord(key, key_length, "baud")) {
      if (!ParseNumber(value, value_length, &number) || !SpeedOf(number, &speed)) return ZnKernelFail(EINVAL);
      dcb.baud_rate = number;
    } else if (SameWord(key, key_length, "parity")) {
      // One letter in either case is accepted; a value of another length becomes 0 and fails the
      // check below.
      char parity = value_length == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))) : 0;
      if (parity != 'N' && parity != 'E' && parity != 'O') return ZnKernelFail(EINVAL);
      dcb.parity = parity;
    } else if (SameWord(key, key_length, "data")) {
      if (!ParseNumber(value, value_length, &number) || number < 5 || number > 8) return ZnKernelFail(EINVAL);
      dcb.byte_size = number;
    } else if (SameWord(key, key_length, "stop")) {
      if (!ParseNumber(value, value_length, &number) || (number != 1 && number != 2)) return ZnKernelFail(EINVAL);
      dcb.stop_bits = number;
    } else {
      return ZnKernelFail(EINVAL);
    }
  }
  *x_dcb = dcb;
  return true;
}

bool GetCommState(HANDLE device, DCB* r_dcb) {
  struct termios settings;
  if (Terminal(device, &settings) < 0) return false;
  DCB dcb;
  // The output speed stands for both directions, as SetCommState sets them equal.
  if (!RateOf(cfgetospeed(&settings), &dcb.baud_rate)) dcb.baud_rate = 0;
  dcb.parity = (settings.c_cflag & PARENB) == 0 ? 'N' : (settings.c_cflag & PARODD) != 0 ? 'O' : 'E';
  switch (settings.c_cflag & CSIZE) {
    case CS5:
      dcb.byte_size = 5;
      break;
    case CS6:
      dcb.byte_size = 6;
      break;
    case CS7:
      dcb.byte_size = 7;
      break;
    default:
      dcb.byte_size = 8;
      break;
  }
  dcb.stop_bits = (settings.c_cflag & CSTOPB) != 0 ? 2 : 1;
  *r_dcb = dcb;
  return true;
}

bool SetCommState(HANDLE device, const DCB& dcb) {
  struct termios settings;
  int fd = Terminal(device, &settings);
  if (fd < 0) return false;
  speed_t speed;
  // Checked before any setting is touched, so an unknown rate leaves the port as it was.
  if (!SpeedOf(dcb.baud_rate, &speed)) return ZnKernelFail(EINVAL);
  // Raw bytes, as a Windows serial port passes them.
  cfmakeraw(&settings);
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  // CSIZE is a mask of several bits, and the sizes are ORed in below. Without clearing it first,
  // old and new size bits would mix.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
  settings.c_cflag |= CLOCAL | CREAD;
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // A size of 7 gives index 2, CS7. Sizes outside 5 to 8 use index 3, CS8.
  settings.c_cflag |= kSizes[dcb.byte_size >= 5 && dcb.byte_size <= 8 ? dcb.byte_size - 5 : 3];
  if (dcb.parity == 'E' || dcb.parity == 'O') settings.c_cflag |= PARENB;
  // PARODD only selects the kind of parity, so odd parity needs PARENB from the line above as
  // well.
  if (dcb.parity == 'O') settings.c_cflag |= PARODD;
  if (dcb.stop_bits == 2) settings.c_cflag |= CSTOPB;
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return ZnKernelFail();
  return true;
}

bool SetCommTimeouts(HANDLE device, const COMMTIMEOUTS& timeouts) {
  struct termios settings;
  int fd = Terminal(device, &settings);
  if (fd < 0) return false;
  // This combination asks reads to return at once with whatever has arrived, which termios
  // expresses as VMIN and VTIME both 0.
  if (timeouts.read_interval == MAXDWORD && timeouts.read_total_multiplier == 0 &&
      timeouts.read_total_constant == 0) {
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
  } else {
    // VTIME counts tenths of a second in one byte: 2500 ms gives 25, and 60000 ms gives 600, which
    // is held to 255, or 25.5 s. With a constant of 0, VMIN is 1 and a read waits for its first
    // byte.
    DWORD tenths = timeouts.read_total_constant / 100;
    settings.c_cc[VMIN] = tenths == 0 ? 1 : 0;
    settings.c_cc[VTIME] = static_cast<cc_t>(tenths > 255 ? 255 : tenths);
  }
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return ZnKernelFail();
  return true;
}
