// The layout of the browser library's lists and dictionaries, for the code
// inside the library that fills them.
#pragma once

#include "browser/browser_object.h"
#include "browser/browser_values.h"

struct ZnBrowserValue {
  uint32_t type;
  union {
    bool boolean;
    int32_t integer;
    double real;
    char* string;
    ZnBrowserList* list;
    ZnBrowserDictionary* dictionary;
  };
};

class ZnBrowserList : public ZnBrowserRefCounted {
 public:
  ~ZnBrowserList() override;
  // Grows to n items (new ones of type 0); a list already that long stays.
  bool Resize(uint32_t n);
  ZnBrowserValue* items_ = nullptr;
  uint32_t count_ = 0;
};

class ZnBrowserDictionary : public ZnBrowserRefCounted {
 public:
  ~ZnBrowserDictionary() override;
  bool Grow(uint32_t capacity);
  // The index of the first key equal to key without regard to case, or -1.
  int64_t Find(const char* key) const;
  ZnBrowserValue* items_ = nullptr;
  char** keys_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};

// Releases what the value holds and leaves it of type 0.
void ZnBrowserValueClear(ZnBrowserValue* value);
// Replaces target's value by a copy of source (a string copied, a container
// retained): the new payload is taken before the old one is released.
bool ZnBrowserValueAssign(ZnBrowserValue* target, const ZnBrowserValue& source);
