# What `cmake --install` puts in place for a host developer:
#   lib/                            the two deliverables and libvxport.so
#   bin/                            vxsearch, vxregsvr, vxreg, vxcom and the example host vxwizard
#   include/vxdevices/              the public headers with the porting layer's public root
#   lib/cmake/VxDevices/            the CMake package: find_package(VxDevices CONFIG)
#   lib/pkgconfig/                  VelKorInstWizAx.pc, ScoutAx.pc, vxport.pc
#   share/doc/vxdevices/examples/   the example hosts and vxwizard's UI script
# `cmake --install DIR --strip` installs the same without debugging symbols.
include(CMakePackageConfigHelpers)

# The deliverables find libvxport.so beside them, the tools under ../lib
# (vxwizard loads the wizard library by name, from there too).
set(VX_INSTALLED_TOOLS vxsearch vxregsvr vxreg vxcom vxwizard)
set_target_properties(VelKorInstWizAx ScoutAx PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${VX_INSTALLED_TOOLS} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS VelKorInstWizAx ScoutAx vxport EXPORT VxDevicesTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${VX_INSTALLED_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(VX_PUBLIC_HEADERS
  include/vx_error.h
  include/vx_export.h
  include/vx_thread.h
  include/vxudps.h
  include/vxudps_messages.h
  include/vxxml.h
  include/vxxml_fields.h
)
install(FILES ${VX_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices)

# The COM servers' headers, and beside them the porting layer's public
# root (vxwin.h, vxreg.h, vxcom.h and their parts) that they include.
install(FILES include/ScoutAx.h include/VelKorInstWizAx.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices)
install(DIRECTORY port/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices)

# The examples a host developer copies, with the UI script of vxwizard.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES tools/vxwizard.ui DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The CMake package: imported targets VxDevices::VelKorInstWizAx,
# VxDevices::ScoutAx and VxDevices::vxport, found from the package's own
# place, so the installed tree may be moved.
set(VX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VxDevices)
install(EXPORT VxDevicesTargets NAMESPACE VxDevices:: DESTINATION ${VX_CMAKE_DIR})
configure_package_config_file(cmake/VxDevicesConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/cmake/VxDevicesConfig.cmake
                              INSTALL_DESTINATION ${VX_CMAKE_DIR})
# A 0.x release may change its interface with every minor version.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/VxDevicesConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cmake/VxDevicesConfig.cmake
              ${PROJECT_BINARY_DIR}/cmake/VxDevicesConfigVersion.cmake
        DESTINATION ${VX_CMAKE_DIR})

# The pkg-config files name the prefix of the install itself (the one
# `cmake --install --prefix` gives), so their paths read clean; a tree moved
# elsewhere is found with `pkg-config --define-prefix`. The folder names and
# the version are filled in now, the prefix when installing (each install
# writes its own copy, so installs into several prefixes may run at once).
set(VX_PC_PREFIX "@VX_PC_PREFIX@")
set(VX_PC_LIBS VelKorInstWizAx ScoutAx vxport)
foreach(lib ${VX_PC_LIBS})
  configure_file(cmake/pkgconfig/${lib}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc.in @ONLY)
endforeach()
install(CODE "
  get_filename_component(VX_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  string(MD5 vx_pc_dir \"\${VX_PC_PREFIX}\")
  set(vx_pc_dir \"${PROJECT_BINARY_DIR}/pkgconfig/\${vx_pc_dir}\")
  foreach(lib ${VX_PC_LIBS})
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/\${lib}.pc.in\" \"\${vx_pc_dir}/\${lib}.pc\" @ONLY)
    file(INSTALL DESTINATION \"\${VX_PC_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
         TYPE FILE FILES \"\${vx_pc_dir}/\${lib}.pc\")
  endforeach()")
