# The Debian package: `cpack -G DEB` in the build folder (after a build)
# writes korvante_<version>_<arch>.deb from what `cmake --install` installs
# under /usr. The dependencies come from the binaries (dpkg-shlibdeps), the
# version from project().
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvante)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Amek Tobrin")
set(CPACK_PACKAGE_CONTACT "Amek Tobrin <korvante@amektobrin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture to 3D relief converter for CAD and 3D printing")
# The long description; CPack puts the summary above it and indents it as
# Debian wants (an empty line starts a paragraph).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "KORVANTE turns a picture (BMP, JPEG or PNG) into a 3D relief: the brightness
of every pixel becomes a height. The relief can stand on or sink into a
closed box and is saved as IGES for CAD systems or as STL (ASCII or binary)
for 3D printers, for signs, stamps and lithophanes.

The package holds the desktop program with its 3D preview and korvante-cli,
the same conversion from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.amektobrin.example/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders as dpkg makes them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
