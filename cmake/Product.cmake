# The program's names, version and web address: the one place they are set.
# They reach lunavel/product.h (the windows and Qt's application metadata),
# the Windows version record, the desktop entry, the metainfo and the package.
set(LUNAVEL_WEB_ADDRESS "https://lunavel.example.org" CACHE STRING
    "The maker's web address (a reserved example domain until the project has its own)")
set(LUNAVEL_APP_ID "org.example.lunavel")           # desktop entry, metainfo, Wayland app id
set(LUNAVEL_TITLE "${PROJECT_DESCRIPTION}")          # Сонник Lunavel
set(LUNAVEL_INTERNAL_NAME "${PROJECT_NAME}")         # Lunavel
set(LUNAVEL_PRODUCT_NAME "${LUNAVEL_TITLE} v. ${PROJECT_VERSION}")
set(LUNAVEL_COMMENT "Толкователь снов")
set(LUNAVEL_MAIN_CAPTION "СОННИК ${LUNAVEL_INTERNAL_NAME} v. ${PROJECT_VERSION}")   # the main window
set(LUNAVEL_ABOUT_BOX_TITLE " ${LUNAVEL_INTERNAL_NAME} v. ${PROJECT_VERSION}")     # the about window's frame
string(REPLACE "." "," LUNAVEL_VERSION_COMMAS "${PROJECT_VERSION}")

# lunavel/product.h, for the program's code: link lunavel_product.
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.h.in ${PROJECT_BINARY_DIR}/include/lunavel/product.h)
add_library(lunavel_product INTERFACE)
target_include_directories(lunavel_product INTERFACE ${PROJECT_BINARY_DIR}/include)
