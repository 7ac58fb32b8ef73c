# Read by CPack once per generator (CPACK_PROJECT_CONFIG_FILE): the Windows setup program is
# harvell-VERSION-windows-x64-setup.exe, beside the zip of the same name.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
