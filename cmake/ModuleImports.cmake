# cmake -D NM=<nm> -D MODULES=<module>,... [-D OWN_LIBRARIES=<regex>] -D OUT=<prefix> -P ModuleImports.cmake
# What the modules loaded by the program take from the program, from the
# modules' dynamic C++ symbols: OUT.ld, a linker script that makes the program
# link in from its static libraries what the modules call (EXTERN), and
# OUT.list, the dynamic list that exports to the modules those and the inline
# variables (static members) a module holds a copy of, so that both use the
# program's one. The toolkit's C symbols are left to the modules' own
# libraries, and so are the C++ ones whose names OWN_LIBRARIES matches (the
# namespace of a C++ library a module links); C++ ones of the standard
# library are the program's already. Files are replaced only when they
# change, so the program relinks only when a module takes something new.
string(REPLACE "," ";" modules "${MODULES}")
set(called)
set(shared)
foreach(module IN LISTS modules)
  execute_process(COMMAND ${NM} -D --format=posix ${module} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not list ${module}")
  endif()
  # One symbol a line: its name (with a version after "@"), its kind, where.
  string(REGEX MATCHALL "\n_Z[^ \n]* U" module_called "\n${listing}")
  string(REGEX MATCHALL "\n_Z[^ \n]* [Vu]" module_shared "\n${listing}")
  list(APPEND called ${module_called})
  list(APPEND shared ${module_shared})
endforeach()
list(TRANSFORM called REPLACE "^\n([^ @]*).*" "\\1")
list(TRANSFORM shared REPLACE "^\n([^ @]*).*" "\\1")
if(OWN_LIBRARIES)
  list(FILTER called EXCLUDE REGEX "${OWN_LIBRARIES}")
  list(FILTER shared EXCLUDE REGEX "${OWN_LIBRARIES}")
endif()
set(exported ${called} ${shared})
foreach(names called exported)
  list(REMOVE_DUPLICATES ${names})
  list(SORT ${names})
endforeach()
list(JOIN called "\n  " extern)
list(JOIN exported ";\n  " exported)
file(WRITE ${OUT}.ld.new "EXTERN(\n  ${extern}\n)\n")
file(WRITE ${OUT}.list.new "{\n  ${exported};\n};\n")
foreach(kind ld list)
  file(COPY_FILE ${OUT}.${kind}.new ${OUT}.${kind} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.${kind}.new)
endforeach()
