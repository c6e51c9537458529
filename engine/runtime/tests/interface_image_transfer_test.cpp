// The export and import rules over an object model of the test's own: a
// writer that fails leaves no output file and raises 190, files that cannot
// be opened are 189 (the output never made when the mask fails), written
// bytes reach the file or the data, the palette settings' bounds (705,
// 706) and the copy a custom palette keeps, and the image an export takes.
#include "runtime/interface_image_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/stream_handle.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Stands in for the object model: one picture (an opaque token) that the
// writer turns into the bytes "picture" (and "mask" for a mask), failing
// after writing when told to.
class FakeTransfer final : public ZnImageTransfer {
 public:
  // The picture does not depend on the object, rectangle or size asked for; the fake gives the
  // same token for each object snapshot.
  ZnImageBitmap* SnapshotObject(ZnObjectBase*, const ZnRectangle*, const ZnPoint*, bool) override { return Token(); }
  ZnImageBitmap* SnapshotScreen(const ZnRectangle*, uint32_t, ZnNameRef, const ZnPoint*) override {
    return screen_gives_picture ? Token() : nullptr;
  }
  // Null is not counted, so `freed` tells how many real pictures were given back, whichever way
  // the export ended.
  void FreeBitmap(ZnImageBitmap* bitmap) override {
    if (bitmap != nullptr) freed += 1;
  }
  bool SnapshotsDither() override { return true; }
  ZnObjectBase* DefaultExportObject() override { return default_object; }
  bool IsOpenObject(ZnObjectBase* object) override { return object != nullptr && object_open; }
  bool IsImage(ZnObjectBase*) override { return object_is_image; }
  // False goes together with a null bitmap here. It stands for an image that shows nothing, which
  // the export treats as an empty result and not as an error.
  bool CopyImageBitmap(ZnObjectBase*, ZnImageBitmap** r_bitmap, bool* r_dither) override {
    *r_dither = true;
    *r_bitmap = image_shows_picture ? Token() : nullptr;
    return image_shows_picture;
  }
  // The bytes go out before the result is decided. A writer told to fail has therefore already put
  // "picture" (and "mask") into its streams when it returns false, so the caller has partial
  // output to get rid of.
  bool WriteBitmap(const ZnImageBitmap*, uint32_t format, const ZnImageTransferPalette& palette, bool,
                   const ZnImageTransferOptions& options, ZnSystemFileHandle* stream,
                   ZnSystemFileHandle* mask_stream) override {
    written_format = format;
    written_palette_kind = palette.kind;
    // 0.0 records that the options carried no density, which keeps an absent one apart from the
    // 300 that the data test passes.
    written_density = options.has_density ? options.density : 0.0;
    stream->Write("picture", 7);
    // The mask stream is null when the export was given no mask, so it must be checked before the
    // write.
    if (mask_stream != nullptr) mask_stream->Write("mask", 4);
    return !writer_fails;
  }
  bool DefaultStackIsCantModify() override { return false; }
  void PlaceSnapshotImage(ZnImageBitmap*) override { placed += 1; }
  uint16_t ImportImage(ZnStringRef, ZnSystemFileHandle*, ZnSystemFileHandle*, ZnObjectBase*) override {
    return kZnImageTransferDone;
  }
  bool IsCardOrGroup(ZnObjectBase*) override { return true; }
  uint16_t ImportClip(ZnStringRef, const uint8_t*, uint32_t, bool) override { return kZnImageTransferDone; }

  bool writer_fails = false;
  bool screen_gives_picture = true;
  bool object_open = true;
  bool object_is_image = true;
  bool image_shows_picture = true;
  ZnObjectBase* default_object = nullptr;
  uint32_t written_format = 0;
  uint32_t written_palette_kind = 0;
  double written_density = 0.0;
  int freed = 0;
  int placed = 0;

 private:
  // The address of a member gives a non-null pointer that needs no real bitmap. It may only be
  // compared and passed around, never read as a bitmap.
  ZnImageBitmap* Token() { return reinterpret_cast<ZnImageBitmap*>(&token_); }
  int token_ = 0;
};

