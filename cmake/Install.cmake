# Installation on Linux: the program and the simulator in bin/, a menu entry with its icon,
# the user guide with its pictures and the demo images in the documentation directory.
# The help pages are built into the program, so nothing is installed for them.
include(GNUInstallDirs)

install(TARGETS tarnix tarnix-sim tarnix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/tarnix-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(TARNIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarnix)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guide.md
        DESTINATION ${TARNIX_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide
        DESTINATION ${TARNIX_DOC_DIR}
        FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/demo/blink.asm ${PROJECT_SOURCE_DIR}/demo/blink.bin
              ${PROJECT_SOURCE_DIR}/demo/blink.hex ${PROJECT_SOURCE_DIR}/demo/assemble.py
        DESTINATION ${TARNIX_DOC_DIR}/demo)
