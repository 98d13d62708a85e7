# One INTERFACE target that every project target links: language level,
# warnings, strict Qt defines and, for the test build, the sanitizers.
add_library(tavrin_common INTERFACE)
target_compile_features(tavrin_common INTERFACE cxx_std_20)
target_compile_options(tavrin_common INTERFACE -Wall -Wextra)
target_compile_definitions(tavrin_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_FOREACH
)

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
