# jx_header_dirs(<out-var> <root>): every folder under <root> that holds a header, so that
# "#include \"JXModel.h\"" works for every header of a library whatever its subfolder.
function(jx_header_dirs out root)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  set(dirs ${root})
  foreach(h IN LISTS headers)
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()
