# The game and the course tool carry the same engine and game code; statically linked, each
# binary held its own copy of it (two thirds of the install). With KELVARIN_SHARED_RUNTIME they
# share one library instead, lib/kelvarin/libkelvarin.so, found beside them through a relative
# RPATH, so the build tree and any install prefix run alike and can be moved whole.
#
# The library exports only what the two binaries' own objects ask of it (their undefined
# symbols, and the inline data they define so that there is one copy of each in the process):
# everything else binds inside the library, which keeps its start-up relocations few and lets
# the linker drop the code nothing reaches. The subfolders keep building their static
# libraries and plain executables; this file turns those two executables into thin mains over
# the shared library after the fact, so it is the only place that knows.
#
# Called at the end of the top-level CMakeLists, once every target exists.

set(KELVARIN_RUNTIME_DIR lib/kelvarin)

# Moves an executable's own sources into an object library (so their symbols can be listed
# before anything links) and links the executable against the shared runtime in place of the
# static libraries it named, which the runtime takes in whole (`statics_var`). The object
# library keeps the executable's link list for its usage requirements (include folders,
# definitions); an object library links nothing itself. Whatever else the executable named
# (header-only and system libraries) it still links.
function(kelvarin_thin_main exe objects_var statics_var)
  get_target_property(sources ${exe} SOURCES)
  get_target_property(source_dir ${exe} SOURCE_DIR)
  get_target_property(libraries ${exe} LINK_LIBRARIES)
  set(absolute "")
  foreach(s IN LISTS sources)
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE a)
    list(APPEND absolute ${a})
  endforeach()
  set(statics "")
  set(others "")
  foreach(library IN LISTS libraries)
    set(type "")
    if(TARGET ${library})
      get_target_property(type ${library} TYPE)
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND statics ${library})
    else()
      list(APPEND others ${library})
    endif()
  endforeach()
  set(objects ${exe}_objects)
  add_library(${objects} OBJECT ${absolute})
  target_link_libraries(${objects} PRIVATE ${libraries})
  get_target_property(definitions ${exe} COMPILE_DEFINITIONS)
  if(definitions)
    target_compile_definitions(${objects} PRIVATE ${definitions})
  endif()
  kelvarin_warnings(${objects})
  set_property(TARGET ${exe} PROPERTY SOURCES $<TARGET_OBJECTS:${objects}>)
  set_property(TARGET ${exe} PROPERTY LINK_LIBRARIES kelvarin_runtime ${others})
  set_target_properties(${exe} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../${KELVARIN_RUNTIME_DIR}")
  set(${objects_var} ${objects} PARENT_SCOPE)
  set(${statics_var} ${statics} PARENT_SCOPE)
endfunction()

kelvarin_thin_main(kelvarin game_objects game_statics)
kelvarin_thin_main(kelvarin-course course_objects course_statics)
set(whole ${game_statics} ${course_statics})
list(REMOVE_DUPLICATES whole)
string(JOIN "," whole ${whole})

set(exports ${CMAKE_BINARY_DIR}/kelvarin-runtime.map)
add_custom_command(OUTPUT ${exports}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUT=${exports}
          "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${game_objects}>,|>|$<JOIN:$<TARGET_OBJECTS:${course_objects}>,|>"
          -P ${PROJECT_SOURCE_DIR}/cmake/RuntimeExports.cmake
  DEPENDS ${game_objects} ${course_objects} $<TARGET_OBJECTS:${game_objects}> $<TARGET_OBJECTS:${course_objects}>
          ${PROJECT_SOURCE_DIR}/cmake/RuntimeExports.cmake
  VERBATIM
  COMMENT "Listing what the game and the course tool take from libkelvarin")

# The version script is the library's one listed source: CMake wants one, and so the library
# is linked again whenever the list changes.
add_library(kelvarin_runtime SHARED ${exports})
set_source_files_properties(${exports} PROPERTIES HEADER_FILE_ONLY ON)
# The libraries the mains named go in whole (their members are what the mains call); everything
# below them is pulled in as a static link would, member by member, and --gc-sections drops the
# functions nothing exported reaches.
target_link_libraries(kelvarin_runtime PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,${whole}>")
target_link_options(kelvarin_runtime PRIVATE -Wl,--version-script=${exports} -Wl,--gc-sections -Wl,-O1)
set_property(TARGET kelvarin_runtime APPEND PROPERTY LINK_DEPENDS ${exports})
set_target_properties(kelvarin_runtime PROPERTIES
  LINKER_LANGUAGE CXX
  OUTPUT_NAME kelvarin
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${KELVARIN_RUNTIME_DIR})
install(TARGETS kelvarin_runtime LIBRARY DESTINATION ${KELVARIN_RUNTIME_DIR} NAMELINK_SKIP)
