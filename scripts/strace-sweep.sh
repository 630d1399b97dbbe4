#!/usr/bin/env bash
# Runs one writing command of xfer4 on copies of a data folder, each time with one system
# call failing or the process killed there (strace's fault injection), for every call of the
# kinds swept, then the next writing command, and names each case that breaks the rules: exit
# 0 for a change that is not whole, data files other than those of before or of after once
# the next command has run, a next command or a check that fails, a failure without a word.
#   scripts/strace-sweep.sh DATA_DIR -- close-year 1996 --no-backup
# XFER4 (default build/release/xfer/xfer4), SYSCALLS, MODES (error: EIO once, onward: EIO
# from that call on, nospace: ENOSPC once, interrupted: EINTR once, kill: SIGKILL) and JOBS
# change what is swept.
set -uo pipefail
[ $# -ge 3 ] && [ "$2" = -- ] || { echo "usage: $0 DATA_DIR -- XFER4_ARGS..." >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is missing" >&2; exit 2; }
export START=$(realpath "$1") X=$(realpath "${XFER4:-build/release/xfer/xfer4}")
shift 2
export ARGS=$(printf '%q ' "$@")
export WORK=$(mktemp -d /tmp/brelo-strace-sweep.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# The data files' contents and the folder's names (locks and backups aside), on one line.
state() {
  (cd "$1" && for f in BRELOINF.400 BRELOPAY.400 BRELOARC.400 BRELOATT.400; do
    if [ -e "$f" ]; then md5sum <"$f" | cut -c1-12; else echo none; fi
  done
  ls -A | grep -v -e '^BACKUPS$' -e '\.LCK$') | tr '\n' ' '
}
export -f state

cp -a "$START" "$WORK/after"
eval "\"\$X\" -C \"\$WORK/after\" $ARGS" >/dev/null 2>&1 || { echo "the command fails unfaulted" >&2; exit 2; }
export BEFORE=$(state "$START") AFTER=$(state "$WORK/after")
[ "$BEFORE" != "$AFTER" ] || { echo "the command changes nothing" >&2; exit 2; }
cp -a "$START" "$WORK/count"
eval "strace -f -qq -c -o \"\$WORK/counts\" \"\$X\" -C \"\$WORK/count\" $ARGS" >/dev/null 2>&1

one() {
  local sc=$1 n=$2 how=$3 w="$WORK/$1.$2.$3" inj rc next check s
  case $how in
    kill) inj="inject=$sc:signal=SIGKILL:when=$n" ;;
    onward) inj="inject=$sc:error=EIO:when=$n+" ;;
    nospace) inj="inject=$sc:error=ENOSPC:when=$n" ;;
    interrupted) inj="inject=$sc:error=EINTR:when=$n" ;;
    *) inj="inject=$sc:error=EIO:when=$n" ;;
  esac
  cp -a "$START" "$w"
  eval "strace -f -qq -o /dev/null -e trace=$sc -e $inj \"\$X\" -C \"\$w\" $ARGS" >"$w.out" 2>&1
  rc=$?
  s=$(state "$w")
  [ $rc -ne 0 ] || [ "$s" = "$AFTER" ] || echo "FAULT $sc#$n $how: exit 0, but the change is not whole"
  [ $rc -eq 0 ] || [ $rc -eq 137 ] || [ "$how" = onward ] || grep -q . "$w.out" ||
    echo "FAULT $sc#$n $how: exit $rc without a word"
  "$X" -C "$w" close-year 1900 --no-backup >"$w.next" 2>&1
  next=$?
  "$X" -C "$w" check >"$w.check" 2>&1
  check=$?
  s=$(state "$w")
  [ "$s" = "$BEFORE" ] || [ "$s" = "$AFTER" ] ||
    echo "FAULT $sc#$n $how (exit $rc): neither before nor after once the next command ran: $s"
  [ $next -eq 0 ] || echo "FAULT $sc#$n $how (exit $rc): the next command fails: $(head -c 200 "$w.next")"
  [ $check -eq 0 ] || echo "FAULT $sc#$n $how (exit $rc): check fails: $(head -c 200 "$w.check")"
  rm -rf "$w" "$w.out" "$w.next" "$w.check"
}
export -f one

for sc in ${SYSCALLS:-access newfstatat rename fsync write openat unlink ftruncate pwrite64 read pread64 flock fcntl getdents64 close readlink}; do
  total=$(awk -v s="$sc" '$NF == s { print $4 }' "$WORK/counts")
  for ((n = 1; n <= ${total:-0}; n++)); do
    for how in ${MODES:-error onward nospace kill}; do echo "$sc $n $how"; done
  done
done | xargs -P "${JOBS:-6}" -L1 bash -c 'one "$@" 2>/dev/null' one | tee "$WORK/faults"
if [ -s "$WORK/faults" ]; then exit 1; fi
echo "no fault found"
