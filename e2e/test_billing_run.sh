#!/usr/bin/env bash
# Billing, Billing run in a real terminal: a week's run of a weekly child with a late
# sign-out listed for review, posted with F10 once (a second F10 another day is refused),
# its invoice printed, and xfer4's check finding the ledger's rules kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
dir=$(billing_dir run "AMY SMITH" 120 WEEKLY "file INVOICES.PRN")
x() { (cd "$dir" && "$XFER4" "$@"); }
x accounts start 03/01/2024 >/dev/null
x settings --block-fee 5 >/dev/null
x attendance add "AMY SMITH" 03/25/2024 --in 08:00 --out 18:16 >/dev/null
x attendance add "AMY SMITH" 03/26/2024 --in 08:00 --out 17:00 >/dev/null

start_at "$dir" "@2024-03-29 17:30:00"
e2e_keys b b
e2e_wait_for "F10 goes on"
e2e_keys F10  # this week, Monday to Friday
e2e_wait_for "Total 130.00"
e2e_wait_for "Late pick-up Mar 25-29"
e2e_keys F10
e2e_wait_for "posted: 2 entries, total 130.00"
e2e_keys b b
e2e_wait_for "F10 goes on"
e2e_keys F10
e2e_wait_for "Posted already"
e2e_keys F10
e2e_wait_for "this run was posted already"
e2e_keys Enter
e2e_wait_gone "this run was posted already"
e2e_keys Escape
e2e_wait_gone "F10 posts"
quit_brelo

grep -qF "INVOICE AMY SMITH" "$dir/INVOICES.PRN" || e2e_fail "invoice: $(cat "$dir/INVOICES.PRN")"
e2e_expect_eq "entries" "charge 120.00 Tuition Mar 25-31
charge 10.00 Late pick-up Mar 25-29" "$(x ledger --json | python3 -c '
import json, sys
for e in json.load(sys.stdin):
    if e["kind"] != "opening":
        print(e["kind"], e["amount"], e["text"])')"
e2e_expect_eq "child file" "0 130.00 0.00" "$(billing_child_file "$dir")"
x check >/dev/null || e2e_fail "check: $(x check)"
e2e_pass
