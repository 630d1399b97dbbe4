# Shared steps of the printing journeys: a working directory with the distribution's menu
# and driver files and the journey's children and day care, and the reports' menu keys.
# Source after lib.sh.

GOLDEN="$E2E_SOURCE/tests/golden/printing"

# printing_dir NAME [PRINTER-SETTING] : prints the new working directory.
printing_dir() {
  local dir="$E2E_TMP/$1"
  mkdir -p "$dir"
  cp "$E2E_SOURCE/dist/BRELOMNU.400" "$E2E_SOURCE/dist/CurrPrnt.400" \
    "$E2E_SOURCE/dist/PrintLst.400" "$E2E_SOURCE/dist/NewPrnt.400" "$dir/"
  cp "$GOLDEN/journey/BRELOINF.400" "$GOLDEN/journey/MYINFO.400" "$dir/"
  [ -z "${2:-}" ] || printf '%s\n' "$2" > "$dir/Printer.400"
  echo "$dir"
}

# start_brelo DIR [FAKETIME] : runs the program in DIR (on the real clock unless given
# "@YYYY-MM-DD hh:mm:ss") and waits for its menu.
start_brelo() {
  e2e_start "$1" xterm-256color "${2:-}" env CUPS_SERVER="${CUPS_SERVER:-}" "$BRELO4"
  e2e_wait_for "File  Edit  Billing  Reports"
}

# Reports menu: the child list prints at once; the other two pick a child first (Enter
# takes the first, Amy Smith).
report_child_list() { e2e_keys r c; }
report_information() { e2e_keys r i; e2e_wait_for "Amy Smith"; e2e_keys Enter; }
report_payments() { e2e_keys r p; e2e_wait_for "Amy Smith"; e2e_keys Enter; }

# expect_job FILE GOLDEN : the captured job is the golden printout byte for byte.
expect_job() { e2e_expect_printout "$1" "printing/$2"; }

# The id of this journey's brelo4 (other journeys run the same program at the same time).
brelo_pid() {
  local pane pid
  pane=$(tmux -S "$E2E_SOCKET" display -p -t "$E2E_SESSION" '#{pane_pid}')
  pid=$(pgrep -s "$pane" -f "^$BRELO4\$" || true)
  [ -n "$pid" ] || e2e_fail "brelo4 is not running"
  echo "$pid"
}

# The bottom line of the screen.
bottom_line() { e2e_screen | sed -n 25p; }

quit_brelo() {
  e2e_keys Escape M-x
  e2e_expect_eq "exit code" 0 "$(e2e_wait_exit)"
}
