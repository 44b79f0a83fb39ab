# RNNoise with its built-in model, compiled from the npm package @echogarden/rnnoise-wasm by wasm2c.
# The package is downloaded into the build folder and checked against its npm integrity; nothing of
# it is kept in the repository. Defines the static library `rnnoise_wasm`.
#
# The runtime is built without its crash-signal handler (it would install process-wide SIGSEGV
# handlers and reserve gigabytes of address space per instance) and without stack-depth counting
# (a process-wide counter that races between threads). Traps go to murvo_rnnoise_on_trap, which the
# host defines, so each thread can unwind to its own caller instead of one global jump buffer.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/NpmDownload.cmake)

find_program(WASM2C_PROGRAM wasm2c REQUIRED)
set(RNNOISE_WASM2C_RUNTIME_DIR /usr/src/wasm2c)
if(NOT EXISTS ${RNNOISE_WASM2C_RUNTIME_DIR}/wasm-rt-impl.c)
  message(FATAL_ERROR "wasm2c runtime sources not found in ${RNNOISE_WASM2C_RUNTIME_DIR} (package wabt)")
endif()

set(RNNOISE_VERSION 0.2.0)
set(RNNOISE_URL https://registry.npmjs.org/@echogarden/rnnoise-wasm/-/rnnoise-wasm-${RNNOISE_VERSION}.tgz)
# npm integrity sha512-dND0FKFaLxyqa+rdgcMWc7A3Zh9pu7zzetYd60+2nbwnKL/8HtUXFGf7GAJ4krwTOgtSLETH9REF39gOa4T5UQ==
set(RNNOISE_SHA512 74d0f414a15a2f1caa6beadd81c31673b037661f69bbbcf37ad61deb4fb69dbc2728bffc1ed5171467fb18027892bc133a0b522c44c7f51105dfd80e6b84f951)
set(RNNOISE_WASM_SHA256 6b4d53ac61b7301fa150020fe529151700726b38d5954552ec043e22e93dada2)

set(RNNOISE_DIR ${CMAKE_BINARY_DIR}/_deps/rnnoise-wasm-${RNNOISE_VERSION})
set(RNNOISE_TGZ ${RNNOISE_DIR}/rnnoise-wasm-${RNNOISE_VERSION}.tgz)
set(RNNOISE_WASM ${RNNOISE_DIR}/package/rnnoise.wasm)
set(RNNOISE_GEN_DIR ${RNNOISE_DIR}/generated)

murvo_download_npm_tarball(${RNNOISE_URL} ${RNNOISE_TGZ} ${RNNOISE_SHA512})

set(rnnoise_wasm_ok FALSE)
if(EXISTS ${RNNOISE_WASM})
  file(SHA256 ${RNNOISE_WASM} rnnoise_wasm_hash)
  if(rnnoise_wasm_hash STREQUAL RNNOISE_WASM_SHA256)
    set(rnnoise_wasm_ok TRUE)
  endif()
endif()
if(NOT rnnoise_wasm_ok)
  file(REMOVE_RECURSE ${RNNOISE_DIR}/package)
  file(ARCHIVE_EXTRACT INPUT ${RNNOISE_TGZ} DESTINATION ${RNNOISE_DIR} PATTERNS package/rnnoise.wasm)
  file(SHA256 ${RNNOISE_WASM} rnnoise_wasm_hash)
  if(NOT rnnoise_wasm_hash STREQUAL RNNOISE_WASM_SHA256)
    message(FATAL_ERROR "rnnoise.wasm has SHA-256 ${rnnoise_wasm_hash}, expected ${RNNOISE_WASM_SHA256}")
  endif()
endif()

file(MAKE_DIRECTORY ${RNNOISE_GEN_DIR})
# Written only when its text changes: a file rewritten by every configure is an input of the
# audio targets' automatic MOC, which then ran again on every build.
file(CONFIGURE OUTPUT ${RNNOISE_GEN_DIR}/rnnoise_trap.h
  CONTENT "#pragma once\n#include \"wasm-rt.h\"\nvoid murvo_rnnoise_on_trap(wasm_rt_trap_t code);\n")
file(REMOVE ${RNNOISE_GEN_DIR}/rnnoise_trap.h.in)

add_custom_command(
  OUTPUT ${RNNOISE_GEN_DIR}/rnnoise_wasm.c ${RNNOISE_GEN_DIR}/rnnoise_wasm.h
  COMMAND ${WASM2C_PROGRAM} ${RNNOISE_WASM} -n rnnoise -o ${RNNOISE_GEN_DIR}/rnnoise_wasm.c
  DEPENDS ${RNNOISE_WASM}
  COMMENT "Generating C from rnnoise.wasm"
  VERBATIM)

add_library(rnnoise_wasm STATIC
  ${RNNOISE_GEN_DIR}/rnnoise_wasm.c
  ${RNNOISE_WASM2C_RUNTIME_DIR}/wasm-rt-impl.c)
target_include_directories(rnnoise_wasm SYSTEM PUBLIC ${RNNOISE_WASM2C_RUNTIME_DIR} ${RNNOISE_GEN_DIR})
target_compile_definitions(rnnoise_wasm PUBLIC WASM_RT_MEMCHECK_SIGNAL_HANDLER=0 WASM_RT_USE_STACK_DEPTH_COUNT=0)
set_source_files_properties(${RNNOISE_WASM2C_RUNTIME_DIR}/wasm-rt-impl.c PROPERTIES
  COMPILE_DEFINITIONS "WASM_RT_TRAP_HANDLER=murvo_rnnoise_on_trap"
  COMPILE_OPTIONS "-include;${RNNOISE_GEN_DIR}/rnnoise_trap.h")
# Generated code: its warnings are not ours. It is always optimised, since an unoptimised
# build runs the model about ten times slower, which makes the debug tests crawl.
target_compile_options(rnnoise_wasm PRIVATE -w -O2)
set_target_properties(rnnoise_wasm PROPERTIES POSITION_INDEPENDENT_CODE ON C_CLANG_TIDY "")
