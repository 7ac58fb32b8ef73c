# Finds libgcrypt and libgpg-error, which it needs, and defines Libgcrypt::Libgcrypt.
#
# find_path/find_library rather than pkg-config: in a cross build (cmake/mingw-w64.cmake) they
# search the target's tree through CMAKE_FIND_ROOT_PATH, where pkg-config would answer with
# this machine's copy. On Windows the static libraries come first, as the programs there carry
# no DLLs beside them.
if(WIN32)
  set(_libgcrypt_names libgcrypt.a gcrypt)
  set(_libgcrypt_gpg_error_names libgpg-error.a gpg-error)
else()
  set(_libgcrypt_names gcrypt)
  set(_libgcrypt_gpg_error_names gpg-error)
endif()

find_path(Libgcrypt_INCLUDE_DIR gcrypt.h)
find_library(Libgcrypt_LIBRARY NAMES ${_libgcrypt_names})
find_library(Libgcrypt_GPG_ERROR_LIBRARY NAMES ${_libgcrypt_gpg_error_names})

if(Libgcrypt_INCLUDE_DIR AND EXISTS "${Libgcrypt_INCLUDE_DIR}/gcrypt.h")
  file(STRINGS "${Libgcrypt_INCLUDE_DIR}/gcrypt.h" _libgcrypt_version_line
       REGEX "^#define GCRYPT_VERSION \"[0-9.]+")
  string(REGEX MATCH "[0-9]+\\.[0-9]+(\\.[0-9]+)?" Libgcrypt_VERSION "${_libgcrypt_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libgcrypt
  REQUIRED_VARS Libgcrypt_LIBRARY Libgcrypt_GPG_ERROR_LIBRARY Libgcrypt_INCLUDE_DIR
  VERSION_VAR Libgcrypt_VERSION)
mark_as_advanced(Libgcrypt_INCLUDE_DIR Libgcrypt_LIBRARY Libgcrypt_GPG_ERROR_LIBRARY)

if(Libgcrypt_FOUND AND NOT TARGET Libgcrypt::Libgcrypt)
  add_library(Libgcrypt::GpgError UNKNOWN IMPORTED)
  set_target_properties(Libgcrypt::GpgError PROPERTIES
    IMPORTED_LOCATION "${Libgcrypt_GPG_ERROR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Libgcrypt_INCLUDE_DIR}")
  if(WIN32)
    set_property(TARGET Libgcrypt::GpgError PROPERTY INTERFACE_LINK_LIBRARIES ws2_32)
  endif()
  add_library(Libgcrypt::Libgcrypt UNKNOWN IMPORTED)
  set_target_properties(Libgcrypt::Libgcrypt PROPERTIES
    IMPORTED_LOCATION "${Libgcrypt_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Libgcrypt_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES Libgcrypt::GpgError)
endif()
