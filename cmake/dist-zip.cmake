# Makes the distribution ZIP from the staged folder, the same bytes from every build of
# one commit: its files in a fixed order, each with the same time, SOURCE_DATE_EPOCH
# (from the environment, else the time of the source tree's last commit, else 0; a ZIP
# holds no time before 1980, which zip then writes as 1980).
#   cmake -DSTAGE=<folder holding NAME> -DNAME=<folder> -DZIP=<file> -DSOURCE=<tree> -P dist-zip.cmake
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch 0)
endif()

file(GLOB files RELATIVE ${STAGE} ${STAGE}/${NAME}/*)
list(SORT files)
file(REMOVE ${ZIP})
# Info-ZIP's zip: -X leaves out the extra fields, which would hold each file's access and
# change times. Its entries hold local times; TZ=UTC makes them the same everywhere.
find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "zip not found (apt-get install zip)")
endif()
execute_process(COMMAND touch -d @${epoch} ${files} WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -q ${ZIP} ${files}
                  WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
