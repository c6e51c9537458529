// The system printer's settings bytes: the "QDCT" block with its "W32A"
// device mode and "NMEA" name in that order, read back the same; damaged
// blocks refused; a device mode and the print settings both ways.
#include "windows/printer_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for a real printer so that the settings held by the ZnPrinter base can be set and read
// without a device. The overrides return fixed answers and keep no state, so what the tests read
// back comes from the base class.
class NoDevicePrinter : public ZnPrinter {
 public:
  void Initialize() override {}
  void Finalize() override {}
  bool ResetToPrinter(const char*) override { return false; }
  bool ResetToSettings(const uint8_t*, uint32_t) override { return false; }
  const char* GetName() override { return ""; }
  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
  }
  void ResyncSettings() override {}
  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return 2; }
  int32_t BeginPrinting(const char*, ZnPrinterDevice** r_device) override {
    *r_device = nullptr;
    return 3;
  }
  int32_t EndPrinting(ZnPrinterDevice*) override { return 3; }
};

// Reads four bytes, most significant first, so 00 00 01 02 gives 258. Each char passes through
// uint8_t because a signed char such as 0xE9 would otherwise spread ones over the upper bytes. The
// caller makes sure that at + 3 lies inside the string.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

ZnDevMode SampleMode() {
  ZnDevMode mode;
  mode.device_name = u"Office Laser";
  // Neither the paper size nor the colour flag is set here. The paper is therefore given by width
  // and length, and the colour setting later keeps its default.
  mode.fields = DM_ORIENTATION | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_COPIES | DM_DUPLEX | DM_COLLATE | DM_SCALE;
  mode.orientation = 2;
  mode.paper_width = 2100;
  mode.paper_length = 2970;
  mode.scale = 90;
  mode.copies = 3;
  mode.duplex = 3;
  mode.collate = 1;
  mode.form_name = u"A4";
  mode.tail[10] = 0x5a;
  // Three bytes leave the record's length off a multiple of four, which makes the block pad it
  // before the name.
  mode.driver_extra = std::string("\x01\x02\x03", 3);
  return mode;
}

TEST(PrinterSettings, TheBytesHoldTheModeThenTheNameAndReadBackTheSame) {
  const ZnDevMode mode = SampleMode();
  const std::string bytes = ZnPrinterSettingsPack("Office Laser \xe9", mode);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 4), "QDCT");
  // The second word counts the whole block, its own header included.
  EXPECT_EQ(BigEndian(bytes, 4), bytes.size());
  EXPECT_EQ(bytes.substr(12, 4), "W32A");
  EXPECT_EQ(BigEndian(bytes, 16), kZnDevModeSize + 3u);
  // The record starts at 20: 12 bytes of header, 4 of tag and 4 of length. The length word at 16
  // leaves the padding out, but the name's tag starts at the next multiple of four, so a record of
  // 223 bytes takes up 224.
  const size_t name_at = 20 + ((kZnDevModeSize + 3 + 3) & ~size_t{3});
  EXPECT_EQ(bytes.substr(name_at, 4), "NMEA");
  EXPECT_EQ(bytes.substr(name_at + 8, 14), "Office Laser \xe9");
  // The record's size words.
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 68]), kZnDevModeSize);
  // Unlike the block's own words, the record's are stored low byte first, so the first byte of
  // each is enough for these small values.
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 70]), 3);

  std::string name;
  ZnDevMode back;
  ASSERT_TRUE(ZnPrinterSettingsUnpack(reinterpret_cast<const uint8_t*>(bytes.data()),
                                      static_cast<uint32_t>(bytes.size()), &name, &back));
  EXPECT_EQ(name, "Office Laser \xe9");
  EXPECT_EQ(ZnDevModeToBytes(back), ZnDevModeToBytes(mode));
  EXPECT_EQ(ZnPrinterSettingsPack(name, back), bytes);
  EXPECT_TRUE(back.device_name == u"Office Laser");
  EXPECT_EQ(back.duplex, 3);
  EXPECT_EQ(back.driver_extra, std::string("\x01\x02\x03", 3));
  // No name, no bytes.
  EXPECT_EQ(ZnPrinterSettingsPack("", mode), "");
}

