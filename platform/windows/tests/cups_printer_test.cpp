// The system printer over a CUPS of the test's own (the library's
// functions in place of libcups): the default printer chosen only when
// first needed, names checked against the destinations, settings bytes
// that restore the printer and its paper, and a job that reaches CUPS as a
// PDF file with its copies, collation and sides, the file gone afterwards.
#include "windows/cups_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

// The table's functions take no context argument, so the state they answer from and record into
// sits here, and a test changes a field before the call that reads it.
struct FakeCups {
  // Null stands for a CUPS with no default destination.
  const char* default_name = "Office";
  int destination_calls = 0;
  // PrintFile returns this as the job number; 0 is how CUPS reports a refused job.
  int job = 12;
  // What the last PrintFile call was given; file_bytes is a copy, because the file itself is gone
  // once EndPrinting returns.
  std::string printer, title, file_bytes, file;
  std::map<std::string, std::string> options;
};
// Points at the running test's fake_, and is valid only between SetUp and TearDown.
FakeCups* g_fake = nullptr;

// Allocates with malloc because FreeOptions and FreeDestinations release each string with free.
char* Copy(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

const char* GetDefault() { return g_fake->default_name; }

// Hands over a list that the caller must give back through FreeDestinations. The memory is zeroed,
// so Draft has a null instance and no options, not even a printer-type.
int GetDestinations(ZnCupsDestination** r_destinations) {
  g_fake->destination_calls += 1;
  auto* list = static_cast<ZnCupsDestination*>(std::calloc(3, sizeof(ZnCupsDestination)));
  list[0].name = Copy("Draft");
  list[1].name = Copy("Office");
  list[1].option_count = 1;
  // 216 is 8 + 16 + 64 + 128, one CUPS printer-type bit for each ability.
  list[1].options = static_cast<ZnCupsOption*>(std::calloc(1, sizeof(ZnCupsOption)));
  // Colour, duplex, copies and collation.
  list[1].options[0] = {Copy("printer-type"), Copy("216")};
  // The same name again, this time as an instance: a listing of printers must show Office once and
  // must not offer "twice".
  list[2].name = Copy("Office");
  list[2].instance = Copy("twice");
  *r_destinations = list;
  return 3;
}

void FreeOptions(int count, ZnCupsOption* options) {
  for (int i = 0; i < count; ++i) {
    std::free(options[i].name);
    std::free(options[i].value);
  }
  std::free(options);
}

// Null instances and empty option lists need no check, since free accepts null.
void FreeDestinations(int count, ZnCupsDestination* destinations) {
  for (int i = 0; i < count; ++i) {
    std::free(destinations[i].name);
    std::free(destinations[i].instance);
    FreeOptions(destinations[i].option_count, destinations[i].options);
  }
  std::free(destinations);
}

// Starts from a null list as well, because realloc then allocates. The new count is only returned,
// so the caller has to carry it into the next call.
int AddOption(const char* name, const char* value, int count, ZnCupsOption** x_options) {
  *x_options = static_cast<ZnCupsOption*>(std::realloc(*x_options, sizeof(ZnCupsOption) * (count + 1)));
  (*x_options)[count] = {Copy(name), Copy(value)};
  return count + 1;
}

// Reads the whole file during the call, the only time it is sure to exist. Were an option sent
// twice, the later value would replace the earlier in the map.
int PrintFile(const char* printer, const char* file, const char* title, int count, ZnCupsOption* options) {
  g_fake->printer = printer;
  g_fake->file = file;
  g_fake->title = title;
  std::ifstream in(file, std::ios::binary);
  g_fake->file_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  for (int i = 0; i < count; ++i) g_fake->options[options[i].name] = options[i].value;
  return g_fake->job;
}

const char* LastError() { return "client-error-not-possible"; }

// The entries are matched to the struct by position, so their order must follow its declaration.
const ZnCupsLibrary kFakeCups = {GetDefault, GetDestinations, FreeDestinations, AddOption,
                                 FreeOptions, PrintFile,       LastError};

class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the printer is made, because fontconfig looks at the variable when it loads its
    // configuration.
    setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1);
    // The state comes before the table, so that no call through the table can meet a null g_fake.
    g_fake = &fake_;
    ZnCupsLibraryReplace(&kFakeCups);
    printer_ = ZnCupsPrinterCreate();
    ASSERT_NE(printer_, nullptr);
    printer_->ResetToDefaults();
    saved_ = Znprinter;
    Znprinter = printer_;
  }
  void TearDown() override {
    // The engine's global is restored before the printer is deleted, so it never points at freed
    // memory. The fake table and g_fake go last, so the destructor can still call through them.
    Znprinter = saved_;
    delete printer_;
    ZnCupsLibraryReplace(nullptr);
    g_fake = nullptr;
  }
  FakeCups fake_;
  ZnPrinter* printer_ = nullptr;
  ZnPrinter* saved_ = nullptr;
};

