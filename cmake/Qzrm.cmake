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

# qzrm_library(NAME DIRS dir... DEPS target...)
# A static library made of every .cpp/.h in the given folders (sub-folders included), so that
# adding a source file needs no edit here. A sub-folder with a CMakeLists.txt of its own builds
# its own targets (a program beside the library) and is left out. It links only to DEPS, the
# libraries below it.
function(qzrm_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    file(GLOB_RECURSE own_builds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
    foreach(own ${own_builds})
      get_filename_component(own_dir ${own} DIRECTORY)
      foreach(file ${found})
        string(FIND "${file}" "${own_dir}/" at)
        if(at EQUAL 0)
          list(REMOVE_ITEM found ${file})
        endif()
      endforeach()
    endforeach()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  qzrm_expose(${name} DIRS ${A_DIRS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# qzrm_tests(DIR dir LIBS target...)
# One Qt Test executable per tst_*.cpp of the folder, linking LIBS (the library it tests), each
# registered with CTest and run headless with the build tree as the program folder.
function(qzrm_tests)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/include/tests/tests)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include/tests)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/include/tests/tests SYMBOLIC)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/tst_*.cpp)
  file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.h)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    string(REPLACE "/" "_" prefix ${A_DIR})
    set(target ${prefix}_${base})
    add_executable(${target} ${src} ${extra})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${A_LIBS} Qt6::Test)
    # A test sees the test folders and the folders of the libraries it links, nothing above them.
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/tests)
    add_test(NAME ${A_DIR}/${base} COMMAND ${target})
    set_tests_properties(${A_DIR}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QZRM_PROGRAM_DIR=${CMAKE_BINARY_DIR};QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"
      TIMEOUT 300)
    if(TARGET qzrm_shipped_files)
      add_dependencies(${target} qzrm_shipped_files)
    endif()
  endforeach()
endfunction()
