# `cmake --install build --prefix P`: the shared library, the three modules, their filter
# manifest and the 16-bit module's resource folder under P/lib/krv7/ (the modules find the
# library through their $ORIGIN run path), krvhost and krv-uninstall under P/bin/, the language
# pack under P/share/Tavrin/ (where the suite looks for it in the system's data folders), and
# last P/lib/krv7/install-manifest.txt, which krv-uninstall removes by.
#
# Every folder an installed file goes into is listed in KRV_INSTALL_FOLDERS: the manifest
# names those the install created, and an install into a folder missing from it stops.
set(krv_install_lib lib/krv7)
set(krv_install_bundle ${krv_install_lib}/KRV7_AE_16Bit_64.bundle)
set(KRV_INSTALL_FOLDERS bin lib ${krv_install_lib} ${krv_install_bundle} ${krv_install_bundle}/Contents
    ${krv_install_bundle}/Contents/Resources share share/Tavrin)
set(krv_install_script ${PROJECT_SOURCE_DIR}/cmake/InstallManifest.cmake)

install(CODE "cmake_policy(SET CMP0011 NEW)
set(KRV_INSTALL_FOLDERS \"${KRV_INSTALL_FOLDERS}\")
set(KRV_INSTALL_STEP begin)
include(\"${krv_install_script}\")")

install(TARGETS KRV7_Common_64_AE KRV7_AE_Float_64 KRV7_AE_8Bit_64 KRV7_AE_16Bit_64
        LIBRARY DESTINATION ${krv_install_lib})
if(TARGET krvhost_filters)
  install(FILES ${PROJECT_BINARY_DIR}/KRV7_filters.txt DESTINATION ${krv_install_lib})
endif()
install(DIRECTORY ${PROJECT_BINARY_DIR}/KRV7_AE_16Bit_64.bundle DESTINATION ${krv_install_lib})
if(TARGET krvhost)
  install(TARGETS krvhost RUNTIME DESTINATION bin)
endif()
install(TARGETS krv-uninstall RUNTIME DESTINATION bin)
install(FILES "${PROJECT_SOURCE_DIR}/resources/lang/Tavrin Language Pack.ecs" DESTINATION share/Tavrin)

install(CODE "set(KRV_INSTALL_STEP end)
include(\"${krv_install_script}\")")
