# The Qt that Harvell is built with: Qt 6, or Qt 5.15 (the Windows build, for Windows 7 and 8).
#
#   harvell_find_qt(COMPONENT...)
#
# HARVELL_QT chooses the major version: 6, 5, or empty for Qt 6 where it is installed, else Qt 5.
# The choice is explicit because both are often installed side by side, and a program must link
# only one of them. Sets QT_VERSION_MAJOR, for the few names that have no versionless form (a
# static Qt's plugin targets, the folder of Qt's tools); the rest of the build uses the
# versionless targets (Qt::Core, Qt::lupdate...) and qt_* functions, which both versions provide.
set(HARVELL_QT "" CACHE STRING "Qt major version to build with: 6, 5, or empty for 6 where installed")
set_property(CACHE HARVELL_QT PROPERTY STRINGS "" 6 5)

macro(harvell_find_qt)
  if(HARVELL_QT STREQUAL "")
    find_package(Qt6 6.4 QUIET COMPONENTS ${ARGN})
    if(Qt6_FOUND)
      set(_harvell_qt 6)
      set(_harvell_qt_why "Qt 6 is installed; -DHARVELL_QT=5 chooses Qt 5")
    else()
      set(_harvell_qt 5)
      set(_harvell_qt_why "no Qt 6.4 or later found; -DHARVELL_QT=6 requires it")
    endif()
  elseif(HARVELL_QT STREQUAL "6" OR HARVELL_QT STREQUAL "5")
    set(_harvell_qt ${HARVELL_QT})
    set(_harvell_qt_why "HARVELL_QT=${HARVELL_QT}")
  else()
    message(FATAL_ERROR "HARVELL_QT is 6, 5 or empty, not '${HARVELL_QT}'")
  endif()
  if(_harvell_qt EQUAL 6)
    find_package(Qt6 6.4 REQUIRED COMPONENTS ${ARGN})
  else()
    find_package(Qt5 5.15 REQUIRED COMPONENTS ${ARGN})
  endif()
  set(QT_VERSION_MAJOR ${_harvell_qt})
  message(STATUS "Building with Qt ${Qt${_harvell_qt}_VERSION} (${_harvell_qt_why})")
endmacro()
