# Warnings are set per target so that third-party headers (included as SYSTEM)
# stay quiet while our own code is held to -Wall -Wextra.
function(kelvarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
endfunction()
