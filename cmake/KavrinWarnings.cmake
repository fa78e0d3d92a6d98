# Warnings for our own targets; they are errors in our code, never in third-party code.
function(kavrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Werror)
endfunction()
