// The clipboard's formats and data objects as one table of cases: the type
// strings of the known types, format numbers and names both ways, the
// companions an item adds, the file list, HTML and text forms, and the data
// object with its enumerator.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "windows/clipboard_data_object.h"
#include "windows/desktop_clipboard.h"

namespace {

// Values a case makes, released when it ends.
struct Held {
  // Each entry is one reference that the destructor releases, so a case must not also release a
  // value it has put here.
  std::vector<ZnValueRef> values;
  ~Held() {
    for (ZnValueRef value : values) ZnValueRelease(value);
  }
  // The returned string is borrowed from this object and lasts only as long as it does.
  ZnStringRef Text(const std::string& utf8) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(utf8.data()),
                                        static_cast<uint32_t>(utf8.size()), kZnStringEncodingUTF8, false, &text));
    values.push_back(text);
    return text;
  }
  ZnDataRef Data(const std::string& bytes) {
    ZnDataRef data = nullptr;
    EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
    values.push_back(data);
    return data;
  }
  // Adopts a reference that a call under test returned. Null passes through unrecorded, so an
  // absent result can still be compared with nullptr or printed as "(none)".
  template <typename T>
  T Take(T value) {
    if (value != nullptr) values.push_back(value);
    return value;
  }
};

// Null becomes "(none)", which lets a case compare an absent string like any other. The caller
// keeps its reference to the text; only the encoded copy is released here.
std::string Utf8(ZnStringRef text) {
  if (text == nullptr) return "(none)";
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnStringEncode(text, kZnStringEncodingUTF8, false, &data));
  std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
  ZnValueRelease(data);
  return bytes;
}

// The copy goes by length, not up to a zero, so zeros inside or at the end of the data take part
// in comparisons.
std::string Bytes(ZnDataRef data) {
  if (data == nullptr) return "(none)";
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
}

// The format's name arrives with a reference of its own, which is released once the text has been
// copied.
std::string NameOf(uint32_t format) {
  ZnStringRef name = ZnWin32TypeStringFromClipboardFormat(format);
  std::string text = Utf8(name);
  if (name != nullptr) ZnValueRelease(name);
  return text;
}

uint32_t FormatOf(const std::string& type) {
  Held held;
  return ZnWin32ClipboardFormatFromTypeString(held.Text(type));
}

