# kro crc32 / crc16: check values, empty files, standard input, errors.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/digits "123456789")
file(WRITE ${WORK}/empty "")

function(expect_output args expected)
  execute_process(COMMAND ${KRO} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  WORKING_DIRECTORY ${WORK})
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}")
    message(FATAL_ERROR "kro ${args}: rc=${rc} out='${out}' err='${err}'")
  endif()
endfunction()

expect_output("crc32;digits;empty" "CBF43926  digits\n00000000  empty\n")
expect_output("crc16;--xmodem;digits" "31C3  digits\n")
expect_output("crc16;--ccitt;digits;empty" "29B1  digits\nFFFF  empty\n")

# '-' is standard input.
execute_process(COMMAND ${KRO} crc32 - INPUT_FILE ${WORK}/digits OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "CBF43926  -\n")
  message(FATAL_ERROR "kro crc32 -: rc=${rc} out='${out}'")
endif()
execute_process(COMMAND ${KRO} crc16 --ccitt - INPUT_FILE ${WORK}/digits OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "29B1  -\n")
  message(FATAL_ERROR "kro crc16 --ccitt -: rc=${rc} out='${out}'")
endif()

# A missing file is reported, the others are still checked, exit 1.
execute_process(COMMAND ${KRO} crc32 missing digits OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
if(NOT rc EQUAL 1 OR NOT out STREQUAL "CBF43926  digits\n" OR NOT err MATCHES "^kro: cannot read missing")
  message(FATAL_ERROR "missing file: rc=${rc} out='${out}' err='${err}'")
endif()

# Argument errors exit 2 with one line.
foreach(args "crc32" "crc16;digits" "crc16;--xmodem" "crc16;--sideways;digits")
  execute_process(COMMAND ${KRO} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  WORKING_DIRECTORY ${WORK})
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^kro: crc")
    message(FATAL_ERROR "kro ${args}: rc=${rc} err='${err}'")
  endif()
endforeach()
