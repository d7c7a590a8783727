# `cmake --install build [--prefix DIR]`: the program, the library, the header and the
# shipped data where a user finds them (bin/, lib/, include/, share/orvcore/).
include(GNUInstallDirs)
install(TARGETS orvcore LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/orvcore.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvcore)
# The effect catalogue with its named settings (ORV_IPLEffectCatalogue's text), as the built
# engine writes it, over the committed copy the tests hold equal to it.
install(FILES ${CMAKE_BINARY_DIR}/effects.json DESTINATION ${CMAKE_INSTALL_DATADIR}/orvcore)
install(FILES ${CMAKE_SOURCE_DIR}/docs/orvpaint.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(TARGETS orvpaint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed program finds the installed library beside it, wherever the prefix is.
set_target_properties(orvpaint PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
# The library looks for its data beside itself first, then here, then in the source tree
# (platform/data_folder.cpp); only that file takes the folders, so nothing else rebuilds.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/data_folder.cpp PROPERTIES COMPILE_DEFINITIONS
  "ORV_INSTALL_DATADIR=\"${CMAKE_INSTALL_FULL_DATADIR}/orvcore\";ORV_SOURCE_DATADIR=\"${CMAKE_SOURCE_DIR}/data\"")
target_link_libraries(orvcore_obj PUBLIC ${CMAKE_DL_LIBS})
if(TARGET orvstudio)
  install(TARGETS orvstudio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_target_properties(orvstudio PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(FILES ${CMAKE_SOURCE_DIR}/docs/orvstudio.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
