# Warnings are set per target so that third-party headers (included as SYSTEM)
# stay quiet while our own code is held to -Wall -Wextra. -Wshadow=local is GCC's;
# the clang build (fuzzing) does without it.
function(kelvarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()
