# Shared steps of the attendance journeys: a folder of three children (Amy billed by the
# hour), the door copy and the office started at a given moment, and the door's and the
# office's keys and ways out. Source after lib.sh and e2e_begin; the folder is in $dir.

XFER4="$E2E_BUILD/xfer/xfer4"

dir=$(e2e_fresh_dir attendance)
cat > "$E2E_TMP/children.csv" <<'CSV'
childName,ratePer,rateAmount,fatherName,motherName,allergies
AMY SMITH,HOURLY,2.50,BOB SMITH,JANE SMITH,PEANUTS
BEN JONES,WEEKLY,85.00,TOM JONES,ANN JONES,
CAL YOUNG,WEEKLY,85.00,RAY YOUNG,SUE YOUNG,
CSV
"$XFER4" -C "$dir" import children "$E2E_TMP/children.csv" --no-backup >/dev/null

# door AT : the door copy started at that moment, on its sign-in list.
door() {
  E2E_SESSION=door
  e2e_start "$dir" xterm-256color "@$1" "$BRELO4" --attendance
  e2e_wait_for "Attendance"
  e2e_keys Enter Enter  # Sign in / out
  e2e_wait_for "Sign in / out"
}
# at_door ROW KEYS... : Enter on the child of that row of the door's list (0 first), then
# the keys.
at_door() {
  local row=$1
  shift
  E2E_SESSION=door
  e2e_keys Home
  for ((i = 0; i < row; i++)); do e2e_keys Down; done
  e2e_keys Enter
  e2e_wait_for "Someone else"
  e2e_keys "$@"
}
# office AT : the office copy started at that moment, on its menu.
office() {
  E2E_SESSION=office
  e2e_start "$dir" xterm-256color "@$1" "$BRELO4"
  e2e_wait_for "File  Edit  Billing  Reports"
}
# who_is_here COUNT-TEXT : the office's list shows that count; it stays open.
who_is_here() {
  E2E_SESSION=office
  e2e_keys M-a w
  e2e_wait_for "Who is here: $1"
}
leave_who_is_here() {
  E2E_SESSION=office
  e2e_keys Escape
  e2e_wait_gone "Who is here:"
}
# close_door : the door leaves its list and ends with exit code 0.
close_door() {
  E2E_SESSION=door
  e2e_keys Escape M-x
  e2e_expect_eq "door exit code" 0 "$(e2e_wait_exit)"
  e2e_end_session
}
# quit_office : the office, on its menu, ends with exit code 0.
quit_office() {
  E2E_SESSION=office
  e2e_keys M-x
  e2e_expect_eq "office exit code" 0 "$(e2e_wait_exit)"
  e2e_end_session
}
