#!/usr/bin/env bash
# A keyboard that can no longer be read ends brelo4 with a message and exit code 1, never
# a wait on it for ever: the terminal is closed while a form is open and brelo4 ignores the
# hang-up (as under nohup), so its next read finds the input gone. Nothing of the open form
# is stored.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir lost)
code="$E2E_TMP/exit-code"
errors="$E2E_TMP/stderr"
printf -v run 'trap "" HUP; cd %q && TERM=xterm-256color LC_ALL=C.UTF-8 %q 2>%q; echo $? > %q' \
  "$dir" "$BRELO4" "$errors" "$code"
tmux -S "$E2E_SOCKET" -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 "$run"
tmux -S "$E2E_SOCKET" set-option -t "$E2E_SESSION" status off >/dev/null
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys e a
e2e_wait_for "Enter Child Name Here"
e2e_type "Amy Smith"

pane=$(tmux -S "$E2E_SOCKET" display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -s "$pane" -f "$BRELO4\$" || true)
[ -n "$pid" ] || e2e_fail "brelo4 is not running"
tmux -S "$E2E_SOCKET" kill-server
for ((i = 0; i < 100; i++)); do
  [ -s "$code" ] && break
  sleep 0.1
done
if [ ! -s "$code" ]; then
  kill "$pid" 2>/dev/null || true
  e2e_fail "brelo4 did not end once its terminal was closed"
fi
e2e_expect_eq "exit code" 1 "$(cat "$code")"
grep -qF "BRELO 4 stopped: the keyboard cannot be read" "$errors" ||
  e2e_fail "no message: $(cat "$errors")"
e2e_expect_eq "children stored" 0 "$(stat -c %s "$dir/BRELOINF.400")"
e2e_pass
