# A private PostgreSQL server for the journeys, never the system's: a cluster in a folder of
# the journey's own, reached only through a Unix socket there (tests/pg_server.sh). Source
# after lib.sh and e2e_begin:
#   pg_start NAME   starts the server and makes the database NAME; sets PG_CONNINFO to it
# The server is stopped and its folder removed when the journey ends.

pg_start() {
  PG_DIR="$E2E_TMP/pg"
  chmod o+x "$E2E_TMP"  # the server's own user reaches its folder inside
  trap 'pg_stop; e2e_cleanup' EXIT
  "$E2E_SOURCE/tests/pg_server.sh" start "$PG_DIR" brelo >/dev/null ||
    e2e_fail "the private database server did not start"
  "$(pg_config --bindir)/createdb" -h "$PG_DIR" -U brelo "$1" ||
    e2e_fail "the database $1 could not be made"
  PG_CONNINFO="host=$PG_DIR user=brelo dbname=$1"
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  "$E2E_SOURCE/tests/pg_server.sh" stop "$PG_DIR" || true
  PG_DIR=
}
