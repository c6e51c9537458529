// The engine's character-set numbers: their names and the platform font
// character sets that map onto them.
#include "engine/constant_names.h"
#include "engine/text_encoding.h"
#include "foundation/name.h"
#include "foundation/string_compare.h"

namespace {

struct CharsetNameEntry {
  // The constant name (made at start-up, so the table holds its global).
  ZnNameRef* name;
  uint32_t charset;
};

// Several names share a number; lookups take the first match in this order,
// so number to name gives "ansi" for 0 and "unicode" for 17.
constexpr CharsetNameEntry kCharsetNames[] = {
    {&Znansiname, kZnCharsetAnsi},
    {&Znarabicname, kZnCharsetArabic},
    {&Znbulgarianname, kZnCharsetBulgarian},
    {&Znchinesename, kZnCharsetChinese},
    {&Znenglishname, kZnCharsetAnsi},
    {&Zngreekname, kZnCharsetGreek},
    {&Znhebrewname, kZnCharsetHebrew},
    {&Znjapanesename, kZnCharsetJapanese},
    {&Znkoreanname, kZnCharsetKorean},
    {&Znlithuanianname, kZnCharsetLithuanian},
    {&Znpolishname, kZnCharsetPolish},
    {&Znromanname, kZnCharsetRoman},
    {&Znrussianname, kZnCharsetRussian},
    {&Znsimplechinesename, kZnCharsetSimpleChinese},
    {&Znthainame, kZnCharsetThai},
    {&Znturkishname, kZnCharsetTurkish},
    {&Znukrainianname, kZnCharsetUkrainian},
    {&Znunicodename, kZnCharsetUnicode},
    {&Znutf8name, kZnCharsetUtf8},
    {&Znvietnamesename, kZnCharsetVietnamese},
    {&Znwname, kZnCharsetUnicode},
    {&Znasteriskname, kZnCharsetAnsi},
};

struct PlatformCharsetEntry {
  uint32_t font_charset;
  uint32_t charset;
};

// Platform font character sets, first match in this order.
constexpr PlatformCharsetEntry kPlatformCharsets[] = {
    {0, kZnCharsetAnsi},      {1, kZnCharsetAnsi},         {128, kZnCharsetJapanese},
    {136, kZnCharsetChinese}, {178, kZnCharsetArabic},     {179, kZnCharsetArabic},
    {180, kZnCharsetArabic},  {177, kZnCharsetHebrew},     {181, kZnCharsetHebrew},
    {161, kZnCharsetGreek},   {129, kZnCharsetKorean},     {222, kZnCharsetThai},
    {204, kZnCharsetRussian}, {134, kZnCharsetSimpleChinese},
};

}  // namespace

ZnNameRef ZnUtilCharsetName(uint32_t charset) {
  for (const CharsetNameEntry& entry : kCharsetNames) {
    if (entry.charset == charset && *entry.name != nullptr) return *entry.name;
  }
  return kZnEmptyName;
}

uint32_t ZnUtilCharsetNumber(ZnNameRef name) {
  if (name == nullptr) return kZnCharsetAnsi;
  for (const CharsetNameEntry& entry : kCharsetNames) {
    if (*entry.name != nullptr && ZnNameIsEqualToCaseless(name, *entry.name)) return entry.charset;
  }
  return kZnCharsetAnsi;
}

uint32_t ZnUtilStringToCharset(ZnStringRef string) {
  if (string == nullptr) return kZnCharsetAnsi;
  for (const CharsetNameEntry& entry : kCharsetNames) {
    if (*entry.name != nullptr &&
        ZnStringIsEqualTo(string, ZnNameGetString(*entry.name), kZnStringOptionCaseless)) {
      return entry.charset;
    }
  }
  return kZnCharsetAnsi;
}

uint32_t ZnUtilCharsetFromPlatform(uint32_t font_charset) {
  for (const PlatformCharsetEntry& entry : kPlatformCharsets) {
    if (entry.font_charset == font_charset) return entry.charset;
  }
  return kZnCharsetAnsi;
}
