#!/usr/bin/env bash
# xfer4's writing commands beside a real brelo4: each refuses while the other holds the
# folder; close-year frees the slots of a child whose 53 entries span two years, so that the
# next invoice works and lists only the open year, while the closed year's statement is
# still whole, also after brelo4 renames the child; and brelo4 finishes at its start a
# change that a crash interrupted.
source "$(dirname "$0")/lib.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
dir=$(e2e_fresh_dir folder)

# One weekly child at 100.00 a week with 53 payments: 30 entered in 1995, 23 in 1996.
python3 - "$dir" <<'PY'
import math, os, struct, sys
def put(rec, offset, capacity, text, pad=False):
    text = text.ljust(capacity) if pad else text[:capacity]
    rec[offset] = len(text)
    rec[offset + 1:offset + 1 + len(text)] = text.encode("ascii")
def real48(v):
    if v == 0: return b"\0" * 6
    e = math.floor(math.log2(v)); f = round((v / 2 ** e - 1) * 2 ** 39)
    return bytes([e + 129]) + f.to_bytes(5, "little")
child = bytearray(b" " * 5033)
put(child, 0, 25, "ANN WEEKLY", pad=True)
for offset, capacity in [(26, 10), (37, 16), (55, 4), (60, 10), (71, 10), (82, 10), (93, 25),
                         (119, 16), (136, 16), (153, 25), (179, 16), (196, 16), (213, 25),
                         (239, 2), (242, 15), (258, 5), (264, 25), (290, 15), (306, 25),
                         (332, 15), (348, 25), (374, 16), (391, 25), (417, 16), (797, 40)]:
    # every field of the child form, stored as the form stores an untouched one
    put(child, offset, capacity, "", pad=True)
child[54] = 0
child[434:444] = struct.pack("<QH", 0xC800000000000000, 0x4005)  # 100 as an 80-bit real
put(child, 444, 6, "WEEKLY")
child[451:457] = real48(0)
months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
for k in range(53):
    slot = 844 + 79 * k
    year = 1995 if k < 30 else 1996
    put(child, slot, 14, "%s %d, %d" % (months[k % 12], 1 + k % 28, year))
    put(child, slot + 15, 14, "01011995")
    put(child, slot + 30, 14, "01071995")
    child[slot + 45:slot + 73] = b"\0" * 28
    child[slot + 73:slot + 79] = real48(100)
child[838:844] = real48(5300)
child[5031:5033] = struct.pack("<h", 53)
open(os.path.join(sys.argv[1], "BRELOINF.400"), "wb").write(child)
PY

# While brelo4 runs, a writing command refuses and changes nothing.
e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
before=$(md5sum "$dir/BRELOINF.400")
set +e
refusal=$(cd "$dir" && "$XFER4" close-year 1995 2>&1)
code=$?
set -e
e2e_expect_eq "close-year beside brelo4" 1 "$code"
grep -qF "BRELO 4 is already running in" <<<"$refusal" || e2e_fail "refusal says: $refusal"
grep -qF "Nothing was changed." <<<"$refusal" || e2e_fail "refusal says: $refusal"
e2e_expect_eq "child file" "$before" "$(md5sum "$dir/BRELOINF.400")"
e2e_keys M-x
e2e_expect_eq "brelo4 exit code" 0 "$(e2e_wait_exit)"
e2e_end_session

# While xfer4 waits for its question, brelo4 refuses to start.
e2e_start "$dir" xterm-256color "" "$XFER4" delete --child "ann weekly" --no-backup
e2e_wait_for "for good? The backups still hold the data."
set +e
refusal=$(cd "$dir" && "$BRELO4" 2>&1 </dev/null)
code=$?
set -e
e2e_expect_eq "brelo4 beside xfer4" 1 "$code"
grep -qF "xfer4 delete is already running in" <<<"$refusal" || e2e_fail "brelo4 says: $refusal"
e2e_type n
e2e_keys Enter
e2e_expect_eq "delete answered no" 1 "$(e2e_wait_exit)"
e2e_end_session
e2e_expect_eq "child file" "$before" "$(md5sum "$dir/BRELOINF.400")"

