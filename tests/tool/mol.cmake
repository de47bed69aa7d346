# kro mol: the info table, bad records reported and skipped, the same output
# on any number of threads, and conversions between the formats.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ethanol "ethanol\n  kro\n\n  3  2  0  0  0  0  0  0  0  0  0 V2000\n\
    0.0000    0.0000    0.0000 C   0  0  0\n\
    1.2990    0.7500    0.0000 C   0  0  0\n\
    2.5980    0.0000    0.0000 O   0  0  0\n  1  2  1\n  2  3  1\nM  END\n")
set(label "[13C]methoxide\n\n\n  2  1\n    0.0000    0.0000    0.0000 C   1  0\n\
    1.0000    0.0000    0.0000 O   0  5\n  1  2  1\nM  END\n> <CAS_RN>\n50-00-0\n\n")
set(bad "bad\n\n\n  2  1\n    0.0000    0.0000    0.0000 C   0  0\n\
    0.0000    0.0000    0.0000 C   0  0\n  1 88  1\n$$$$\n")
file(WRITE ${WORK}/two.sdf "${ethanol}$$$$\n${label}$$$$\n")
file(WRITE ${WORK}/mixed.sdf "${ethanol}$$$$\n${bad}${label}$$$$\n")
file(WRITE ${WORK}/one.mol "${ethanol}")
file(WRITE ${WORK}/noext "${ethanol}")
set(header "record\tname\tformula\tnominal\tchemical\texact\trings\thydrogens\tfragments\tcharge\n")
set(row_ethanol "1\tethanol\tC2 H6 O\t46\t46.070\t46.04187\t0\t6\t1\t0\n")

# run(<rc> <stdout> <stderr regex> <args...>)
function(run rc expected_out expected_err)
  execute_process(COMMAND ${KRO} mol ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL rc)
    message(FATAL_ERROR "kro mol ${ARGN}: rc=${r}, expected ${rc}; out='${out}' err='${err}'")
  endif()
  if(NOT expected_out STREQUAL "*" AND NOT out STREQUAL expected_out)
    message(FATAL_ERROR "kro mol ${ARGN}:\n'${out}'\nexpected\n'${expected_out}'")
  endif()
  if(NOT err MATCHES "${expected_err}")
    message(FATAL_ERROR "kro mol ${ARGN}: err='${err}', expected to match '${expected_err}'")
  endif()
endfunction()

run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info two.sdf)
run(0 "${header}${row_ethanol}" "^$" info one.mol)
run(0 "${header}${row_ethanol}" "^$" info noext --from mol)
# A bad record is reported with its number, file line and reason, and skipped.
set(mixed_out "${header}${row_ethanol}3\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n")
set(mixed_err "^kro: mixed.sdf: record 2 \\(line 18\\): bond line 1: atom 88 outside 1..2; skipped\n$")
run(1 "${mixed_out}" "${mixed_err}" info mixed.sdf --jobs 1)
run(1 "${mixed_out}" "${mixed_err}" info mixed.sdf --jobs 3)

# Many records: every thread count prints what one thread prints.
set(many "")
foreach(i RANGE 1 700)
  string(APPEND many "${ethanol}$$$$\n${label}$$$$\n")
  if(i EQUAL 350)
    string(APPEND many "${bad}")
  endif()
endforeach()
file(WRITE ${WORK}/many.sdf "${many}")
execute_process(COMMAND ${KRO} mol info many.sdf --jobs 1 WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE one ERROR_VARIABLE one_err RESULT_VARIABLE rc1)
execute_process(COMMAND ${KRO} mol info many.sdf --jobs 4 WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE four ERROR_VARIABLE four_err RESULT_VARIABLE rc4)
if(NOT one STREQUAL four OR NOT one_err STREQUAL four_err OR NOT rc1 EQUAL 1 OR NOT rc4 EQUAL 1)
  message(FATAL_ERROR "--jobs 4 differs from --jobs 1 (rc ${rc1}/${rc4}): '${one_err}' '${four_err}'")
endif()
if(NOT one_err MATCHES "record 701 ")
  message(FATAL_ERROR "many.sdf: '${one_err}'")
endif()

# Standard input.
execute_process(COMMAND ${KRO} mol info - INPUT_FILE ${WORK}/two.sdf OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^${header}1\tethanol\t")
  message(FATAL_ERROR "kro mol info -: rc=${rc} out='${out}'")
endif()

# Conversions: through clear text and back the table is the same; MolConnX.
run(0 "" "^$" convert two.sdf two.ctab)
run(0 "" "^$" convert two.ctab back.sdf)
run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info back.sdf)
file(READ ${WORK}/back.sdf back)
if(NOT back MATCHES "    1.2990    0.7500    0.0000 C   0  0  0\n")
  message(FATAL_ERROR "coordinates not kept: '${back}'")