// Gives each test its own empty folder and installs the fake as the image transfer for as long as
// the test runs. The export functions reach the fake only through that registration.
class InterfaceImageTransferTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // mkdtemp writes the folder's final name over the X characters, so the pattern has to be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/image-transfer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ZnScriptSetImageTransfer(&transfer);
  }
  void TearDown() override {
    // The fake is a member of the fixture, so the registered pointer is cleared before the fixture
    // goes away.
    ZnScriptSetImageTransfer(nullptr);
    // rmdir removes only an empty folder, so the files go first. A name that was not written makes
    // unlink fail, which is ignored here. A test that writes under another name has to add it to
    // this list.
    for (const char* name : {"out.png", "mask.pbm"}) unlink((folder_ + "/" + name).c_str());
    rmdir(folder_.c_str());
    RuntimeTest::TearDown();
  }

  std::string PathOf(const char* name) const { return folder_ + "/" + name; }
  bool Exists(const char* name) const {
    struct stat info;
    return stat(PathOf(name).c_str(), &info) == 0;
  }
  // Read in binary mode, so the bytes compare unchanged. A file that cannot be opened gives the
  // empty string, just like an empty file; use `Exists` to tell the two apart.
  std::string Contents(const char* name) const {
    std::ifstream file(PathOf(name), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  // A null mask stays null all the way to the export, which is how a test asks for no mask file.
  // The format is fixed at 7, the number that the test of written files expects to find in
  // `written_format`.
  void ExportToFile(const char* path, const char* mask) {
    Held file(MakeString(path));
    Held mask_file(mask != nullptr ? MakeString(mask) : nullptr);
    ZnInterfaceExecExportSnapshotOfScreenToFile(context, nullptr, nullptr, 7, nullptr, nullptr,
                                                static_cast<ZnStringRef>(file.get()),
                                                static_cast<ZnStringRef>(mask_file.get()));
  }

  FakeTransfer transfer;
  std::string folder_;
};

// The fake has written its bytes before it reports failure, so a missing file shows that partial
// output does not survive. The count of 1 shows that the snapshot is given back on the failing
// path too, and only once.
TEST_F(InterfaceImageTransferTest, AWriterThatFailsLeavesNoFile) {
  transfer.writer_fails = true;
  ExportToFile(PathOf("out.png").c_str(), nullptr);
  EXPECT_EQ(FirstErrorNumber(), 190);
  EXPECT_FALSE(Exists("out.png"));
  EXPECT_EQ(transfer.freed, 1);
}

TEST_F(InterfaceImageTransferTest, AWrittenPictureAndItsMaskReachTheirFiles) {
  ExportToFile(PathOf("out.png").c_str(), PathOf("mask.pbm").c_str());
  EXPECT_EQ(FirstErrorNumber(), 0);
  EXPECT_EQ(Contents("out.png"), "picture");
  EXPECT_EQ(Contents("mask.pbm"), "mask");
  // The format number reaches the writer as it was given.
  EXPECT_EQ(transfer.written_format, 7u);
}

TEST_F(InterfaceImageTransferTest, FilesThatCannotBeOpenedAre189) {
  // The mask is opened first: when it fails, no output file is made.
  ExportToFile(PathOf("out.png").c_str(), PathOf("no/such/mask.pbm").c_str());
  EXPECT_EQ(FirstErrorNumber(), 189);
  EXPECT_FALSE(Exists("out.png"));
  // The second export must raise its own 189, so the error of the first is cleared before it runs.
  Reset();
  // Here the output itself lies in a folder that does not exist, with no mask involved.
  ExportToFile(PathOf("no/such/out.png").c_str(), nullptr);
  EXPECT_EQ(FirstErrorNumber(), 189);
}

TEST_F(InterfaceImageTransferTest, PicturesIntoDataAndTheirFailures) {
  ZnArrayRef metadata = nullptr;
  ASSERT_TRUE(ZnArrayCreateMutable(&metadata));
  Held owned_metadata(metadata);
  Held key(MakeName("density"));
  Held value(MakeString("300"));
  // The density goes in as the text "300" and is expected at the writer as the number 300.0, so
  // this also covers the conversion from the metadata array.
  ASSERT_TRUE(ZnArrayStoreValue(metadata, false, static_cast<ZnNameRef>(key.get()), value.get()));
  Held data;
  ZnInterfaceExecExportSnapshotOfScreen(context, nullptr, nullptr, 4, nullptr, metadata,
                                        reinterpret_cast<ZnDataRef*>(data.out()));
  // Fatal, because the lines below read through the data.
  ASSERT_NE(data.get(), nullptr);
  // The string is built from the pointer and the length, so extra bytes after "picture" would fail
  // the comparison too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(static_cast<ZnDataRef>(data.get()))),
                        ZnDataGetLength(static_cast<ZnDataRef>(data.get()))),
            "picture");
  EXPECT_EQ(transfer.written_density, 300.0);

  transfer.writer_fails = true;
  Held failed;
  ZnInterfaceExecExportSnapshotOfScreen(context, nullptr, nullptr, 4, nullptr, nullptr,
                                        reinterpret_cast<ZnDataRef*>(failed.out()));
  EXPECT_EQ(FirstErrorNumber(), 190);
  // A failed export leaves the caller's value null, not a data holding the bytes written before
  // the failure. This also lets `failed` be passed again below.
  EXPECT_EQ(failed.get(), nullptr);
  Reset();

  // No snapshot from the screen: 191 for an export, nothing for an import.
  transfer.screen_gives_picture = false;
  ZnInterfaceExecExportSnapshotOfScreen(context, nullptr, nullptr, 4, nullptr, nullptr,
                                        reinterpret_cast<ZnDataRef*>(failed.out()));
  EXPECT_EQ(FirstErrorNumber(), 191);
  Reset();
  ZnInterfaceExecImportSnapshotOfScreen(context, nullptr, nullptr);
  EXPECT_EQ(FirstErrorNumber(), 0);
  // With no snapshot there is nothing to place, so `PlaceSnapshotImage` must not have been called.
  EXPECT_EQ(transfer.placed, 0);
}

