// The system printer over CUPS (see cups_printer.h). The printer's choice
// is made the first time something needs it (its name, its settings, a
// job), so that starting the engine loads nothing.
#include "windows/cups_printer.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "winapi/library_loader.h"
#include "windows/custom_printer.h"
#include "windows/printer_settings.h"

namespace {

// Prints through CUPS by drawing each job into a temporary PDF and handing the finished file to
// cupsPrintFile. Library functions are reached through ZnCupsLibraryLoad, which fills g_cups on
// first use or hands out a replacement table. A printer object picks its destination in
// ResetToPrinter, which GetName, GetSettings, ResyncSettings and BeginPrinting trigger through
// Choose. BeginPrinting then creates the file and an inner PDF printer, the caller draws on that
// printer's device, and EndPrinting closes the PDF, submits it and removes it. The loading state
// is guarded by g_lock.
ZnCupsLibrary g_cups = {};

// Pairs each exported CUPS name with the slot in g_cups that receives its address, so a new
// function needs both a field and a row here.
const ZnLibrarySymbol kCupsSymbols[] = {
    {"cupsGetDefault", reinterpret_cast<void**>(&g_cups.get_default)},
    {"cupsGetDests", reinterpret_cast<void**>(&g_cups.get_destinations)},
    {"cupsFreeDests", reinterpret_cast<void**>(&g_cups.free_destinations)},
    {"cupsAddOption", reinterpret_cast<void**>(&g_cups.add_option)},
    {"cupsFreeOptions", reinterpret_cast<void**>(&g_cups.free_options)},
    {"cupsPrintFile", reinterpret_cast<void**>(&g_cups.print_file)},
    {"cupsLastErrorString", reinterpret_cast<void**>(&g_cups.last_error_string)},
};

ZnLibraryImports g_imports = {"libcups.so.2", kCupsSymbols, sizeof(kCupsSymbols) / sizeof(kCupsSymbols[0]), nullptr};
std::mutex g_lock;
bool g_tried = false;
bool g_loaded = false;
std::string g_failure;
const ZnCupsLibrary* g_replacement = nullptr;

// Bits of a destination's "printer-type" option.
constexpr unsigned long kTypeColor = 0x8, kTypeDuplex = 0x10, kTypeCopies = 0x40, kTypeCollate = 0x80;

const char* OptionOf(const ZnCupsDestination& destination, const char* name) {
  for (int i = 0; i < destination.option_count; ++i)
    if (destination.options[i].name != nullptr && std::strcmp(destination.options[i].name, name) == 0)
      return destination.options[i].value;
  return nullptr;
}

// What a destination can do by its type; copies and collation when CUPS
// does not say (its filters make both).
uint32_t FeaturesOf(const ZnCupsDestination& destination) {
  const char* type_text = OptionOf(destination, "printer-type");
  if (type_text == nullptr) return kZnPrinterFeatureCopies | kZnPrinterFeatureCollate;
  // The option is decimal text holding a bit mask. For example "88" is 0x58, that is 0x40 + 0x10 +
  // 0x8, which gives copies, duplex and color but no collation.
  const unsigned long type = std::strtoul(type_text, nullptr, 10);
  uint32_t features = 0;
  if ((type & kTypeCopies) != 0) features |= kZnPrinterFeatureCopies;
  if ((type & kTypeCollate) != 0) features |= kZnPrinterFeatureCollate;
  if ((type & kTypeColor) != 0) features |= kZnPrinterFeatureColor;
  if ((type & kTypeDuplex) != 0) features |= kZnPrinterFeatureDuplex;
  return features;
}

// A temporary file of its own for the job's PDF (the path, or empty).
std::string MakeJobFile() {
  const char* folder = getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kestrova-print-XXXXXX.pdf";
  // The 4 is the length of ".pdf", which mkstemps must leave alone while it replaces the X
  // characters before it. The call also creates the file, so the name is reserved once the
  // descriptor is closed.
  const int descriptor = mkstemps(path.data(), 4);
  if (descriptor < 0) return std::string();
  close(descriptor);
  return path;
}

class ZnCupsPrinter final : public ZnPrinter {
 public:
  ~ZnCupsPrinter() override {
    DropJob();
    ResetSettings();
  }

  void Initialize() override {
    name_.clear();
    valid_ = false;
    choose_default_ = true;
    // The device features and area are asked for through a resync: the
    // choice is made then.
    SetDirty();
  }

  void Finalize() override {
    name_.clear();
    valid_ = false;
    choose_default_ = false;
  }