# The full record is refused by the invoice; close-year makes room.
(cd "$dir" && "$XFER4" close-year 1995 --backup-dir "$E2E_TMP/backups") >"$E2E_TMP/close.out" ||
  e2e_fail "close-year failed: $(cat "$E2E_TMP/close.out")"
grep -qF "ANN WEEKLY: 30 payment entries of 1995 and before to the payment history, 23 stay" \
  "$E2E_TMP/close.out" || e2e_fail "close-year said: $(cat "$E2E_TMP/close.out")"
(cd "$dir" && "$XFER4" check) >/dev/null || e2e_fail "check finds problems after close-year"

e2e_start "$dir" xterm-256color "@1997-01-10 10:00:00" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys b i
e2e_wait_for "Press ESC to Cancel - F10 To Save And Print"
e2e_keys Tab Tab Tab Tab Tab Tab  # Period, Through, Amount Due, Past Due, Total: Amount Paid
e2e_type 100
e2e_keys BTab BTab BTab BTab BTab  # back to Period Covered
e2e_type 0106199701101997
e2e_keys F10
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys M-x
e2e_expect_eq "brelo4 exit code" 0 "$(e2e_wait_exit)"
e2e_end_session
grep -qF 'Jan 10, 1997         $100.00' "$dir/LPT1.PRN" || e2e_fail "the invoice lacks its entry"
grep -qF "Jul 3, 1996" "$dir/LPT1.PRN" || e2e_fail "the receipt table lacks the open year"
if grep -qF ", 1995" "$dir/LPT1.PRN"; then e2e_fail "the receipt table lists the closed year"; fi
statement=$(cd "$dir" && "$XFER4" statement 1995)
e2e_expect_eq "payments in the 1995 statement" 30 "$(grep -c ', 1995 ' <<<"$statement")"
grep -qF "3000.00" <<<"$statement" || e2e_fail "the 1995 total is not 3000.00"
(cd "$dir" && "$XFER4" check) >/dev/null || e2e_fail "check finds problems after the invoice"

# A rename in brelo4 takes the closed payments along: the 1995 statement and check follow.
e2e_start "$dir" xterm-256color "@1997-01-10 10:00:00" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys e e
e2e_wait_for "Enter Child Name Here"
e2e_type "ANNA WEEKS"
e2e_keys M-s
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys M-x
e2e_expect_eq "brelo4 exit code" 0 "$(e2e_wait_exit)"
e2e_end_session
statement=$(cd "$dir" && "$XFER4" statement 1995)
grep -qF "Child:           ANNA WEEKS" <<<"$statement" || e2e_fail "statement: $statement"
e2e_expect_eq "payments after the rename" 30 "$(grep -c ', 1995 ' <<<"$statement")"
(cd "$dir" && "$XFER4" check) >/dev/null || e2e_fail "check finds problems after the rename"
[ ! -e "$dir/BRELO4.JNL" ] || e2e_fail "the rename left its journal"

# A crash after the journal of a change was written: brelo4's start finishes it.
cp "$dir/BRELOINF.400" "$E2E_TMP/one-child"
cat "$E2E_TMP/one-child" "$E2E_TMP/one-child" > "$dir/.BRELOINF.400.xfer"
printf 'BRELO4 change\nreplace\t.BRELOINF.400.xfer\tBRELOINF.400\nend\n' > "$dir/BRELO4.JNL"
e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
e2e_keys M-x
e2e_expect_eq "brelo4 exit code" 0 "$(e2e_wait_exit)"
e2e_end_session
[ ! -e "$dir/BRELO4.JNL" ] || e2e_fail "the journal is still there"
e2e_expect_eq "child file after recovery" $((2 * 5033)) "$(stat -c %s "$dir/BRELOINF.400")"

# A backup whose name cannot be printed (standard output full) is a failure, not a success.
if "$XFER4" -C "$dir" backup "$E2E_TMP/named" >/dev/full 2>"$E2E_TMP/named.err"; then
  e2e_fail "backup ended with 0 though its name was not written"
fi
grep -qF "its name could not be written to standard output" "$E2E_TMP/named.err" ||
  e2e_fail "backup did not say that its name was not written: $(cat "$E2E_TMP/named.err")"
e2e_pass
