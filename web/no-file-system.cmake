# Fails when the module's JavaScript (FILE, before it is minified) holds a system call of
# Emscripten's file system. The module is linked without that file system, where such a
# call does nothing and reports success: every file of the program must go through its
# own files in memory (platform/file_io_web.cpp). FILE is removed, so the next build links
# the module again.
file(READ ${FILE} glue)
string(REGEX MATCHALL "___syscall_[a-z0-9_]+" calls "${glue}")
if(calls)
  list(REMOVE_DUPLICATES calls)
  file(REMOVE ${FILE})
  message(FATAL_ERROR "the web module calls the file system it does not have: ${calls}")
endif()
