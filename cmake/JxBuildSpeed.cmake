# What keeps the two builds of the test command (scripts/test) fast on a small machine.

# Debug information. Line tables (the file, line and function of every address) are what the
# sanitizers' reports, crash backtraces and profilers read; the description of every type and
# local variable that a debugger shows costs about a quarter of the compile time of a file and
# makes every object and link larger. The optimised and the sanitizer build therefore carry line
# tables only; a plain Debug build, made to be stepped through, carries everything.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT JX_SANITIZE)
  set(jx_full_debug_info_default ON)
else()
  set(jx_full_debug_info_default OFF)
endif()
option(JX_FULL_DEBUG_INFO "Full debug information (types and local variables), not only line tables"
  ${jx_full_debug_info_default})
if(NOT JX_FULL_DEBUG_INFO)
  # After the build type's own -g on the command line, so this level wins.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

# lld links the large test executables several times faster than the system's default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld JX_HAVE_LLD)
if(JX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The sanitizer build links its executables at a fixed address (no PIE). Their sanitizer
# metadata otherwise needs over a million relocations at every start, about a second of each
# test process (CTest starts one per test case); linked at a fixed address, none are left. The
# optimised build, whose player is the one shipped, stays position-independent.
if(JX_SANITIZE)
  add_link_options(-no-pie)
endif()
