#!/usr/bin/env bash
# The private PostgreSQL server of a test run. "start DIR USER [OPTION...]" makes a cluster
# in DIR and starts it with its Unix socket in DIR only (no TCP port, so that runs side by
# side never collide); "stop DIR" stops it and removes DIR. A server left over in DIR by a
# run that was killed is stopped first. As root the server runs as the postgres user. The
# tests need no flush to the disk (fsync=off); further OPTIONs go to the server after that,
# so a benchmark can give "-c fsync=on" for commits that are flushed as in a day care's.
set -euo pipefail
action=$1
dir=$2
bin=$(pg_config --bindir)

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case $action in
  start)
    user=$3
    shift 3
    options=""
    [ $# -eq 0 ] || printf -v options ' %q' "$@"
    stop
    mkdir -m 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
    if ! as_server "$bin/initdb" -D "$dir/data" -A trust -U "$user" >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      exit 1
    fi
    if ! as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
        -o "-k $dir -c listen_addresses='' -c fsync=off$options" start >/dev/null; then
      cat "$dir/log" >&2
      exit 1
    fi
    echo "PostgreSQL test server: host=$dir user=$user"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start DIR USER | stop DIR" >&2
    exit 2
    ;;
esac
