#!/usr/bin/env bash
# The family accounts beside a running brelo4: the office keeps the folder open while xfer4
# starts the accounts, takes a payment and prints its receipt to the printer of Printer.400,
# reverses an entry once only; the office then takes a payment on its own screen and shows
# the ageing, keeps the children's Balance Owed equal to their parts and exits cleanly.
source "$(dirname "$0")/lib.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
dir=$(e2e_fresh_dir folder)
echo "file RECEIPTS.PRN" > "$dir/Printer.400"

# Two children owing 50.00 and 73.125 (a 6-byte real holds it exactly).
python3 - "$dir" <<'PY'
import math, os, sys
def put(rec, offset, capacity, text):
    text = text.ljust(capacity)
    rec[offset] = len(text)
    rec[offset + 1:offset + 1 + len(text)] = text.encode("ascii")
def real48(v):
    if v == 0: return b"\0" * 6
    e = math.floor(math.log2(v)); f = round((v / 2 ** e - 1) * 2 ** 39)
    return bytes([e + 129]) + f.to_bytes(5, "little")
out = b""
for name, owed in [("AMY SMITH", 50), ("BEN SMITH", 73.125)]:
    child = bytearray(b" " * 5033)
    put(child, 0, 25, name)
    child[451:457] = real48(owed)
    child[5031:5033] = b"\0\0"
    out += child
open(os.path.join(sys.argv[1], "BRELOINF.400"), "wb").write(out)
PY

e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
x() { (cd "$dir" && "$XFER4" "$@"); }
e2e_expect_eq "start" "Accounts started on 03/01/1996: 2 opening balances, 123.13 in all." \
  "$(x accounts start 03/01/1996)"
x family add SMITH --child "amy smith" --child "ben smith" >/dev/null
e2e_expect_eq "payment" "Receipt R1: 105.00 from SMITH on 03/22/1996 (card)" \
  "$(x pay SMITH 105 --date 03/22/1996 --method card --print)"
grep -qF "RECEIPT R1" "$dir/RECEIPTS.PRN" || e2e_fail "no receipt printed"
grep -qF "Balance after it: 18.13" "$dir/RECEIPTS.PRN" || e2e_fail "receipt: $(cat "$dir/RECEIPTS.PRN")"
x reverse 3 --reason "wrong card" --date 03/22/1996 >/dev/null
set +e
again=$(x reverse 3 --reason "again" 2>&1)
code=$?
set -e
e2e_expect_eq "second reversal" 1 "$code"
e2e_expect_eq "second reversal says" \
  "xfer4: reverse: entry 3 was reversed already, by entry 4. Nothing was changed." "$again"
e2e_expect_eq "balances" '[
  {"account": "SMITH", "balance": "123.13", "deposit": "0.00"}
]' "$(x balances --json)"

# The office takes a payment on its own screen beside xfer4, and shows the ageing.
e2e_keys M-b p
e2e_wait_for "Receive a payment from"
e2e_keys Enter
e2e_wait_for "RECEIVE A PAYMENT"
e2e_type 20
e2e_keys Tab
e2e_type cash
e2e_keys F10
e2e_wait_for "Receipt R2: 20.00 from SMITH"
grep -qF "RECEIPT R2" "$dir/RECEIPTS.PRN" || e2e_fail "no second receipt: $(cat "$dir/RECEIPTS.PRN")"
e2e_expect_eq "balances after the office's payment" '[
  {"account": "SMITH", "balance": "103.13", "deposit": "0.00"}
]' "$(x balances --json)"
e2e_keys M-r a
e2e_wait_for "Ageing of accounts as of"
e2e_screen | grep -qF "103.13" || e2e_fail "ageing shows no 103.13"
e2e_keys Escape
# The office's payment kept each child's Balance Owed equal to the child's part.
owed=$(python3 - "$dir" <<'PY'
import os, sys
data = open(os.path.join(sys.argv[1], "BRELOINF.400"), "rb").read()
for at in range(0, len(data), 5033):
    r = data[at + 451:at + 457]
    v = 0 if r[0] == 0 else (1 + int.from_bytes(r[1:6], "little") % 2 ** 39 / 2 ** 39) * 2.0 ** (r[0] - 129)
    print("%.2f" % v)
PY
)
e2e_expect_eq "Balance Owed" "$(printf '30.00\n73.13')" "$owed"
e2e_keys M-x
e2e_expect_eq "brelo4 exit code" 0 "$(e2e_wait_exit)"
e2e_end_session
x check >/dev/null || e2e_fail "check: $(x check)"
e2e_pass
