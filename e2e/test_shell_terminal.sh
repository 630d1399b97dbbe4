#!/usr/bin/env bash
# The terminal wiring: a window smaller than 80x25 gets a notice until it is large enough
# again, and a termination signal gives the terminal back in a usable state.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir resize)
e2e_start "$dir" xterm-256color "" bash -c '"$1"; code=$?; stty -a > "$2"; exit $code' \
  _ "$BRELO4" "$E2E_TMP/stty-after"
e2e_wait_for "File  Edit  Billing  Reports"

tmux -S "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_wait_for "80 columns by 25 rows"
e2e_keys M-x  # keys are not taken while the notice shows
sleep 0.5
[ ! -s "$E2E_EXIT" ] || e2e_fail "a key ended the program while the size notice showed"

tmux -S "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "File  Edit  Billing  Reports"
e2e_screen | grep -qF "80 columns by 25 rows" && e2e_fail "the notice stayed after the resize"

# Only this journey's copy: other journeys run the same program at the same time.
pane=$(tmux -S "$E2E_SOCKET" display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -s "$pane" -f "^$BRELO4\$" || true)
[ -n "$pid" ] || e2e_fail "brelo4 is not running"
kill -TERM "$pid"
code=$(e2e_wait_exit)
e2e_expect_eq "exit code after SIGTERM" 143 "$code"
grep -qw -- "echo" "$E2E_TMP/stty-after" || e2e_fail "terminal left without echo"
grep -qw -- "icanon" "$E2E_TMP/stty-after" || e2e_fail "terminal left in raw mode"
for f in BRELONOT.400 BRELOINF.400 MYINFO.400; do
  e2e_expect_eq "size of $f" 0 "$(stat -c %s "$dir/$f")"
done
e2e_pass
