// The table of the fonts the engine asked for: making a GDI font for a
// request (special names, the face cut at its comma, the height of 7/8 of
// the size at 96 dots per inch, the weight and slant of the style), the
// substitution of other systems' faces when the face is not installed, and
// the metrics the engine reads.
#include <cstdlib>
#include <new>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "windows/win32_fonts.h"

namespace {

struct Entry {
  Entry* next;
  ZnNameRef name;
  uint16_t size;
  uint16_t style;
  uint8_t printer_flag;
  // Uses taken by the engine's requests (ZnWin32FontTableTakeFont).
  uint32_t uses;
  LOGFONTW request;
  ZnWin32PlatformFont font;
};

struct Substitution {
  const char16_t* face;
  const char16_t* windows_face;
};

const Substitution kSubstitutions[] = {
    {u"Charter", u"Courier New"},
    {u"Chicago", u"MS Sans Serif"},
    {u"Charcoal", u"MS Sans Serif"},
    {u"Clean", u"Courier New"},
    {u"Courier", u"Courier New"},
    {u"fixed", u"MS Sans Serif"},
    {u"Geneva", u"MS Sans Serif"},
    {u"Helvetica", u"Arial"},
    {u"Lucida", u"Lucida Console"},
    {u"LucidaBright", u"Lucida Console"},
    {u"LucidaTypewriter", u"Lucida Console"},
    {u"New Century Schoolbook", u"Times New Roman"},
    {u"terminal", u"Courier New"},
    {u"Times", u"Times New Roman"},
};

// Which system font a special name stands for.
enum class SystemFace { kMessage, kMenu, kStatus };

struct SpecialName {
  const char16_t* name;
  SystemFace face;
};

const SpecialName kSpecialNames[] = {
    {u"(Styled Text)", SystemFace::kMessage}, {u"(Text)", SystemFace::kMessage},
    {u"(Message)", SystemFace::kMessage},     {u"(System)", SystemFace::kMessage},
    {u"(Menu)", SystemFace::kMenu},           {u"(Tooltip)", SystemFace::kStatus},
};

uint32_t g_next_id = 1;
ZnWin32FontTable* g_fonts = nullptr;

bool EqualNoCase(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; i++) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return i == a.size() && b[i] == 0;
}

std::u16string FaceOf(const char16_t* face, size_t room) {
  size_t length = 0;
  while (length < room && face[length] != 0) length++;
  return std::u16string(face, length);
}

std::u16string NameText(ZnNameRef name) {
  ZnStringRef string = ZnNameGetString(name);
  const uint32_t length = ZnStringGetLength(string);
  std::u16string text(length, u'\0');
  if (length > 0) ZnStringGetChars(string, 0, length, text.data());
  return text;
}

// The three system faces, fetched once for the process.
const std::u16string& SystemFaceOf(SystemFace which) {
  static const std::u16string* const faces = [] {
    auto* fetched = new std::u16string[3];
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 500;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0)) {
      fetched[0] = FaceOf(metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
      fetched[1] = FaceOf(metrics.lfMenuFont.lfFaceName, LF_FACESIZE);
      fetched[2] = FaceOf(metrics.lfStatusFont.lfFaceName, LF_FACESIZE);
    }
    return fetched;
  }();
  return faces[static_cast<int>(which)];
}

void SetFace(LOGFONTW* logfont, const std::u16string& face) {
  for (char16_t& unit : logfont->lfFaceName) unit = 0;
  face.copy(logfont->lfFaceName, LF_FACESIZE - 1);
}

// The GDI font of the request and the face it actually has.
HFONT Create(const LOGFONTW& logfont, HDC dc, std::u16string* r_face) {
  HFONT font = CreateFontIndirectW(&logfont);
  r_face->clear();
  if (font == nullptr) return nullptr;
  SelectObject(dc, font);
  char16_t face[LF_FACESIZE];
  const int length = GetTextFaceW(dc, LF_FACESIZE, face);
  *r_face = std::u16string(face, length > 0 ? length : 0);
  return font;
}

