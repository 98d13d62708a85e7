# One INTERFACE target that every project target links: language level,
# warnings, strict Qt defines and, for the test build, the sanitizers.
add_library(tavrin_common INTERFACE)
target_compile_features(tavrin_common INTERFACE cxx_std_20)
target_compile_options(tavrin_common INTERFACE -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor
                                                -Woverloaded-virtual -Wcast-qual -Wpedantic)
target_compile_definitions(tavrin_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_FOREACH
)

# The test build treats every warning as an error, so none creeps in.
option(TAVRIN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(TAVRIN_WARNINGS_AS_ERRORS)
  target_compile_options(tavrin_common INTERFACE -Werror)
endif()

# Nothing deprecated in the Qt we build against may be used. Called once Qt
# has been found.
function(tavrin_disable_deprecated_qt)
  math(EXPR _qt_version "(${Qt6_VERSION_MAJOR} << 16) | (${Qt6_VERSION_MINOR} << 8) | ${Qt6_VERSION_PATCH}"
       OUTPUT_FORMAT HEXADECIMAL)
  target_compile_definitions(tavrin_common INTERFACE QT_DISABLE_DEPRECATED_UP_TO=${_qt_version})
endfunction()

if(TAVRIN_SANITIZE)
  set(_tavrin_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_compile_options(tavrin_common INTERFACE ${_tavrin_sanitizers})
  target_link_options(tavrin_common INTERFACE ${_tavrin_sanitizers})
endif()

# Embeds the project version into an executable in a form that FileVersion
# can read back from the file on disk.
function(tavrin_embed_version target)
  set(_marker "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_marker.cpp")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version_marker.cpp.in" "${_marker}" @ONLY)
  target_sources(${target} PRIVATE "${_marker}")
endfunction()

# tavrin_layer_library(NAME SOURCES ... [LINKS ...])
# One static library for one layer folder of client/. Every file includes
# project headers as "layer/File.h" from client/; the layer check runs before
# the library builds, so an include in the wrong direction fails the build.
function(tavrin_layer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tavrin_common ${ARG_LINKS})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/client")
  add_dependencies(${name} tavrin_layer_check)
endfunction()
