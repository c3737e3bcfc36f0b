# Writes SITE/sw.js from TEMPLATE: @FILES@ becomes the list of the cached files (FILES,
# separated by commas), each with the SHA-256 of its contents, @INDEX_HASH@ that of
# index.html (served for the site's folder) and @VERSION@ a hash of them all.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${hash}")
  string(APPEND list "  ['./${file}', '${hash}'],\n")
endforeach()
file(SHA256 ${SITE}/index.html INDEX_HASH)
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