// Three conditions stand between the call and the picture: there is a default object, it is open,
// and it is an image. The first two give 191 and the last 192; each failing row breaks just one of
// them.
TEST_F(InterfaceImageTransferTest, TheImageAnExportTakes) {
  struct Case {
    const char* what;
    bool has_default;
    bool open;
    bool image;
    int error;
  };
  const Case cases[] = {
      {"nothing selected and no image on the card", false, true, true, 191},
      {"an object that is not open", true, false, true, 191},
      {"an object that is no image", true, true, false, 192},
      {"the card's last image", true, true, true, 0},
  };
  // Only the address is used, as a non-null object; the fake never looks behind it.
  int token = 0;
  for (const Case& c : cases) {
    transfer.default_object = c.has_default ? reinterpret_cast<ZnObjectBase*>(&token) : nullptr;
    transfer.object_open = c.open;
    transfer.object_is_image = c.image;
    Held data;
    ZnInterfaceExecExportImage(context, nullptr, 7, nullptr, nullptr, reinterpret_cast<ZnDataRef*>(data.out()));
    EXPECT_EQ(FirstErrorNumber(), c.error) << c.what;
    // Data is given exactly when there is no error, so a failing row must leave it null.
    EXPECT_EQ(data.get() != nullptr, c.error == 0) << c.what;
    Reset();
  }
  // An image that shows nothing gives the empty data and writes no file.
  transfer.image_shows_picture = false;
  Held empty;
  ZnInterfaceExecExportImage(context, nullptr, 7, nullptr, nullptr, reinterpret_cast<ZnDataRef*>(empty.out()));
  // Empty data is still a value: the pointer must be non-null and the length zero.
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(ZnDataGetLength(static_cast<ZnDataRef>(empty.get())), 0u);
  Held path(MakeString(PathOf("out.png")));
  ZnInterfaceExecExportImageToFile(context, nullptr, 7, nullptr, nullptr, static_cast<ZnStringRef>(path.get()),
                                   nullptr);
  EXPECT_EQ(FirstErrorNumber(), 0);
  EXPECT_FALSE(Exists("out.png"));
}

// Both ends of the range are tried with their neighbours: 1 and 256 pass, while 0, 257 and the
// negative count raise 706.
TEST_F(InterfaceImageTransferTest, OptimalPalettesTakeOneTo256Colours) {
  const struct {
    int32_t count;
    int error;
  } cases[] = {{0, 706}, {1, 0}, {256, 0}, {257, 706}, {-1, 706}};
  for (const auto& c : cases) {
    // Fresh settings for each count, so the kind left by an accepted count cannot hide what a
    // refused one does.
    ZnImageTransferPalette settings;
    ZnInterfaceEvalOptimalImagePaletteSettings(context, c.count, &settings);
    EXPECT_EQ(FirstErrorNumber(), c.error) << c.count;
    // A refused count leaves the kind at none, so the settings never claim an optimal palette with
    // a count out of range.
    EXPECT_EQ(settings.kind, c.error == 0 ? kZnImageTransferPaletteOptimal : kZnImageTransferPaletteNone) << c.count;
    Reset();
  }
  ZnImageTransferPalette web;
  ZnInterfaceEvalWebSafeImagePaletteSettings(context, &web);
  EXPECT_EQ(web.kind, kZnImageTransferPaletteWebSafe);
}

TEST_F(InterfaceImageTransferTest, ACustomPaletteKeepsItsOwnColours) {
  // The empty list has no colours at all. The second list starts with a good one, which shows that
  // a single bad line refuses the whole list.
  for (const char* bad : {"", "red\nnot a colour"}) {
    Held list(MakeString(bad));
    ZnImageTransferPalette settings;
    ZnInterfaceEvalCustomImagePaletteSettings(context, static_cast<ZnStringRef>(list.get()), &settings);
    EXPECT_EQ(FirstErrorNumber(), 705) << bad;
    // No colours are left behind on failure, so these settings need no call to free them.
    EXPECT_EQ(settings.colors, nullptr) << bad;
    Reset();
  }
  ZnImageTransferPalette settings;
  {
    // The list is let go before the colours are read.
    Held list(MakeString("255,0,0\n0,0,255"));
    ZnInterfaceEvalCustomImagePaletteSettings(context, static_cast<ZnStringRef>(list.get()), &settings);
  }
  ASSERT_EQ(settings.kind, kZnImageTransferPaletteCustom);
  ASSERT_EQ(settings.count, 2u);
  // Components from 0 to 255 are widened to the full 16-bit range: 255 becomes 0xFFFF (255 * 257 =
  // 65535), where a shift by eight bits would give only 0xFF00.
  EXPECT_EQ(settings.colors[0].red, 0xFFFF);
  EXPECT_EQ(settings.colors[0].blue, 0);
  EXPECT_EQ(settings.colors[1].blue, 0xFFFF);
  // The settings own their colours until this call, which also resets the kind and the pointer so
  // that neither refers to freed memory.
  ZnInterfaceImagePaletteSettingsFree(settings);
  EXPECT_EQ(settings.kind, kZnImageTransferPaletteNone);
  EXPECT_EQ(settings.colors, nullptr);
}

}  // namespace
