#!/usr/bin/env bash
# The door on a database whose server stops answering (every process of the private server
# stopped with SIGSTOP): a sign-in waits, after a few seconds a box says that the server does
# not answer, Esc leaves it and the sign-in is not stored. Once the server goes on (SIGCONT),
# the same sign-in goes through, and the database holds that one visit only.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pg.sh"
e2e_begin
XFER4="$E2E_BUILD/xfer/xfer4"
pg_start brelo_door

# server_signal SIGNAL : sends it to the server and to every process of the server's.
server_signal() {
  local main
  main=$(head -1 "$PG_DIR/data/postmaster.pid" 2>/dev/null) || return 0
  kill -"$1" "$main" $(ps -o pid= --ppid "$main") 2>/dev/null || true
}
# The server goes on whatever ends the journey, so that it can be stopped.
trap 'server_signal CONT; pg_stop; e2e_cleanup' EXIT

seed=$(e2e_fresh_dir seed)
cat > "$E2E_TMP/children.csv" <<'CSV'
childName,ratePer,rateAmount,fatherName,motherName
AMY SMITH,WEEKLY,85.00,BOB SMITH,JANE SMITH
CSV
"$XFER4" -C "$seed" import children "$E2E_TMP/children.csv" --no-backup >/dev/null
echo "$PG_CONNINFO" > "$seed/Database.400"
"$XFER4" -C "$seed" db init >/dev/null || e2e_fail "db init"
"$XFER4" -C "$seed" db copy-in >/dev/null || e2e_fail "db copy-in"

door=$(e2e_fresh_dir door)
echo "$PG_CONNINFO" > "$door/Database.400"
E2E_SESSION=door
e2e_start "$door" xterm-256color "" "$BRELO4" --attendance
e2e_wait_for "Attendance"
e2e_keys Enter Enter  # Sign in / out
e2e_wait_for "Sign in / out"
e2e_wait_for "AMY SMITH"

# Amy is signed in, brought by her father, while the server is stopped.
e2e_keys Enter
e2e_wait_for "Someone else"
server_signal STOP
e2e_keys Enter
e2e_wait_for "The database server does not answer. BRELO waits for it;" 15
e2e_keys Escape
e2e_wait_for "The database server does not answer: the change was not" 10
# Closed while the server is still stopped: the door waits to read the list again, and reads
# it once the server goes on.
e2e_keys Enter
e2e_wait_gone "does not answer"
server_signal CONT
sleep 3; tail -20 "$PG_DIR/log" >&2

# The server answers again (the door connected anew): the same sign-in goes through.
e2e_keys Enter
e2e_wait_for "Someone else" 20
e2e_keys Enter
e2e_wait_for "IN " 20
e2e_keys Escape M-x
e2e_expect_eq "door exit code" 0 "$(e2e_wait_exit)"
e2e_end_session

visits=$("$XFER4" -C "$seed" export attendance)
e2e_expect_eq "header and visits on file" 2 "$(printf '%s\n' "$visits" | wc -l)"
grep -q '^AMY SMITH,.*,BOB SMITH,' <<<"$visits" || e2e_fail "export lacks Amy's visit: $visits"
e2e_pass
