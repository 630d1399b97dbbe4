#!/usr/bin/env bash
# A payment is on disk before the printer's box waits for the user: the printer device
# takes nothing (/dev/full), the terminal is closed while the box is up, and the next
# start finds the payment, the balance and the paid-to-date in the child file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin

dir=$(billing_dir closed "AMY SMITH" 85 WEEKLY "device /dev/full")

start_at "$dir" "@1996-09-30 10:00:00"
weekly_invoice 09231996 09271996 50
e2e_keys F10
e2e_wait_for "Print the invoice again?"
e2e_screen | grep -qF "The payment is saved." || e2e_fail "the box does not say the payment is saved"

# Closing the terminal hangs up the program while the box waits.
pane=$(tmux -S "$E2E_SOCKET" display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -s "$pane" -f "$BRELO4\$" || true)
[ -n "$pid" ] || e2e_fail "brelo4 is not running"
tmux -S "$E2E_SOCKET" kill-server
for ((i = 0; i < 200; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && e2e_fail "brelo4 still runs after its terminal was closed"

# One payment of 50.00 on 85.00 due: 35.00 owed, 50.00 paid to date.
e2e_expect_eq "child file: count, balance, paid to date" "1 35.00 50.00" "$(billing_child_file "$dir")"

# The next start bills from that balance: Amount Past Due starts at 35.00.
start_at "$dir" "@1996-10-07 10:00:00"
open_invoice
e2e_wait_for "Amount Past Due :  $   35.00"
e2e_keys Escape
e2e_wait_for "File  Edit  Billing  Reports"
quit_brelo
e2e_expect_eq "child file after Esc" "1 35.00 50.00" "$(billing_child_file "$dir")"
e2e_pass