  bool ResetToPrinter(const char* name) override {
    // Cleared before anything can fail, so the default is tried once per Initialize and a failed
    // choice is not repeated by every later Choose. On failure name_ and valid_ keep their earlier
    // values.
    choose_default_ = false;
    const ZnCupsLibrary* cups = ZnCupsLibraryLoad(nullptr);
    if (cups == nullptr) return false;
    ZnCupsDestination* destinations = nullptr;
    const int count = cups->get_destinations(&destinations);
    std::string wanted = name != nullptr ? name : "";
    if (wanted.empty()) {
      // An empty name falls back first to the default CUPS reports, then to the first named
      // destination flagged as default in the list.
      const char* fallback = cups->get_default();
      if (fallback != nullptr) wanted = fallback;
      for (int i = 0; wanted.empty() && i < count; ++i)
        if (destinations[i].is_default != 0 && destinations[i].name != nullptr) wanted = destinations[i].name;
    }
    const ZnCupsDestination* chosen = nullptr;
    // Entries with an instance are skipped, since name_ alone is later passed to print_file and
    // could not tell them apart.
    for (int i = 0; !wanted.empty() && chosen == nullptr && i < count; ++i)
      if (destinations[i].name != nullptr && wanted == destinations[i].name && destinations[i].instance == nullptr)
        chosen = &destinations[i];
    const bool found = chosen != nullptr;
    if (found) {
      name_ = wanted;
      valid_ = true;
      SetDeviceOutput(kZnPrinterOutputDevice, nullptr);
      SetDeviceFeatures(FeaturesOf(*chosen));
      SetDeviceRectangle(ComputePageRectangle());
    }
    // The list must outlive the use of chosen, which points into it. It is freed whether or not a
    // match was found.
    if (destinations != nullptr) cups->free_destinations(count, destinations);
    return found;
  }

  bool ResetToSettings(const uint8_t* bytes, uint32_t length) override {
    if (length == 0) return ResetToPrinter("");
    std::string name;
    ZnDevMode mode;
    if (!ZnPrinterSettingsUnpack(bytes, length, &name, &mode) || name.empty() || !ResetToPrinter(name.c_str()))
      return false;
    // The settings go on after ResetToPrinter has set the device's features and area, and the
    // rectangle is then computed again because the settings may change the page.
    ZnPrinterSettingsFromDevMode(mode, this);
    SetDeviceRectangle(ComputePageRectangle());
    return true;
  }

  const char* GetName() override {
    Choose();
    return name_.c_str();
  }

  void GetSettings(uint8_t** r_bytes, uint32_t* r_length) override {
    *r_bytes = nullptr;
    *r_length = 0;
    Choose();
    if (!valid_) return;
    ZnDevMode mode;
    // The device name field takes 31 characters plus a terminator, while the full name is packed
    // separately. The cast keeps a byte such as 0xC3 from being widened as a negative value.
    for (char c : name_.substr(0, 31)) mode.device_name.push_back(static_cast<unsigned char>(c));
    ZnPrinterSettingsToDevMode(*this, &mode);
    const std::string packed = ZnPrinterSettingsPack(name_, mode);
    void* block = nullptr;
    if (packed.empty() || !ZnMemoryAllocate(packed.size(), &block)) return;
    std::memcpy(block, packed.data(), packed.size());
    *r_bytes = static_cast<uint8_t*>(block);
    *r_length = static_cast<uint32_t>(packed.size());
  }

  void ResyncSettings() override {
    Choose();
    SetDeviceRectangle(ComputePageRectangle());
    ClearDirty();
  }

  int32_t ShowPrinterSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }
  int32_t ShowPageSetupDialog(ZnWindowRecord*) override { return kZnPrinterNoSettings; }

  // The job draws into a PDF printer writing a file of its own.
  int32_t BeginPrinting(const char* document, ZnPrinterDevice** r_device) override {
    *r_device = nullptr;
    Choose();
    // Clears what an earlier job left behind, such as one whose inner BeginPrinting failed and
    // never reached EndPrinting.
    DropJob();
    if (!valid_) return kZnPrinterNoDevice;
    file_ = MakeJobFile();
    if (file_.empty()) {
      SetJobError("unable to start document");
      return kZnPrinterResultError;
    }
    pdf_ = ZnCustomPrinterCreateForDestination("pdf", file_.c_str(), nullptr);
    if (pdf_ == nullptr) {
      DropJob();
      SetJobError("unable to start document");
      return kZnPrinterResultError;
    }
    title_ = document != nullptr ? document : "";
    // The device handed out belongs to the inner printer, so it must come back through EndPrinting
    // here, which passes it on to be deleted.
    return pdf_->BeginPrinting(document, r_device);
  }

