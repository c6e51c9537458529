# The image format libraries, linked from their static archives so that the
# engine needs no shared object of theirs: libpng (which needs zlib, shared
# or static as the program being linked chooses, and the maths library),
# libjpeg-turbo with the 6.2 interface, and giflib. lcms2 ships only a
# shared object: its header is used here and the library is loaded by
# soname at its first use.
function(kestrova_static_library target archive header)
  find_library(${target}_ARCHIVE NAMES ${archive} REQUIRED)
  find_path(${target}_INCLUDE NAMES ${header} PATH_SUFFIXES libpng16 REQUIRED)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${${target}_ARCHIVE}
                                             INTERFACE_INCLUDE_DIRECTORIES ${${target}_INCLUDE})
endfunction()

if(NOT TARGET kestrova::png)
  kestrova_static_library(kestrova::png libpng16.a png.h)
  set_property(TARGET kestrova::png PROPERTY INTERFACE_LINK_LIBRARIES kestrova::zlib m)
  kestrova_static_library(kestrova::jpeg libjpeg.a jpeglib.h)
  kestrova_static_library(kestrova::gif libgif.a gif_lib.h)
  find_path(KESTROVA_LCMS2_INCLUDE NAMES lcms2.h REQUIRED)
  add_library(kestrova::lcms2-header INTERFACE IMPORTED GLOBAL)
  set_target_properties(kestrova::lcms2-header PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KESTROVA_LCMS2_INCLUDE})
endif()
