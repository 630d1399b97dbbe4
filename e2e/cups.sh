# A private CUPS server for the journeys, never the system's: its own configuration and
# spool in a temporary folder, listening on a free loopback port, with one raw queue whose
# device is a small listener on another loopback port that keeps every job it receives.
# Source after lib.sh and e2e_begin:
#   cups_start           starts the server and the queue; exports CUPS_SERVER for the program
#   cups_disable/enable  stops and resumes the queue
#   cups_wait_job N      waits until the listener holds job N and prints its file name
#   cups_job_count       the jobs the listener has received
# Everything started here is stopped when the journey ends.

CUPS_QUEUE=brelo

cups_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

cups_start() {
  CUPS_DIR="$E2E_TMP/cups"
  CUPS_JOBS="$E2E_TMP/jobs"
  mkdir -p "$CUPS_DIR"/{spool/tmp,cache,state,tmp,log,ppd} "$CUPS_JOBS"
  CUPS_PORT=$(cups_free_port)
  CUPS_DEVICE_PORT=$(cups_free_port)

  # The listener: each connection is one job, kept as job-N.prn once the connection ends.
  # The interpreter itself is started (not a wrapper script), so that its id is the one
  # stopped at the end.
  local python
  python=$(python3 -c 'import sys; print(sys.executable)')
  "$python" - "$CUPS_DEVICE_PORT" "$CUPS_JOBS" <<'PY' &
import os, socket, sys
port, jobs = int(sys.argv[1]), sys.argv[2]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen(4)
count = 0
while True:
    conn, _ = server.accept()
    data = b""
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            break
        data += chunk
    conn.close()
    count += 1
    part = os.path.join(jobs, ".job-%d" % count)
    with open(part, "wb") as f:
        f.write(data)
    os.rename(part, os.path.join(jobs, "job-%d.prn" % count))
PY
  CUPS_LISTENER_PID=$!

  cat > "$CUPS_DIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$CUPS_PORT
ServerName 127.0.0.1
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat > "$CUPS_DIR/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/tmp
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
Printcap $CUPS_DIR/printcap
CONF
  cp /etc/cups/raw.types /etc/cups/raw.convs "$CUPS_DIR/" 2>/dev/null || true
  chown -R root:lp "$CUPS_DIR"
  chmod -R g+rwX "$CUPS_DIR"
  chmod 0775 "$E2E_TMP"
  chgrp lp "$E2E_TMP"

  cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" &
  CUPS_DAEMON_PID=$!
  trap 'cups_stop; e2e_cleanup' EXIT

  export CUPS_SERVER="127.0.0.1:$CUPS_PORT"
  local i
  for ((i = 0; i < 100; i++)); do
    lpstat -h "$CUPS_SERVER" -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
  lpstat -h "$CUPS_SERVER" -r 2>/dev/null | grep -q "is running" ||
    e2e_fail "the private print server did not start"
  lpadmin -h "$CUPS_SERVER" -p "$CUPS_QUEUE" -E -v "socket://127.0.0.1:$CUPS_DEVICE_PORT" -m raw \
    >/dev/null 2>&1 || e2e_fail "the raw queue could not be made"
  lpadmin -h "$CUPS_SERVER" -d "$CUPS_QUEUE" >/dev/null 2>&1
}

# Stops one process this file started and waits a little for it to go.
cups_stop_pid() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

cups_stop() {
  cups_stop_pid "${CUPS_DAEMON_PID:-}"
  cups_stop_pid "${CUPS_LISTENER_PID:-}"
  CUPS_DAEMON_PID= CUPS_LISTENER_PID=
}

cups_disable() { cupsdisable -h "$CUPS_SERVER" "$CUPS_QUEUE"; }
cups_enable() { cupsenable -h "$CUPS_SERVER" "$CUPS_QUEUE"; }

cups_job_count() { find "$CUPS_JOBS" -name 'job-*.prn' | wc -l; }

cups_wait_job() {
  local n=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if [ -f "$CUPS_JOBS/job-$n.prn" ]; then echo "$CUPS_JOBS/job-$n.prn"; return 0; fi
    sleep 0.1
  done
  e2e_fail "the printer never received job $n"
}
