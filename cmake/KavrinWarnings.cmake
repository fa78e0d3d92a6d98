# Warnings for our own targets; they are errors in our code, never in third-party code.
function(kavrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Woverloaded-virtual -Wconversion -Wno-sign-conversion -Werror)
  # GCC 12 reports false -Wrestrict warnings inside libstdc++'s string code when optimising
  # (a known fault of that compiler); they say nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
