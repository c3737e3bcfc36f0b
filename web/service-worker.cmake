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
# The template's comment lines stay in the source: the worker goes out without them.
file(READ ${TEMPLATE} text)
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${SITE}/sw.js.new "${text}")
configure_file(${SITE}/sw.js.new ${SITE}/sw.js COPYONLY)
file(REMOVE ${SITE}/sw.js.new)
