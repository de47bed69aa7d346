# kro stat: distributions, the KS table, table statistics, principal
# components and random draws, with their exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/xyz "# three columns, z constant\nx y z\n1 2 0.1\n2 4 0.1\n3 6.5 0.1\n4 8 0.1\n")
file(WRITE ${WORK}/line "1,3\n2,5\n3,7\n")
file(WRITE ${WORK}/ragged "a b\n1 2\n3\n")
file(WRITE ${WORK}/word "1 2\n3 x\n")
file(WRITE ${WORK}/one "1 2\n")
file(WRITE ${WORK}/ps "0.025 0.5\n# comment\n0.975\n")
file(WRITE ${WORK}/badp "0.5 1.5\n")

# expect(<rc> <expected stdout, or stderr for rc != 0> <args...>)
function(expect rc expected)
  execute_process(COMMAND ${KRO} stat ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL rc)
    message(FATAL_ERROR "kro stat ${ARGN}: rc=${r}, expected ${rc}; out='${out}' err='${err}'")
  endif()
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "kro stat ${ARGN}:\n'${text}'\nexpected\n'${expected}'")
  endif()
endfunction()

# The last digits of a quantile belong to the search, not to the format.
function(expect_match regex)
  execute_process(COMMAND ${KRO} stat ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL 0 OR NOT out MATCHES "^${regex}$")
    message(FATAL_ERROR "kro stat ${ARGN}: rc=${r} '${out}' does not match '${regex}'; err='${err}'")
  endif()
endfunction()

function(expect_stdin input rc expected)
  execute_process(COMMAND ${KRO} stat ${ARGN} INPUT_FILE ${WORK}/${input} OUTPUT_VARIABLE out
                  ERROR_VARIABLE err RESULT_VARIABLE r)
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT r EQUAL rc OR NOT text STREQUAL expected)
    message(FATAL_ERROR "kro stat ${ARGN} < ${input}: rc=${r}\n'${text}'\nexpected\n'${expected}'")
  endif()
endfunction()

# dist: one line 'X RESULT' per value, shortest exact numbers.
expect_match("0.5 0\n0.975 1.9599639845400[0-9]*\n" dist normal quantile 0.5 0.975)
expect(0 "0 0.5\n-10 7.619853024160498e-24\n" dist normal cdf 0 -10)
expect(0 "0 0.3989422804014327\n" dist normal pdf 0)
expect(0 "0.5 0\n" dist t quantile 0.5 --df 10)
expect(0 "-1 0\n" dist chi2 pdf -1 --df 3)
expect(0 "1 0.8\n" dist weibull cdf 1 --shape 1 --scale 0.6213349345596119)
execute_process(COMMAND ${KRO} stat dist normal quantile - INPUT_FILE ${WORK}/ps
                OUTPUT_VARIABLE out RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR NOT out MATCHES "^0.025 -1.959963984540[0-9]*\n0.5 0\n0.975 1.959963984540[0-9]*\n$")
  message(FATAL_ERROR "kro stat dist normal quantile - < ps: rc=${r} '${out}'")
endif()
expect_stdin(badp 1 "kro: standard input: P must lie between 0 and 1: 1.5\n" dist normal quantile -)
expect_stdin(word 1 "kro: standard input: line 2: 'x' is not a finite number\n" dist normal cdf -)
expect(2 "kro: P must lie between 0 and 1: 1\n" dist normal quantile 1)
expect(2 "kro: P must lie between 0 and 1: 0\n" dist t quantile 0 --df 3)
expect(2 "kro: t needs --df\n" dist t cdf 1)
expect(2 "kro: f needs --df2\n" dist f cdf 1 --df 3)
expect(2 "kro: normal takes no --df\n" dist normal cdf 1 --df 3)
expect(2 "kro: --df must be between 1 and 2147483647: 0\n" dist chi2 cdf 1 --df 0)
expect(2 "kro: weibull needs --shape\n" dist weibull pdf 1)
expect(2 "kro: unknown distribution 'gamma' (normal, t, chi2, f, weibull)\n" dist gamma pdf 1)
expect(2 "kro: unknown function 'sf' (pdf, cdf, quantile)\n" dist normal sf 1)
expect(2 "kro: X is not a number: abc\n" dist normal pdf abc)

