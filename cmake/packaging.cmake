# The Debian package, made by `cpack -G DEB` from a Release build: see scripts/package.
set(CPACK_PACKAGE_NAME algaradix)
set(CPACK_PACKAGE_VENDOR "Les Vanneurs Kamikazes")
set(CPACK_PACKAGE_CONTACT "Les Vanneurs Kamikazes <algaradix@vanneurs.test>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vanneurs.test/algaradix/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME algaradix)  # replaced by Debian's own name below

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without these fonts the window's texts lose their look and run out of their places; without
# xdg-utils "?" opens nothing; without xclip the insult copied leaves the clipboard at Quitter.
# Qt's X11 platform comes with libqt6gui6, which shlibdeps finds. On Wayland, wl-clipboard keeps
# the copied insult as xclip does on X11.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-comic-neue, xdg-utils, xclip")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, wl-clipboard")
# The synopsis is the project's description; this is the extended one, which CPack indents.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Algaradix assembles a random insult from twelve built-in word tables at the
click of a button and shows it in a text box that may be edited. The
insults are in French and meant as a joke between friends.
.
Copy/Save puts the insult on the clipboard and appends it to the journal
Insultes.txt, in Windows-1252, in the working directory.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