// Reads a little-endian 32-bit number. The uint8_t casts matter where char is signed: 0xFF would
// otherwise widen to 0xFFFFFFFF and swamp the other bytes. Nothing checks the range, so the cases
// assert the size of the block before reading from it.
uint32_t Word(const std::string& bytes, size_t at) {
  return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
         uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// A 2 × 2 PNG: red, green on top; blue, white below.
const std::string kPng2x2(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00"
    "\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xc0\x00\xc2\x0c\xff\x81\x00"
    "\x00\x1f\xee\x05\xfb\xf1\xab\xba\x77\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    75);

// A private raw clipboard with one new item, both released at the end.
struct ItemFixture {
  // The fixture owns one reference to each of these two, and gives up the item before the
  // clipboard that made it.
  ZnPrivateRawClipboard* raw = new ZnPrivateRawClipboard();
  ZnRawClipboardItem* item = raw->CreateNewItem();
  ~ItemFixture() {
    item->Release();
    raw->Release();
  }
  std::string TypeAt(uint32_t index) { return Utf8(item->GetTypeAtIndex(index)); }
  // FindRepresentation answers a negative index for a type the item lacks, which must be caught
  // before the cast to unsigned.
  std::string DataOf(const char* type) {
    const int32_t index = item->FindRepresentation(type);
    return index < 0 ? "(none)" : Bytes(item->GetDataAtIndex(static_cast<uint32_t>(index)));
  }
};

// A data object of the engine's holding the pairs.
ZnWin32DataObject* DataObjectOf(Held& held, const std::vector<std::pair<std::string, std::string>>& pairs) {
  // The caller owns the returned object and must release it. Pairs are recorded in the order
  // given, and the enumerator case relies on getting them back in that order.
  ZnWin32DataObject* data_object = ZnWin32DataObject::Create();
  for (const auto& [type, data] : pairs) EXPECT_TRUE(data_object->Record(held.Text(type), held.Data(data)));
  return data_object;
}

// The defaults describe the one request the data object grants: index -1 and a global memory
// block. A case changes a single argument to provoke a single refusal.
FORMATETC Descriptor(uint32_t format, int32_t index = -1, uint32_t medium = TYMED_HGLOBAL) {
  return FORMATETC{static_cast<uint16_t>(format), nullptr, DVASPECT_CONTENT, index, medium};
}

// The length is the size of the whole block, so terminators added by the data object show in the
// result. The medium is released here, after the copy, and can then be filled by another GetData.
std::string BlockOf(STGMEDIUM& medium) {
  const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
  std::string copy(bytes, GlobalSize(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return copy;
}

struct Case {
  const char* name;
  // Returns void because the ASSERT macros return from the function they stand in. A failed ASSERT
  // therefore leaves the rest of the case unrun, and only destructors such as those of Held and
  // ItemFixture still clean up.
  std::function<void()> run;
};

const Case kCases[] = {
    {"KnownTypeStrings",
     [] {
       ZnPrivateRawClipboard raw;
       for (uint32_t type : {0u, 2u, 3u, 17u, 19u, 20u, 21u, 34u, 1000u})
         EXPECT_EQ(raw.GetKnownTypeString(type), nullptr) << type;
       Held held;
       // Known types have a numbering of their own: 4 is "CF_TEXT" here, while the clipboard
       // format of that name is 1.
       EXPECT_EQ(Utf8(held.Take(raw.GetKnownTypeString(4))), "CF_TEXT");
       EXPECT_EQ(Utf8(held.Take(raw.GetKnownTypeString(18))), "CF_HDROP");
     }},
    {"FormatNumbersOfTypeStrings",
     [] {
       // Names are matched without regard to case.
       EXPECT_EQ(FormatOf("cf_text"), 1u);
       EXPECT_EQ(FormatOf("CF_UNICODETEXT"), 13u);
       EXPECT_EQ(FormatOf("CF_WAVE"), 12u);
       // Zero means no format, for an empty name as well as for none.
       EXPECT_EQ(FormatOf(""), 0u);
       EXPECT_EQ(ZnWin32ClipboardFormatFromTypeString(nullptr), 0u);
       // A registered row keeps the number the system gave its name.
       const uint32_t png = FormatOf("PNG");
       // The system hands out registered numbers from 0xC000 to 0xFFFF, and which one a name gets
       // can differ between sessions. So only the lower bound is fixed, and the number itself is
       // kept for the comparisons below.
       EXPECT_GE(png, 0xC000u);
       EXPECT_EQ(FormatOf("png"), png);
       EXPECT_EQ(RegisterClipboardFormatW(u"PNG"), png);
       // A name outside the table gets the system's number.
       EXPECT_EQ(FormatOf("application/x-kestrova-test"), RegisterClipboardFormatW(u"application/x-kestrova-test"));
     }},
    {"TypeStringsOfFormatNumbers",
     [] {
       EXPECT_EQ(NameOf(0), "(none)");
       EXPECT_EQ(NameOf(17), "CF_DIBV5");
       EXPECT_EQ(NameOf(16), "CF_LOCALE");
       EXPECT_EQ(NameOf(142), "CF_DSPENHMETAFILE");
       // A number that has no name comes back as its decimal digits.
       EXPECT_EQ(NameOf(512), "512");
       EXPECT_EQ(NameOf(FormatOf("HTML Format")), "HTML Format");
       EXPECT_EQ(NameOf(RegisterClipboardFormatW(u"Some Other Name")), "Some Other Name");
     }},
    {"TextAddsItsLocaleOnce",
     [] {
       Held held;
       ItemFixture fixture;
       // One add gives two representations: the text first, then the companion made for it.
       ASSERT_TRUE(fixture.item->AddRepresentation("CF_TEXT", held.Data("one")));
       ASSERT_EQ(fixture.item->GetRepresentationCount(), 2u);
       EXPECT_EQ(fixture.TypeAt(0), "CF_TEXT");
       EXPECT_EQ(fixture.TypeAt(1), "CF_LOCALE");
       // The explicit length is needed because the literal holds zeros; without it the expected
       // string would end after two bytes.
       EXPECT_EQ(fixture.DataOf("CF_LOCALE"), std::string("\x09\x04\x00\x00", 4));
       // Adding a type the item already has replaces its data in place, and the companion isn't
       // added a second time, so the count stays at 2.
       ASSERT_TRUE(fixture.item->AddRepresentation("CF_TEXT", held.Data("two")));
       EXPECT_EQ(fixture.item->GetRepresentationCount(), 2u);
       EXPECT_EQ(fixture.DataOf("CF_TEXT"), "two");
     }},
    {"AFileListAddsItsDropEffect",
     [] {
       Held held;
       ItemFixture fixture;
       ASSERT_TRUE(fixture.item->AddRepresentation("CF_HDROP", held.Data("list")));
       EXPECT_EQ(fixture.TypeAt(1), "Preferred DropEffect");
       // The number 1 as four bytes, lowest first.
       EXPECT_EQ(fixture.DataOf("Preferred DropEffect"), std::string("\x01\x00\x00\x00", 4));
     }},
    {"APictureAddsItsBitmapWithTheBottomRowFirst",
     [] {
       Held held;
       const double gamma = Znscreengamma;
       // The gamma is global to the engine. A fixed value keeps the expected pixels independent of
       // the one in force before, which is put back at the end.
       Znscreengamma = 2.2;
       // The decoder must be set before the add, since the bitmap companion is made while the PNG
       // is being added. It is shared by all clipboards, so the case takes it away again when
       // done.
       ZnRawClipboardSetPictureDecoder(ZnClipboardPictureToDib);
       ItemFixture fixture;
       EXPECT_TRUE(fixture.item->AddRepresentation("PNG", held.Data(kPng2x2)));
       const std::string dib = fixture.DataOf("CF_DIBV5");
       // A BITMAPV5HEADER of 124 bytes, then 2 × 2 pixels of 4 bytes each.
       ASSERT_EQ(dib.size(), 124u + 16u);
       EXPECT_EQ(Word(dib, 0), 124u);
       EXPECT_EQ(Word(dib, 4), 2u);
       // A positive height is what tells readers of a DIB that the bottom row comes first.
       EXPECT_EQ(Word(dib, 8), 2u);
       // Two 16-bit fields read as one word: one plane in the low half, 32 bits per pixel in the
       // high half, together 0x00200001.
       EXPECT_EQ(Word(dib, 12), 1u | 32u << 16);
       EXPECT_EQ(Word(dib, 16), 0u);
       EXPECT_EQ(Word(dib, 40), 0x00FF0000u);
       EXPECT_EQ(Word(dib, 56), 0x57696e20u);
       EXPECT_EQ(Word(dib, 124), 0xFF0000FFu);  // blue, the bottom row's first pixel
       EXPECT_EQ(Word(dib, 128), 0xFFFFFFFFu);
       // The top row starts here, 8 bytes after the bottom one: red, then green, each as alpha,
       // red, green, blue from the highest byte down.
       EXPECT_EQ(Word(dib, 132), 0xFFFF0000u);
       EXPECT_EQ(Word(dib, 136), 0xFF00FF00u);
       // Bytes that are no picture stay under "PNG" and the add fails.
       ItemFixture other;
       EXPECT_FALSE(other.item->AddRepresentation("PNG", held.Data("not a picture")));
       EXPECT_EQ(other.DataOf("PNG"), "not a picture");
       EXPECT_FALSE(other.item->HasRepresentation("CF_DIBV5"));
       ZnRawClipboardSetPictureDecoder(nullptr);
       Znscreengamma = gamma;
     }},
    {"AFileListTravelsAfterATwentyByteHeader",
     [] {
       Held held;
       const std::string list = Bytes(held.Take(ZnClipboardEncodeFileList(held.Text("/a\n/b"))));
       // Each name is UTF-16 with a closing zero, and one more zero ends the list: (2 + 1) + (2 +
       // 1) + 1 = 7 units, so 14 bytes after the header.
       ASSERT_EQ(list.size(), 20u + 2u * 7u);
       // The header is a DROPFILES: its first field is the offset of the names, and its last, read
       // at 16, says they are wide characters.
       EXPECT_EQ(Word(list, 0), 20u);
       // Joining the three words with OR is zero only if each of them is.
       EXPECT_EQ(Word(list, 4) | Word(list, 8) | Word(list, 12), 0u);
       EXPECT_EQ(Word(list, 16), 1u);
       EXPECT_EQ(list.substr(20), std::string("/\0a\0\0\0/\0b\0\0\0\0\0", 14));
       // Decoding stops at the first pair of zeros.
       const std::string more = list + std::string("/\0c\0\0\0\0\0", 8);
       EXPECT_EQ(Utf8(held.Take(ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(more.data()),
                                                          static_cast<uint32_t>(more.size())))),
                 "/a\n/b");
       // A last line feed makes an empty last name, which goes.
       const std::string ended = Bytes(held.Take(ZnClipboardEncodeFileList(held.Text("/a\n"))));
       EXPECT_EQ(Utf8(held.Take(ZnClipboardDecodeFileList(reinterpret_cast<const uint8_t*>(ended.data()),
                                                          static_cast<uint32_t>(ended.size())))),
                 "/a");
     }},
    {"HtmlFormatOffsets",
     [] {
       Held held;
       // No fragment still gives a complete document. EndHTML equals the total size of 171, and
       // the 33 bytes from EndFragment at 138 close the markup.
       const std::string empty = Bytes(held.Take(ZnClipboardEncodeHtmlFragment(nullptr, 0)));
       EXPECT_NE(empty.find("EndHTML:0000000171\r\n"), std::string::npos);
       EXPECT_NE(empty.find("EndFragment:0000000138\r\n"), std::string::npos);
       EXPECT_EQ(empty.size(), 171u);
       auto decode = [&](const std::string& bytes) {
         return Bytes(held.Take(ZnClipboardDecodeHtml(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                      static_cast<uint32_t>(bytes.size()))));
       };
       // An EndHTML past the end stops at the end.
       EXPECT_EQ(decode("StartHTML:28\r\nEndHTML:9999\r\n<html>x</html>"), "<html>x</html>");
       // Without a StartHTML the result is empty data rather than null, which Bytes would show as
       // "(none)".
       EXPECT_EQ(decode("EndHTML:20\r\nVersion:0.9\r\n<html>"), "");
       // A "<" before the first colon ends the header.
       EXPECT_EQ(decode("<b>StartHTML:0\r\nEndHTML:5\r\n"), "");
     }},
    {"Utf16TextLosesOnlyATrailingZeroUnit",
     [] {
       std::vector<uint8_t> zeroed = {'A', 0, 'B', 0, 0, 0};
       ZnWin32TrimTextTerminator(13, &zeroed);
       EXPECT_EQ(zeroed, (std::vector<uint8_t>{'A', 0, 'B', 0}));
       // The last byte is zero, but the last unit is 0x0041, the letter itself. Trimming by bytes
       // would break the text here.
       std::vector<uint8_t> letter = {'A', 0};
       ZnWin32TrimTextTerminator(13, &letter);
       EXPECT_EQ(letter, (std::vector<uint8_t>{'A', 0}));
       // Format 1 has one-byte units, and only one zero goes even when two are there.
       std::vector<uint8_t> native = {'a', 0, 0};
       ZnWin32TrimTextTerminator(1, &native);
       EXPECT_EQ(native, (std::vector<uint8_t>{'a', 0}));
       // Format 8 isn't one of the text formats, so a trailing zero is data and stays.
       std::vector<uint8_t> other = {'a', 0};
       ZnWin32TrimTextTerminator(8, &other);
       EXPECT_EQ(other.size(), 2u);
     }},
    {"GetDataTakesIndexMinusOneOnlyAndAddsTerminators",
     [] {
       Held held;
       ZnWin32DataObject* data_object =
           DataObjectOf(held, {{"CF_UNICODETEXT", std::string("h\0i\0", 4)}, {"PNG", "png"}});
       STGMEDIUM medium = {};
       // This descriptor and the next are each wrong in one field only, while the format itself is
       // present, so the error code shows which check refused it.
       FORMATETC at_zero = Descriptor(13, 0);
       EXPECT_EQ(data_object->GetData(&at_zero, &medium), DV_E_LINDEX);
       FORMATETC stream = Descriptor(13, -1, TYMED_ISTREAM);
       EXPECT_EQ(data_object->GetData(&stream, &medium), DV_E_TYMED);
       EXPECT_EQ(data_object->GetData(nullptr, &medium), E_INVALIDARG);
       FORMATETC absent = Descriptor(1);
       EXPECT_EQ(data_object->QueryGetData(&absent), DV_E_FORMATETC);
       FORMATETC text = Descriptor(13);
       ASSERT_EQ(data_object->GetData(&text, &medium), S_OK);
       // Recorded without a terminator, the text gains one zero unit on the way out: 4 bytes
       // become 6. The PNG below passes through unchanged.
       EXPECT_EQ(BlockOf(medium), std::string("h\0i\0\0\0", 6));
       FORMATETC png = Descriptor(FormatOf("PNG"));
       ASSERT_EQ(data_object->GetData(&png, &medium), S_OK);
       EXPECT_EQ(BlockOf(medium), "png");
       FORMATETC canonical = {};
       EXPECT_EQ(data_object->GetCanonicalFormatEtc(&png, &canonical), DATA_S_SAMEFORMATETC);
       EXPECT_EQ(canonical.cfFormat, png.cfFormat);
       EXPECT_EQ(data_object->GetDataHere(&png, &medium), DV_E_TYMED);
       EXPECT_EQ(data_object->SetData(&png, &medium, false), E_NOTIMPL);
       uint32_t connection = 0;
       EXPECT_EQ(data_object->DAdvise(&png, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
       // Any address but null will do, because the call must overwrite it. It is never used as an
       // interface.
       IUnknown* advise = reinterpret_cast<IUnknown*>(&held);
       EXPECT_EQ(data_object->EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
       EXPECT_EQ(advise, nullptr);
       // COM asks that a failed QueryInterface clear its result, so the pointer starts out as
       // something else.
       void* other = &held;
       EXPECT_EQ(data_object->QueryInterface(IID_IEnumFORMATETC, &other), E_NOINTERFACE);
       EXPECT_EQ(other, nullptr);
       EXPECT_EQ(data_object->QueryInterface(IID_IDataObject, &other), S_OK);
       // The successful QueryInterface took a second reference to the same object. This release
       // gives it back, and the next one drops the reference from Create.
       EXPECT_EQ(data_object->Release(), 1u);
       data_object->Release();
     }},
    {"TheEnumeratorsDescriptorsAreAcceptedAndNextAndSkipStopAtTheEnd",
     [] {
       Held held;
       ZnWin32DataObject* data_object = DataObjectOf(held, {{"CF_TEXT", "a"}, {"HTML Format", "h"}, {"CF_HDROP", "d"}});
       IEnumFORMATETC* enumerator = nullptr;
       EXPECT_EQ(data_object->EnumFormatEtc(DATADIR_SET, &enumerator), E_NOTIMPL);
       EXPECT_EQ(enumerator, nullptr);
       ASSERT_EQ(data_object->EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
       FORMATETC descriptors[5] = {};
       // Without a place for the count, asking for five is refused and the position doesn't move:
       // the next full request still starts at the first descriptor.
       EXPECT_EQ(enumerator->Next(5, descriptors, nullptr), S_FALSE);
       EXPECT_EQ(enumerator->Next(1, nullptr, nullptr), S_FALSE);
       uint32_t fetched = 0;
       // Next answers S_OK for three out of five, so callers must go by the fetched count. S_FALSE
       // comes once nothing is left to fetch, as the call after the loop shows.
       ASSERT_EQ(enumerator->Next(5, descriptors, &fetched), S_OK);
       ASSERT_EQ(fetched, 3u);
       EXPECT_EQ(descriptors[0].cfFormat, 1u);
       EXPECT_EQ(descriptors[1].cfFormat, FormatOf("HTML Format"));
       EXPECT_EQ(descriptors[2].cfFormat, 15u);
       for (const FORMATETC& descriptor : {descriptors[0], descriptors[1], descriptors[2]}) {
         EXPECT_EQ(descriptor.lindex, -1);
         EXPECT_EQ(descriptor.dwAspect, DVASPECT_CONTENT);
         EXPECT_EQ(descriptor.tymed, TYMED_HGLOBAL);
         // A descriptor from the enumerator can be handed straight back to the data object that
         // made it.
         EXPECT_EQ(data_object->QueryGetData(&descriptor), S_OK);
       }
       EXPECT_EQ(enumerator->Next(1, descriptors, &fetched), S_FALSE);
       EXPECT_EQ(enumerator->Reset(), S_OK);
       // Skipping 4 of 3 fails and leaves the position at the start. Had it run on to the end, the
       // Skip(2) that follows couldn't succeed.
       EXPECT_EQ(enumerator->Skip(4), S_FALSE);
       EXPECT_EQ(enumerator->Skip(2), S_OK);
       IEnumFORMATETC* clone = nullptr;
       EXPECT_EQ(enumerator->Clone(nullptr), E_INVALIDARG);
       // The clone starts at the original's position, 2, and moves by itself from there, so its
       // first descriptor is the third one, CF_HDROP.
       ASSERT_EQ(enumerator->Clone(&clone), S_OK);
       EXPECT_EQ(enumerator->Skip(2), S_FALSE);
       ASSERT_EQ(clone->Next(1, descriptors, &fetched), S_OK);
       EXPECT_EQ(descriptors[0].cfFormat, 15u);
       clone->Release();
       enumerator->Release();
       data_object->Release();
     }},
    {"AnItemOverAnotherProgramsDataObjectReadsItsFormatsAndRefusesWrites",
     [] {
       Held held;
       // An object of the engine's own plays the part of the other program's here; the item
       // reaches it as a data object.
       ZnWin32DataObject* outside =
           DataObjectOf(held, {{"CF_UNICODETEXT", std::string("A\0", 2)}, {"CF_TEXT", "x"}, {"Their Own", "mine"}});
       ZnPrivateRawClipboard* raw = new ZnPrivateRawClipboard();
       ZnRawClipboardItem* item = ZnWin32RawClipboardItemCreateForDataObject(raw, outside);
       // The case drops its reference at once, so the later reads work only if the item holds one
       // of its own.
       outside->Release();
       ASSERT_NE(item, nullptr);
       EXPECT_TRUE(item->IsExternal());
       ASSERT_EQ(item->GetRepresentationCount(), 3u);
       EXPECT_EQ(Utf8(item->GetTypeAtIndex(0)), "CF_UNICODETEXT");
       EXPECT_EQ(Utf8(item->GetTypeAtIndex(2)), "Their Own");
       // The data object adds the terminators, which the reading takes off;
       // a UTF-16 text ending in 'A' keeps its bytes.
       EXPECT_EQ(Bytes(item->GetDataAtIndex(0)), std::string("A\0", 2));
       EXPECT_EQ(Bytes(item->GetDataAtIndex(1)), "x");
       EXPECT_EQ(Bytes(item->GetDataAtIndex(2)), "mine");
       EXPECT_FALSE(item->AddRepresentation("CF_TEXT", held.Data("no")));
       item->Release();
       raw->Release();
     }},
    {"AnItemsDataObjectCarriesItsRepresentations",
     [] {
       Held held;
       ItemFixture fixture;
       ASSERT_TRUE(fixture.item->AddRepresentation("CF_TEXT", held.Data("text")));
       ZnWin32DataObject* data_object = ZnWin32DataObject::CreateForItem(fixture.item);
       ASSERT_NE(data_object, nullptr);
       // The text and the CF_LOCALE that the add brought with it.
       EXPECT_EQ(data_object->GetCount(), 2u);
       STGMEDIUM medium = {};
       FORMATETC locale = Descriptor(16);
       ASSERT_EQ(data_object->GetData(&locale, &medium), S_OK);
       EXPECT_EQ(BlockOf(medium), std::string("\x09\x04\x00\x00", 4));
       FORMATETC text = Descriptor(1);
       ASSERT_EQ(data_object->GetData(&text, &medium), S_OK);
       // One zero byte is added to the five-byte block's four letters; the locale above isn't text
       // and gets none.
       EXPECT_EQ(BlockOf(medium), std::string("text\0", 5));
       data_object->Release();
     }},
    {"OutsideContentsComeAndGoWithoutTouchingTheProcesssOwn",
     [] {
       Held held;
       ItemFixture fixture;
       ASSERT_TRUE(fixture.item->AddRepresentation("CF_TEXT", held.Data("own")));
       // No outside contents: nothing goes.
       fixture.raw->SetOutsideItem(nullptr);
       EXPECT_EQ(fixture.raw->GetItemCount(), 1u);
       EXPECT_FALSE(fixture.raw->IsExternalData());
       ZnWin32DataObject* outside = DataObjectOf(held, {{"CF_TEXT", "theirs"}});
       ZnRawClipboardItem* item = ZnWin32RawClipboardItemCreateForDataObject(fixture.raw, outside);
       outside->Release();
       // SetOutsideItem takes over the reference it is given. This extra one keeps the item alive
       // for the comparisons below, until the last line of the case releases it.
       item->Retain();
       fixture.raw->SetOutsideItem(item);
       EXPECT_TRUE(fixture.raw->IsExternalData());
       // The same item again changes nothing.
       item->Retain();
       fixture.raw->SetOutsideItem(item);
       // The item comes back with a reference for the caller, released two lines down.
       ZnRawClipboardItem* current = fixture.raw->GetItemAtIndex(0);
       EXPECT_EQ(current, item);
       current->Release();
       // Letting them go leaves no item, still marked as from outside.
       fixture.raw->SetOutsideItem(nullptr);
       EXPECT_EQ(fixture.raw->GetItemCount(), 0u);
       EXPECT_TRUE(fixture.raw->IsExternalData());
       item->Release();
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failure then prints the case's name instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ClipboardDataObjectTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClipboardDataObjectTest, Holds) { GetParam().run(); }

// The case's name becomes part of the test's name, so GoogleTest needs it to be unique in the
// table and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardDataObjectTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
