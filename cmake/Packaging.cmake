# Install components and their Debian packages: "plugin" (diagnosis-plugin, what a host vendor installs)
# and "demo" (diagnosis-plugin-demo: the stand-in libraries, diagnostics-host, profiles, translations).

# The example device profiles: the folder has no build of its own.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/devices/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/diagnostics-host/examples/devices COMPONENT demo
    FILES_MATCHING PATTERN "*.json" PATTERN "README.md")
# What scripts validate a --format json report against.
install(FILES ${CMAKE_SOURCE_DIR}/docs/diagnostics-report.schema.json
    DESTINATION ${CMAKE_INSTALL_DATADIR}/diagnostics-host COMPONENT demo)

# Each package's /usr/share/doc/<package>/: the copyright and the changelog, compressed as Debian does.
function(diag_package_docs component package)
    set(doc ${CMAKE_BINARY_DIR}/package-doc/${package})
    set(PACKAGE ${package})
    set(VERSION ${PROJECT_VERSION})
    set(MAINTAINER ${DIAG_MAINTAINER})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog @ONLY)
    add_custom_command(OUTPUT ${doc}/changelog.gz
        COMMAND gzip -9nf -k ${doc}/changelog
        DEPENDS ${doc}/changelog VERBATIM)
    add_custom_target(package-doc-${package} ALL DEPENDS ${doc}/changelog.gz)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diagnosis-plugin)
set(CPACK_PACKAGE_VENDOR "Diagnosis plugin developers")
set(DIAG_MAINTAINER "Diagnosis plugin developers <maintainers@diagnosis-plugin.org>")
set(CPACK_PACKAGE_CONTACT "${DIAG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DIAG_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
# The installed binaries carry no debug sections, so no build or source folder is named in them.
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL plugin demo)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The 32-bit build runs on a 64-bit machine, whose dpkg architecture CPack would otherwise take.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()

# Qt and the C/C++ runtime come from dpkg-shlibdeps. libcore.so.1 and libsdk.so.1 are the host's: found in
# the stage only to be skipped (they belong to no package there) and declared by the virtual package below,
# so the plugin never depends on the demo package by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${DIAG_STAGE_DIR}/lib)
set(DIAG_HOST_LIBRARIES_PACKAGE diagnostics-host-libs1)

diag_package_docs(plugin diagnosis-plugin)
diag_package_docs(demo diagnosis-plugin-demo)
# The manual page of the program the demo package puts on the PATH.
set(DIAG_MAN_PAGE ${CMAKE_BINARY_DIR}/package-doc/diagnostics-host.1.gz)
add_custom_command(OUTPUT ${DIAG_MAN_PAGE}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/diagnostics-host.1 > ${DIAG_MAN_PAGE}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/diagnostics-host.1)
add_custom_target(package-doc-man ALL DEPENDS ${DIAG_MAN_PAGE})
install(FILES ${DIAG_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)

set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME diagnosis-plugin)
set(CPACK_DEBIAN_PLUGIN_PACKAGE_DEPENDS ${DIAG_HOST_LIBRARIES_PACKAGE})
set(CPACK_COMPONENT_PLUGIN_DISPLAY_NAME "Diagnostics plugin")
set(CPACK_COMPONENT_PLUGIN_DESCRIPTION "Diagnostics plugin of the mobile-broadband connection manager
The plugin library and its configuration, installed under the host's plugin
library path (/usr/${DIAG_INSTALL_HOST_DIR}/plugins/DiagnosisPlugin/).
The host provides libcore.so.1 and libsdk.so.1 in
/usr/${DIAG_INSTALL_HOST_DIR}/lib/ and the virtual package
${DIAG_HOST_LIBRARIES_PACKAGE}.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME diagnosis-plugin-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_PROVIDES ${DIAG_HOST_LIBRARIES_PACKAGE})
# Qt's own translations give the file dialog and the standard buttons the chosen language.
set(CPACK_DEBIAN_DEMO_PACKAGE_RECOMMENDS "diagnosis-plugin, qttranslations5-l10n")
set(CPACK_COMPONENT_DEMO_DISPLAY_NAME "Diagnostics plugin demonstration host")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "Stand-in host for the diagnostics plugin, with a simulated device
Stand-ins of the host core library (libcore.so.1) and the device service
library (libsdk.so.1) with the device profile reader they share
(libdiag_profile.so.1), the diagnostics-host program that loads the plugin as
the host does, example device profiles
(/usr/${CMAKE_INSTALL_DATADIR}/diagnostics-host/examples/devices/) and
compiled translations. A host vendor does not need this package.")

# The Debian packages hold the Qt 5 build, the home platform's: a Qt 6 build installs, but makes no package.
if(NOT DIAG_QT_MAJOR STREQUAL "5")
    return()
endif()
include(CPack)
