# Copies of the core's sources with every CP932-encodable non-ASCII character written as
# octal escapes of its Shift-JIS bytes (cp932_literals.py), for compilers that cannot
# convert string literals themselves. Sets reelbo_cp932_root and the target
# reelbo_cp932_sources, which makes every copy before anything is compiled.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(reelbo_cp932_root ${CMAKE_BINARY_DIR}/cp932-src)
set(reelbo_cp932_outputs)
foreach(dir platform engine settings presets report ui web)
  file(GLOB files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    set(out ${reelbo_cp932_root}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cp932_literals.py ${file} ${out}
      DEPENDS ${file} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cp932_literals.py
      VERBATIM)
    list(APPEND reelbo_cp932_outputs ${out})
  endforeach()
endforeach()
add_custom_target(reelbo_cp932_sources DEPENDS ${reelbo_cp932_outputs})
