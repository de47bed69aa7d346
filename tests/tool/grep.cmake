# kro grep: the library's pattern language over lines, grep's options and
# exit codes, and the token listing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A CR before the LF is printed but not matched (abc$ still matches); the
# last line has no LF.
file(WRITE ${WORK}/log "ERROR disk abc\r\nok 12:30:01\nError net\nlast ERROR")
file(WRITE ${WORK}/other "nothing here\n")

function(kro_grep args)
  # Read back in hexadecimal: CMake turns CR LF into LF in text.
  execute_process(COMMAND ${KRO} grep ${args} OUTPUT_FILE ${WORK}/stdout ERROR_VARIABLE err
                  RESULT_VARIABLE rc WORKING_DIRECTORY ${WORK})
  file(READ ${WORK}/stdout out)
  file(READ ${WORK}/stdout outhex HEX)
  set(outhex "${outhex}" PARENT_SCOPE)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# args | exit code | standard output
set(cases
  "ERROR log|0|ERROR disk abc\r\nlast ERROR\n"
  "-i -n error log|0|1:ERROR disk abc\r\n3:Error net\n4:last ERROR\n"
  "-in error log|0|1:ERROR disk abc\r\n3:Error net\n4:last ERROR\n"
  "abc$ log|0|ERROR disk abc\r\n"
  "[0-9][0-9]:[0-9]+ log|0|ok 12:30:01\n"
  "-c -v ERROR log other|0|log:2\nother:1\n"
  "-c zzz log|1|0\n"
  "zzz log other|1|"
  "-n here log other|0|other:1:nothing here\n"
  "-- -v log|1|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 args)
  list(GET parts 1 want_rc)
  list(LENGTH parts n)
  set(want_out "")
  if(n GREATER 2)
    list(GET parts 2 want_out)
  endif()
  separate_arguments(args UNIX_COMMAND "${args}")
  kro_grep("${args}")
  string(HEX "${want_out}" want_hex)
  if(NOT rc EQUAL want_rc OR NOT outhex STREQUAL want_hex)
    message(FATAL_ERROR "kro grep ${args}: rc=${rc} out='${out}' err='${err}'")
  endif()
endforeach()

# Standard input without FILE and as "-".
foreach(args "net" "net;-")
  execute_process(COMMAND ${KRO} grep ${args} INPUT_FILE ${WORK}/log OUTPUT_VARIABLE out
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "Error net\n")
    message(FATAL_ERROR "kro grep ${args} < log: rc=${rc} out='${out}'")
  endif()
endforeach()

# A malformed pattern: its message and code, exit 2.
kro_grep("ab[c;log")
if(NOT rc EQUAL 2 OR NOT out STREQUAL ""
   OR NOT err STREQUAL "kro: grep: STRINGL: error in regular expression - mismatch of set brackets (code 6)\n")
  message(FATAL_ERROR "bad pattern: rc=${rc} out='${out}' err='${err}'")
endif()

# An unreadable file is reported and the others still searched: exit 2.
kro_grep("net;missing;log")
if(NOT rc EQUAL 2 OR NOT out STREQUAL "log:Error net\n" OR NOT err MATCHES "^kro: grep: cannot read missing")
  message(FATAL_ERROR "missing file: rc=${rc} out='${out}' err='${err}'")
endif()

# The token list, also for a pattern that does not compile.
kro_grep("--tokens;a.*b[0-9]+c?")
if(NOT rc EQUAL 0 OR NOT out STREQUAL
   " taNormal: a\n  taMult0: (anychar) \n taNormal: b\n  taMult1: (set) 0123456789\n   taOpti: (string) c\nno errors\n")
  message(FATAL_ERROR "--tokens: rc=${rc} out='${out}' err='${err}'")
endif()
kro_grep("--tokens;a)")
if(NOT rc EQUAL 2 OR NOT out MATCHES "mismatch of group brackets\n$")
  message(FATAL_ERROR "--tokens a): rc=${rc} out='${out}'")
endif()

# Argument errors exit 2.
foreach(args "" "-x;a;log" "--tokens;a;log")
  kro_grep("${args}")
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^kro: grep")
    message(FATAL_ERROR "kro grep ${args}: rc=${rc} err='${err}'")
  endif()
endforeach()
