# Writes a linker dynamic list of every symbol a loadable module names, so that the
# program exports only what the module may bind to instead of all its symbols (a dynamic
# symbol table of hundreds of names, not tens of thousands). Defined symbols are kept
# as well as undefined ones: a module's copy of an inline function's static or a
# template's data stays one object with the program's.
#
#   cmake -DNM=<nm> -DMODULE=<module.so> -DOUTPUT=<list> -P ModuleExports.cmake
#
# The list is rewritten only when it changes, so the program is linked again only then.
execute_process(COMMAND "${NM}" --dynamic --portability "${MODULE}"
                OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the dynamic symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" rows "${table}")
set(names "")
foreach(row IN LISTS rows)
  # "name[@version] type [value size]"
  if(row MATCHES "^([^ @]+)(@[^ ]*)? ")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "${MODULE} names no dynamic symbols")
endif()
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  \"${name}\";\n")
endforeach()
string(APPEND text "};\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
