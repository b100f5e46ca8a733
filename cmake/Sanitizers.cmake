# Checking builds, chosen at configure time. Include this before any target
# is made: it adds to every target's compile and link options.
#
#   FRAMLET_SANITIZE=ON  AddressSanitizer (with LeakSanitizer) and
#                        UndefinedBehaviorSanitizer in every target; the
#                        first report ends the program.
#   FRAMLET_FUZZ=ON      also the libFuzzer targets (tests/fuzz); needs clang
#                        and implies FRAMLET_SANITIZE.

option(FRAMLET_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FRAMLET_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(FRAMLET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FRAMLET_FUZZ needs clang for libFuzzer: configure a new build folder with CXX=clang++-14")
  endif()
  set(FRAMLET_SANITIZE ON)
endif()

if(FRAMLET_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's dynamic-type check gets a call through a pointer to member
    # function, on a reference member of a base class, wrong: it reports
    # valid code and then calls on a wrong object. Clang's check is sound.
    list(APPEND sanitizers -fno-sanitize=vptr)
  endif()
  # -O1 comes after the build type's level, so it wins: the checked build
  # stays quick to run. Line tables and frame pointers give whole stacks
  # with file and line in every report, at a fraction of full debug info.
  add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fno-optimize-sibling-calls ${sanitizers})
  add_link_options(${sanitizers})
  # Bounds checks in the standard library: operator[] past the end reports.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(FRAMLET_FUZZ)
  # Coverage feedback from our own code; a fuzz target adds the libFuzzer
  # driver itself (-fsanitize=fuzzer) when it links.
  set(ignorelist ${CMAKE_CURRENT_LIST_DIR}/fuzz-coverage-ignore.txt)
  add_compile_options(-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=${ignorelist})
  # Nothing else tells the build that every object depends on the list: a
  # change to it reconfigures, and its digest in the flags recompiles.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ignorelist})
  file(SHA1 ${ignorelist} ignorelist_digest)
  add_compile_definitions(FRAMLET_COVERAGE_IGNORELIST=${ignorelist_digest})
endif()

# What the sanitizer runtimes read when a checked test starts (tests add it
# to their ENVIRONMENT): stop at the first report, leaks included. Stacks of
# allocations are unwound fully, not by frame pointers, which the system's
# libraries lack: only then does a leak inside a library show who called it,
# so that a suppression (lsan.supp) can name the library's function and
# never hide a leak of ours.
set(FRAMLET_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_odr_violation=2"
  "UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
