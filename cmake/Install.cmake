# Installation on Linux: the three programs in bin/, their manual pages, shell completion for
# tarnix-cli, a menu entry with its icon, the image types it opens and AppStream metainfo, the
# user guide with its pictures in the documentation directory, and the demo program in
# share/tarnix/demo, where `tarnix --demo` finds it (a system may leave the documentation out).
# The help pages are built into the program, so nothing is installed for them.
include(GNUInstallDirs)

# The AppStream id; the metainfo file is named after it and names the desktop entry.
set(TARNIX_APPSTREAM_ID io.github.tarnix.Tarnix)
# The release date the metainfo gives the version: the build's date, or SOURCE_DATE_EPOCH's.
string(TIMESTAMP TARNIX_RELEASE_DATE "%Y-%m-%d" UTC)

install(TARGETS tarnix tarnix-sim tarnix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages show the project's version in their title line: the English ones in man1,
# what man shows in any locale but Russian, the Russian ones in ru/man1.
set(TARNIX_MAN_PAGES tarnix tarnix-cli tarnix-sim)
foreach(page IN LISTS TARNIX_MAN_PAGES)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/ru/${page}.1 ${CMAKE_BINARY_DIR}/man/ru/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/ru/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/tarnix-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tarnix-cli)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/_tarnix-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnix-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarnix.xml)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarnix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TARNIX_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TARNIX_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(TARNIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarnix)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guide.md
              ${PROJECT_SOURCE_DIR}/docs/guide.ru.md
        DESTINATION ${TARNIX_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide
        DESTINATION ${TARNIX_DOC_DIR}
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/demo/blink.asm ${PROJECT_SOURCE_DIR}/demo/blink.bin
              ${PROJECT_SOURCE_DIR}/demo/blink.hex ${PROJECT_SOURCE_DIR}/demo/assemble.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnix/demo)
