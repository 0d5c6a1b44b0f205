# cmake -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DFILES=<a.mo|b.mo|...> -P EmbedCatalogues.cmake
# Writes the .mo files as byte arrays into a C++ source, each named after its file ("en.mo"
# is the language "en").
string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(language ${file} NAME_WE)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keeps the source readable and the lines short.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char catalogue${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "        {\"${language}\", catalogue${index}, sizeof catalogue${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(body "    return {};\n")
else()
  set(body "    static const EmbeddedCatalogue catalogues[] = {\n${entries}    };\n    return catalogues;\n")
endif()
file(WRITE ${OUTPUT} "// Generated from po/*.po by cmake/EmbedCatalogues.cmake; do not edit.
#include \"i18n/EmbeddedCatalogue.h\"

namespace {
${arrays}} // namespace

std::span<const EmbeddedCatalogue> ${FUNCTION}() {
${body}}
")
