#!/usr/bin/env bash
# The invoice once the family accounts are started, in a real terminal: its Past Due is the
# child's part, F10 posts the week's charge and the payment with its receipt number beside
# the payment slot, the Balance Owed follows the account, and xfer4's check finds the
# ledger's rules kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/billing_journey.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
dir=$(billing_dir accounts "AMY SMITH" 85 WEEKLY "file INVOICES.PRN")
x() { (cd "$dir" && "$XFER4" "$@"); }
x accounts start 09/01/1996 >/dev/null
x charge "amy smith" 25 --date 09/02/1996 --child "amy smith" --text Registration >/dev/null

start_at "$dir" "@1996-09-30 10:00:00"
weekly_invoice 09231996 09271996 50
e2e_wait_for "Amount Past Due :  \$   25.00"
e2e_keys F10
e2e_wait_for "File  Edit  Billing  Reports"
quit_brelo

grep -qF "Balance Owed    : \$ 60.00" "$dir/INVOICES.PRN" || e2e_fail "invoice: $(cat "$dir/INVOICES.PRN")"
e2e_expect_eq "child file" "1 60.00 50.00" "$(billing_child_file "$dir")"
e2e_expect_eq "entries" "charge 25.00 -
charge 85.00 -
payment -50.00 R1" "$(x ledger --json | python3 -c '
import json, sys
for e in json.load(sys.stdin):
    if e["kind"] != "opening":
        print(e["kind"], e["amount"], e["receipt"] or "-")')"
e2e_expect_eq "balance" '[
  {"account": "AMY SMITH", "balance": "60.00", "deposit": "0.00"}
]' "$(x balances --json)"
x check >/dev/null || e2e_fail "check: $(x check)"
e2e_pass
