#!/usr/bin/env bash
# A child added while the disk is full (a file-size limit on the program) is not lost at
# Exit: BRELO says the change is not on disk, and once the limit is lifted "Try the save
# again" stores it and the program ends normally.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir retry)
# A soft limit of 4 KiB, less than one child record, that can be lifted again.
e2e_start "$dir" xterm-256color "" bash -c 'ulimit -S -f 4 && exec "$0"' "$BRELO4"
e2e_wait_for "File  Edit"
e2e_keys e a
e2e_wait_for "Enter Child Name Here"
e2e_type "ZOE"
e2e_keys M-s
e2e_wait_for "could not be saved"
e2e_keys Enter
e2e_wait_gone "could not be saved"
e2e_expect_eq "child file while the disk is full" 0 "$(stat -c %s "$dir/BRELOINF.400")"

e2e_keys M-x
e2e_wait_for "is not on disk"
e2e_wait_for "Try the save again"
pane=$(tmux -S "$E2E_SOCKET" display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -s "$pane" -f "^$BRELO4\$" || true)
[ -n "$pid" ] || e2e_fail "brelo4 is not running"
prlimit --pid "$pid" --fsize=unlimited
e2e_keys M-t
e2e_expect_eq "exit code" 0 "$(e2e_wait_exit)"
e2e_end_session
e2e_expect_eq "child file after the retry" 5033 "$(stat -c %s "$dir/BRELOINF.400")"
head -c 4 "$dir/BRELOINF.400" | tail -c 3 | grep -qx "ZOE" || e2e_fail "ZOE not stored"
e2e_pass
