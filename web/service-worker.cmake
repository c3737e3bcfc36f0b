# Writes SITE/sw.js from TEMPLATE: @FILES@ becomes the list of the cached files (FILES,
# separated by commas) and
# @VERSION@ a hash of their contents.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${hash}")
  string(APPEND list "  './${file}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
