# kro fit: each model's lines, pairs left out, the spline, and the exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/line "# y = 2x + 1\nx,y\n1,3\n2,5\n3,7\n")
file(WRITE ${WORK}/three "u v w\n0 1 4\n1 2 1\n2 5 0\n")
file(WRITE ${WORK}/withzero "1 1\n2 2\n4 4\n0 3\n-1 0\n")
file(WRITE ${WORK}/onex "2 1\n2 3\n2 4\n")
file(WRITE ${WORK}/word "1 2\n3 x\n")
file(WRITE ${WORK}/one "1\n2\n")
file(WRITE ${WORK}/two "1 1\n2 3\n")
file(WRITE ${WORK}/same "0 1\n0 2\n0 3\n1 2\n")

# expect(<rc> <expected stdout, or stderr for rc != 0> <args...>)
function(expect rc expected)
  execute_process(COMMAND ${KRO} fit ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT r EQUAL rc OR NOT text STREQUAL expected)
    message(FATAL_ERROR "kro fit ${ARGN}: rc=${r}, expected ${rc}\n'${text}'\nexpected\n'${expected}'\nerr='${err}'")
  endif()
endfunction()

# The last digits of an inverted normal matrix belong to the rounding.
function(expect_match regex)
  execute_process(COMMAND ${KRO} fit ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL 0 OR NOT out MATCHES "^${regex}$")
    message(FATAL_ERROR "kro fit ${ARGN}: rc=${r} '${out}' does not match '${regex}'; err='${err}'")
  endif()
endfunction()
set(one "(1|0\\.99999999999[0-9]*|1\\.00000000000[0-9]*)")
set(two "(2|1\\.99999999999[0-9]*|2\\.00000000000[0-9]*)")

# Stdout and stderr of a run that succeeds.
function(expect_both out_expected err_expected)
  execute_process(COMMAND ${KRO} fit ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL 0 OR NOT out STREQUAL out_expected OR NOT err STREQUAL err_expected)
    message(FATAL_ERROR "kro fit ${ARGN}: rc=${r}\n'${out}'\n'${err}'")
  endif()
endfunction()

expect(0 "k: 2\nd: 1\nquality: 1\nn: 3\n" lin line)
expect_match("c0: ${one}\nc1: ${two}\nquality: ${one}\nn: 3\n" poly 1 line)
# Columns by number or name; the parabola through three points is exact.
expect(0 "a: 1\nb: 0\nc: 1\nquality: 1\nn: 3\n" parabola three --y v)
expect(0 "a: 4\nb: -4\nc: 1\nquality: 1\nn: 3\n" parabola three --x 1 --y w)
expect(0 "n: 3\nmean x: 2\nmean y: 5\nstd dev x: 1\nstd dev y: 2\nmean difference: -3\nstd dev difference: 1\nr: 1\n" stats line)
# Pairs without a logarithm are left out and counted.
expect_both("d: 0.8333333333333334\nk: 2.1640425613334444\nquality: 0.9642857142857133\nn: 3\n"
            "kro: left out 2 pairs with x <= 0\n" log withzero)
expect_both("a: 1\nb: 1\nquality: 1\nn: 3\n" "kro: left out 2 pairs with x <= 0 or y <= 0\n"
            power withzero)
# Equal x: no slope, and nothing to report but zeros.
expect(0 "k: 0\nd: 0\nquality: 0\nn: 3\n" lin onex)
# The spline: natural through collinear points is their line; clamped slopes.
expect(0 "1 3\n1.5 4\n3 7\n4 9\n" spline line --at 1,1.5,3,4)
expect(0 "1 3\n2 5\n3 7\n" spline line --grid 1 3 3)
expect(0 "2 5\n" spline line --at 2 --slopes 2 2)
execute_process(COMMAND ${KRO} fit lin INPUT_FILE ${WORK}/line OUTPUT_VARIABLE out RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR NOT out STREQUAL "k: 2\nd: 1\nquality: 1\nn: 3\n")
  message(FATAL_ERROR "kro fit lin < line: rc=${r} '${out}'")
endif()

# Unusable data: exit 1.
expect(1 "kro: parabola needs at least 3 pairs, got 2\n" parabola two)
expect(1 "kro: poly 2 needs at least 3 pairs, got 2\n" poly 2 two)
expect(1 "kro: log needs at least 2 x > 0 pairs, got 1\n" log same)
expect(1 "kro: hyper: a pair has |x| <= 1E-30, which has no reciprocal\n" hyper same)
expect(1 "kro: CubicSpline: the tabulated values are not distinct\n" spline same --at 1)
expect(1 "kro: word: line 2: 'x' is not a finite number\n" lin word)
expect(1 "kro: the table has 1 column; --y 2 is missing\n" lin ${WORK}/one)
# Bad arguments: exit 2, before any data is read.
expect(2 "kro: unknown model 'cubic' (lin, parabola, gauss, reci, hyper, log, exp, power, poly N, stats, spline)\n" cubic line)
expect(2 "kro: the order must be between 0 and 8: 9\n" poly 9 line)
expect(2 "kro: --y: the table has no column 'z'\n" lin line --y z)
expect(2 "kro: --x: the table has no column 3 (it has 2)\n" lin line --x 3)
expect(2 "kro: fit spline needs --at or --grid\n" spline line)
expect(2 "kro: --at is not a number: a\n" spline line --at 1,a)
expect(2 "kro: --at, --grid and --slopes belong to fit spline\n" lin line --at 1)
