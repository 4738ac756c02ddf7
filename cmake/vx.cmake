# Helpers shared by the folders.

# vx_deliverable(target part...): a deliverable built of the given static
# libraries (in any order), each of them whole: the exported plain
# functions, the embedded resources and the objects that register
# themselves at load go in although nothing in the deliverable calls them.
# The parts are linked as targets, so their usage requirements (include
# folders, the libraries they need) flow to the deliverable. It exports only
# what the sources mark VX_EXPORT, binds its own symbols first (two
# deliverables in one process never cross), and is never unmapped while its
# worker threads run.
function(vx_deliverable target)
  set_target_properties(${target} PROPERTIES PREFIX "lib")
  # Only the parts that no other part links are linked by name: CMake then
  # puts each part once on the link line, after all that link it. (A part
  # named before one that links it would be named again after that one, and
  # a whole library named twice defines its symbols twice.)
  set(below)
  foreach(part ${ARGN})
    set(kind "")
    if(TARGET ${part})
      get_target_property(kind ${part} TYPE)
    endif()
    if(NOT kind STREQUAL "STATIC_LIBRARY")
      message(FATAL_ERROR "vx_deliverable(${target}): ${part} is not a static library")
    endif()
    _vx_linked_targets(${part} below)
  endforeach()
  set(tops ${ARGN})
  if(below)
    list(REMOVE_ITEM tops ${below})
  endif()
  target_link_libraries(${target} PRIVATE ${tops})
  list(JOIN ARGN "," parts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${parts}")
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,-z,nodelete)
  # clang links its sanitizer run-times into programs only: a library of the
  # fuzz build leaves their symbols to the program that loads it.
  if(NOT VX_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# _vx_linked_targets(target VAR): appends to VAR the targets that target
# links, directly or through others.
function(_vx_linked_targets target var)
  set(out ${${var}})
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  if(links)
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link} AND NOT link IN_LIST out)
        list(APPEND out ${link})
        _vx_linked_targets(${link} out)
      endif()
    endforeach()
  endif()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# vx_add_resources(target NAME TYPE file [NAME TYPE file ...]): embeds the
# files into the target at build time. Its module registers them with the
# porting layer when it loads, so FindResourceA(VX_THIS_MODULE(), NAME,
# TYPE) in code of the target, or of a program or library that a static
# target is linked into, finds them. A static target makes every link that
# uses it pull the resources in.
function(vx_add_resources target)
  set(args ${ARGN})
  list(LENGTH args n)
  math(EXPR rest "${n} % 3")
  if(n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "vx_add_resources(${target}): NAME TYPE file triples expected")
  endif()
  get_property(count TARGET ${target} PROPERTY VX_RESOURCE_SETS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR next "${count} + 1")
  set_property(TARGET ${target} PROPERTY VX_RESOURCE_SETS ${next})
  string(MAKE_C_IDENTIFIER "vxres_${target}_${count}" id)
  set(asm "")
  set(decl "")
  set(rows "")
  set(files "")
  set(i 0)
  while(i LESS n)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET args ${i} rname)
    list(GET args ${j} rtype)
    list(GET args ${k} rfile)
    get_filename_component(rfile "${rfile}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS "${rfile}")
      message(FATAL_ERROR "vx_add_resources(${target}): no file ${rfile}")
    endif()
    list(APPEND files "${rfile}")
    string(REPLACE "\\" "\\\\\\\\" qfile "${rfile}")
    string(REPLACE "\"" "\\\\\\\"" qfile "${qfile}")
    if(NOT rname MATCHES "^[A-Za-z0-9_.-]+$" OR NOT rtype MATCHES "^[A-Za-z0-9_.-]+$")
      message(FATAL_ERROR "vx_add_resources(${target}): name and type are letters, digits, _ . -")
    endif()
    string(LENGTH "${rname}" nlen)
    string(LENGTH "${rtype}" tlen)
    math(EXPR r "${i} / 3")
    set(s "${id}_${r}")
    # A record the file reader finds from the section headers alone.
    string(APPEND asm "    \".balign 8\\n.ascii \\\"VXRS\\\"\\n.long ${nlen}, ${tlen}, 0\\n.quad ${s}_end - ${s}\\n\"\n")
    string(APPEND asm "    \".asciz \\\"${rname}\\\"\\n.asciz \\\"${rtype}\\\"\\n.balign 8\\n\"\n")
    string(APPEND asm "    \".globl ${s}\\n.hidden ${s}\\n${s}:\\n.incbin \\\"${qfile}\\\"\\n\"\n")
    string(APPEND asm "    \".globl ${s}_end\\n.hidden ${s}_end\\n${s}_end:\\n.byte 0\\n\"\n")
    string(APPEND decl "extern \"C\" VX_RES_HIDDEN const unsigned char ${s}[], ${s}_end[];\n")
    string(APPEND rows "    {\"${rname}\", \"${rtype}\", ${s}, ${s}_end},\n")
    math(EXPR i "${i} + 3")
  endwhile()
  set(src "${CMAKE_CURRENT_BINARY_DIR}/${id}.cpp")
  file(WRITE "${src}.in"
"// Generated by vx_add_resources for ${target}: the embedded files.
#include \"win/win_module.h\"

#define VX_RES_HIDDEN __attribute__((visibility(\"hidden\")))

__asm__(\".pushsection vxres,\\\"a\\\",@progbits\\n\"
${asm}    \".popsection\\n\");

${decl}
// Makes a link that uses a static library pull this object in.
extern \"C\" VX_RES_HIDDEN const char ${id}_anchor = 0;

namespace {
const VxResourceEntry Table[] = {
${rows}};
struct Registration {
    Registration() { VxRegisterResources(Table, sizeof Table / sizeof Table[0]); }
    ~Registration() { VxUnregisterResources(Table); }
} TheRegistration;
} // namespace
")
  configure_file("${src}.in" "${src}" COPYONLY)
  target_sources(${target} PRIVATE "${src}")
  set_source_files_properties("${src}" TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${files}")
  if(TARGET vxport)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:vxport,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    target_link_options(${target} INTERFACE "LINKER:-u,${id}_anchor")
  endif()
endfunction()
