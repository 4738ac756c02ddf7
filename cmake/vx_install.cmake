# What `cmake --install` puts in place: the two deliverables and the porting
# layer's library under lib/, the tools under bin/, the public headers under
# include/vxdevices/ (with the porting layer's public headers) and a pkg-config
# file for each deliverable.
include(GNUInstallDirs)

# The deliverables find libvxport.so beside them, the tools under ../lib.
set_target_properties(VelKorInstWizAx ScoutAx PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(vxsearch PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS VelKorInstWizAx ScoutAx vxport LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS vxsearch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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

# A pkg-config file finds the prefix from its own place, so the tree may be
# installed under any prefix (cmake --install --prefix DIR).
file(RELATIVE_PATH VX_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
foreach(lib VelKorInstWizAx ScoutAx)
  configure_file(cmake/pkgconfig/${lib}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
