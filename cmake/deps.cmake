# Third-party libraries from Debian that the engine links. Each subsystem appends here.

# Image codecs.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
list(APPEND ORV_LIBS PNG::PNG JPEG::JPEG TIFF::TIFF GIF::GIF)

# OpenCV core and imgproc (blurs, morphology, Canny, remaps, warps). Debian's -dev packages for
# the two modules ship no CMake package file, so the libraries are found directly. Only
# src/imaging uses them, behind our own types.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIB opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIB opencv_imgproc REQUIRED)
add_library(orv_opencv INTERFACE)
target_include_directories(orv_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(orv_opencv INTERFACE ${OPENCV_IMGPROC_LIB} ${OPENCV_CORE_LIB})
list(APPEND ORV_LIBS orv_opencv)

# Lua 5.1 for image filters written by users.
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
list(APPEND ORV_LIBS PkgConfig::LUA51)

# Fonts for text drawing.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
list(APPEND ORV_LIBS PkgConfig::FREETYPE PkgConfig::FONTCONFIG)

# Desktop services on X11 and scanners through SANE.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
list(APPEND ORV_LIBS PkgConfig::X11 PkgConfig::SANE)
pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET xext)
list(APPEND ORV_LIBS PkgConfig::XEXT)

# Vector metafiles: enhanced metafiles become SVG through libemf2svg (no pkg-config file in
# Debian), which librsvg draws with cairo; Windows-metafile records are drawn with cairo
# directly. Only src/imaging/codecs uses them, behind our own types.
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
find_library(EMF2SVG_LIB emf2svg REQUIRED)
add_library(orv_emf2svg INTERFACE)
target_include_directories(orv_emf2svg SYSTEM INTERFACE ${EMF2SVG_INCLUDE_DIR})
target_link_libraries(orv_emf2svg INTERFACE ${EMF2SVG_LIB})
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
list(APPEND ORV_LIBS orv_emf2svg PkgConfig::RSVG)