TEST(PrinterSettings, DamagedBytesAreRefused) {
  const std::string good = ZnPrinterSettingsPack("P", SampleMode());
  std::string name;
  ZnDevMode mode;
  auto reads = [&](const std::string& bytes) {
    return ZnPrinterSettingsUnpack(reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), &name, &mode);
  };
  EXPECT_TRUE(reads(good));
  std::string flipped = good;
  // Byte 40 is offset 20 of the record, inside the device name. Tags and lengths stay as they
  // were, so the refusal has to come from a check over the contents.
  flipped.at(40) ^= 1;
  EXPECT_FALSE(reads(flipped));
  // The block now ends four bytes before the size its header states.
  EXPECT_FALSE(reads(good.substr(0, good.size() - 4)));
  EXPECT_FALSE(reads("QDCT"));
  EXPECT_FALSE(reads(""));
  // A block without the name, or with a mode whose sizes lie.
  ZnDevMode short_mode;
  std::string record = ZnDevModeToBytes(short_mode);
  EXPECT_FALSE(ZnDevModeFromBytes(reinterpret_cast<const uint8_t*>(record.data()), record.size() - 1, &mode));
  // Claims five bytes of driver data after a record that has none.
  record[70] = 5;
  EXPECT_FALSE(ZnDevModeFromBytes(reinterpret_cast<const uint8_t*>(record.data()), record.size(), &mode));
  // Put back to zero so that the next refusal is due to the size word alone.
  record[70] = 0;
  record[68] = 100;
  EXPECT_FALSE(ZnDevModeFromBytes(reinterpret_cast<const uint8_t*>(record.data()), record.size(), &mode));
}

TEST(PrinterSettings, ADeviceModeAndThePrintSettingsBothWays) {
  NoDevicePrinter printer;
  printer.ResetToDefaults();
  ZnPrinterSettingsFromDevMode(SampleMode(), &printer);
  // 2100 tenths of a millimetre are 2100 * 72 / 254 = 595.3 points, and 2970 are 841.9, each
  // rounded to the nearest whole point.
  EXPECT_EQ(printer.GetPageWidth(), 595);
  EXPECT_EQ(printer.GetPageHeight(), 842);
  EXPECT_EQ(printer.GetPageOrientation(), 2u);
  EXPECT_DOUBLE_EQ(printer.GetPageScale(), 0.9);
  EXPECT_EQ(printer.GetJobCopies(), 3u);
  // The two sides number duplex differently: 3 in the device mode is 1 in the job, while 2 is 2 on
  // both sides.
  EXPECT_EQ(printer.GetJobDuplex(), 1u);
  EXPECT_TRUE(printer.GetJobCollate());
  EXPECT_TRUE(printer.GetJobColor());

  // A mode without a paper gives the default page; one without flags the
  // defaults of each setting.
  ZnDevMode bare;
  bare.fields = 0;
  // The printer still holds the sample's values here, so the defaults below show that a missing
  // flag resets a setting and does not leave it alone.
  ZnPrinterSettingsFromDevMode(bare, &printer);
  EXPECT_EQ(printer.GetPageWidth(), 612);
  EXPECT_EQ(printer.GetPageHeight(), 792);
  EXPECT_EQ(printer.GetPageOrientation(), 0u);
  EXPECT_EQ(printer.GetJobDuplex(), 0u);

  printer.SetPageSize(612, 792);
  printer.SetPageOrientation(3);
  printer.SetPageScale(1.257);
  printer.SetJobCopies(2);
  printer.SetJobDuplex(2);
  ZnDevMode written;
  ZnPrinterSettingsToDevMode(printer, &written);
  EXPECT_EQ(written.paper_size, 0);
  EXPECT_EQ(written.paper_width, 2159);
  EXPECT_EQ(written.paper_length, 2794);
  EXPECT_EQ(written.orientation, 2);
  // The percentage is cut, not rounded: 1.257 gives 125.
  EXPECT_EQ(written.scale, 125);
  EXPECT_EQ(written.copies, 2);
  EXPECT_EQ(written.duplex, 2);
  EXPECT_EQ(written.collate, 0);
  const uint32_t set = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION | DM_SCALE | DM_COPIES |
                       DM_DUPLEX | DM_COLLATE;
  EXPECT_EQ(written.fields & set, set);
  // Reading it back gives portrait or landscape, not the reverse forms.
  ZnPrinterSettingsFromDevMode(written, &printer);
  EXPECT_EQ(printer.GetPageOrientation(), 2u);
  EXPECT_EQ(printer.GetPageWidth(), 612);
}

TEST(PrinterSettings, TenthsOfAMillimetreAndPointsRoundAsStored) {
  EXPECT_EQ(ZnPrinterPointsOfTenthMillimetres(2100), 595);
  EXPECT_EQ(ZnPrinterPointsOfTenthMillimetres(2970), 842);
  EXPECT_EQ(ZnPrinterTenthMillimetresOfPoints(612), 2159);
  EXPECT_EQ(ZnPrinterTenthMillimetresOfPoints(792), 2794);
}

}  // namespace
