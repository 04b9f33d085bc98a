# Unity builds (option JX_UNITY_BUILD, see CMakeLists.txt): a target's source files are compiled
# in batches, one compiler run per batch, so the headers the files share (the engine's, the
# standard library's, GoogleTest's) are parsed once per batch instead of once per file.
#
# CMake's own unity build (CMAKE_UNITY_BUILD) is not used: its batch files include the sources
# by their absolute paths, so a checkout at another path would miss the compiler cache. The
# batch files written here include each source by its path relative to the batch file.
#
# Batches stay put when files come and go, so that the compiler cache keeps hitting: where one
# batch ends depends only on the files near that point, not on how many files come before it
# (see _jx_unity_batches). Adding, removing or renaming one file changes the one or two batches
# around it, rarely more; a batch file is named after its first source and holds the same
# text as long as its files are the same.
set(JX_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch in a unity build")

# _jx_unity_batches(<out-var> <size> <source>...): groups the sources (absolute paths) into
# batches of <size> files on average, in path order; each batch is one element of <out-var>
# with its files separated by "|".
#
# Every file gets a key, a number from a hash of its path below the project's own source folder
# (PROJECT_SOURCE_DIR: the checkout, also when another CMake project builds it as a part of
# itself), so that its batches are the same wherever it lies and whoever builds it. A batch ends
# after a file whose key is higher than those of the <size>/2 files before it and of the
# <size> - <size>/2 - 1 files after it (fewer at either end of the list): on average one file
# in <size> ends a batch, and two such files are at least <size>/2 apart. Each end depends only on the
# keys within that reach, so a file added or removed moves only the ends near it. A first or
# last batch shorter than <size>/2 joins its neighbour; a batch longer than 2 * <size> (a rare
# run of files without a highest key) is split into equal parts.
function(_jx_unity_batches out size)
  if(NOT size GREATER 0)
    message(FATAL_ERROR "JX_UNITY_BATCH_SIZE must be 1 or more, not \"${size}\"")
  endif()
  set(sources ${ARGN})
  list(SORT sources)
  set(keys "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(MD5 hash "${relative}")
    string(SUBSTRING ${hash} 0 8 hash)
    math(EXPR key "0x${hash}")
    list(APPEND keys ${key})
  endforeach()
  list(LENGTH sources count)
  math(EXPR reach_before "${size} / 2")
  math(EXPR reach_after "${size} - ${reach_before} - 1")
  math(EXPR last "${count} - 1")

  # The index of each batch's first file; the last file of the list ends the last batch anyway.
  set(starts 0)
  if(count GREATER 1)
    foreach(i RANGE 1 ${last})
      math(EXPR candidate "${i} - 1")
      list(GET keys ${candidate} key)
      math(EXPR from "${candidate} - ${reach_before}")
      math(EXPR to "${candidate} + ${reach_after}")
      if(from LESS 0)
        set(from 0)
      endif()
      if(to GREATER last)
        set(to ${last})
      endif()
      set(highest TRUE)
      foreach(j RANGE ${from} ${to})
        list(GET keys ${j} other)
        if(NOT j EQUAL candidate AND NOT key GREATER other)
          set(highest FALSE)
          break()
        endif()
      endforeach()
      if(highest)
        list(APPEND starts ${i})
      endif()
    endforeach()
  endif()

  # A short first or last batch joins its neighbour.
  list(LENGTH starts batch_count)
  if(batch_count GREATER 1)
    list(GET starts 1 second)
    if(second LESS reach_before)
      list(REMOVE_AT starts 1)
    endif()
  endif()
  list(LENGTH starts batch_count)
  if(batch_count GREATER 1)
    list(GET starts -1 final)
    math(EXPR final_size "${count} - ${final}")
    if(final_size LESS reach_before)
      list(REMOVE_AT starts -1)
    endif()
  endif()

  set(batches "")
  list(APPEND starts ${count})
  list(LENGTH starts bound_count)
  math(EXPR last_bound "${bound_count} - 2")
  foreach(b RANGE 0 ${last_bound})
    list(GET starts ${b} begin)
    math(EXPR next "${b} + 1")
    list(GET starts ${next} end)
    math(EXPR length "${end} - ${begin}")
    # A long batch becomes ceil(length / size) parts whose sizes differ by one at most.
    set(parts 1)
    math(EXPR longest "2 * ${size}")
    if(length GREATER longest)
      math(EXPR parts "(${length} + ${size} - 1) / ${size}")
    endif()
    set(part_begin ${begin})
    foreach(p RANGE 1 ${parts})
      math(EXPR part_end "${begin} + (${length} * ${p}) / ${parts}")
      math(EXPR part_length "${part_end} - ${part_begin}")
      list(SUBLIST sources ${part_begin} ${part_length} batch)
      list(JOIN batch "|" joined)
      list(APPEND batches "${joined}")
      set(part_begin ${part_end})
    endforeach()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# jx_unity_build(<target>): replaces the target's .cpp files by batch files that include them,
# JX_UNITY_BATCH_SIZE files each on average (see _jx_unity_batches). A file whose
# SKIP_UNITY_BUILD_INCLUSION property is set, and any other kind of source, is compiled on its
# own as before. Call it after the target's sources are all added. The files that may share a
# batch are listed in unity-sources/<target>.txt of the project's build folder, with or without
# JX_UNITY_BUILD.
function(jx_unity_build target)
  get_target_property(sources ${target} SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(kept "")
  set(batched "")
  set(listed "")
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT source MATCHES "\\.cpp$")
      list(APPEND kept ${source})
    else()
      list(APPEND batched ${source})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
      string(APPEND listed "${relative}\n")
    endif()
  endforeach()
  # The files that may share a batch, one path below the checkout a line, written with or
  # without batching: the tree test (tests/tree/FileLocalNameTest.cpp) checks that their
  # file-local names cannot meet in a batch.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/unity-sources/${target}.txt CONTENT "${listed}" @ONLY)
  if(NOT JX_UNITY_BUILD)
    return()
  endif()
  set(batches "")
  if(batched)
    _jx_unity_batches(batches ${JX_UNITY_BATCH_SIZE} ${batched})
  endif()

  set(batch_files "")
  # Each batch is one list element with its files separated by "|". Its file is named after its
  # first source (its path below the target's folder, "/" written as "-"), so a batch whose
  # files are unchanged keeps its name and its text.
  foreach(batch IN LISTS batches)
    string(REPLACE "|" ";" batch "${batch}")
    list(GET batch 0 first)
    file(RELATIVE_PATH name ${CMAKE_CURRENT_SOURCE_DIR} ${first})
    string(REGEX REPLACE "\\.cpp$" "" name "${name}")
    string(REPLACE "/" "-" name "${name}")
    set(batch_file ${batch_dir}/${name}.cpp)
    if(batch_file IN_LIST batch_files)
      message(FATAL_ERROR "jx_unity_build(${target}): two batches would be written to ${batch_file}")
    endif()
    set(content "// Written by CMake (cmake/JxUnityBuild.cmake): one compiler run for these files.\n")
    foreach(source IN LISTS batch)
      file(RELATIVE_PATH relative ${batch_dir} ${source})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
    list(APPEND batch_files ${batch_file})
  endforeach()
  # Batch files left from an earlier configure are not compiled; remove them to avoid confusion.
  file(GLOB stale ${batch_dir}/*.cpp)
  if(batch_files)
    list(REMOVE_ITEM stale ${batch_files})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
  # GCC warns about a class defined outside the file it compiles whose base or member has a type
  # of an unnamed namespace: a header's class would differ between the files that include it.
  # In a batch every source file is such an included file, each included exactly once.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