endif()
# Records split as the readers read them: "$$$$" with blanks before it ends
# an SD record, a clear-text record may start with blanks before its "/".
file(WRITE ${WORK}/blanks.sdf "${ethanol}  $$$$\n${label}$$$$  \n")
run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info blanks.sdf)
file(READ ${WORK}/two.ctab ctab)
string(REPLACE "/CONTAB" "   /CONTAB" indented "${ctab}")
file(WRITE ${WORK}/indented.ctab "${indented}")
run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info indented.ctab)
# A "/" in a name line, or text before the keyword, changes nothing: the
# record is what the reader reads, not what a line starts with.
string(REPEAT "A" 70 seventy)
string(REPLACE "ethanol\n" "/slash-first\n" slashed "${ethanol}")
string(REPLACE "ethanol\n" "${seventy}/after70\n" late "${ethanol}")
file(WRITE ${WORK}/names.sdf "${ethanol}$$$$\n${slashed}$$$$\n${late}$$$$\n")
run(0 "" "^$" convert names.sdf names.ctab)
run(0 "*" "^$" info names.ctab)
execute_process(COMMAND ${KRO} mol info names.ctab OUTPUT_VARIABLE out WORKING_DIRECTORY ${WORK})
if(NOT out MATCHES "\n2\t/slash-first\t" OR NOT out MATCHES "\n3\t${seventy}/after70\t")
  message(FATAL_ERROR "names.ctab: '${out}'")
endif()
string(REPLACE "/CONTAB" "x /CONTAB" junk "${ctab}")
file(WRITE ${WORK}/junk.ctab "${junk}")
run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info junk.ctab)
# A control character after "$$$$" (a form feed) still ends the record.
string(ASCII 12 ff)
file(WRITE ${WORK}/ff.sdf "${ethanol}$$$$${ff}\n${label}$$$$\n")
run(0 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n" "^$"
    info ff.sdf)
# A line longer than a record may be ends the input, said so.
string(REPEAT " " 1048576 mib)
foreach(i RANGE 1 4)
  string(APPEND mib "${mib}")
endforeach()
file(WRITE ${WORK}/long.sdf "${ethanol}$$$$\n${label}${mib} $$$$\n${ethanol}$$$$\n")
run(1 "${header}${row_ethanol}" "^kro: long.sdf: record 2 \\(line 23\\): a line longer than 16 MiB; the rest of the input is not read\n$"
    info long.sdf)
# In clear text the splitter looks one line ahead: a long line there belongs
# to the next record, and the record before it still reads.
file(WRITE ${WORK}/long.ctab "${ctab}${mib} /CONTAB\n")
run(1 "${header}${row_ethanol}2\t[13C]methoxide\t13C H3 O\t32\t31.034\t32.02174\t0\t3\t1\t-1\n"
    "^kro: long.ctab: record 3 \\(line 15\\): a line longer than 16 MiB; the rest of the input is not read\n$"
    info long.ctab --jobs 2)
# A cut blank line at the end of an SD file is reported too, not dropped.
file(WRITE ${WORK}/blank-end.sdf "${ethanol}$$$$\n${mib} \n")
run(1 "${header}${row_ethanol}" "^kro: blank-end.sdf: record 2 \\(line 12\\): a line longer than 16 MiB; the rest of the input is not read\n$"
    info blank-end.sdf)
# A new output file gets the permissions of a file created directly.
execute_process(COMMAND sh -c "touch direct && stat -c %a direct two.ctab" WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE modes)
string(REPLACE "\n" ";" modes "${modes}")
list(GET modes 0 direct_mode)
list(GET modes 1 ctab_mode)
if(NOT direct_mode STREQUAL ctab_mode)
  message(FATAL_ERROR "two.ctab has mode ${ctab_mode}, a file created directly ${direct_mode}")
endif()
run(0 "" "^$" convert one.mol one.mcx)
file(READ ${WORK}/one.mcx mcx)
string(REPEAT " " 53 pad)  # the name is padded to 60 characters
if(NOT mcx STREQUAL "1,ethanol${pad}\n1,3,C,2\n2,2,C,1,3\n3,1,O,2\n-1\n")
  message(FATAL_ERROR "one.mcx: '${mcx}'")
endif()
run(1 "" "^kro: mixed.sdf: record 2 \\(line 18\\)" convert mixed.sdf good.sdf --jobs 2)
file(READ ${WORK}/good.sdf good)
string(REGEX MATCHALL "\\$\\$\\$\\$" ends "${good}")
list(LENGTH ends records)
if(NOT records EQUAL 2)
  message(FATAL_ERROR "good.sdf holds ${records} records")
endif()
# Several records do not go into a molfile, and no file appears.
run(1 "" "^kro: several.mol: a molfile holds one record, but two.sdf has more" convert two.sdf several.mol)
file(GLOB left ${WORK}/several.mol*)
if(left)
  message(FATAL_ERROR "left behind: ${left}")
endif()

# Arguments.
run(2 "" "^kro: cannot tell the format of 'noext'" info noext)
run(2 "" "^kro: unknown format 'pdb'" info two.sdf --from pdb)
run(2 "" "^kro: ctabg files are only read" convert two.sdf x.ctabg)
run(2 "" "^kro: molconnx files are only written" info one.mcx)
run(2 "" "^kro: mol convert needs IN and OUT" convert two.sdf)
run(2 "" "^kro: --jobs must lie in" info two.sdf --jobs -1)
run(2 "" "^kro: unknown mol command 'show'" show two.sdf)
run(1 "" "^kro: missing.sdf: cannot open" info missing.sdf)
run(1 "" "^kro: \\.: cannot open \\(Is a directory\\)" info . --from sdf)
