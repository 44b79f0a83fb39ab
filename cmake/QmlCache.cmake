# murvo_compile_qml(<executable>)
# Builds into the executable the QML of every murvo_qml_resources() call made so far, compiled
# to the engine's byte code by qmlcachegen. The engine then takes a page's compiled form where
# it would otherwise parse and compile its text at run time, on every first load of a page in a
# process: the windows open sooner, and what that compiling allocated no longer leaves its
# traces in the heap once they are closed. The texts stay in the resources (the tests load
# them, and an engine falls back to them).
function(murvo_compile_qml target)
  find_package(Qt6 REQUIRED COMPONENTS QmlTools)
  get_property(entries GLOBAL PROPERTY MURVO_QML_FILES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/qmlcache)
  set(compiled "")
  set(paths "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 source)
    string(MAKE_C_IDENTIFIER "${path}" name)
    set(out ${dir}/${name}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::qmlcachegen --bare --only-bytecode --resource-path ${path} -o ${out} ${source}
      DEPENDS ${source} Qt6::qmlcachegen
      COMMENT "Compiling ${path}"
      VERBATIM)
    list(APPEND compiled ${out})
    string(APPEND paths "${path}\n")
  endforeach()
  # The loader hands the engine a page's compiled form by its resource path; qmlcachegen writes
  # one when the output's name ends in "qmlcache_loader.cpp".
  file(GENERATE OUTPUT ${dir}/paths.rsp CONTENT "${paths}")
  set(loader ${dir}/${target}_qmlcache_loader.cpp)
  add_custom_command(OUTPUT ${loader}
    COMMAND Qt6::qmlcachegen --resource-name qmlcache_${target} -o ${loader} @${dir}/paths.rsp
    DEPENDS ${dir}/paths.rsp Qt6::qmlcachegen
    VERBATIM)
  # Generated code, built in one unit: each file's cost is mostly Qt's header.
  add_library(${target}_qmlcache OBJECT ${compiled} ${loader})
  target_link_libraries(${target}_qmlcache PRIVATE Qt6::Qml)
  set_target_properties(${target}_qmlcache PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0 AUTOMOC OFF)
  target_compile_options(${target}_qmlcache PRIVATE -w)
  target_link_libraries(${target} PRIVATE ${target}_qmlcache)
endfunction()