TEST_F(CupsPrinterTest, TheDefaultPrinterIsChosenWhenFirstNeeded) {
  // This check has to come before GetDeviceName, which is what makes the printer ask for the
  // destinations.
  EXPECT_EQ(fake_.destination_calls, 0) << "nothing is asked of CUPS at start";
  EXPECT_STREQ(printer_->GetDeviceName(), "Office");
  EXPECT_EQ(fake_.destination_calls, 1);
  EXPECT_EQ(printer_->GetDeviceFeatures(), uint32_t(kZnPrinterFeatureCopies | kZnPrinterFeatureCollate |
                                                    kZnPrinterFeatureColor | kZnPrinterFeatureDuplex));
  EXPECT_EQ(printer_->GetDeviceOutputType(), uint32_t(kZnPrinterOutputDevice));
  // 612 points at 72 to the inch are 8.5 inches.
  EXPECT_EQ(printer_->GetDeviceRectangle().width, 612);
}

TEST_F(CupsPrinterTest, OnlyTheDestinationsAreNamesAndAnUnknownOneKeepsTheChoice) {
  EXPECT_TRUE(printer_->SetDeviceName("Draft"));
  EXPECT_STREQ(printer_->GetDeviceName(), "Draft");
  // Draft carries no printer-type, and copies and collation are still reported for it; colour and
  // duplex are not.
  EXPECT_EQ(printer_->GetDeviceFeatures(), uint32_t(kZnPrinterFeatureCopies | kZnPrinterFeatureCollate));
  EXPECT_FALSE(printer_->SetDeviceName("Nowhere"));
  EXPECT_STREQ(printer_->GetDeviceName(), "Draft");
  EXPECT_FALSE(printer_->SetDeviceName("twice")) << "an instance is not a printer of its own";
  ZnStringRef names = nullptr;
  ASSERT_TRUE(ZnCupsListPrinters(&names));
  char* text = nullptr;
  ASSERT_TRUE(ZnStringConvertToUTF8String(names, &text));
  EXPECT_STREQ(text, "Draft\nOffice");
  ZnMemoryDeallocate(text);
  ZnValueRelease(names);
}

TEST_F(CupsPrinterTest, WithoutADefaultOrWithoutCupsThereIsNoPrinter) {
  // Early enough here, since the default is not read until a name is first asked for.
  fake_.default_name = nullptr;
  EXPECT_STREQ(printer_->GetDeviceName(), "");
  uint8_t* bytes = nullptr;
  // Starts at 1 so that the 0 below shows the call wrote it.
  uint32_t length = 1;
  printer_->GetDeviceSettings(&bytes, &length);
  EXPECT_EQ(length, 0u);
  ZnPrinterDevice* device = nullptr;
  EXPECT_EQ(printer_->BeginPrinting("doc", &device), kZnPrinterNoDevice);
  EXPECT_EQ(device, nullptr);
}

