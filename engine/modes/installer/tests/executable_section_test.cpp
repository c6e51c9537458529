// Finding named sections by walking the ELF section headers: in the
// running program, in an ELF file with a section added by objcopy, and in
// damaged headers; and the length-word rules of the payload section.
#include <elf.h>

#include <gtest/gtest.h>

#include <cstring>

#include "installer/executable_section.h"
#include "installer/payload.h"
#include "installer_test_support.h"

namespace installer_test {
namespace {

Bytes OwnImage() { return ReadFile("/proc/self/exe").value_or(Bytes{}); }

bool Find(const Bytes& image, const char* name, uint64_t* r_offset = nullptr, uint64_t* r_size = nullptr) {
  const uint8_t* bytes;
  uint64_t size;
  if (!ZnElfFindSection(image.data(), image.size(), name, &bytes, &size)) return false;
  if (r_offset != nullptr) *r_offset = static_cast<uint64_t>(bytes - image.data());
  if (r_size != nullptr) *r_size = size;
  return true;
}

TEST(ExecutableSectionTest, FindsSectionsOfTheRunningProgramByExactName) {
  const uint8_t* bytes;
  uint64_t size;
  ASSERT_TRUE(ZnModeFindExecutableSection(".text", &bytes, &size));
  EXPECT_GT(size, 0u);
  // Names match whole: no prefix and no longer name.
  EXPECT_FALSE(ZnModeFindExecutableSection(".tex", &bytes, &size));
  EXPECT_FALSE(ZnModeFindExecutableSection(".text.", &bytes, &size));
  // A section without bytes in the file does not count.
  EXPECT_FALSE(ZnModeFindExecutableSection(".bss", &bytes, &size));
  // This program carries no payload.
  const uint8_t* data;
  uint32_t data_size;
  EXPECT_FALSE(ZnPayloadFindInExecutable(&data, &data_size));
}

TEST(ExecutableSectionTest, FindsASectionAddedByObjcopyAtAnyAlignment) {
  TemporaryFolder folder;
  // An object file made from three bytes, so the added section may start
  // at an odd offset, and a section record: length word 4 + 5, then data.
  ASSERT_TRUE(WriteFile(folder.Path("three.bin"), BytesOf("abc")));
  Bytes record = {9, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
  ASSERT_TRUE(WriteFile(folder.Path("record.bin"), record));
  ASSERT_EQ(RunTool({"objcopy", "-I", "binary", "-O", "elf64-x86-64", "three.bin", "three.o"}, folder.path()), 0)
      << "objcopy (package binutils) is not installed or failed";
  ASSERT_EQ(RunTool({"objcopy", "--add-section", ".payload=record.bin", "--set-section-flags",
                     ".payload=readonly", "--set-section-alignment", ".payload=1", "three.o", "packed.o"},
                    folder.path()),
            0);
  const Bytes image = ReadFile(folder.Path("packed.o")).value_or(Bytes{});
  uint64_t offset, size;
  ASSERT_TRUE(Find(image, ".payload", &offset, &size));
  EXPECT_EQ(size, record.size());
  EXPECT_EQ(Bytes(image.begin() + offset, image.begin() + offset + size), record);
  uint32_t word;
  ASSERT_TRUE(ZnSectionReadLengthWord(image.data() + offset, size, &word));
  EXPECT_EQ(word, 9u);
  EXPECT_FALSE(Find(image, ".project"));
}

TEST(ExecutableSectionTest, DamagedHeadersFindNothing) {
  const Bytes image = OwnImage();
  ASSERT_TRUE(Find(image, ".text"));
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  // Every cut through the headers and the section header table.
  for (uint64_t size : {uint64_t{0}, uint64_t{10}, uint64_t{sizeof header}, header.e_shoff,
                        header.e_shoff + 100, image.size() - 1}) {
    const uint8_t* bytes;
    uint64_t found_size;
    EXPECT_FALSE(ZnElfFindSection(image.data(), size, ".text", &bytes, &found_size)) << size;
  }
  struct Damage {
    const char* what;
    void (*apply)(Elf64_Ehdr* header);
  };
  const Damage damages[] = {
      {"magic", [](Elf64_Ehdr* h) { h->e_ident[1] = 'X'; }},
      {"32-bit class", [](Elf64_Ehdr* h) { h->e_ident[EI_CLASS] = ELFCLASS32; }},
      {"big endian", [](Elf64_Ehdr* h) { h->e_ident[EI_DATA] = ELFDATA2MSB; }},
      {"table past the end", [](Elf64_Ehdr* h) { h->e_shoff = ~uint64_t{0} - 8; }},
      {"small entries", [](Elf64_Ehdr* h) { h->e_shentsize = 8; }},
      {"name table index", [](Elf64_Ehdr* h) { h->e_shstrndx = h->e_shnum; }},
      {"huge count", [](Elf64_Ehdr* h) { h->e_shnum = 0xFFFF; }},
  };
  for (const Damage& damage : damages) {
    Bytes copy = image;
    Elf64_Ehdr damaged = header;
    damage.apply(&damaged);
    std::memcpy(copy.data(), &damaged, sizeof damaged);
    EXPECT_FALSE(Find(copy, ".text")) << damage.what;
  }
}

TEST(ExecutableSectionTest, PayloadLengthWordRules) {
  struct Case {
    uint32_t word;
    size_t section_size;
    bool found;
  };
  const Case cases[] = {
      {16, 40, false},  // 16 or less leaves no room for an archive
      {17, 40, true},   {40, 40, true},
      {41, 40, false},  // claims more than the section holds
      {0x80000020, 0x40, false},
  };
  for (const Case& c : cases) {
    Bytes section(c.section_size + 1);
    // Start at an odd address: the word is read without alignment.
    PutU32(&section, 1, c.word);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(ZnPayloadFindInSection(section.data() + 1, c.section_size, &data, &size), c.found) << c.word;
    if (c.found) {
      EXPECT_EQ(data, section.data() + 5);
      EXPECT_EQ(size, c.word - 4);
    }
  }
  const uint8_t three[3] = {};
  const uint8_t* data;
  uint32_t size;
  EXPECT_FALSE(ZnPayloadFindInSection(three, sizeof three, &data, &size));
}

}  // namespace
}  // namespace installer_test