# ks: the table and beyond it.
expect(0 "0.41\n" ks 10 0.05)
expect(0 "0.136\n" ks 100 0.05)
expect(2 "kro: LEVEL must be 0.20, 0.15, 0.10, 0.05 or 0.01: 0.3\n" ks 10 0.3)
expect(2 "kro: N must be between 1 and 2147483647: 0\n" ks 0 0.05)

# describe, cov, corr, scatter: labelled with the column names.
expect(0 "column n mean sd min q1 median q3 max skewness kurtosis
x 4 2.5 1.2909944487358056 1 1.75 2.5 3.25 4 0 -1.36
y 4 5.125 2.6575364531836625 2 3.5 5.25 6.875 8 -0.1143927931763445 -1.495340277233926
z 4 0.1 0 0.1 0.1 0.1 0.1 0.1 0 0
" describe xyz)
expect(0 "variable x y z
x 1.6666666666666667 3.4166666666666665 0
y 3.4166666666666665 7.0625 0
z 0 0 0
" cov xyz)
expect(0 "variable x y\nx 1 0.9958616434923835\ny 0.9958616434923835 1\n" corr xyz --columns 2-1)
expect(0 "variable 1 2\n1 7 17\n2 17 41.5\n" scatter line --rows 1-3)
expect_stdin(line 0 "variable 2\n2 4\n" cov - --columns 2-9)
expect(1 "kro: needs at least two observations (rows)\n" cov xyz --rows 2-2)
expect(1 "kro: ragged: line 3: 1 fields, expected 2\n" describe ragged)
expect(1 "kro: word: line 2: 'x' is not a finite number\n" cov word)
expect(1 "kro: cannot read missing\n" describe missing)
expect(2 "kro: --columns must be A-B with 1 <= A, B: 0-2\n" cov xyz --columns 0-2)
expect(2 "kro: unknown option for stat cov: --col\n" cov xyz --col 1-2)

# pca: shares, eigenvectors with their largest component positive, scores.
expect(0 "component fraction cumulative
PC1 1 1
PC2 0 1

variable PC1 PC2
1 0.4472135954999579 0.8944271909999159
2 0.8944271909999159 -0.4472135954999579

observation PC1 PC2
1 -2.23606797749979 0
2 0 0
3 2.23606797749979 0
" pca line --scores)
expect(1 "kro: needs at least two observations (rows)\n" pca one)

# random: reproducible draws, one per line.
expect(0 "0.2979690208513005\n0.6968748289645017\n" random long 2 --seed 1)
execute_process(COMMAND ${KRO} stat random normal 5 --seed 7 OUTPUT_VARIABLE a RESULT_VARIABLE r1)
execute_process(COMMAND ${KRO} stat random normal 5 --seed 7 OUTPUT_VARIABLE b RESULT_VARIABLE r2)
if(NOT r1 EQUAL 0 OR NOT a STREQUAL b OR NOT a MATCHES "^([-0-9.e]+\n)([-0-9.e]+\n)([-0-9.e]+\n)([-0-9.e]+\n)([-0-9.e]+\n)$")
  message(FATAL_ERROR "kro stat random normal: '${a}' / '${b}'")
endif()
execute_process(COMMAND ${KRO} stat random table 200 --range 0 1.5 --weibull 3 0.5 --seed 3
                OUTPUT_VARIABLE a RESULT_VARIABLE r1)
string(REGEX MATCHALL "[^\n]+" draws "${a}")
list(LENGTH draws count)
if(NOT r1 EQUAL 0 OR NOT count EQUAL 200)
  message(FATAL_ERROR "kro stat random table: rc=${r1}, ${count} lines")
endif()
foreach(x IN LISTS draws)
  if(x LESS 0 OR x GREATER_EQUAL 1.5)
    message(FATAL_ERROR "kro stat random table: ${x} outside [0, 1.5)")
  endif()
endforeach()
expect(1 "kro: no positive cell in the probability table\n" random table 1 --range 0 1 --normal 5 0)
expect(2 "kro: table needs one of --normal MEAN SD and --weibull K L\n" random table 3 --range 0 1)
expect(2 "kro: --range needs finite LO < HI\n" random table 3 --range 1 0 --normal 0 1)
expect(2 "kro: uniform takes no --range\n" random uniform 3 --range 0 1)
expect(2 "kro: N must be between 0 and 100000000: -1\n" random uniform -1)
expect(2 "kro: unknown stat command 'mean' (dist, ks, describe, cov, corr, scatter, pca, random)\n" mean)
