#!/usr/bin/env bash
# Adding three children on the child form with a birth date and medical data, then, after
# a restart, editing one: the picker lists them in name order and the form shows what was
# typed. On a colour terminal text is kept in capitals, on a monochrome one as typed.
# Also reports how many bytes the terminal receives for one character typed into a field.
source "$(dirname "$0")/lib.sh"
e2e_begin
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
CLOCK="@1996-03-15 10:00:00"

# The row of the screen that starts with a label.
row_of() { e2e_screen | grep -F -- "$1" | head -1; }

# add_child NAME BIRTHDIGITS PEDIATRICIAN DTPDIGITS : Edit > Add a child, then both Saves.
add_child() {
  e2e_keys e a
  e2e_wait_for "Enter Child Name Here"
  e2e_type "$1"
  e2e_keys Tab Tab Tab Tab
  e2e_type "$2"
  e2e_keys Tab M-m
  e2e_wait_for "Medical Information"
  e2e_type "$3"
  e2e_keys Tab Tab Tab Tab Tab
  e2e_type "$4"
  e2e_keys M-s
  e2e_wait_gone "Medical Information"
  e2e_keys M-s
  e2e_wait_gone "Childs Name"
}


# Bytes written to the terminal while one character is typed: the least of several tries,
# so that a tick of the clock on row 1 does not count.
bytes_per_character() {
  local log="$E2E_TMP/pane.log" best=999999 before after i
  : > "$log"
  tmux -S "$E2E_SOCKET" pipe-pane -o -t "$E2E_SESSION" "cat >> $(printf %q "$log")"
  sleep 0.3
  for i in 1 2 3 4 5 6; do
    before=$(stat -c %s "$log")
    tmux -S "$E2E_SOCKET" send-keys -t "$E2E_SESSION" -l "q"
    sleep 0.3
    after=$(stat -c %s "$log")
    ((after - before < best)) && best=$((after - before))
  done
  tmux -S "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION"
  echo "$best"
}

# journey TERM NAME1 NAME2 NAME3 BOB DOCTOR : the names as the screen shows them, in the
# picker's order, and Bob's name and pediatrician as shown.
journey() {
  local term=$1 first=$2 second=$3 third=$4 bob=$5 doctor=$6
  local dir
  dir=$(e2e_fresh_dir "$term")
  e2e_start "$dir" "$term" "$CLOCK" "$BRELO4"
  e2e_wait_for "Mar 15, 1996"
  add_child "Zoe" "05141990" "Dr Smith" "06011992"
  add_child "adam" "01021993" "Dr Jones" "02031994"
  add_child "Bob" "12011991" "Dr Brown" "07081992"
  e2e_keys M-x
  e2e_expect_eq "exit code after adding ($term)" 0 "$(e2e_wait_exit)"
  e2e_end_session
  e2e_expect_eq "child file size ($term)" $((3 * 5033)) "$(stat -c %s "$dir/BRELOINF.400")"
  for name in "$first" "$second" "$third"; do
    grep -qaF "$name" "$dir/BRELOINF.400" || e2e_fail "$name not stored as shown ($term)"
  done
  local before
  before=$(md5sum < "$dir/BRELOINF.400")

  e2e_start "$dir" "$term" "$CLOCK" "$BRELO4"
  e2e_wait_for "Mar 15, 1996"
  e2e_keys e e
  e2e_wait_for "$third"
  local order
  order=$(e2e_screen | grep -oE "($first|$second|$third)" | tr '\n' ' ')
  e2e_expect_eq "picker order ($term)" "$first $second $third " "$order"
  e2e_keys Home
  [ "$second" = "$bob" ] && e2e_keys Down
  e2e_keys Enter
  e2e_wait_for "Enter Child Name Here"
  row_of "Childs Name" | grep -qE ": .?${bob}[ ·]+Room" ||
    e2e_fail "name not shown: $(row_of 'Childs Name')"
  row_of "Birthdate" | grep -qF "12/01/1991" || e2e_fail "birth date not shown"
  row_of "Birthdate" | grep -qE "Age +: .?[ ·]*4[ ·]* Boy" || e2e_fail "age not 4: $(row_of 'Birthdate')"
  e2e_keys M-m
  e2e_wait_for "Medical Information"
  row_of "Pediatricians" | grep -qF "$doctor" || e2e_fail "pediatrician: $(row_of 'Pediatricians')"
  row_of "DTP" | grep -qF "07/08/1992" || e2e_fail "DTP date: $(row_of 'DTP')"
  e2e_keys F10
  e2e_wait_gone "Medical Information"
  if [ "$term" != xterm-mono ]; then
    e2e_keys Tab Tab Tab Tab Tab Tab Tab  # the Address field
    echo "bytes per typed character ($term): $(bytes_per_character)"
  fi
  e2e_keys Escape
  sleep 0.3
  e2e_keys M-x
  e2e_expect_eq "exit code after editing ($term)" 0 "$(e2e_wait_exit)"
  e2e_end_session
  e2e_expect_eq "child file after Esc ($term)" "$before" "$(md5sum < "$dir/BRELOINF.400")"
}

journey xterm-256color ADAM BOB ZOE BOB "DR BROWN"
journey xterm-mono Bob Zoe adam Bob "Dr Brown"
e2e_pass
