# `cmake --install` puts the libraries, headers and a package config in place so
# that another project can say find_package(kro) and link kro::kro.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(layers GLOBAL PROPERTY KRO_LAYERS)
set(install_targets ${layers} kro)
if(TARGET kro_host)
  list(APPEND install_targets kro_host)
endif()
install(TARGETS ${install_targets} EXPORT kroTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/kro DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT kroTargets NAMESPACE kro:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kro)
configure_package_config_file(cmake/kroConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/kroConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kro)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/kroConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kroConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/kroConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kro)
