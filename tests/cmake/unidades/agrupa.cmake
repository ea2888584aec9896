# Groups the sources in FUENTE with cmake/unidades.py and checks the units:
# a name any declarator of a list defines (not only the first) keeps apart
# the sources that define it too; a source that clashes with none joins.
set(entrada "")
foreach(f lista ancho resto alto)
  string(APPEND entrada "t\t${FUENTE}/${f}.cpp\n")
endforeach()
file(WRITE ${DIR}/entrada.txt "${entrada}")
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${FUENTE} -- INPUT_FILE ${DIR}/entrada.txt
  OUTPUT_VARIABLE salida RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unidades.py failed")
endif()
set(esperado "t 0 ${FUENTE}/lista.cpp\nt 0 ${FUENTE}/alto.cpp\nt 1 ${FUENTE}/ancho.cpp\nt 1 ${FUENTE}/resto.cpp\n")
if(NOT salida STREQUAL esperado)
  message(FATAL_ERROR "units:\n${salida}expected:\n${esperado}")
endif()
