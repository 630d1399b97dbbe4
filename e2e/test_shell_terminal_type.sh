#!/usr/bin/env bash
# A terminal that cannot place the cursor (TERM=dumb) or one not known here: both programs
# end at once with exit code 1 and one line on standard error, and leave no screen behind.
source "$(dirname "$0")/lib.sh"
e2e_begin

# expect_refusal TERM PROGRAM NAME REASON
expect_refusal() {
  local term=$1 program=$2 name=$3 reason=$4
  local err="$E2E_TMP/stderr-$name-$term"
  dir=$(e2e_fresh_dir "$name-$term")
  e2e_end_session
  e2e_start "$dir" "$term" "" bash -c '"$1" 2> "$2"' _ "$program" "$err"
  e2e_expect_eq "exit code of $name with TERM=$term" 1 "$(e2e_wait_exit 5)"
  e2e_expect_eq "lines on standard error" 1 "$(wc -l < "$err")"
  grep -qF "$reason" "$err" || e2e_fail "unexpected message: $(cat "$err")"
}

expect_refusal dumb "$BRELO4" brelo4 "BRELO 4 cannot start: this terminal cannot move the cursor (TERM=dumb)"
expect_refusal no-such-terminal "$BRELO4" brelo4 "the terminal type TERM=no-such-terminal is not known here"
expect_refusal dumb "$BRELO4_INSTALL" installer "brelo4-install cannot start: this terminal cannot move the cursor"
for f in BRELONOT.400 BRELOINF.400 MYINFO.400; do
  [ ! -e "$E2E_TMP/brelo4-dumb/$f" ] || e2e_fail "$f was created on a terminal that cannot be used"
done
e2e_pass
