# Writes the version script of libkelvarin (see SharedRuntime.cmake): global are the symbols
# the mains' OBJECTS leave undefined and the inline data they define themselves (weak or unique
# objects, which must resolve to one copy in the process); the rest of the library is local.
# Names the library does not define (the C and C++ runtime's) are harmless in the list.
# Run as: cmake -DNM=nm "-DOBJECTS=a.o|b.o" -DOUT=file.map -P RuntimeExports.cmake
set(names "")
string(REPLACE "|" ";" objects "${OBJECTS}")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} --format=posix ${object}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # posix format: NAME TYPE [VALUE SIZE]
    if(line MATCHES "^([^ ]+) ([UVu]) ?")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n  global:\n")
foreach(name IN LISTS names)
  string(APPEND text "    ${name};\n")
endforeach()
string(APPEND text "  local: *;\n};\n")
# Rewritten only when it changes, so an edit to a main that asks for nothing new does not
# relink the library.
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
