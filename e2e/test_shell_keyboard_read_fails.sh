#!/usr/bin/env bash
# One failed read of the keyboard, injected with strace on the terminal's own reads: a read
# broken off by a signal (EINTR) is read again and brelo4 goes on with the key, while an I/O
# error ends it with a message and exit code 1.
source "$(dirname "$0")/lib.sh"
e2e_begin
command -v strace >/dev/null || e2e_fail "strace is missing (scripts/install-deps.sh installs it)"

dir=$(e2e_fresh_dir keyboard)
for error in EINTR EIO; do
  E2E_SESSION=$error
  code="$E2E_TMP/exit-code-$error"
  errors="$E2E_TMP/stderr-$error"
  # The first read of the terminal fails: it is the read of the first key.
  printf -v run 'cd %q && TERM=xterm-256color LC_ALL=C.UTF-8 strace -qq -o /dev/null -P "$(tty)" -e trace=read -e inject=read:error=%s:when=1 %q 2>%q; echo $? > %q; sleep 600' \
    "$dir" "$error" "$BRELO4" "$errors" "$code"
  tmux -S "$E2E_SOCKET" -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 "$run"
  tmux -S "$E2E_SOCKET" set-option -t "$E2E_SESSION" status off >/dev/null
  e2e_wait_for "File  Edit  Billing  Reports"
  e2e_keys e a
  if [ "$error" = EINTR ]; then
    e2e_wait_for "Enter Child Name Here"
    [ ! -s "$code" ] || e2e_fail "brelo4 ended after an interrupted read: $(cat "$errors")"
  else
    for ((i = 0; i < 100; i++)); do
      [ -s "$code" ] && break
      sleep 0.1
    done
    [ -s "$code" ] || e2e_fail "brelo4 did not end after a failed read"
    e2e_expect_eq "exit code" 1 "$(cat "$code")"
    grep -qF "BRELO 4 stopped: the keyboard cannot be read: Input/output error" "$errors" ||
      e2e_fail "no message: $(cat "$errors")"
  fi
  e2e_end_session
done
e2e_pass
