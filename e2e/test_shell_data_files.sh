#!/usr/bin/env bash
# Data files that are not what they seem, with the real program: two spellings of one
# file refuse the start, a child file linked from another folder is saved where the link
# points and locks that folder too, a killed save's leftover goes at the next start, a
# child file too large for memory ends with error 8 and a FIFO for it with error 5, and the
# whole text of a box cut to the screen reaches standard error at exit.
source "$(dirname "$0")/lib.sh"
e2e_begin
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
CLOCK="@1996-03-15 10:00:00"

# Runs brelo4 in DIR with its standard error kept in $E2E_TMP/err.
start_logged() {
  e2e_start "$1" xterm-256color "$CLOCK" bash -c '"$1" 2> "$2"' _ "$BRELO4" "$E2E_TMP/err"
}

# Two spellings of the child file: refused before anything is touched, naming both.
dir=$(e2e_fresh_dir spellings)
: > "$dir/BRELOINF.400"
: > "$dir/Breloinf.400"
set +e
(cd "$dir" && TERM=xterm-256color "$BRELO4" < /dev/null > /dev/null 2> "$E2E_TMP/two.err")
code=$?
set -e
e2e_expect_eq "exit code with two spellings" 1 "$code"
grep -qF '"BRELOINF.400" and "Breloinf.400"' "$E2E_TMP/two.err" ||
  e2e_fail "refusal does not name both: $(cat "$E2E_TMP/two.err")"
[ ! -e "$dir/BRELO4.LCK" ] || e2e_fail "lock taken before the refusal"

# A child file shared through a link, with the leftover of a killed save beside it.
shared="$E2E_TMP/shared"
mkdir -p "$shared"
: > "$shared/children.dat"
head -c 15099 /dev/zero > "$shared/.children.dat.new"
dir=$(e2e_fresh_dir linked)
ln -s "$shared/children.dat" "$dir/Breloinf.400"
other=$(e2e_fresh_dir other)
ln -s "$shared/children.dat" "$other/BRELOINF.400"
start_logged "$dir"
e2e_wait_for "Mar 15, 1996"
[ ! -e "$shared/.children.dat.new" ] || e2e_fail "leftover of the killed save still there"
set +e
(cd "$other" && TERM=xterm-256color "$BRELO4" < /dev/null > /dev/null 2> "$E2E_TMP/other.err")
code=$?
set -e
e2e_expect_eq "exit code of a copy sharing the linked file" 1 "$code"
grep -q "is a link to .*children.dat.*already running" "$E2E_TMP/other.err" ||
  e2e_fail "no refusal for the shared file: $(cat "$E2E_TMP/other.err")"
e2e_keys e a
e2e_wait_for "Enter Child Name Here"
e2e_type "ANN"
e2e_keys M-s
sleep 0.5
e2e_keys M-x
e2e_expect_eq "exit code after saving through the link" 0 "$(e2e_wait_exit)"
e2e_end_session
[ -L "$dir/Breloinf.400" ] || e2e_fail "the link was replaced by a file"
e2e_expect_eq "size of the linked child file" 5033 "$(stat -c %s "$shared/children.dat")"

# A sparse child file larger than the machine's memory: error 8, the file as it was.
dir=$(e2e_fresh_dir huge)
memory=$(($(awk '/MemTotal/ { print $2 }' /proc/meminfo) * 1024))
truncate -s $((memory * 2)) "$dir/BRELOINF.400"
start_logged "$dir"
e2e_expect_eq "exit code for a child file too large" 8 "$(e2e_wait_exit)"
e2e_end_session
grep -qx "Runtime error 8 at loading BRELOINF.400." "$E2E_TMP/err" ||
  e2e_fail "no run-time error line: $(cat "$E2E_TMP/err")"
e2e_expect_eq "size of the huge file" $((memory * 2)) "$(stat -c %s "$dir/BRELOINF.400")"

# A FIFO where the child file should be: the start ends at once with the run-time error
# that names it, instead of waiting for a writer, and the FIFO stays.
dir=$(e2e_fresh_dir fifo)
mkfifo "$dir/BRELOINF.400"
start_logged "$dir"
e2e_expect_eq "exit code for a FIFO as the child file" 5 "$(e2e_wait_exit 10)"
e2e_end_session
grep -qx "Runtime error 5 at opening BRELOINF.400." "$E2E_TMP/err" ||
  e2e_fail "no run-time error line: $(cat "$E2E_TMP/err")"
[ -p "$dir/BRELOINF.400" ] || e2e_fail "the FIFO was replaced"

# A printer setting far too long for a box: the box shows what fits, standard error all.
dir=$(e2e_fresh_dir long-text)
long=$(head -c 3000 /dev/zero | tr '\0' 'q')
printf '%s\n' "$long" > "$dir/Printer.400"
start_logged "$dir"
e2e_wait_for "Mar 15, 1996"
e2e_keys r c
e2e_wait_for "..."
e2e_keys Enter
sleep 0.5
e2e_keys M-x
e2e_expect_eq "exit code after the cut box" 0 "$(e2e_wait_exit)"
# The box's lines, each whole: every q of the setting, wrapped as the box wrapped it.
e2e_expect_eq "letters of the setting on standard error" 3000 "$(tr -cd q < "$E2E_TMP/err" | wc -c)"
grep -q "is not a kind of printer" "$E2E_TMP/err" || e2e_fail "no message on standard error"

e2e_pass
