# What `cmake --install` puts in place: the two deliverables and the porting
# layer's library under lib/, the tools under bin/, the public headers under
# include/vxdevices/ (with the porting layer's COM headers) and a pkg-config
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

# The COM servers' headers, and the porting layer's headers that they
# include, in the same folders relative to each other as in port/.
install(FILES include/ScoutAx.h include/VelKorInstWizAx.h port/com/vxcom.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices)
install(FILES port/com/com_api.h port/com/com_auto.h port/com/com_base.h port/com/com_connect.h
              port/com/com_dispatch.h port/com/com_error.h port/com/com_iface.h port/com/com_tlb.h port/com/com_unknown.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices/com)
install(FILES port/reg/vxreg.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices/reg)
install(FILES port/win/vxwin.h port/win/win_module.h port/win/win_msg.h port/win/win_shell.h
              port/win/win_types.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vxdevices/win)

# A pkg-config file finds the prefix from its own place, so the tree may be
# installed under any prefix (cmake --install --prefix DIR).
file(RELATIVE_PATH VX_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
foreach(lib VelKorInstWizAx ScoutAx)
  configure_file(cmake/pkgconfig/${lib}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
