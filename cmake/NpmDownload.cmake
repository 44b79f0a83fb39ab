# Downloads a package tarball from the npm registry into the build folder, checked against its
# npm integrity (SHA-512); an existing file with that hash is not downloaded again.
#
# murvo_download_npm_tarball(<url> <file> <sha512 hex>)

include_guard(GLOBAL)

function(murvo_download_npm_tarball url file sha512)
  file(DOWNLOAD ${url} ${file} EXPECTED_HASH SHA512=${sha512} TLS_VERIFY ON STATUS status)
  list(GET status 0 code)
  if(NOT code EQUAL 0)
    list(GET status 1 message)
    file(REMOVE ${file})
    message(FATAL_ERROR "Downloading ${url} failed: ${message}")
  endif()
endfunction()
