# The Windows cross build (cmake/mingw-w64.cmake): Oniguruma, libjpeg-turbo
# and OpenSSL come from scripts/build-windows-deps.sh, GoogleTest is built
# from Debian's googletest sources with the same compiler.
set(ZEPH_WINDOWS_DEPS "" CACHE PATH "Where scripts/build-windows-deps.sh installed the libraries")
if(NOT ZEPH_WINDOWS_DEPS)
  message(FATAL_ERROR "Set ZEPH_WINDOWS_DEPS to the folder of scripts/build-windows-deps.sh")
endif()

add_library(zeph_onig STATIC IMPORTED)
set_target_properties(zeph_onig PROPERTIES
  IMPORTED_LOCATION ${ZEPH_WINDOWS_DEPS}/lib/libonig.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZEPH_WINDOWS_DEPS}/include
  INTERFACE_COMPILE_DEFINITIONS ONIG_STATIC)
add_library(PkgConfig::ONIG ALIAS zeph_onig)
add_library(zeph_jpeg STATIC IMPORTED)
set_target_properties(zeph_jpeg PROPERTIES
  IMPORTED_LOCATION ${ZEPH_WINDOWS_DEPS}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZEPH_WINDOWS_DEPS}/include)
add_library(JPEG::JPEG ALIAS zeph_jpeg)
add_library(zeph_crypto STATIC IMPORTED)
set_target_properties(zeph_crypto PROPERTIES
  IMPORTED_LOCATION ${ZEPH_WINDOWS_DEPS}/lib/libcrypto.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZEPH_WINDOWS_DEPS}/include
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;advapi32;user32")
add_library(OpenSSL::Crypto ALIAS zeph_crypto)
add_library(zeph_ssl STATIC IMPORTED)
set_target_properties(zeph_ssl PROPERTIES
  IMPORTED_LOCATION ${ZEPH_WINDOWS_DEPS}/lib/libssl.a
  INTERFACE_LINK_LIBRARIES zeph_crypto)
add_library(OpenSSL::SSL ALIAS zeph_ssl)

# One self-contained program per test folder: no runtime DLLs to find.
add_link_options(-static)

set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Windows 7 and later (WSAPoll, inet_pton); no min and max macros.
add_compile_definitions(_WIN32_WINNT=0x0601 NOMINMAX)
