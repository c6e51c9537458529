// The ELF section walk: the file header, the section header table and the
// section name string table, each read with memcpy (nothing in the image is
// assumed aligned) and bounded by the image before it is used.
#include <elf.h>

#include <cstring>

#include "bytes/little_endian.h"
#include "installer/executable_section.h"

namespace {

// [offset, offset + size) lies inside the image.
bool Inside(uint64_t image_size, uint64_t offset, uint64_t size) {
  return offset <= image_size && image_size - offset >= size;
}

bool ReadSectionHeader(const uint8_t* image, uint64_t image_size, const Elf64_Ehdr& file, uint64_t index,
                       Elf64_Shdr* r_section) {
  const uint64_t offset = file.e_shoff + index * file.e_shentsize;
  if (!Inside(image_size, offset, sizeof(Elf64_Shdr))) return false;
  std::memcpy(r_section, image + offset, sizeof(Elf64_Shdr));
  return true;
}

}  // namespace

bool ZnElfFindSection(const uint8_t* image, uint64_t image_size, const char* name, const uint8_t** r_bytes,
                      uint64_t* r_size) {
  Elf64_Ehdr file;
  if (image == nullptr || !Inside(image_size, 0, sizeof file)) return false;
  std::memcpy(&file, image, sizeof file);
  if (std::memcmp(file.e_ident, ELFMAG, SELFMAG) != 0 || file.e_ident[EI_CLASS] != ELFCLASS64 ||
      file.e_ident[EI_DATA] != ELFDATA2LSB || file.e_shoff == 0 || file.e_shentsize < sizeof(Elf64_Shdr))
    return false;
  // With very many sections the count and the name table's index live in
  // the first section header.
  Elf64_Shdr first;
  if (!ReadSectionHeader(image, image_size, file, 0, &first)) return false;
  const uint64_t count = file.e_shnum != 0 ? file.e_shnum : first.sh_size;
  const uint64_t names_index = file.e_shstrndx != SHN_XINDEX ? file.e_shstrndx : first.sh_link;
  if (count > image_size / file.e_shentsize || !Inside(image_size, file.e_shoff, count * file.e_shentsize))
    return false;
  Elf64_Shdr names;
  if (names_index >= count || !ReadSectionHeader(image, image_size, file, names_index, &names) ||
      names.sh_type == SHT_NOBITS || !Inside(image_size, names.sh_offset, names.sh_size))
    return false;
  const char* table = reinterpret_cast<const char*>(image + names.sh_offset);
  const size_t name_length = std::strlen(name);
  for (uint64_t i = 0; i < count; ++i) {
    Elf64_Shdr section;
    if (!ReadSectionHeader(image, image_size, file, i, &section)) return false;
    // The name must end inside the table.
    if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name <= name_length ||
        std::memcmp(table + section.sh_name, name, name_length + 1) != 0)
      continue;
    if (section.sh_type == SHT_NOBITS || !Inside(image_size, section.sh_offset, section.sh_size)) return false;
    *r_bytes = image + section.sh_offset;
    *r_size = section.sh_size;
    return true;
  }
  return false;
}

bool ZnSectionReadLengthWord(const uint8_t* bytes, uint64_t size, uint32_t* r_word) {
  ZnLittleEndianRecord word;
  if (!ZnLittleEndianRecord::Take(bytes, size, 0, sizeof(uint32_t), &word)) return false;
  *r_word = word.U32(0);
  return true;
}
