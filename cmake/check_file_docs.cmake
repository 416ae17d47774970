# Doxygen checks the members of a header only when the header itself is
# documented: every public header must therefore open with a @file comment.
# Run as: cmake -DINCLUDE_DIR=<dir> -P check_file_docs.cmake
file(GLOB_RECURSE headers ${INCLUDE_DIR}/*.h ${INCLUDE_DIR}/*.hpp)
set(missing "")
foreach(h IN LISTS headers)
  file(READ ${h} text)
  string(FIND "${text}" "@file" at)
  if(at EQUAL -1)
    list(APPEND missing ${h})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "public headers without a /** @file ... */ comment:\n  ${missing}")
endif()
