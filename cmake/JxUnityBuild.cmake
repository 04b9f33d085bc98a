# Unity builds (option JX_UNITY_BUILD, see CMakeLists.txt): a target's source files are compiled
# in batches, one compiler run per batch, so the headers the files share (the engine's, the
# standard library's, GoogleTest's) are parsed once per batch instead of once per file.
#
# CMake's own unity build (CMAKE_UNITY_BUILD) is not used: its batch files include the sources
# by their absolute paths, so a checkout at another path would miss the compiler cache. The
# batch files written here include each source by its path relative to the batch file.
set(JX_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch in a unity build")

# jx_unity_build(<target>): replaces the target's .cpp files by batch files that include them,
# JX_UNITY_BATCH_SIZE files each, in the target's own order (files of one folder stay together).
# A file whose SKIP_UNITY_BUILD_INCLUSION property is set, and any other kind of source, is
# compiled on its own as before. Call it after the target's sources are all added.
function(jx_unity_build target)
  if(NOT JX_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(kept "")
  set(batch "")
  set(batches "")
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT source MATCHES "\\.cpp$")
      list(APPEND kept ${source})
      continue()
    endif()
    list(APPEND batch ${source})
    list(LENGTH batch count)
    if(count EQUAL JX_UNITY_BATCH_SIZE)
      list(JOIN batch "|" joined)
      list(APPEND batches "${joined}")
      set(batch "")
    endif()
  endforeach()
  if(batch)
    list(JOIN batch "|" joined)
    list(APPEND batches "${joined}")
  endif()

  set(index 0)
  set(batch_files "")
  # Each batch is one list element with its files separated by "|".
  foreach(batch IN LISTS batches)
    string(REPLACE "|" ";" batch "${batch}")
    set(content "// Written by CMake (cmake/JxUnityBuild.cmake): one compiler run for these files.\n")
    foreach(source IN LISTS batch)
      file(RELATIVE_PATH relative ${batch_dir} ${source})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(batch_file ${batch_dir}/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
    list(APPEND batch_files ${batch_file})
    math(EXPR index "${index} + 1")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
  # GCC warns about a class defined outside the file it compiles whose base or member has a type
  # of an unnamed namespace: a header's class would differ between the files that include it.
  # In a batch every source file is such an included file, each included exactly once.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
