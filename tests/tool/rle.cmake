# kro rle: a file survives encode + decode; a cut-off coded stream fails with
# exit 1 and leaves an existing output file untouched; links are written
# through and a read-only output is refused.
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

# OUT as a symbolic link is written through: a chain of relative links
# (the second resolved from its own folder) and a dangling link both end at
# the real file, and the links stay links.
file(MAKE_DIRECTORY ${WORK}/sub)
file(WRITE ${WORK}/sub/real "old")
file(CREATE_LINK sub/hop ${WORK}/chain SYMBOLIC)
file(CREATE_LINK real ${WORK}/sub/hop SYMBOLIC)
file(CREATE_LINK sub/fresh ${WORK}/dangling SYMBOLIC)
foreach(link chain dangling)
  kro_rle(encode plain ${link})
  if(NOT rc EQUAL 0 OR NOT IS_SYMLINK ${WORK}/${link})
    message(FATAL_ERROR "encode onto the link ${link}: rc=${rc} err='${err}'")
  endif()
endforeach()
foreach(written sub/real sub/fresh)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/coded ${WORK}/${written}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${written} did not receive the coded data")
  endif()
endforeach()
if(NOT IS_SYMLINK ${WORK}/sub/hop)
  message(FATAL_ERROR "the inner link sub/hop was replaced")
endif()
file(GLOB leftovers ${WORK}/*.kro-* ${WORK}/sub/*.kro-*)
if(leftovers)
  message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()

# A read-only OUT is refused although its folder would allow replacing it.
# Root may write any file, so as root the run is made by an ordinary user
# in a folder open to everybody.
file(MAKE_DIRECTORY ${WORK}/open)
file(WRITE ${WORK}/open/locked "precious")
file(CHMOD ${WORK}/open PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_WRITE
     GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
file(CHMOD ${WORK}/open/locked PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
file(CREATE_LINK locked ${WORK}/open/to-locked SYMBOLIC)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_user)
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(SETPRIV)
    set(as_user ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
  else()
    message(STATUS "running as root without setpriv: read-only output not checked")
  endif()
endif()
if(as_user OR NOT uid STREQUAL "0")
  foreach(out locked to-locked)
    execute_process(COMMAND ${as_user} ${KRO} rle encode ../plain ${out}
                    WORKING_DIRECTORY ${WORK}/open RESULT_VARIABLE rc ERROR_VARIABLE err)
    file(READ ${WORK}/open/locked kept)
    if(NOT rc EQUAL 1 OR NOT err MATCHES "^kro: rle: cannot write ${out}: Permission denied\n$"
       OR NOT kept STREQUAL "precious" OR NOT IS_SYMLINK ${WORK}/open/to-locked)
      message(FATAL_ERROR "read-only ${out}: rc=${rc} err='${err}' kept='${kept}'")
    endif()
  endforeach()
  file(GLOB leftovers ${WORK}/open/*.kro-*)
  if(leftovers)
    message(FATAL_ERROR "temporary files left behind: ${leftovers}")
  endif()
endif()