  // The finished file goes to CUPS, and then away.
  int32_t EndPrinting(ZnPrinterDevice* device) override {
    if (pdf_ == nullptr) {
      delete device;
      return kZnPrinterResultError;
    }
    int32_t status = pdf_->EndPrinting(device);
    // The PDF is complete only after the inner EndPrinting, so submission waits for it. A
    // cancelled or failed job is not submitted, but its file is still removed.
    if (status == kZnPrinterResultSuccess && !Submit()) status = kZnPrinterResultError;
    DropJob();
    return status;
  }

 private:
  void Choose() {
    if (choose_default_) ResetToPrinter("");
  }

  bool Submit() {
    const ZnCupsLibrary* cups = ZnCupsLibraryLoad(nullptr);
    if (cups == nullptr) return false;
    ZnCupsOption* options = nullptr;
    int count = 0;
    const std::string copies = std::to_string(GetJobCopies() > 0 ? GetJobCopies() : 1);
    // cupsAddOption may move the array and returns the new count, so both are carried from call to
    // call. A copy count of 0 is sent as "1".
    count = cups->add_option("copies", copies.c_str(), count, &options);
    count = cups->add_option("collate", GetJobCollate() ? "true" : "false", count, &options);
    const char* sides = GetJobDuplex() == 1 ? "two-sided-short-edge" : GetJobDuplex() == 2 ? "two-sided-long-edge"
                                                                                             : "one-sided";
    count = cups->add_option("sides", sides, count, &options);
    const char* title = GetJobTitle() != nullptr && *GetJobTitle() != '\0' ? GetJobTitle() : title_.c_str();
    const int job = cups->print_file(name_.c_str(), file_.c_str(), title, count, options);
    cups->free_options(count, options);
    // cupsPrintFile returns a job id above zero on success and 0 on failure, when the error string
    // is read for the reason.
    if (job > 0) return true;
    const char* reason = cups->last_error_string != nullptr ? cups->last_error_string() : nullptr;
    SetJobError(reason != nullptr && *reason != '\0' ? reason : "printing failed");
    return false;
  }

  // Deletes the inner printer before removing the file it wrote. Both members are reset, so
  // calling this again does nothing.
  void DropJob() {
    delete pdf_;
    pdf_ = nullptr;
    if (!file_.empty()) unlink(file_.c_str());
    file_.clear();
  }

  std::string name_;
  bool valid_ = false;
  bool choose_default_ = false;
  ZnPrinter* pdf_ = nullptr;
  std::string file_;
  std::string title_;
};

}  // namespace

const ZnCupsLibrary* ZnCupsLibraryLoad(const char** r_failure) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_replacement != nullptr) return g_replacement;
  if (!g_tried) {
    // Set before the attempt, so a missing library is looked for once and g_failure is not
    // rewritten afterwards. That keeps the pointer given out through r_failure valid.
    g_tried = true;
    g_loaded = ZnLibraryImportsLoad(&g_imports, &g_failure);
  }
  if (r_failure != nullptr) *r_failure = g_loaded ? nullptr : g_failure.c_str();
  return g_loaded ? &g_cups : nullptr;
}

void ZnCupsLibraryReplace(const ZnCupsLibrary* library) {
  std::lock_guard<std::mutex> hold(g_lock);
  // The table is not copied, so it must stay alive while it is set. Passing null goes back to the
  // loaded library.
  g_replacement = library;
}

ZnPrinter* ZnCupsPrinterCreate() {
  ZnPrinter* printer = new (std::nothrow) ZnCupsPrinter();
  if (printer == nullptr) ZnErrorThrowOutOfMemory();
  return printer;
}

bool ZnCupsListPrinters(ZnStringRef* r_names) {
  std::string names;
  if (const ZnCupsLibrary* cups = ZnCupsLibraryLoad(nullptr)) {
    ZnCupsDestination* destinations = nullptr;
    const int count = cups->get_destinations(&destinations);
    for (int i = 0; i < count; ++i) {
      if (destinations[i].name == nullptr || destinations[i].instance != nullptr) continue;
      // The separator goes in front of every name but the first, so two printers give
      // "office\nlab". With no library or no printers the result is an empty string.
      if (!names.empty()) names += '\n';
      names += destinations[i].name;
    }
    if (destinations != nullptr) cups->free_destinations(count, destinations);
  }
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(names.data()), uint32_t(names.size()),
                                 kZnStringEncodingUTF8, false, r_names);
}
