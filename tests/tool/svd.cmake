# kro svd and kro lstsq: sorted singular values, factors, coefficients with
# standard errors, and exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/diag "3 0\n0 4\n0 0\n")
file(WRITE ${WORK}/wide "1 2 3\n")
file(WRITE ${WORK}/line "x y\n0 1\n1 3\n2 5\n3 7\n")
file(WRITE ${WORK}/bent "x y\n0 0\n1 1\n2 1\n")

function(expect rc expected)
  execute_process(COMMAND ${KRO} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT r EQUAL rc OR NOT text STREQUAL expected)
    message(FATAL_ERROR "kro ${ARGN}: rc=${r}, expected ${rc}\n'${text}'\nexpected\n'${expected}'\nerr='${err}'")
  endif()
endfunction()

expect(0 "# singular values\n4\n3\n" svd diag)
expect(0 "# singular values\n4\n3\n# V\n-0 -1\n-1 -0\n" svd diag --v)
expect(0 "# singular values\n3\n" svd diag --columns 1-1)
expect(1 "kro: svd needs at least as many rows as columns (add rows of zeros)\n" svd wide)

# y = 1 + 2x: both coefficients, no residual to speak of.
execute_process(COMMAND ${KRO} lstsq line --y y --intercept OUTPUT_VARIABLE out
                RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
if(NOT r EQUAL 0 OR NOT out MATCHES "^intercept (1|0\\.99999999999999[0-9]*) [^\n]*\nx (2|1\\.99999999999999[0-9]*|2\\.0000000000000[0-9]*) [^\n]*\nrank: 2\nresidual sd: [0-9.e-]+\nn: 4\n$")
  message(FATAL_ERROR "kro lstsq line: rc=${r} '${out}'")
endif()
# Three points off a line: sd(a) = sqrt(RSS 5/6 / 6), sd(b) = sqrt(RSS / 2 / 6).
expect(0 "intercept 0.166666666666667 0.37267799624996495\nx 0.4999999999999999 0.2886751345948129\nrank: 2\nresidual sd: 0.408248290463863\nn: 3\n"
       lstsq bent --y 2 --x 1-1 --intercept)
expect(2 "kro: lstsq needs --y C\n" lstsq line)
expect(2 "kro: lstsq needs at least one x column\n" lstsq line --y y --x 2-2)
expect(1 "kro: lstsq needs at least as many rows as coefficients\n" lstsq line --y y --intercept --rows 1-1)
