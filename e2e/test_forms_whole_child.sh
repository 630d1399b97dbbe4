#!/usr/bin/env bash
# A whole child typed as a day care worker does, with a Tab after every field, full ones
# included (dates, phones, state, zip, "GIRL"): every value is stored in its own field of
# the child file, on a colour and on a monochrome terminal.
source "$(dirname "$0")/lib.sh"
e2e_begin
CLOCK="@1996-03-15 10:00:00"

# Offset of the field's length byte in the record, then the value typed, in tab order.
# The Age field (offset 54) is a byte, the Amount (434) an 80-bit real: checked apart.
FIELDS=(
  0 "AMY SMITH" 26 "12" 60 "09011995" 71 "06301997" 82 "05141990" 54 "5" 55 "GIRL"
  213 "12 ELM STREET" 37 "15551234567" 242 "LANSING" 239 "MI" 258 "48901"
  93 "JOHN SMITH" 119 "15552223333" 136 "15554445555"
  153 "JANE SMITH" 179 "15556667777" 196 "15558889999"
  264 "ANN LEE" 290 "AUNT" 306 "BOB LEE" 332 "UNCLE"
  348 "CAROL KING" 374 "15551112222" 391 "DAN KING" 417 "15553334444"
  434 "85.50" 444 "WEEKLY" 797 "LIKES BLOCKS"
)

# check_record FILE : every string field holds its value, the age is 5, the rate 85.5.
check_record() {
  python3 - "$1" "${FIELDS[@]}" <<'EOF'
import struct, sys
record = open(sys.argv[1], "rb").read()
assert len(record) == 5033, f"record size {len(record)}"
pairs = sys.argv[2:]
wrong = []
for offset, typed in zip(pairs[0::2], pairs[1::2]):
    offset = int(offset)
    if offset == 54:
        got = str(struct.unpack("b", record[54:55])[0])
    elif offset == 434:
        mantissa, exponent = struct.unpack("<QH", record[434:444])
        got = "%.2f" % (mantissa / 2**63 * 2.0 ** (exponent - 16383))
    else:
        got = record[offset + 1:offset + 1 + record[offset]].decode("cp437").rstrip(" ")
    if got != typed:
        wrong.append(f"offset {offset}: expected {typed!r}, got {got!r}")
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
EOF
}

journey() {
  local term=$1 dir
  dir=$(e2e_fresh_dir "$term")
  e2e_start "$dir" "$term" "$CLOCK" "$BRELO4"
  e2e_wait_for "Mar 15, 1996"
  e2e_keys e a
  e2e_wait_for "Enter Child Name Here"
  local i
  for ((i = 1; i < ${#FIELDS[@]}; i += 2)); do
    e2e_type "${FIELDS[i]}"
    e2e_keys Tab
  done
  e2e_wait_for "Save The Information And Continue"
  e2e_keys M-s
  e2e_wait_gone "Childs Name"
  e2e_keys M-x
  e2e_expect_eq "exit code ($term)" 0 "$(e2e_wait_exit)"
  e2e_end_session
  local wrong
  wrong=$(check_record "$dir/BRELOINF.400") || e2e_fail "fields of the child ($term): $wrong"
}

journey xterm-256color
journey xterm-mono
e2e_pass
