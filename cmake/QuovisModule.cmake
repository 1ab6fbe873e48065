# What every target of the project shares, and the one way a library module
# is declared.
#
# quovis_includes carries the include root: every header is named from the
# top of the source tree ("common/Task.h"). It is an INTERFACE target that
# each module links PUBLIC, so a module's dependants get the root from the
# module they link whatever that module links in turn; no module has to
# lend its own include directories to the others, and a module that links
# no other module (desktop, media) still passes the root on.
#
# quovis_warnings carries the compile warnings. Modules link it PRIVATE, so
# the flags build the module's own sources and are not handed on; the
# programs, the tests and the benchmarks link it too.

add_library(quovis_includes INTERFACE)
target_include_directories(quovis_includes INTERFACE ${PROJECT_SOURCE_DIR})

add_library(quovis_warnings INTERFACE)
target_compile_options(quovis_warnings INTERFACE -Wall -Wextra)
if(QUOVIS_WERROR)
  target_compile_options(quovis_warnings INTERFACE -Werror)
endif()

# quovis_module(<name> SOURCES <file>... [DEPS <target>...] [QT])
#
# A static library of the given sources. DEPS names every module or
# package the module's own sources use; they are linked PUBLIC, as the
# module's headers name their types. QT turns on moc and rcc for a module of
# windows; the cores never pass it.
function(quovis_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "SOURCES;DEPS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quovis_module(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "quovis_module(${name}): no SOURCES")
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC quovis_includes ${arg_DEPS})
  target_link_libraries(${name} PRIVATE quovis_warnings)
  if(arg_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()
