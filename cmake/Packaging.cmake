# The release packages, made by CPack (scripts/package):
# - Windows: harvell-VERSION-windows-x64.zip with harvell.exe, harvell-cli.exe, a README for
#   Windows users and the licence texts of Harvell, of everything linked into the programs and of
#   the game data they carry; and harvell-VERSION-windows-x64-setup.exe, a setup program (NSIS)
#   that installs the same files with Start-menu entries and an uninstaller.
# - Linux: harvell_VERSION_amd64.deb with the window, the command-line tool, their manual pages,
#   the desktop entry, the AppStream metainfo and the icons, the copyright file, changelog and
#   the game data's licence note, depending on Debian's runtime packages of the Qt it is built
#   with (scripts/package: Qt 6).
# The version is the project's.
include(cmake/ManPages.cmake)

# The values below reach CPack as written here (NSIS code holds backslashes and dollars).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME harvell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Harvell developers")
set(CPACK_PACKAGE_CONTACT "The Harvell developers <harvell@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://harvell.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Neo Geo Pocket cartridge reader/writer tool: cartridge info, dump and flash")
# Lines of at most 79 characters, as Debian's package descriptions want them.
set(CPACK_PACKAGE_DESCRIPTION
  "Harvell shows which USB cartridge reader/writer and which Neo Geo Pocket or\n\
Neo Geo Pocket Color cartridge are plugged in, copies a cartridge into a ROM\n\
file, writes a ROM file onto a rewritable flash cartridge, and backs up and\n\
restores a cartridge's saves. It comes as a window (harvell) and as a\n\
command-line tool (harvell-cli).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME harvell-${PROJECT_VERSION}-windows-x64)
  # The setup program's name ends in -setup (cmake/CPackNames.cmake, read as CPack runs).
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackNames.cmake)
  install(TARGETS harvell harvell-cli RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  # The game data the programs carry: the catalogue (CC0) and No-Intro's (CC BY-SA 4.0).
  install(FILES ${PROJECT_SOURCE_DIR}/data/LICENCES-DATA.txt DESTINATION licenses/game-data)
  # Qt's licences and third-party notices, kept with the Qt that scripts/build-qt-windows built.
  get_filename_component(qt_prefix "${Qt${QT_VERSION_MAJOR}_DIR}/../../.." ABSOLUTE)
  if(EXISTS ${qt_prefix}/licenses/THIRD-PARTY-NOTICES.txt)
    install(FILES ${qt_prefix}/licenses/LICENSE.LGPL3 DESTINATION licenses/Qt
            RENAME LICENSE.LGPL3.txt)
    install(FILES ${qt_prefix}/licenses/LICENSE.GPL3 DESTINATION licenses/Qt
            RENAME LICENSE.GPL3.txt)
    install(FILES ${qt_prefix}/licenses/THIRD-PARTY-NOTICES.txt DESTINATION licenses/Qt)
  else()
    message(WARNING "No Qt licence texts in ${qt_prefix}/licenses: the zip will lack them")
  endif()
  # Linked in too: the MinGW-w64 runtime (winpthreads, the C runtime start-up code) and
  # libgcrypt with libgpg-error (LGPL-2.1-or-later), as Debian describes them.
  foreach(part "mingw-w64-x86-64-dev;MinGW-w64" "libgcrypt-mingw-w64-dev;libgcrypt"
               "libgpg-error-mingw-w64-dev;libgpg-error")
    list(GET part 0 package)
    list(GET part 1 folder)
    if(EXISTS /usr/share/doc/${package}/copyright)
      install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses/${folder}
              RENAME COPYING.txt)
    endif()
  endforeach()

  # The setup program: the files above into C:\Program Files\Harvell for all users, Start-menu
  # entries for the window and for a Command Prompt where harvell-cli runs, an uninstaller
  # registered in Windows' list of installed apps, and on request a desktop icon: a box on the
  # last page, or /DESKTOPICON with /S (a silent install). A version already installed is
  # uninstalled first. Unsigned, like the zip.
  set(CPACK_NSIS_PACKAGE_NAME Harvell)
  set(CPACK_NSIS_DISPLAY_NAME Harvell)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Harvell)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Harvell)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/icons/harvell.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/icons/harvell.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME harvell.exe)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
  set(CPACK_NSIS_HELP_LINK ${CPACK_PACKAGE_HOMEPAGE_URL})
  set(CPACK_NSIS_CONTACT ${CPACK_PACKAGE_CONTACT})
  # The shortcuts start in the user's own folder, as Windows' Command Prompt does, not in the
  # program folder, where only administrators may write: the window's file dialogs and
  # harvell-cli's files begin there. The Command Prompt one puts the program folder on its
  # PATH and shows harvell-cli's help.
  set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Harvell.lnk" "$INSTDIR\harvell.exe"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Harvell Command Prompt.lnk" "$SYSDIR\cmd.exe" \
    '/k "set "PATH=$INSTDIR;%PATH%" & harvell-cli --help"' "$INSTDIR\harvell.exe" 0
  SetOutPath "$INSTDIR"
]])
  set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete "$SMPROGRAMS\$MUI_TEMP\Harvell.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\Harvell Command Prompt.lnk"
]])
  # A 64-bit setup program (Target) for the 64-bit programs: it registers them in Windows' own
  # view of the registry, and Wine runs it without 32-bit support.
  set(CPACK_NSIS_DEFINES [[
  Target amd64-unicode
  !include FileFunc.nsh
  !define MUI_FINISHPAGE_SHOWREADME
  !define MUI_FINISHPAGE_SHOWREADME_TEXT "Put a Harvell icon on the desktop"
  !define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
  !define MUI_FINISHPAGE_SHOWREADME_FUNCTION HarvellDesktopIcon
  Function HarvellDesktopIcon
    StrCpy $OUTDIR "%USERPROFILE%"
    CreateShortCut "$DESKTOP\Harvell.lnk" "$INSTDIR\harvell.exe"
    SetOutPath "$INSTDIR"
  FunctionEnd
]])
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOPICON" $R1
  IfErrors +2 0
    Call HarvellDesktopIcon
]])
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [[
  Delete "$DESKTOP\Harvell.lnk"
]])
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # Depends from the programs' shared libraries: Qt's runtime packages (Qt 6: libqt6widgets6,
  # libqt6gui6, libqt6core6) and the C and C++ runtimes. No program links Qt's platform plugins,
  # which the window loads: Qt 6 has them in a package of their own; Qt 5's X11 plugin comes with
  # libqt5gui5. Qt's own translations (its dialogs in Japanese) are recommended.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(QT_VERSION_MAJOR EQUAL 6)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
  else()
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qttranslations5-l10n)
  endif()
  include(GNUInstallDirs)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/harvell)
  # Debian's machine-readable copyright file, which points to Debian's own copy of the GPL.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
                ${PROJECT_SOURCE_DIR}/data/LICENCES-DATA.txt
          DESTINATION ${doc_dir})
  # The changelog, compressed without a time stamp as Debian wants it.
  find_program(GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
            > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
  # For software centres: the metainfo names the desktop entry (app/org.example.harvell.desktop).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/org.example.harvell.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

include(CPack)
