# Every fenced ```c block of docs/**/*.md that contains `int main` is a complete
# program: it is cut out at configure time, compiled as C against the static
# library and registered as a test named after its file and line. Fenced
# ```cpp blocks with `int main` are compiled the same way as C++20. A new or
# changed Markdown file re-runs the configuration, so documents added later are
# picked up without touching this file.

file(GLOB_RECURSE MORVEL_DOC_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
set(MORVEL_DOC_EXAMPLE_DIR ${PROJECT_BINARY_DIR}/doc_examples)
file(REMOVE_RECURSE ${MORVEL_DOC_EXAMPLE_DIR})
set(fence "```")
# examples of concurrent use need the platform's threads
find_package(Threads)

foreach(lang IN ITEMS c cpp)
  foreach(page IN LISTS MORVEL_DOC_PAGES)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    file(RELATIVE_PATH page_rel ${PROJECT_SOURCE_DIR} ${page})
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" page_id ${page_rel})
    file(READ ${page} rest)
    # a leading newline lets the search for "\n```c\n" find a fence on line 1
    set(rest "\n${rest}")
    set(line 0)
    while(TRUE)
      string(FIND "${rest}" "\n${fence}${lang}\n" open)
      if(open EQUAL -1)
        break()
      endif()
      string(SUBSTRING "${rest}" 0 ${open} before)
      string(REGEX MATCHALL "\n" nl "${before}")
      list(LENGTH nl n_nl)
      # the fence line: the newlines before it plus one for the fence itself
      math(EXPR line "${line} + ${n_nl} + 1")
      string(LENGTH "\n${fence}${lang}\n" fence_len)
      math(EXPR body_start "${open} + ${fence_len}")
      string(SUBSTRING "${rest}" ${body_start} -1 rest)
      string(FIND "${rest}" "\n${fence}" close)
      if(close EQUAL -1)
        message(FATAL_ERROR "${page_rel}:${line}: code block without a closing fence")
      endif()
      string(SUBSTRING "${rest}" 0 ${close} body)
      string(SUBSTRING "${rest}" ${close} -1 rest)
      string(REGEX MATCHALL "\n" nl "${body}")
      list(LENGTH nl n_nl)
      set(fence_line ${line})
      # rest now starts with the newline that ends the block's last line
      math(EXPR line "${line} + ${n_nl} + 1")
      string(FIND "${body}" "int main" has_main)
      if(has_main EQUAL -1)
        continue()
      endif()
      set(name doc_${page_id}_${fence_line})
      set(src ${MORVEL_DOC_EXAMPLE_DIR}/${name}.${lang})
      # #line makes compiler messages point into the Markdown page
      math(EXPR first_line "${fence_line} + 1")
      file(WRITE ${src} "#line ${first_line} \"${page}\"\n${body}\n")
      add_executable(${name} ${src})
      set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX C_STANDARD 11 C_EXTENSIONS OFF
                                               CXX_STANDARD 20 CXX_EXTENSIONS OFF)
      target_link_libraries(${name} PRIVATE morvel_static)
      if(Threads_FOUND)
        target_link_libraries(${name} PRIVATE Threads::Threads)
      endif()
      add_test(NAME ${page_rel}:${fence_line} COMMAND ${name})
      set(labels doc_example)
      string(FIND "${body}" "pthread_create" threaded)
      if(NOT threaded EQUAL -1)
        # run under the thread sanitizer in CI, with the threads test program
        list(APPEND labels threads)
        set_property(GLOBAL APPEND PROPERTY MORVEL_THREADED_EXAMPLES ${name})
      endif()
      set_tests_properties(${page_rel}:${fence_line} PROPERTIES LABELS "${labels}" TIMEOUT 120)
    endwhile()
  endforeach()
endforeach()

# The programs of concurrent use: the threads test and the threaded examples.
get_property(threaded_examples GLOBAL PROPERTY MORVEL_THREADED_EXAMPLES)
add_custom_target(thread_tests DEPENDS test_threads ${threaded_examples})