void MakeFont(Entry* entry) {
  ZnWin32PlatformFont& record = entry->font;
  record.size = entry->size;
  record.printer_flag = entry->printer_flag;
  record.id = g_next_id++;
  if (Znnoui) return;
  LOGFONTW& logfont = entry->request;
  const std::u16string name = NameText(entry->name);
  std::u16string face;
  bool special = false;
  for (const SpecialName& row : kSpecialNames) {
    if (EqualNoCase(name, row.name)) {
      face = SystemFaceOf(row.face);
      special = true;
      break;
    }
  }
  if (!special) face = name.substr(0, name.find(u','));
  SetFace(&logfont, face);
  face = FaceOf(logfont.lfFaceName, LF_FACESIZE);
  logfont.lfHeight = ZnWin32FontHeightOfSize(entry->size);
  logfont.lfCharSet = DEFAULT_CHARSET;
  const uint16_t weight = entry->style & 0x0F;
  logfont.lfWeight = weight <= 9 ? 100 * weight : 0;
  logfont.lfItalic = (entry->style & 0x100) != 0 ? 1 : 0;
  logfont.lfOrientation = (entry->style & 0x200) != 0 ? 3450 : 0;

  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return;
  std::u16string actual;
  HFONT font = Create(logfont, dc, &actual);
  if (font == nullptr || !EqualNoCase(actual, face.c_str())) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    if (font != nullptr) DeleteObject(font);
    std::u16string replacement = face;
    bool substituted = false;
    for (const Substitution& row : kSubstitutions) {
      if (EqualNoCase(face, row.face)) {
        replacement = row.windows_face;
        substituted = true;
        break;
      }
    }
    if (!substituted && entry->printer_flag == 1) replacement = u"Arial";
    SetFace(&logfont, replacement);
    logfont.lfCharSet = ANSI_CHARSET;
    logfont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font = Create(logfont, dc, &actual);
  }
  record.font = font;
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics)) {
    record.ascent = static_cast<float>(metrics.tmAscent + (metrics.tmInternalLeading + 1) / 2);
    record.descent = static_cast<float>(metrics.tmDescent + metrics.tmInternalLeading / 2);
    record.leading = static_cast<float>(metrics.tmExternalLeading);
    record.average_width = static_cast<float>(metrics.tmAveCharWidth);
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
}

void Destroy(Entry* entry) {
  if (entry->font.font != nullptr) DeleteObject(entry->font.font);
  ZnValueRelease(entry->name);
  delete entry;
}

}  // namespace

// A circular list searched from its head; new entries go at its end.
struct ZnWin32FontTable {
  Entry* head = nullptr;
};

namespace {

Entry* EntryOf(ZnWin32FontTable* table, const ZnWin32PlatformFont* font) {
  Entry* entry = table->head;
  if (entry == nullptr) return nullptr;
  do {
    if (&entry->font == font) return entry;
    entry = entry->next;
  } while (entry != table->head);
  return nullptr;
}

void Unlink(ZnWin32FontTable* table, Entry* gone) {
  if (gone->next == gone) {
    table->head = nullptr;
    return;
  }
  Entry* before = gone;
  while (before->next != gone) before = before->next;
  before->next = gone->next;
  if (table->head == gone) table->head = gone->next;
}

}  // namespace

int32_t ZnWin32MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = static_cast<int64_t>(a) * b;
  const int64_t half = std::llabs(static_cast<int64_t>(c)) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = (std::llabs(product) + half) / std::llabs(static_cast<int64_t>(c));
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int32_t>(result);
}

LONG ZnWin32FontHeightOfSize(uint16_t size) { return ZnWin32MulDiv(ZnWin32MulDiv(size, 7, 8), 96, 72); }

uint16_t ZnWin32FontSizeOfCellHeight(LONG cell_height) {
  return static_cast<uint16_t>(((cell_height * 72 / 96) * 8) / 7);
}

