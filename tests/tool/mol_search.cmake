# kro mol search: hits with their mappings, bond and ring comparison, bad
# records and stopped searches reported while the run goes on, the same
# output on any number of threads, and a bad query refused.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(oracle ${CMAKE_CURRENT_LIST_DIR}/../chemistry/data/oracle.sdf)
set(zero "    0.0000    0.0000    0.0000")
set(pyridine "pyridine\n  kro\n\n  6  6  0  0  0  0  0  0  0  0  0 V2000\n\
${zero} C   0  0\n${zero} C   0  0\n${zero} C   0  0\n${zero} N   0  0\n${zero} C   0  0\n\
${zero} C   0  0\n  1  2  2\n  2  3  1\n  3  4  2\n  4  5  1\n  5  6  2\n  6  1  1\nM  END\n")
set(carbonyl "carbonyl\n\n\n  2  1\n${zero} C   0  0\n${zero} O   0  0\n  1  2  2\nM  END\n")
set(ethane "ethane\n\n\n  2  1\n${zero} C   0  0\n${zero} C   0  0\n  1  2  1\nM  END\n")
set(ethanol "ethanol\n\n\n  3  2\n${zero} C   0  0\n${zero} C   0  0\n${zero} O   0  0\n\
  1  2  1\n  2  3  1\nM  END\n")
set(acetaldehyde "acetaldehyde\n\n\n  3  2\n${zero} C   0  0\n${zero} C   0  0\n${zero} O   0  0\n\
  1  2  1\n  2  3  2\nM  END\n")
set(cyclopropane "cyclopropane\n\n\n  3  3\n${zero} C   0  0\n${zero} C   0  0\n${zero} C   0  0\n\
  1  2  1\n  2  3  1\n  3  1  1\nM  END\n")
set(bad "bad\n\n\n  2  1\n${zero} C   0  0\n${zero} C   0  0\n  1 88  1\n$$$$\n")
file(WRITE ${WORK}/pyridine.mol "${pyridine}")
file(WRITE ${WORK}/carbonyl.mol "${carbonyl}")
file(WRITE ${WORK}/ethane.mol "${ethane}")
file(WRITE ${WORK}/small.sdf "${ethanol}$$$$\n${bad}${acetaldehyde}$$$$\n${cyclopropane}$$$$\n")

# run(<rc> <stdout> <stderr regex> <args...>)
function(run rc expected_out expected_err)
  execute_process(COMMAND ${KRO} mol search ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL rc)
    message(FATAL_ERROR "kro mol search ${ARGN}: rc=${r}, expected ${rc}; out='${out}' err='${err}'")
  endif()
  if(NOT expected_out STREQUAL "*" AND NOT out STREQUAL expected_out)
    message(FATAL_ERROR "kro mol search ${ARGN}:\n'${out}'\nexpected\n'${expected_out}'")
  endif()
  if(NOT err MATCHES "${expected_err}")
    message(FATAL_ERROR "kro mol search ${ARGN}: err='${err}', expected to match '${expected_err}'")
  endif()
endfunction()

# The molecules of the oracle file that hold pyridine (RDKit finds the same).
run(0 "19\tmorphine\n21\tpyridine\n22\tpyridine hydrochloride\n27\tquinoline\n" "^$"
    pyridine.mol ${oracle})
# With bond types the Kekule form counts: quinoline's pyridine ring is
# written the other way round.
run(0 "21\tpyridine\t1:1 2:2 3:3 4:4 5:5 6:6\n22\tpyridine hydrochloride\t1:1 2:2 3:3 4:4 5:5 6:6\n"
    "^$" pyridine.mol ${oracle} --map --bonds --jobs 1)
# Bond types; a bad record is reported and skipped, the run goes on.
set(bad_err "^kro: small.sdf: record 2 \\(line 18\\): bond line 1: atom 88 outside 1..2; skipped\n$")
run(1 "1\tethanol\n3\tacetaldehyde\n" "${bad_err}" carbonyl.mol small.sdf)
run(1 "3\tacetaldehyde\t1:2 2:3\n" "${bad_err}" carbonyl.mol small.sdf --bonds --map)
# Ring atoms on ring atoms, chain atoms on chain atoms.
run(1 "1\tethanol\n3\tacetaldehyde\n4\tcyclopropane\n" "${bad_err}" ethane.mol small.sdf)
run(1 "1\tethanol\n3\tacetaldehyde\n" "${bad_err}" ethane.mol small.sdf --rings)
# A search stopped by its bound is no "not found": it is reported, exit 1.
run(1 "" "^kro: [^\n]*oracle.sdf: record 19 \\(line [0-9]+\\): search stopped after 2 steps; no answer\n"
    pyridine.mol ${oracle} --max-steps 2)

# Many records: every thread count prints what one thread prints.
file(READ ${oracle} text)
string(REPEAT "${text}" 30 many)
file(WRITE ${WORK}/many.sdf "${many}${bad}${many}")
foreach(jobs 1 3)
  execute_process(COMMAND ${KRO} mol search pyridine.mol many.sdf --max-steps 8 --jobs ${jobs}
                  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out_${jobs} ERROR_VARIABLE err_${jobs}
                  RESULT_VARIABLE rc_${jobs})
endforeach()
if(NOT out_1 STREQUAL out_3 OR NOT err_1 STREQUAL err_3 OR NOT rc_1 EQUAL 1 OR NOT rc_3 EQUAL 1)
  message(FATAL_ERROR "--jobs 3 differs from --jobs 1 (rc ${rc_1}/${rc_3})")
endif()
if(NOT err_1 MATCHES "record 1501 \\(line [0-9]+\\): bond line 1" OR NOT out_1 MATCHES "\n1522\tpyridine\n")
  message(FATAL_ERROR "many.sdf: '${err_1}'")
endif()

# A bad query or bad arguments: exit 2, nothing searched.
file(WRITE ${WORK}/broken.mol "broken\n\n\n  2  1\n${zero} C   0  0\n${zero} C   0  0\n  1  9  1\nM  END\n")
run(2 "" "^kro: QUERY broken.mol: record 1 \\(line 7\\): bond line 1: atom 9 outside 1..2\n$"
    broken.mol small.sdf)
run(2 "" "^kro: QUERY missing.mol: cannot open" missing.mol small.sdf)
run(2 "" "^kro: mol search needs QUERY and FILE\n$" pyridine.mol)
run(2 "" "^kro: --max-steps must be at least 1\n$" pyridine.mol small.sdf --max-steps 0)
run(2 "" "^kro: unknown argument '--fast'\n$" pyridine.mol small.sdf --fast)
run(1 "" "^kro: missing.sdf: cannot open" pyridine.mol missing.sdf)
