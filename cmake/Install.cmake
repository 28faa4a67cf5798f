# Installing Ferry: the ferry command, the module library libferry.so with
# its public header and the headers it reaches, a pkg-config file for hosts
# that link the module, the sample language file and documents, the man page
# made from the command's own help, and bash completion.
#
#   cmake --install build [--prefix DIR]
#
# Included once from CMakeLists.txt, after the targets are defined.

include(GNUInstallDirs)

set(FERRY_VERSION "0.1.0")
set_target_properties(ferry PROPERTIES VERSION ${FERRY_VERSION} SOVERSION 0)

# The library and the headers a host compiles against. ferry.h includes them
# by their paths from the project root, so they keep those paths under
# include/ferry/; the pkg-config file adds that folder to the include path.
# The drawing's headers stay inside; the live display's header, which names
# no SDL type, is part of the public header, as a host opens the desktop too.
install(TARGETS ferry LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/ferry/ferry.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ferry)
foreach(layer platform/base platform/text platform/ui host module catalogue textio import importui export
        vcard ldif resources)
  install(DIRECTORY ${layer}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ferry/${layer}
          FILES_MATCHING PATTERN "*.h"
          PATTERN "render" EXCLUDE)
endforeach()

# The pkg-config file finds the prefix from its own place, so it stays right
# for any --prefix given at install time.
file(RELATIVE_PATH FERRY_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" FERRY_PC_TO_PREFIX "${FERRY_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ferry.pc.in ${CMAKE_BINARY_DIR}/ferry.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ferry.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The sample language file (German) is installed as an example, not where
# the command looks for its language library, which would turn it German.
install(FILES resources/FERRYLANG.lang resources/LANGUAGE-FORMAT.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ferry/language-sample)
install(DIRECTORY samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ferry/samples)
install(FILES README.md docs/templates.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET ferry_cli)
  target_compile_definitions(ferry_cli PRIVATE FERRY_VERSION="${FERRY_VERSION}")
  # The installed command finds the installed library wherever the prefix is.
  file(RELATIVE_PATH FERRY_BIN_TO_LIB "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(ferry_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${FERRY_BIN_TO_LIB}")
  install(TARGETS ferry_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES app/ferry-completion.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ferry)

  # The man page, from 'ferry --help', 'ferry --version' and each command's
  # --help, with help2man (scripts/install-deps installs it). Without it the
  # build goes on and only the page is missing.
  find_program(FERRY_HELP2MAN help2man)
  if(FERRY_HELP2MAN)
    set(FERRY_MAN_PAGE ${CMAKE_BINARY_DIR}/ferry.1)
    add_custom_command(
      OUTPUT ${FERRY_MAN_PAGE}
      COMMAND ${CMAKE_COMMAND} -DFERRY=$<TARGET_FILE:ferry_cli>
              -DOUT=${CMAKE_BINARY_DIR}/ferry-commands.h2m
              -P ${CMAKE_CURRENT_LIST_DIR}/ManCommands.cmake
      COMMAND ${FERRY_HELP2MAN} --no-info --section=1
              "--name=import and export the organiser's address and memo tables"
              --include=${CMAKE_BINARY_DIR}/ferry-commands.h2m
              --output=${FERRY_MAN_PAGE} $<TARGET_FILE:ferry_cli>
      DEPENDS ferry_cli ${CMAKE_CURRENT_LIST_DIR}/ManCommands.cmake
      COMMENT "Making the man page ferry.1"
      VERBATIM)
    add_custom_target(ferry_man ALL DEPENDS ${FERRY_MAN_PAGE})
    install(FILES ${FERRY_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(STATUS "help2man not found: no man page (scripts/install-deps installs it)")
  endif()
endif()

# Desktop integration: the launcher that a file manager's "Open with" lists
# for CSV, tab-separated and vCard files (it runs 'ferry --gui import FILE'),
# and the icon at each size of the hicolor theme, drawn at build time from
# the module's images (app/desktop/AppIcon.h).
if(TARGET ferry_cli)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/ferry.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  add_executable(ferry_make_icons ${PROJECT_SOURCE_DIR}/app/desktop/tools/MakeIcons.cpp
                                  ${PROJECT_SOURCE_DIR}/app/desktop/AppIcon.cpp)
  target_include_directories(ferry_make_icons PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(ferry_make_icons PRIVATE ferry_module ferry_options)
  set(FERRY_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
  add_custom_command(
    OUTPUT ${FERRY_ICON_DIR}/hicolor/256x256/apps/ferry.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FERRY_ICON_DIR}
    COMMAND ferry_make_icons ${FERRY_ICON_DIR}
    DEPENDS ferry_make_icons
    COMMENT "Drawing the application's icon"
    VERBATIM)
  add_custom_target(ferry_icons ALL DEPENDS ${FERRY_ICON_DIR}/hicolor/256x256/apps/ferry.png)
  install(DIRECTORY ${FERRY_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
