# kro extract: scripts over files and standard input, the step budget, the
# output file and the exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/report1 "Sample A\nTotal: 1234.50 EUR\n")
file(WRITE ${WORK}/report2 "Sample B\nno sum\n")
file(WRITE ${WORK}/total.txt "find total:\niffound\ncopyrel 8\nendif\nifnotfound\ninsert none\nendif\ninsertbyte 10\n")
file(WRITE ${WORK}/endless.txt "label 1\ninsert x\nloop 1 0\n")

function(kro_extract args)
  execute_process(COMMAND ${KRO} extract ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Each file runs with a fresh state: the second run's search starts at its
# own beginning and finds nothing.
kro_extract("total.txt;report1;report2")
if(NOT rc EQUAL 0 OR NOT out STREQUAL " 1234.50\nnone\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "two reports: rc=${rc} out='${out}' err='${err}'")
endif()
execute_process(COMMAND ${KRO} extract total.txt INPUT_FILE ${WORK}/report1 OUTPUT_VARIABLE out
                RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
if(NOT rc EQUAL 0 OR NOT out STREQUAL " 1234.50\n")
  message(FATAL_ERROR "standard input: rc=${rc} out='${out}'")
endif()

# A run stopped by its budget keeps what it wrote (label, then 2 lines per
# x), names the script line and exits 1; the next file still runs.
kro_extract("endless.txt;report1;--max-steps;30;report2")
string(REPEAT "x" 10 ten)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "${ten}${ten}${ten}"
   OR NOT err MATCHES "^kro: extract: report1: stopped at script line 3 after 30 steps .*report2: stopped")
  message(FATAL_ERROR "budget: rc=${rc} out='${out}' err='${err}'")
endif()

# -o writes the file; an unreadable input is reported, the others run.
kro_extract("total.txt;missing;report1;-o;out.txt")
file(READ ${WORK}/out.txt written)
if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT written STREQUAL " 1234.50\n"
   OR NOT err MATCHES "^kro: extract: cannot read missing")
  message(FATAL_ERROR "-o with a missing input: rc=${rc} out='${out}' written='${written}' err='${err}'")
endif()

# An unreadable script and bad arguments exit 2.
foreach(args "nothere.txt;report1" "" "total.txt;--max-steps;0" "total.txt;--max-steps"
        "total.txt;-x")
  kro_extract("${args}")
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^kro: extract")
    message(FATAL_ERROR "kro extract ${args}: rc=${rc} err='${err}'")
  endif()
endforeach()
