# Helpers shared by the folders.

# vx_glob(VAR dir...): the C and C++ sources of the given folders (only for
# folders whose file lists are still growing; a library's folder lists its files).
function(vx_glob var)
  set(out)
  foreach(d ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.c ${d}/*.cpp)
    list(APPEND out ${s})
  endforeach()
  list(SORT out)
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# vx_deliverable(target lib...): a deliverable made of all the object files of
# the given static libraries. It exports only what the sources mark
# VX_EXPORT, binds its own symbols first (two deliverables in one process
# never cross), and is never unmapped while its worker threads run.
function(vx_deliverable target)
  set_target_properties(${target} PROPERTIES PREFIX "lib")
  foreach(lib ${ARGN})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(${target} PRIVATE vxport Threads::Threads ${CMAKE_DL_LIBS})
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,-z,nodelete -Wl,--no-undefined)
endfunction()
