# kro rle: a file survives encode + decode; a cut-off coded stream fails with
# exit 1 and leaves an existing output file untouched.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

string(REPEAT "a" 1000 runA)
string(REPEAT "xyz" 700 noise)
file(WRITE ${WORK}/plain "${runA}${noise}bb${runA}c\n")

function(kro_rle mode in out)
  execute_process(COMMAND ${KRO} rle ${mode} ${in} ${out} ERROR_VARIABLE err RESULT_VARIABLE rc
                  WORKING_DIRECTORY ${WORK})
  set(rc ${rc} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

kro_rle(encode plain coded)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "encode: rc=${rc} err='${err}'")
endif()
file(SIZE ${WORK}/plain plainSize)
file(SIZE ${WORK}/coded codedSize)
if(NOT codedSize LESS plainSize)
  message(FATAL_ERROR "runs were not compressed: ${codedSize} >= ${plainSize}")
endif()
kro_rle(decode coded restored)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/plain ${WORK}/restored
                RESULT_VARIABLE same)
if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
  message(FATAL_ERROR "decode: rc=${rc} err='${err}' same=${same}")
endif()

# The lead-in byte A5 in the data, alone, doubled and as a long run, must
# survive the round trip; the output files did not exist before, so they
# get 0666 less the umask like any newly created file.
execute_process(COMMAND sh -c "printf 'x\\245y\\245\\245z' > lead; for i in 1 2 3 4 5 6 7 8 9 10; do printf '\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245\\245' >> lead; done; printf '\\245' >> lead"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
file(SIZE ${WORK}/lead leadSize)
if(NOT rc EQUAL 0 OR NOT leadSize EQUAL 307)
  message(FATAL_ERROR "could not write the A5 sample: rc=${rc} size=${leadSize}")
endif()
execute_process(COMMAND sh -c "umask 027 && '${KRO}' rle encode lead lead.rle && '${KRO}' rle decode lead.rle lead.back"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/lead ${WORK}/lead.back
                RESULT_VARIABLE same)
if(NOT rc EQUAL 0 OR NOT same EQUAL 0)
  message(FATAL_ERROR "A5 round trip: rc=${rc} err='${err}' same=${same}")
endif()
execute_process(COMMAND stat -c %a ${WORK}/lead.rle ${WORK}/lead.back OUTPUT_VARIABLE modes)
if(NOT modes STREQUAL "640\n640\n")
  message(FATAL_ERROR "new output files got modes '${modes}', not 640")
endif()

# "aaaa" codes as the triple A5 04 61; its first two bytes end inside it.
file(WRITE ${WORK}/four "aaaa")
kro_rle(encode four four.rle)
file(READ ${WORK}/four.rle triple)
string(SUBSTRING "${triple}" 0 2 cut)
file(WRITE ${WORK}/cut.rle "${cut}")
file(WRITE ${WORK}/keep "precious")
kro_rle(decode cut.rle keep)
file(READ ${WORK}/keep kept)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^kro: rle: .*cut.rle: the coded stream ends inside a run"
   OR NOT kept STREQUAL "precious")
  message(FATAL_ERROR "cut stream: rc=${rc} err='${err}' kept='${kept}'")
endif()
file(GLOB leftovers ${WORK}/*.kro-*)
if(leftovers)
  message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()

# A missing input is an error too, and argument errors exit 2.
kro_rle(encode missing keep)
file(READ ${WORK}/keep kept)
if(NOT rc EQUAL 1 OR NOT kept STREQUAL "precious")
  message(FATAL_ERROR "missing input: rc=${rc} err='${err}'")
endif()
execute_process(COMMAND ${KRO} rle squeeze plain out RESULT_VARIABLE rc ERROR_QUIET
                WORKING_DIRECTORY ${WORK})
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "bad mode: rc=${rc}")
endif()
