# Shared steps of the billing journeys: a working directory holding one child and the day
# care's own record as the forms store them, the program started on a given day, and the
# invoice's keys. Source after lib.sh.

BILLING_GOLDEN="$E2E_SOURCE/tests/golden/billing/journey"

# billing_dir NAME CHILD RATE UNIT [PRINTER-SETTING] : prints a new working directory with
# the menu, the distribution's driver, a child file holding one new child paid RATE per
# UNIT ("HOURLY" or "WEEKLY") and the day care's record.
billing_dir() {
  local dir="$E2E_TMP/$1"
  mkdir -p "$dir"
  cp "$E2E_SOURCE/dist/BRELOMNU.400" "$E2E_SOURCE/dist/CurrPrnt.400" "$dir/"
  [ -z "${5:-}" ] || printf '%s\n' "$5" > "$dir/Printer.400"
  python3 - "$dir" "$2" "$3" "$4" <<'PY'
import math, os, struct, sys
dir, name, rate, unit = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
def put(rec, offset, capacity, text, pad=False):
    text = text.ljust(capacity) if pad else text[:capacity]
    rec[offset] = len(text)
    rec[offset + 1:offset + 1 + len(text)] = text.encode("ascii")
def extended(x):  # an 80-bit real of a positive x
    fraction, exponent = math.frexp(x)
    return struct.pack("<QH", int(fraction * 2**64), exponent - 1 + 16383)
child = bytearray(b" " * 5033)
put(child, 0, 25, name, pad=True)
child[54] = 0
child[434:444] = extended(rate)
put(child, 444, 6, unit)
child[5031:5033] = b"\0\0"
provider = bytearray(b" " * 158)
for offset, capacity, text in [(0, 25, "SUNNY DAYS DAYCARE"), (26, 25, "ANN BAKER"),
                               (52, 25, "12 ELM STREET"), (78, 20, "SPRINGFIELD"), (99, 2, "IL"),
                               (102, 5, "62701"), (108, 20, "DC-4411"),
                               (129, 18, "12175550123"), (148, 9, "123456789")]:
    put(provider, offset, capacity, text)
open(os.path.join(dir, "BRELOINF.400"), "wb").write(child)
open(os.path.join(dir, "MYINFO.400"), "wb").write(provider)
PY
  echo "$dir"
}

# billing_child_file DIR : the child file's first record as "count balance paid-to-date",
# the two amounts decoded from their 6-byte reals with two decimals.
billing_child_file() {
  python3 - "$1/BRELOINF.400" <<'PY'
import sys
rec = open(sys.argv[1], "rb").read()[:5033]
def real48(b):
    if b[0] == 0:
        return 0.0
    fraction = int.from_bytes(b[1:6], "little")
    sign = -1 if fraction >> 39 else 1
    return sign * ((1 << 39) | (fraction & ((1 << 39) - 1))) * 2.0 ** (b[0] - 129 - 39)
count = int.from_bytes(rec[5031:5033], "little", signed=True)
print("%d %.2f %.2f" % (count, real48(rec[451:457]), real48(rec[838:844])))
PY
}

# start_at DIR FAKETIME : runs the program in DIR on that day and waits for its menu.
start_at() {
  e2e_start "$1" xterm-256color "$2" env CUPS_SERVER="${CUPS_SERVER:-}" "$BRELO4"
  e2e_wait_for "File  Edit  Billing  Reports"
}

quit_brelo() {
  e2e_keys M-x
  e2e_expect_eq "exit code" 0 "$(e2e_wait_exit)"
  e2e_end_session
}

# expect_job FILE GOLDEN : the captured job is the golden printout byte for byte.
expect_job() { e2e_expect_printout "$1" "billing/journey/$2"; }

# open_invoice : Billing > Invoice for the only child, up to the invoice form.
open_invoice() {
  e2e_keys b i
}

# weekly_invoice FROM THROUGH PAID : the invoice of a weekly child: the amount paid, then
# the period, ready for Tab or F10. No field is filled before Amount Paid is reached, so
# the way a full field moves on plays no part in getting there.
weekly_invoice() {
  open_invoice
  e2e_wait_for "Press ESC to Cancel - F10 To Save And Print"
  e2e_keys Tab Tab Tab Tab Tab Tab  # Period, Through, Amount Due, Past Due, Total: Amount Paid
  e2e_type "$3"
  e2e_keys BTab BTab BTab BTab BTab  # back to Period Covered
  e2e_type "$1$2"
}

# hourly_invoice FROM THROUGH PAID DAY... : from the weekly-hours window of an hourly
# invoice: the seven days, Continue, the period and the amount paid, ready for F10.
hourly_invoice() {
  local from=$1 through=$2 paid=$3 day
  shift 3
  e2e_wait_for "Weekly Hours"
  for day in "$@"; do
    e2e_type "$day"
    e2e_keys Tab
  done
  e2e_keys Enter
  e2e_wait_for "Press ESC to Cancel - F10 To Save And Print"
  e2e_keys Tab
  e2e_type "$from"  # the digit after a full date goes on to Through
  e2e_type "$through"
  e2e_keys Tab Tab Tab Tab Tab  # Hours Watched, Amount Due, Past Due, Total, Amount Paid
  e2e_type "$paid"
}
