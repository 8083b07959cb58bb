# qzrm_expose(TARGET DIRS dir...)
# The library's headers are found as "dir/File.h" through an include folder of its own, in which
# only its own source folders appear (as links). A library sees its own folders and those of the
# libraries it links to, never those of the libraries above it: an upward include is a compile
# error ("No such file or directory"), not a convention.
function(qzrm_expose name)
  cmake_parse_arguments(A "" "" "DIRS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  foreach(dir ${A_DIRS})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# qzrm_library(NAME SOURCES file... [DEPS target...])
# A static library of the listed files (paths from the calling folder). Its include folder shows
# the folders those files lie in; it links only to DEPS, the libraries below it.
function(qzrm_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set(dirs)
  foreach(file ${A_SOURCES})
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${file} DIRECTORY)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)  # a folder before its sub-folders, which its link then already shows
  qzrm_expose(${name} DIRS ${dirs})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# qzrm_tests(DIR dir LIBS target... TESTS name... [HEADERS file...])
# One Qt Test executable per named test (DIR/name.cpp), with the folder's shared HEADERS, linking
# LIBS (the library it tests), each registered with CTest and run headless with the build tree as
# the program folder.
function(qzrm_tests)
  cmake_parse_arguments(A "" "DIR" "LIBS;TESTS;HEADERS" ${ARGN})
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/include/tests/tests)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include/tests)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/include/tests/tests SYMBOLIC)
  endif()
  list(TRANSFORM A_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/)
  foreach(base ${A_TESTS})
    string(REPLACE "/" "_" prefix ${A_DIR})
    set(target ${prefix}_${base})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/${base}.cpp ${A_HEADERS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${A_LIBS} Qt6::Test)
    # A test sees the test folders and the folders of the libraries it links, nothing above them.
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/tests)
    add_test(NAME ${A_DIR}/${base} COMMAND ${target})
    set_tests_properties(${A_DIR}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QZRM_PROGRAM_DIR=${CMAKE_BINARY_DIR};QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"
      TIMEOUT 300)
    add_dependencies(${target} qzrm_shipped_files)
  endforeach()
endfunction()
