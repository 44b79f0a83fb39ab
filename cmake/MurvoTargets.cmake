# Helpers shared by every folder's CMakeLists.txt.

include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QmlCache.cmake)

# murvo_add_library(<folder> [OWN_PRECOMPILED_HEADER] [DEPS targets...])
# One static library per folder under src/, named murvo_<folder> with "/" as "_".
# Sources are every .cpp/.h of the folder and its linux/ and fake/ subfolders.
# OWN_PRECOMPILED_HEADER: see murvo_precompiled_own().
function(murvo_add_library target)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADER" "" "DEPS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  # A folder's main.cpp is its executable's entry, not part of the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MURVO_LIBRARIES ${target})
  if(ARG_OWN_PRECOMPILED_HEADER)
    murvo_precompiled_own(${target})
  else()
    murvo_precompiled(core ${target})
  endif()
endfunction()

# murvo_qml_resources(<target> <prefix>)
# Embeds the folder's qml/*.qml and icons/*.svg under <prefix> (":<prefix>/qml/Page.qml").
function(murvo_qml_resources target prefix)
  file(GLOB files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml ${CMAKE_CURRENT_SOURCE_DIR}/icons/*.svg)
  if(files)
    qt_add_resources(${target} ${target}_qml PREFIX ${prefix} FILES ${files})
  endif()
  # The program carries these compiled (murvo_compile_qml in QmlCache.cmake).
  foreach(file IN LISTS files)
    if(file MATCHES "\\.qml$")
      set_property(GLOBAL APPEND PROPERTY MURVO_QML_FILES "${prefix}/${file}|${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endif()
  endforeach()
endfunction()

# murvo_add_tests(<name> DEPS targets...)
# Test files are grouped by their name's ending, each group one executable and one ctest entry:
#   *Test.cpp -> label unit (offscreen, no services)
#   *X11Test.cpp -> label x11 (Xvfb + window manager + session bus)
#   *AudioTest.cpp -> label audio (PulseAudio with the virtual microphone)
#   *E2ETest.cpp -> label e2e (the whole program)
function(murvo_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  set(unit "")
  set(x11 "")
  set(audio "")
  set(e2e "")
  foreach(f IN LISTS all)
    if(f MATCHES "X11Test\\.cpp$")
      list(APPEND x11 ${f})
    elseif(f MATCHES "AudioTest\\.cpp$")
      list(APPEND audio ${f})
    elseif(f MATCHES "E2ETest\\.cpp$")
      list(APPEND e2e ${f})
    else()
      list(APPEND unit ${f})
    endif()
  endforeach()
  foreach(label unit x11 audio e2e)
    if(${label})
      set(exe ${name}_${label}_tests)
      # Shared helpers of the folder's tests: support/*.cpp
      file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
      add_executable(${exe} ${${label}} ${helpers})
      target_link_libraries(${exe} PRIVATE murvo_test_support ${ARG_DEPS})
      murvo_precompiled(test ${exe})
      # Tests that type keys, move the focus or play into the virtual microphone each get a
      # desktop of their own (display, window manager, buses, sound server), so two of them can
      # run at once without disturbing each other.
      if(label STREQUAL "unit")
        add_test(NAME ${exe} COMMAND ${exe})
      else()
        add_test(NAME ${exe} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-test-desktop $<TARGET_FILE:${exe}>)
      endif()
      # Sanitizer settings travel with the test, so a bare ctest run behaves as scripts/test does.
      set(environment
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        # Text recognition's OpenMP threads spin while they wait: on a busy machine one picture
        # took minutes of CPU instead of seconds, and the suite timed out.
        "OMP_THREAD_LIMIT=1")
      if(label STREQUAL "unit")
        list(APPEND environment "QT_QPA_PLATFORM=offscreen")
      endif()
      # One executable holds a folder's scenarios of a label: the program-level ones take minutes.
      set(timeout 600)
      if(label STREQUAL "e2e")
        set(timeout 2400)
      elseif(label STREQUAL "x11")
        set(timeout 1200)
      endif()
      set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT ${timeout} ENVIRONMENT "${environment}")
      # Where no earlier run has left its timings (a fresh clone), the costs still start the
      # serial tests first, while nothing else runs, and the scenario executables, the longest,
      # next: started last they would run on alone at the end.
      if(label STREQUAL "audio")
        # Alone: a starved sound server drops samples, which would read as damaged audio.
        set_tests_properties(${exe} PROPERTIES RUN_SERIAL TRUE COST 2000)
      elseif(label STREQUAL "e2e")
        set_tests_properties(${exe} PROPERTIES COST 1000)
      elseif(label STREQUAL "x11")
        set_tests_properties(${exe} PROPERTIES COST 100)
      endif()
    endif()
  endforeach()
endfunction()

# murvo_quick_tests(<test executable>...)
# Tests that draw QML: screenshots go to the build folder (MURVO_SCREENSHOT_DIR), and leaks are
# checked with the full unwinder — with the fast one LeakSanitizer reports the software scene
# graph's last textures of a destroyed window as lost; the full unwinder sees them freed.
function(murvo_quick_tests)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      target_compile_definitions(${t} PRIVATE MURVO_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")
    endif()
    if(TEST ${t})
      get_test_property(${t} ENVIRONMENT environment)
      list(TRANSFORM environment REPLACE "^LSAN_OPTIONS=(.*)$" "LSAN_OPTIONS=\\1:fast_unwind_on_malloc=0")
      set_tests_properties(${t} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endforeach()
endfunction()
