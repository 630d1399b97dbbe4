#!/usr/bin/env bash
# The printer driver choice: Esc leaves CurrPrnt.400 untouched; choosing entry k makes
# record k of NewPrnt.400 the only record of CurrPrnt.400, and the program keeps it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/printing_journey.sh"
e2e_begin

dir=$(printing_dir drivers)
start_brelo "$dir"
before=$(stat -c '%i %Y %s' "$dir/CurrPrnt.400")
sum=$(md5sum < "$dir/CurrPrnt.400")

e2e_keys f p
e2e_wait_for "Choose A Printer Driver"
e2e_wait_for "HP PCL - bold"
e2e_wait_for "Press ESC To Abort Or Press ENTER To Continue And Save"
e2e_keys Down Down Escape
e2e_wait_gone "Choose A Printer Driver"
e2e_expect_eq "CurrPrnt.400 after Esc" "$before $sum" \
  "$(stat -c '%i %Y %s' "$dir/CurrPrnt.400") $(md5sum < "$dir/CurrPrnt.400")"

# Entry 9 of the list is record 9 of the drivers file.
k=9
e2e_keys f p
e2e_wait_for "Choose A Printer Driver"
for ((i = 1; i < k; i++)); do e2e_keys Down; done
e2e_keys Enter
e2e_wait_gone "Choose A Printer Driver"
dd if="$dir/NewPrnt.400" of="$E2E_TMP/record" bs=3104 skip=$k count=1 status=none
# Waits for the save rather than for a fixed time, which a busy machine can outlast.
for ((i = 0; i < 200; i++)); do
  cmp -s "$dir/CurrPrnt.400" "$E2E_TMP/record" && break
  sleep 0.1
done
cmp -s "$dir/CurrPrnt.400" "$E2E_TMP/record" || e2e_fail "CurrPrnt.400 is not record $k"
e2e_expect_eq "mode of CurrPrnt.400" 600 "$(stat -c %a "$dir/CurrPrnt.400")"
e2e_screen | grep -qF "Choose A Printer Driver" && e2e_fail "the list stayed on the screen"

quit_brelo
cmp -s "$dir/CurrPrnt.400" "$E2E_TMP/record" || e2e_fail "CurrPrnt.400 changed at exit"
e2e_pass
