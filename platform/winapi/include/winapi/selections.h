// The desktop's selections: on the X11 desktop the CLIPBOARD and PRIMARY
// selections, which the process offers as a list of targets (a target name
// and its bytes each) and reads from other programs one target at a time.
// Reads wait for the owner's answer through the desktop's event wait, at
// most a time-out, while the desktop's other input is queued as usual;
// large transfers go in pieces (INCR) both ways. Without an X11 desktop
// there are no selections: every call answers false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// kDrag is the selection of a drag and drop (XdndSelection), read while
// another program drags over one of the process's windows.
enum class ZnDesktopSelection : uint8_t { kClipboard, kPrimary, kDrag };

struct ZnSelectionTarget {
  std::string name;
  std::string bytes;
};

// An X11 desktop is open.
bool ZnDesktopHasSelections();
// Takes the selection with the targets (replacing what the process offered
// before); false when the server gave it to no one.
bool ZnDesktopOwnSelection(ZnDesktopSelection selection, std::vector<ZnSelectionTarget> targets);
// Gives the selection up when the process holds it.
void ZnDesktopDisownSelection(ZnDesktopSelection selection);
bool ZnDesktopOwnsSelection(ZnDesktopSelection selection);
// Some program holds the selection.
bool ZnDesktopSelectionHasOwner(ZnDesktopSelection selection);
// The owner's targets and one target's bytes; false when there is no owner,
// it refuses, or no answer came within the time-out.
bool ZnDesktopSelectionTargets(ZnDesktopSelection selection, std::vector<std::string>* r_targets);
bool ZnDesktopReadSelection(ZnDesktopSelection selection, const std::string& target, std::string* r_bytes);
// Hands what the process offers for the selection to the desktop's
// clipboard manager, when one runs, so that it outlives the process; false
// when there is none, the process offers nothing, or it did not answer
// within the time-out.
bool ZnDesktopSaveSelection(ZnDesktopSelection selection);
// The time-out of each wait of a read, in milliseconds (2000 unless set).
void ZnDesktopSetSelectionTimeout(uint32_t milliseconds);
