// Serial ports in the manner of the Windows communications calls, over
// termios: a control string ("baud=9600 parity=N data=8 stop=1") becomes a
// device-control block, which is applied to an open terminal device, and
// the read time-outs that make reads return with what is there.
#pragma once

#include "winapi/kernel.h"

// Device control: the line settings that the control string names.
struct DCB {
  DWORD baud_rate = 9600;
  // 'N' none, 'E' even, 'O' odd.
  char parity = 'N';
  // 5 to 8.
  DWORD byte_size = 8;
  // 1 or 2.
  DWORD stop_bits = 1;
};

// Reads "key=value" pairs separated by blanks: baud, parity (n, e, o),
// data and stop, without regard to case. Keys it does not know, values out
// of range and text that is no pair make it fail (EINVAL), leaving the
// block unchanged.
bool BuildCommDCBA(const char* control, DCB* x_dcb);
// The line settings of an open terminal device (ENOTTY for others).
bool GetCommState(HANDLE device, DCB* r_dcb);
bool SetCommState(HANDLE device, const DCB& dcb);

struct COMMTIMEOUTS {
  DWORD read_interval = 0;
  DWORD read_total_multiplier = 0;
  DWORD read_total_constant = 0;
  DWORD write_total_multiplier = 0;
  DWORD write_total_constant = 0;
};
constexpr DWORD MAXDWORD = 0xFFFFFFFFu;
// A read interval of MAXDWORD with both read totals 0 makes reads return
// at once with what has arrived; any other setting waits for at least one
// byte for up to the total constant (in tenths of a second, as termios
// counts). Write time-outs have no termios counterpart: writes wait.
bool SetCommTimeouts(HANDLE device, const COMMTIMEOUTS& timeouts);
