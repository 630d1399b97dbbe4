#!/usr/bin/env bash
# Two workstations on one database: two brelo4 in two terminals, each in its own working
# folder whose Database.400 names the same database of a private server. A child added at
# one is in the other's picker; both invoice one child at once: the first F10 is stored and
# printed, the second is refused before printing and goes through once opened again; a
# third terminal closes the year with xfer4 meanwhile. Afterwards xfer4 check is clean and
# every payment is there once, in the database and in a folder copied out of it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pg.sh"
e2e_begin
XFER4="$E2E_BUILD/xfer/xfer4"
CLOCK="@1996-12-09 10:00:00"
pg_start brelo_elm

# The day care's folder, copied into the database as the README sets a server up.
seed=$(e2e_fresh_dir seed)
cat > "$E2E_TMP/children.csv" <<'CSV'
childName,ratePer,rateAmount,fatherName,motherName
AMY SMITH,WEEKLY,85.00,BOB SMITH,JANE SMITH
BEN JONES,WEEKLY,85.00,TOM JONES,ANN JONES
CSV
"$XFER4" -C "$seed" import children "$E2E_TMP/children.csv" --no-backup >/dev/null
echo "$PG_CONNINFO" > "$seed/Database.400"
"$XFER4" -C "$seed" db init >/dev/null || e2e_fail "db init"
"$XFER4" -C "$seed" db copy-in >/dev/null || e2e_fail "db copy-in"

# workstation NAME : a working folder of its own naming the database, and brelo4 in it.
workstation() {
  local dir
  dir=$(e2e_fresh_dir "$1")
  echo "$PG_CONNINFO" > "$dir/Database.400"
  E2E_SESSION=$1
  e2e_start "$dir" xterm-256color "$CLOCK" "$BRELO4"
  e2e_wait_for "File  Edit  Billing  Reports"
}
# invoice_amy PAID : Billing > Invoice for AMY SMITH (the first in the picker), ready for F10.
invoice_amy() {
  e2e_keys b i
  e2e_wait_for "AMY SMITH"
  e2e_keys Enter
  e2e_wait_for "Press ESC to Cancel - F10 To Save And Print"
  e2e_keys Tab Tab Tab Tab Tab Tab  # Period, Through, Amount Due, Past Due, Total: Amount Paid
  e2e_type "$1"
}
quit() {
  E2E_SESSION=$1
  e2e_keys M-x
  e2e_expect_eq "$1 exit code" 0 "$(e2e_wait_exit)"
  e2e_end_session
}

workstation desk1
workstation desk2

# A child added at the first workstation is in the second one's picker.
E2E_SESSION=desk1
e2e_keys e a
e2e_wait_for "Enter Child Name Here"
e2e_type "CAL YOUNG"
e2e_keys M-s
e2e_wait_gone "Enter Child Name Here"
E2E_SESSION=desk2
e2e_keys b i
e2e_wait_for "CAL YOUNG"
e2e_keys Escape
e2e_wait_gone "CAL YOUNG"

# Both open Amy's invoice; the first F10 is stored and printed.
E2E_SESSION=desk1
invoice_amy 20
E2E_SESSION=desk2
invoice_amy 25
E2E_SESSION=desk1
e2e_keys F10
e2e_wait_for "Sent to LPT1.PRN"

# Meanwhile a third terminal closes 1996: Amy's payment moves to the payment history.
office=$(e2e_fresh_dir office)
echo "$PG_CONNINFO" > "$office/Database.400"
E2E_SESSION=office
e2e_start "$office" xterm-256color "" "$XFER4" close-year 1996
e2e_expect_eq "close-year exit code" 0 "$(e2e_wait_exit 60)"
e2e_end_session

# The second F10 is refused before anything prints; opened again, the invoice starts from
# the balance the first one left and goes through.
E2E_SESSION=desk2
e2e_keys F10
e2e_wait_for "changed at another workstation"
e2e_keys Enter
e2e_wait_for "The payment was not recorded and the invoice not printed"
[ ! -s "$E2E_TMP/desk2/LPT1.PRN" ] || e2e_fail "the refused invoice was printed"
invoice_amy 30
e2e_wait_for "Amount Past Due :  \$   65.00"
e2e_keys F10
e2e_wait_for "Sent to LPT1.PRN"

quit desk1
quit desk2

# One invoice printed at each workstation.
for desk in desk1 desk2; do
  e2e_expect_eq "invoices printed at $desk" 1 "$(tr -cd '\f' < "$E2E_TMP/$desk/LPT1.PRN" | wc -c)"
done

"$XFER4" -C "$office" check >"$E2E_TMP/check.txt" || e2e_fail "check: $(cat "$E2E_TMP/check.txt")"
grep -qF "No problems found." "$E2E_TMP/check.txt" || e2e_fail "check: $(cat "$E2E_TMP/check.txt")"

# Every payment once: the 20.00 in the history, the 30.00 on Amy's record, the refused
# 25.00 nowhere; the same in a folder copied out of the database.
payments=$("$XFER4" -C "$office" export payments)
"$XFER4" -C "$office" db copy-out "$E2E_TMP/copy" >/dev/null || e2e_fail "db copy-out"
cp "$office/BRELOMNU.400" "$office/CurrPrnt.400" "$E2E_TMP/copy/"
e2e_expect_eq "payments of the copy" "$payments" "$("$XFER4" -C "$E2E_TMP/copy" export payments)"
e2e_expect_eq "payments on file" 2 "$(grep -c '^AMY SMITH,' <<<"$payments")"
for amount in 20.00 30.00; do
  e2e_expect_eq "payments of $amount" 1 "$(grep -c ",$amount" <<<"$payments")"
done
e2e_expect_eq "payments of 25.00" 0 "$(grep -c ',25.00' <<<"$payments")"
children=$("$XFER4" -C "$office" export children)
grep -q '^CAL YOUNG,' <<<"$children" || e2e_fail "export children lacks CAL YOUNG: $children"
e2e_pass
