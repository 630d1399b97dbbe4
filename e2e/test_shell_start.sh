#!/usr/bin/env bash
# Start-up and shutdown of brelo4 in a real terminal: the first start creates the data
# files, the exit command ends with 0 in colour and in monochrome, and start-up failures
# end with their error number and leave the terminal usable and the files as they were.
source "$(dirname "$0")/lib.sh"
e2e_begin
# Sanitizer builds accept faketime preloaded ahead of their runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Runs brelo4, then records the terminal settings it left behind and keeps its exit code.
start_checked() {
  local dir=$1 term=$2 fake=$3
  e2e_start "$dir" "$term" "$fake" bash -c '"$1"; code=$?; stty -a > "$2"; exit $code' \
    _ "$BRELO4" "$E2E_TMP/stty-after"
}

expect_sane_terminal() {
  grep -qw -- "echo" "$E2E_TMP/stty-after" || e2e_fail "terminal left without echo"
  grep -qw -- "icanon" "$E2E_TMP/stty-after" || e2e_fail "terminal left in raw mode"
}

# First start in colour: three empty data files, the menu and the faked date on row 1.
dir=$(e2e_fresh_dir first)
start_checked "$dir" xterm-256color "@1980-01-01 09:05:07"
e2e_wait_for "Jan 1, 1980"
e2e_wait_for "a.m."
e2e_screen | head -1 | grep -q "File  Edit  Billing  Reports" || e2e_fail "menu bar missing"
for f in BRELONOT.400 BRELOINF.400 MYINFO.400; do
  [ -f "$dir/$f" ] || e2e_fail "$f not created"
  e2e_expect_eq "size of $f" 0 "$(stat -c %s "$dir/$f")"
  e2e_expect_eq "mode of $f" 600 "$(stat -c %a "$dir/$f")"
done
e2e_screen_colours | head -1 | grep -q $'\e\[' || e2e_fail "no colours on a colour terminal"

# A second copy in the same directory refuses and changes nothing.
before=$(cd "$dir" && ls -l --time-style=+%s.%N && md5sum ./*.400)
set +e
(cd "$dir" && TERM=xterm-256color "$BRELO4" < /dev/null > "$E2E_TMP/second.out" 2> "$E2E_TMP/second.err")
second=$?
set -e
e2e_expect_eq "exit code of a second copy" 1 "$second"
grep -q "already running" "$E2E_TMP/second.err" || e2e_fail "no refusal: $(cat "$E2E_TMP/second.err")"
after=$(cd "$dir" && ls -l --time-style=+%s.%N && md5sum ./*.400)
e2e_expect_eq "files after a second copy" "$before" "$after"
e2e_screen | head -1 | grep -q "File" || e2e_fail "the first copy lost its screen"

e2e_keys Escape M-x
e2e_expect_eq "exit code after the exit command" 0 "$(e2e_wait_exit)"
expect_sane_terminal
e2e_end_session

# Monochrome: the same start, left through the File menu's hot keys.
dir=$(e2e_fresh_dir mono)
start_checked "$dir" xterm-mono "@1980-12-31 21:05:07"
e2e_wait_for "Dec 31, 1980"
e2e_wait_for "p.m."
e2e_keys f
e2e_wait_for "Printer driver"
e2e_keys x
e2e_expect_eq "exit code in monochrome" 0 "$(e2e_wait_exit)"
expect_sane_terminal
e2e_end_session

# No driver file: error 103 before the frame, terminal given back.
dir=$(e2e_fresh_dir nodriver)
rm "$dir/CurrPrnt.400"
start_checked "$dir" xterm-256color ""
e2e_expect_eq "exit code without CurrPrnt.400" 103 "$(e2e_wait_exit)"
e2e_wait_for "Runtime error 103 at"
expect_sane_terminal
e2e_end_session

# A child file that is not a whole number of records: error 100, file untouched.
dir=$(e2e_fresh_dir partial)
head -c $((5033 + 7)) /dev/urandom > "$dir/BRELOINF.400"
cp "$dir/BRELOINF.400" "$E2E_TMP/partial-before"
start_checked "$dir" xterm-256color ""
e2e_expect_eq "exit code with a partial child record" 100 "$(e2e_wait_exit)"
e2e_wait_for "Runtime error 100 at"
cmp -s "$E2E_TMP/partial-before" "$dir/BRELOINF.400" || e2e_fail "child file changed"
expect_sane_terminal
e2e_end_session

# No menu file: a clear message and an orderly end.
dir=$(e2e_fresh_dir nomenu)
rm "$dir/BRELOMNU.400"
start_checked "$dir" xterm-256color ""
e2e_expect_eq "exit code without the menu file" 2 "$(e2e_wait_exit)"
e2e_wait_for "the menu file BRELOMNU.400"
expect_sane_terminal
e2e_end_session

e2e_pass
