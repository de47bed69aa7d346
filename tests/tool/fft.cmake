# kro fft: the lines of a spectrum, windows, padding and trimming, the RMS,
# the inverse, and the exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A unit Nyquist cosine and a constant 2 over 8 samples.
file(WRITE ${WORK}/nyq "s c\n1 2\n-1 2\n1 2\n-1 2\n1 2\n-1 2\n1 2\n-1 2\n")
file(WRITE ${WORK}/six "1\n1\n1\n1\n1\n1\n")
file(WRITE ${WORK}/reim "4 0\n0 0\n0 0\n0 0\n")
file(WRITE ${WORK}/word "1\nx\n")

function(expect rc expected)
  execute_process(COMMAND ${KRO} fft ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT r EQUAL rc OR NOT text STREQUAL expected)
    message(FATAL_ERROR "kro fft ${ARGN}: rc=${r}, expected ${rc}\n'${text}'\nexpected\n'${expected}'\nerr='${err}'")
  endif()
endfunction()

function(expect_both out_expected err_expected)
  execute_process(COMMAND ${KRO} fft ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE r WORKING_DIRECTORY ${WORK})
  if(NOT r EQUAL 0 OR NOT out STREQUAL out_expected OR NOT err STREQUAL err_expected)
    message(FATAL_ERROR "kro fft ${ARGN}: rc=${r}\n'${out}'\n'${err}'")
  endif()
endfunction()

# The phase of an empty line is -pi/2 (its real part is 0).
set(m90 -1.5707963267948966)
# Line n/2 counts once: magnitude 1, power n, cosine 1, sine 0.
expect(0 "0 0 0\n1 0.125 0\n2 0.25 0\n3 0.375 0\n4 0.5 1\n" nyq)
expect(0 "# k frequency magnitude power phase cos sin\n0 0 0 0 0 0 0\n1 0.125 0 0 ${m90} 0 0\n2 0.25 0 0 ${m90} 0 0\n3 0.375 0 0 ${m90} 0 0\n4 0.5 1 8 0 1 0\n" nyq --show all)
expect(0 "0 0 2\n1 125 0\n2 250 0\n3 375 0\n4 500 0\n" nyq --column c --dt 0.001 --show cos)
expect(0 "rms: 1\n" nyq --rms 4 0)
expect(0 "rms: 0\n" nyq --rms 1 3)
# Weights: the triangle of 8 samples sums to 5 (2i/8 for i = 1..4, twice).
expect(0 "0 0 1.25\n1 0.125 -0.7285533905932737\n2 0.25 0\n3 0.375 -0.02144660940672624\n4 0.5 0\n" nyq --column c --window triangle --show cos)
# Not a power of two: padded (default) or trimmed, said on stderr.
expect_both("0 0 0.75\n1 0.125 -0.17677669529663687\n2 0.25 0.25\n3 0.375 0.17677669529663687\n4 0.5 0\n" "kro: padded 6 values with zeros to 8\n" six --show cos)
expect_both("0 0 1\n1 0.25 0\n2 0.5 0\n" "kro: used the first 4 of 6 values\n" six --trim --dt 1)
# The inverse: a line of 4 at k = 0 is the constant 1.
expect(0 "0 1 0\n0.5 1 0\n1 1 0\n1.5 1 0\n" reim --inverse --imag 2 --dt 0.5)

expect(1 "kro: word: line 2: 'x' is not a finite number\n" word)
expect(2 "kro: unknown window 'hann' (rect, triangle, cos2, gauss, hamming, blackman)\n" nyq --window hann)
expect(2 "kro: unknown --show 'db' (magnitude, power, phase, cos, sin, all)\n" nyq --show db)
expect(2 "kro: --pad and --trim exclude each other\n" nyq --pad --trim)
expect(2 "kro: --inverse takes no --window, --show or --rms\n" nyq --inverse --window cos2)
expect(2 "kro: --dt must be positive: 0\n" nyq --dt 0)
expect(2 "kro: --column: the table has no column 3 (it has 2)\n" nyq --column 3)
