cmake_minimum_required(VERSION 3.25)
# Checks that every C++ source of the project follows .clang-format.
#   cmake -DSOURCE_DIR=<project folder> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
set(_folders client updater cli tools tests bench)
set(_files "")
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _found "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  list(APPEND _files ${_found})
endforeach()
list(FILTER _files EXCLUDE REGEX "/tests/data/")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${_files}
  RESULT_VARIABLE _result ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Sources that do not follow .clang-format (run clang-format -i on them):\n${_output}")
endif()
