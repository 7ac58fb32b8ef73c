# The manual pages harvell.1 and harvell-cli.1, made at build time by help2man from the built
# programs' own --help and --version, so that they always say what the programs say, plus
# what --help leaves out (packaging/man/PROGRAM.h2m). They are made in English (LC_ALL=C),
# compressed as Debian wants them, and installed into share/man/man1.
#
# HARVELL_MAN_PAGES: AUTO (the default) makes them where help2man is found, except in cross
# builds (the Windows programs have no manual pages) and sanitizer builds (the leak check
# could fail a build that only wanted the pages); ON requires them (scripts/package); OFF
# leaves them out.
set(HARVELL_MAN_PAGES AUTO CACHE STRING "Make the manual pages with help2man (AUTO, ON, OFF)")
set_property(CACHE HARVELL_MAN_PAGES PROPERTY STRINGS AUTO ON OFF)

find_program(HELP2MAN help2man)
find_program(GZIP gzip)

set(man_pages OFF)
if(HARVELL_MAN_PAGES STREQUAL "ON")
  if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "HARVELL_MAN_PAGES=ON: a cross build cannot run its programs for help2man")
  endif()
  if(NOT HELP2MAN OR NOT GZIP)
    message(FATAL_ERROR "HARVELL_MAN_PAGES=ON needs help2man and gzip (scripts/install-deps)")
  endif()
  set(man_pages ON)
elseif(HARVELL_MAN_PAGES STREQUAL "AUTO")
  if(HELP2MAN AND GZIP AND NOT CMAKE_CROSSCOMPILING AND NOT HARVELL_SANITIZE)
    set(man_pages ON)
  endif()
elseif(NOT HARVELL_MAN_PAGES STREQUAL "OFF")
  message(FATAL_ERROR "HARVELL_MAN_PAGES is AUTO, ON or OFF, not ${HARVELL_MAN_PAGES}")
endif()

if(man_pages)
  include(GNUInstallDirs)
  set(man_dir ${PROJECT_BINARY_DIR}/man)
  file(MAKE_DIRECTORY ${man_dir})
  set(man_files)
  foreach(program harvell harvell-cli)
    set(include_file ${PROJECT_SOURCE_DIR}/packaging/man/${program}.h2m)
    # No display is needed: both programs answer --help and --version before any.
    add_custom_command(
      OUTPUT ${man_dir}/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANG=C LANGUAGE= QT_QPA_PLATFORM=offscreen
              ${HELP2MAN} --no-info --section=1 --manual="User Commands"
              --include=${include_file} --output=${man_dir}/${program}.1
              $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${man_dir}/${program}.1
      DEPENDS ${program} ${include_file}
      COMMENT "Making the manual page of ${program} with help2man"
      VERBATIM)
    list(APPEND man_files ${man_dir}/${program}.1.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_files})
  install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
