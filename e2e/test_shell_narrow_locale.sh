#!/usr/bin/env bash
# Under a locale that is not UTF-8 (LC_ALL=C) the screen reaches the terminal as plain
# ASCII, with boxes and shades in the terminal's line-drawing set; a child typed there is
# stored as on any other terminal.
source "$(dirname "$0")/lib.sh"
e2e_begin

dir=$(e2e_fresh_dir narrow)
E2E_LANG=C e2e_start "$dir" xterm-256color "" "$BRELO4"
e2e_wait_for "File  Edit  Billing  Reports"
# Shift Out switches to the line-drawing set: the shaded bars and the box's corners use it.
ascii_only() {
  if e2e_screen | LC_ALL=C grep -q $'[\x80-\xff]'; then e2e_fail "bytes beyond ASCII reached the terminal"; fi
}
ascii_only
e2e_screen_colours | head -1 | grep -q $'\x0ea' || e2e_fail "the top bar is not drawn with line-drawing shades"
e2e_keys M-f Enter
e2e_wait_for "Press ENTER To Continue"
ascii_only
e2e_screen_colours | grep -q $'\x0elq' || e2e_fail "no box corner from the line-drawing set"
e2e_keys Enter

e2e_keys M-e Enter
e2e_wait_for "Enter Child Name Here"
e2e_type "bob"
e2e_keys M-s
for _ in $(seq 100); do [ -s "$dir/BRELOINF.400" ] && break; sleep 0.1; done
e2e_expect_eq "records in the child file" 5033 "$(stat -c %s "$dir/BRELOINF.400")"
e2e_expect_eq "the child's name as stored" "BOB" "$(head -c 4 "$dir/BRELOINF.400" | tail -c 3)"
e2e_keys M-x
e2e_expect_eq "exit code" 0 "$(e2e_wait_exit)"
e2e_pass
