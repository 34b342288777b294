# Runs moc on the headers of a library that declare a Qt class (Q_OBJECT,
# Q_GADGET, Q_NAMESPACE) and writes one file that includes every output, for
# the library to compile (halvenda_moc in the top CMakeLists.txt). Run at
# build time with cmake -P:
#   -DMOC=moc -DPARAMETROS=file -DSALIDA=folder -DCABECERAS=a.h|b.h
# An output is made again only when its header is newer; the file of
# includes is written again only when an output was.
string(REPLACE "|" ";" cabeceras "${CABECERAS}")
set(incluye "")
set(rehecho FALSE)
foreach(cabecera ${cabeceras})
  file(STRINGS "${cabecera}" marcas REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
  if(NOT marcas)
    continue()
  endif()
  get_filename_component(nombre "${cabecera}" NAME_WE)
  set(salida "${SALIDA}/moc_${nombre}.cpp")
  if(NOT EXISTS "${salida}" OR "${cabecera}" IS_NEWER_THAN "${salida}")
    execute_process(COMMAND "${MOC}" "@${PARAMETROS}" -o "${salida}" "${cabecera}" RESULT_VARIABLE resultado)
    if(resultado)
      message(FATAL_ERROR "moc failed on ${cabecera}")
    endif()
    set(rehecho TRUE)
  endif()
  string(APPEND incluye "#include \"moc_${nombre}.cpp\"\n")
endforeach()
if(incluye STREQUAL "")
  set(incluye "// No header of this library declares a Qt class.\n")
endif()
set(todas "${SALIDA}/mocs.cpp")
set(anterior "")
if(EXISTS "${todas}")
  file(READ "${todas}" anterior)
endif()
if(rehecho OR NOT anterior STREQUAL incluye)
  file(WRITE "${todas}" "${incluye}")
endif()
file(TOUCH "${SALIDA}/mocs.stamp")
