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
string(REPLACE "." "," LUNAVEL_VERSION_COMMAS "${PROJECT_VERSION}")