bool ZnWin32FontTableCreate(ZnWin32FontTable** r_table) {
  *r_table = new (std::nothrow) ZnWin32FontTable();
  return *r_table != nullptr;
}

void ZnWin32FontTableDestroy(ZnWin32FontTable* table) {
  if (table == nullptr) return;
  ZnWin32FontTableClear(table);
  delete table;
}

ZnWin32FontTable* ZnWin32Fonts() {
  if (g_fonts == nullptr) ZnWin32FontTableCreate(&g_fonts);
  return g_fonts;
}

void ZnWin32FontsFinalize() {
  ZnWin32FontTableDestroy(g_fonts);
  g_fonts = nullptr;
}

ZnWin32PlatformFont* ZnWin32FontTableGetFont(ZnWin32FontTable* table, ZnNameRef name, uint16_t size, uint16_t style,
                                             uint8_t printer_flag) {
  if (table == nullptr) return nullptr;
  if (name == nullptr) name = kZnEmptyName;
  if (Entry* entry = table->head; entry != nullptr) {
    do {
      if (entry->printer_flag == printer_flag && ZnNameIsEqualToCaseless(entry->name, name) &&
          (size == 0 || (entry->size == size && entry->style == style)))
        return &entry->font;
      entry = entry->next;
    } while (entry != table->head);
  }
  auto* entry = new (std::nothrow) Entry{};
  if (entry == nullptr) return nullptr;
  entry->name = static_cast<ZnNameRef>(ZnValueRetain(name));
  entry->size = size;
  entry->style = style;
  entry->printer_flag = printer_flag;
  MakeFont(entry);
  if (table->head == nullptr) {
    entry->next = entry;
    table->head = entry;
  } else {
    Entry* last = table->head;
    while (last->next != table->head) last = last->next;
    last->next = entry;
    entry->next = table->head;
  }
  return &entry->font;
}

bool ZnWin32FontTableFind(ZnWin32FontTable* table, const ZnWin32PlatformFont* font, ZnNameRef* r_name,
                          uint16_t* r_size, uint16_t* r_style, uint8_t* r_printer_flag) {
  Entry* entry = table != nullptr ? EntryOf(table, font) : nullptr;
  if (entry == nullptr) return false;
  *r_name = entry->name;
  *r_size = entry->size;
  *r_style = entry->style;
  *r_printer_flag = entry->printer_flag;
  return true;
}

bool ZnWin32FontTableGetRequest(const ZnWin32PlatformFont* font, LOGFONTW* r_logfont) {
  if (font == nullptr || font->font == nullptr) return false;
  return GetObjectW(font->font, sizeof(LOGFONTW), r_logfont) == sizeof(LOGFONTW);
}

void ZnWin32FontTableClear(ZnWin32FontTable* table) {
  if (table == nullptr || table->head == nullptr) return;
  Entry* entry = table->head;
  do {
    Entry* next = entry->next;
    Destroy(entry);
    entry = next;
  } while (entry != table->head);
  table->head = nullptr;
}

uint32_t ZnWin32FontTableCount(ZnWin32FontTable* table) {
  uint32_t count = 0;
  if (table == nullptr || table->head == nullptr) return 0;
  Entry* entry = table->head;
  do {
    count++;
    entry = entry->next;
  } while (entry != table->head);
  return count;
}

ZnWin32PlatformFont* ZnWin32FontTableTakeFont(ZnWin32FontTable* table, ZnNameRef name, uint16_t size, uint16_t style,
                                              uint8_t printer_flag) {
  ZnWin32PlatformFont* font = ZnWin32FontTableGetFont(table, name, size, style, printer_flag);
  if (font != nullptr) EntryOf(table, font)->uses++;
  return font;
}

void ZnWin32FontTableGiveBack(ZnWin32FontTable* table, ZnWin32PlatformFont* font) {
  Entry* entry = table != nullptr ? EntryOf(table, font) : nullptr;
  if (entry == nullptr || entry->uses == 0 || --entry->uses > 0) return;
  Unlink(table, entry);
  Destroy(entry);
}
