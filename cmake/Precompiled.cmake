# Precompiled headers. Nearly every unit includes the same Qt Core, QCoro, standard library and
# (in the tests) GoogleTest headers, and in the debug sanitizer build parsing them took a large
# part of each unit's time. They are compiled once per build in small donor targets and reused
# by every library and test executable whose compile flags match the donor's.
#
# The lists name outside headers only, so a source still compiles without them; every source keeps
# its own includes. A source that has to include something before Qt (glib's headers name a
# struct member "signals", a Qt macro) sets SKIP_PRECOMPILE_HEADERS on itself.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, e.g. to check a source's includes.

include_guard(GLOBAL)

set(MURVO_PCH_CORE
  <algorithm> <atomic> <chrono> <cmath> <coroutine> <cstdint> <exception> <functional> <map> <memory>
  <mutex> <optional> <set> <string> <thread> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QLoggingCategory> <QMetaObject> <QObject> <QPointer> <QProcess>
  <QRegularExpression> <QSet> <QString> <QStringList> <QThread> <QTimer> <QUrl> <QVariant>
  <QVariantList> <QVariantMap>
  <QCoro/QCoroTask>)
set(MURVO_PCH_TEST ${MURVO_PCH_CORE} <gtest/gtest.h>)

# clang stamps a header's build time into it, which ccache would take for a new input each build.
function(murvo_pch_no_timestamp target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# murvo_pch_donors()
# The donors, object libraries of one empty unit that only compile the headers for the others.
# Made in the top folder, after the packages are found, so they have only the global flags.
function(murvo_pch_donors)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(kinds core)
  if(MURVO_BUILD_TESTS)
    list(APPEND kinds test)
  endif()
  foreach(kind IN LISTS kinds)
    set(donor murvo_pch_${kind})
    set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own unit.\n")
    add_library(${donor} OBJECT ${source})
    target_link_libraries(${donor} PRIVATE Qt6::Core QCoro6::Core)
    if(kind STREQUAL "test")
      target_link_libraries(${donor} PRIVATE GTest::gtest)
    endif()
    string(TOUPPER ${kind} list)
    target_precompile_headers(${donor} PRIVATE ${MURVO_PCH_${list}})
    murvo_pch_no_timestamp(${donor})
  endforeach()
endfunction()

# murvo_precompiled(<core|test> <target>...)
# The targets' C++ units use that precompiled header.
function(murvo_precompiled kind)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    set_target_properties(${ARGN} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM murvo_pch_${kind})
  endif()
endfunction()

# murvo_precompiled_own(<target>)
# The target compiles the core header itself: its flags differ from the donor's (e.g. -pthread
# from a desktop library's pkg-config), which would make the shared one unusable.
function(murvo_precompiled_own target)
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${MURVO_PCH_CORE})
    murvo_pch_no_timestamp(${target})
  endif()
endfunction()
