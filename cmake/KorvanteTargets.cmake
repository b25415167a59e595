# Conventions every KORVANTE target follows.

# Warnings the whole code base builds clean with. Every target links this
# privately, so the flags reach our own sources and never a consumer's.
# KORVANTE_WERROR makes them errors (./test turns it on under CI) so a new
# warning fails the build instead of scrolling past.
# GCC 12's optimiser reports -Wrestrict inside libstdc++'s string
# concatenation ("a" + std::string), a false alarm (GCC bugs 105329, 105651) that
# any string-building line can raise; GCC 13 no longer does.
add_library(korvante_warnings INTERFACE)
target_compile_options(korvante_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
    $<$<BOOL:${KORVANTE_WERROR}>:-Werror>)

# Include paths. Sources include headers by folder ("relief/pass.h"), so the
# project root would be the natural include base, but handing the root to
# everyone would let any folder include any other folder's headers without
# linking it. Instead each library gets a folder of its own in the build tree
# holding one link, <folder> -> the source folder, and publishes only that
# folder: "writers/export.h" compiles only where korvante_writers is linked,
# and the dependency graph below is the real one.
function(korvante_publish_headers target folder)
  set(base "${PROJECT_BINARY_DIR}/include/${target}")
  cmake_path(GET folder FILENAME name)
  file(MAKE_DIRECTORY "${base}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${base}/${name}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${base}")
endfunction()

# A library made of one source folder: korvante_library(NAME FOLDER sources...).
function(korvante_library target folder)
  add_library(${target} STATIC ${ARGN})
  korvante_publish_headers(${target} ${folder})
  target_link_libraries(${target} PRIVATE korvante_warnings)
endfunction()
