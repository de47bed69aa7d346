# kro formula prints a parsed formula with its weights, refuses what it
# cannot read, and lists search solutions in search order.
function(expect_run)
  cmake_parse_arguments(A "" "RC;OUT;OUT_MATCHES;ERR" "ARGS" ${ARGN})
  execute_process(COMMAND ${KRO} formula ${A_ARGS}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL A_RC)
    message(FATAL_ERROR "kro formula ${A_ARGS}: rc=${rc}, expected ${A_RC}; out='${out}' err='${err}'")
  endif()
  if(DEFINED A_OUT AND NOT out STREQUAL A_OUT)
    message(FATAL_ERROR "kro formula ${A_ARGS}: out='${out}', expected '${A_OUT}'")
  endif()
  if(DEFINED A_OUT_MATCHES AND NOT out MATCHES "${A_OUT_MATCHES}")
    message(FATAL_ERROR "kro formula ${A_ARGS}: out='${out}', expected to match '${A_OUT_MATCHES}'")
  endif()
  if(DEFINED A_ERR AND NOT err MATCHES "${A_ERR}")
    message(FATAL_ERROR "kro formula ${A_ARGS}: err='${err}', expected to match '${A_ERR}'")
  endif()
endfunction()

expect_run(ARGS "C6H12O6" RC 0 OUT
  "formula: 12C6 1H12 16O6\nnominal weight: 180\nchemical weight: 180.159\nexact mass: 180.06339\n")
expect_run(ARGS "U F6" RC 0 OUT
  "formula: 238U1 19F6\nnominal weight: 352\nchemical weight: 352.020\nexact mass: 352.04125\n")
# Isotopes other than the principal one: chemically weighed as the element,
# and the exact mass weighs each atom as its own isotope; an isotope whose
# mass is not known gives no number rather than a wrong one.
expect_run(ARGS "D2O" RC 0 OUT
  "formula: 2D2 16O\nnominal weight: 20\nchemical weight: 18.015\nexact mass: 20.02312\n" ERR "^$")
expect_run(ARGS "13C H4" RC 0 OUT
  "formula: 13C 1H4\nnominal weight: 17\nchemical weight: 16.043\nexact mass: 17.03465\n" ERR "^$")
expect_run(ARGS "15O H2" RC 0 OUT
  "formula: 15O 1H2\nnominal weight: 17\nchemical weight: 18.015\nexact mass: unknown\n"
  ERR "^kro: note: no exact mass is known for the isotope 15O\n$")
expect_run(ARGS "C6H12O6" RC 0 ERR "^$")
# The help says how the exact mass is weighed.
expect_run(ARGS --help RC 0 OUT_MATCHES "^  kro formula TEXT\n.*as its own isotope.*\"exact mass: unknown\".*principal isotope")

# Unreadable texts: one line, exit 1.
expect_run(ARGS "CH4" RC 1 ERR "^kro: cannot read the formula at 'CH4' [^\n]*\n$")
expect_run(ARGS "C2 H6 Xx O" RC 1 ERR "^kro: cannot read the formula at 'Xx O' [^\n]*\n$")
expect_run(ARGS "C300" RC 1 ERR "^kro: cannot read the formula at 'C300' [^\n]*\n$")
expect_run(ARGS " , " RC 1 ERR "^kro: no formula in")
expect_run(RC 2 ERR "^kro: formula needs")

# Searches: every solution in search order.
expect_run(ARGS --search 16 --bounds C:0-10,H:0-22 --nominal RC 0 OUT "C H4\nH16\n")
expect_run(ARGS --search 16 --bounds C:0-10,H:0-22 --nominal --check RC 0 OUT "C H4\n")
# The options may come in any order.
expect_run(ARGS --bounds C:0-10,H:0-22 --nominal --search 16 RC 0 OUT "C H4\nH16\n")
expect_run(ARGS --check --bounds C:0-10,H:0-22 --search 16 --nominal RC 0 OUT "C H4\n")
expect_run(ARGS --nominal --bounds C:0-10 RC 2 ERR "^kro: --tol, --bounds, --nominal and --check need --search MASS\n$")
expect_run(ARGS C6 --nominal RC 2 ERR "need --search MASS")
expect_run(ARGS --search 16 --bounds C:0-10 C6 RC 2 ERR "^kro: unknown argument 'C6'")
expect_run(ARGS --search 180.0634 --tol 0.001 --bounds C:0-12,H:0-24,O:0-8 RC 0 OUT "C6 H12 O6\n")
expect_run(ARGS --search 17 --bounds 13C:0-2,H:0-4,D:0-2 --nominal RC 0 OUT "13C H4\n13C H2 D\n13C D2\n")
# The exact search weighs every element as its principal isotope.
expect_run(ARGS --search 16.0313 --tol 0.001 --bounds 13C:0-2,H:0-4 RC 0 OUT "13C H4\n")
expect_run(ARGS --search 5 --bounds C:0-10 --nominal RC 1 OUT "")
expect_run(ARGS --search 0 --bounds C:0-3 --nominal RC 0 OUT "(no atoms)\n")
expect_run(ARGS "Fm" RC 1 ERR "Fm, Md, Lr")
expect_run(ARGS --search 16 --bounds C:0-300 RC 2 ERR "^kro: bounds of C must")
expect_run(ARGS --search 16 --bounds Xx:0-3 RC 2 ERR "^kro: unknown element in bounds")
expect_run(ARGS --search 16 --bounds C2:0-3 RC 2 ERR "^kro: unknown element in bounds")
expect_run(ARGS --search 16 --bounds C0-3 RC 2 ERR "^kro: bounds must read")
expect_run(ARGS --search 16 RC 2 ERR "^kro: --bounds is missing")
expect_run(ARGS --search abc --bounds C:0-3 RC 2 ERR "^kro: mass is not a number")
