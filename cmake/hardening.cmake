# The release builds are hardened as Debian builds its packages: a stack
# protector, fortified libc calls, control-flow protection where the compiler
# has it, full RELRO with immediate binding, and a position-independent
# executable. Every target of the project takes them, the server's too.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Fortified calls need the optimiser, so the debug builds stay as they are.
string(TOLOWER "${CMAKE_BUILD_TYPE}" build_type)
if(build_type STREQUAL "release")
  set(hardened_by_default ON)
else()
  set(hardened_by_default OFF)
endif()
option(BLOCKRISE_HARDEN "Harden the programs (on in release builds)" ${hardened_by_default})

if(BLOCKRISE_HARDEN)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  check_cxx_compiler_flag(-fcf-protection BLOCKRISE_HAS_CF_PROTECTION)
  if(BLOCKRISE_HAS_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
