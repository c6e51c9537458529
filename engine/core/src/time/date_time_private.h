// Helpers shared by the date layer's sources.
#pragma once

#include <cstdint>

#include "engine/date_time.h"
#include "foundation/api.h"

class ZnExecContext;

// The form without its locale modifier (1000 or 2000).
inline int32_t ZnDateFormBase(int32_t form) { return form >= 0 ? form % 1000 : form; }

// The locale a form selects: 1000 the English one, 2000 the system one,
// neither the one the context's use-system-date flag picks.
const ZnDateLocale* ZnDateSelectLocale(const ZnExecContext& context, int32_t form);

// The native characters of a string, copied into a buffer of our own (so
// UTF-16 text reads the same way); positions are code units either way.
class ZnDateText {
 public:
  ZnDateText() = default;
  ZnDateText(const ZnDateText&) = delete;
  ZnDateText& operator=(const ZnDateText&) = delete;
  ~ZnDateText();
  // False when memory runs out (error pending).
  bool Load(ZnStringRef string);
  const char* chars() const { return chars_ != nullptr ? chars_ : ""; }
  uint32_t count() const { return count_; }

 private:
  char* chars_ = nullptr;
  uint32_t count_ = 0;
};
