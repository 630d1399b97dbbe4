#!/usr/bin/env bash
# xfer4 report beside brelo4 on the same folder and day: brelo4 prints its three reports
# to a file printer, and xfer4's -o of each report holds exactly the bytes brelo4 sent, in
# the same order; --print appends the same bytes, and the PDF reads back as the text.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
day="1996-03-04 10:30:00"  # the year of the payments' year-to-date total
dir=$(printing_dir xfer_report "file LPT1.PRN")

start_brelo "$dir" "@$day"
report_child_list
report_information
report_payments
quit_brelo

# xfer4 on brelo4's day.
xfer() {
  env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$day" FAKETIME_DONT_RESET=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$XFER4" -C "$dir" "$@" || e2e_fail "xfer4 $* ended with $?"
}
xfer report child-list -o "$E2E_TMP/list.prn"
xfer report information --child "amy smith" -o "$E2E_TMP/information.prn"
xfer report history --child "Amy Smith" -o "$E2E_TMP/history.prn"
cat "$E2E_TMP/list.prn" "$E2E_TMP/information.prn" "$E2E_TMP/history.prn" > "$E2E_TMP/xfer.prn"
cmp -s "$dir/LPT1.PRN" "$E2E_TMP/xfer.prn" ||
  e2e_fail "xfer4's reports differ from brelo4's printout: $(cmp "$dir/LPT1.PRN" "$E2E_TMP/xfer.prn" 2>&1)"
expect_job "$E2E_TMP/history.prn" payments_three.prn

cp "$dir/LPT1.PRN" "$E2E_TMP/before.prn"
xfer report child-list --print
cat "$E2E_TMP/before.prn" "$E2E_TMP/list.prn" | cmp -s - "$dir/LPT1.PRN" ||
  e2e_fail "xfer4 --print did not append the child list's bytes"

xfer report information --child "Amy Smith" --pdf "$E2E_TMP/information.pdf"
pdftotext -fixed 6.02 "$E2E_TMP/information.pdf" - | grep -qF "Rate              : \$12.50" ||
  e2e_fail "the PDF does not read back as the sheet: $(pdftotext "$E2E_TMP/information.pdf" - | head)"
# A name holding ESC (0x1B, imported as an arrow) reaches a terminal escaped: it cannot set
# the terminal's title; -o still gets the exact bytes.
name=$'Amy\e]2;PWNED\a'
printf '%-25s' "$name" | dd of="$dir/BRELOINF.400" bs=1 seek=1 conv=notrunc status=none
E2E_SESSION=report
e2e_start "$dir" xterm-256color "@$day" "$XFER4" report child-list
e2e_wait_for 'Amy\x1B]2;PWNED\x07'
title=$(tmux -S "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_title}')
[ "$title" != PWNED ] || e2e_fail "a name set the terminal's title"
xfer report child-list -o "$E2E_TMP/named.prn"
grep -qaF "$name" "$E2E_TMP/named.prn" || e2e_fail "-o did not get the name's exact bytes"
e2e_pass
