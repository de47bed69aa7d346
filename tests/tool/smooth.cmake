# kro smooth: smoothing and derivative of a column, ends copied, exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/ramp "t v\n0 1\n1 2\n2 3\n3 4\n4 5\n5 6\n6 7\n")
file(WRITE ${WORK}/spike "0\n0\n0\n0\n35\n0\n0\n0\n0\n")
file(WRITE ${WORK}/five "1\n2\n3\n4\n5\n")

function(expect rc expected)
  execute_process(COMMAND ${KRO} smooth ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT r EQUAL rc OR NOT text STREQUAL expected)
    message(FATAL_ERROR "kro smooth ${ARGN}: rc=${r}, expected ${rc}\n'${text}'\nexpected\n'${expected}'\nerr='${err}'")
  endif()
endfunction()

# A spike of 35 shows the L = 5 weights -3, 12, 17, 12, -3; the two values
# at each end copy their neighbour.
expect(0 "-3\n-3\n-3\n12\n17\n12\n-3\n-3\n-3\n" spike --length 5)
# The interior keeps a line; the ends copy their neighbours.
expect(0 "3\n3\n3\n4\n5\n5\n5\n" ramp --length 5 --column v)
expect(0 "1\n1\n1\n1\n1\n1\n1\n" ramp --length 5 --column 2 --deriv)
expect(0 "4\n4\n4\n4\n4\n4\n4\n" ramp --length 5 --column v --deriv --dt 0.25)
execute_process(COMMAND ${KRO} smooth --length 5 INPUT_FILE ${WORK}/spike OUTPUT_VARIABLE out RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR NOT out STREQUAL "-3\n-3\n-3\n12\n17\n12\n-3\n-3\n-3\n")
  message(FATAL_ERROR "kro smooth --length 5 < spike: rc=${r} '${out}'")
endif()

expect(1 "kro: PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial\n" five --length 5)
expect(1 "kro: FirstDeriv: specified range for calculation is smaller than the length of the polynomial\n" ramp --length 9 --column 2 --deriv)
expect(2 "kro: --length must be odd, from 5 to 25: 4\n" ramp --length 4)
expect(2 "kro: --length must be odd, from 5 to 25: 27\n" ramp --length 27)
expect(2 "kro: smooth needs --length\n" ramp)
expect(2 "kro: --dt belongs to --deriv\n" ramp --length 5 --dt 2)
expect(2 "kro: --dt must not be zero: 0\n" ramp --length 5 --deriv --dt 0)
