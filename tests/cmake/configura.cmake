# Configures the project in FUENTE with CASO into DIR and checks the outcome:
# configuring stops exactly when FALLA is 1, and the output matches ESPERADO.
file(REMOVE_RECURSE ${DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FUENTE} -B ${DIR} -G ${GENERADOR} -DCASO=${CASO} -DPARVEL_CMAKE=${PARVEL_CMAKE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
file(REMOVE_RECURSE ${DIR})
if(FALLA AND rc EQUAL 0)
  message(FATAL_ERROR "${CASO}: configuring went through; it must stop:\n${salida}")
elseif(NOT FALLA AND NOT rc EQUAL 0)
  message(FATAL_ERROR "${CASO}: configuring stopped; it must go through:\n${salida}")
endif()
if(NOT salida MATCHES "${ESPERADO}")
  message(FATAL_ERROR "${CASO}: the output lacks \"${ESPERADO}\":\n${salida}")
endif()
