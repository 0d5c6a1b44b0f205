# The translation catalogues inside the program: msgfmt checks and compiles each .po file at
# build time, and EmbedCatalogues.cmake writes the compiled bytes into a C++ source.
find_program(TARNIX_MSGFMT msgfmt REQUIRED)

# tarnix_embed_catalogues(<output.cpp> <function> <po files...>): <output.cpp> defines
# `std::span<const EmbeddedCatalogue> <function>()`, one catalogue per .po file, named after it.
function(tarnix_embed_catalogues output function)
  set(mo_files)
  foreach(po IN LISTS ARGN)
    get_filename_component(language ${po} NAME_WE)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/catalogues/${language}.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/catalogues
      COMMAND ${TARNIX_MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the catalogue ${language}.po"
      VERBATIM)
    list(APPEND mo_files ${mo})
  endforeach()
  string(REPLACE ";" "|" mo_list "${mo_files}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} -DFILES=${mo_list}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
    DEPENDS ${mo_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
    COMMENT "Building the catalogues into ${function}"
    VERBATIM)
endfunction()