TEST_F(CupsPrinterTest, SettingsBytesBringBackThePrinterAndItsPaper) {
  ASSERT_TRUE(printer_->SetDeviceName("Draft"));
  printer_->SetPageSize(595, 842);
  printer_->SetPageOrientation(2);
  printer_->SetJobCopies(3);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  printer_->GetDeviceSettings(&bytes, &length);
  ASSERT_GT(length, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "QDCT");
  // Moves printer, paper and orientation away from what the bytes hold, so the checks after
  // SetDeviceSettings see restored values and not leftovers.
  ASSERT_TRUE(printer_->SetDeviceName("Office"));
  printer_->SetPageSize(612, 792);
  printer_->SetPageOrientation(0);
  ASSERT_TRUE(printer_->SetDeviceSettings(bytes, length));
  EXPECT_STREQ(printer_->GetDeviceName(), "Draft");
  EXPECT_EQ(printer_->GetPageWidth(), 595);
  EXPECT_EQ(printer_->GetPageHeight(), 842);
  EXPECT_EQ(printer_->GetPageOrientation(), 2u);
  EXPECT_EQ(printer_->GetJobCopies(), 3u);
  // A printer that is gone: "unknown printer", and the choice stays.
  ZnMemoryDeallocate(bytes);
  // The four letters with nothing behind them are refused, and Draft, restored just before, stays
  // chosen.
  EXPECT_FALSE(printer_->SetDeviceSettings(reinterpret_cast<const uint8_t*>("QDCT"), 4));
  EXPECT_STREQ(printer_->GetDeviceName(), "Draft");
}

TEST_F(CupsPrinterTest, AJobReachesCupsAsAPdfWithItsCopiesCollationAndSides) {
  printer_->SetJobCopies(2);
  printer_->SetJobCollate(true);
  printer_->SetJobDuplex(2);
  printer_->SetJobTitle("Cards");
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0) << "cairo did not load";
  ASSERT_NE(device, nullptr);
  // Nothing is drawn, yet each ShowPage yields a page, which gives the "/Count 2" looked for
  // below.
  EXPECT_EQ(device->ShowPage(), 0);
  EXPECT_EQ(device->ShowPage(), 0);
  EXPECT_EQ(printer_->EndPrinting(device), 0);
  EXPECT_EQ(fake_.printer, "Office");
  EXPECT_EQ(fake_.title, "Cards");
  // A match at position 0 means the file starts with the PDF header.
  EXPECT_EQ(fake_.file_bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(fake_.file_bytes.find("/Count 2"), std::string::npos) << "two pages";
  EXPECT_EQ(fake_.options, (std::map<std::string, std::string>{
                               {"copies", "2"}, {"collate", "true"}, {"sides", "two-sided-long-edge"}}));
  EXPECT_NE(access(fake_.file.c_str(), F_OK), 0) << "the job's file is removed";
}

TEST_F(CupsPrinterTest, AJobCupsRefusesFailsWithItsReasonAndACancelledOneIsNotSent) {
  fake_.job = 0;
  ZnPrinterDevice* device = nullptr;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  EXPECT_EQ(device->ShowPage(), 0);
  EXPECT_EQ(printer_->EndPrinting(device), kZnPrinterResultError);
  EXPECT_STREQ(printer_->GetJobError(), "client-error-not-possible");

  // The refused job was recorded too, so the name is cleared; otherwise the last check would see
  // "Office" from the first job.
  fake_.printer.clear();
  // A number that would mean success, so the cancelled result can only come from Cancel.
  fake_.job = 5;
  ASSERT_EQ(printer_->BeginPrinting("doc", &device), 0);
  EXPECT_EQ(device->Cancel(), kZnPrinterResultCancelled);
  EXPECT_EQ(printer_->EndPrinting(device), kZnPrinterResultCancelled);
  EXPECT_EQ(fake_.printer, "") << "nothing went to CUPS";
}

}  // namespace
