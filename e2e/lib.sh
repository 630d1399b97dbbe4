# Shared helpers for the end-to-end journeys: a program in a detached tmux session of
# 80x25, keys sent with send-keys, the screen read with capture-pane.
# Each journey sources this file, calls e2e_begin, and ends with e2e_pass.
set -euo pipefail

E2E_BUILD=${BRELO_BUILD:?set BRELO_BUILD to the build directory}
E2E_SOURCE=${BRELO_SOURCE:?set BRELO_SOURCE to the source directory}
BRELO4="$E2E_BUILD/shell/brelo4"
BRELO4_INSTALL="$E2E_BUILD/installer/brelo4-install"
GOLDEN_BYTES="$E2E_BUILD/tests/golden_bytes"
FAKETIME_LIB=$(ls /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 2>/dev/null || true)

e2e_begin() {
  E2E_TMP=$(mktemp -d /tmp/brelo-e2e.XXXXXX)
  E2E_SOCKET="$E2E_TMP/tmux.sock"
  E2E_SESSION=journey
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  tmux -S "$E2E_SOCKET" kill-server 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if tmux -S "$E2E_SOCKET" has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- screen ---" >&2
    e2e_screen >&2 || true
  fi
  exit 1
}

e2e_pass() { echo "PASS: $(basename "$0")"; }

# e2e_fresh_dir NAME : prints a new working directory holding only the distribution's menu
# file and a blank driver file.
e2e_fresh_dir() {
  local dir="$E2E_TMP/$1"
  mkdir -p "$dir"
  head -c 3104 /dev/zero > "$dir/CurrPrnt.400"
  cp "$E2E_SOURCE/dist/BRELOMNU.400" "$dir/BRELOMNU.400"
  echo "$dir"
}

# Ends the session of the program started last, if it is still there. When it was the
# server's last session, waits for that tmux server to be gone: a new session started on
# the same socket must not meet the old server on its way out ("server exited
# unexpectedly").
e2e_end_session() {
  local server i
  server=$(tmux -S "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pid}' 2>/dev/null) ||
    return 0
  tmux -S "$E2E_SOCKET" kill-session -t "$E2E_SESSION" 2>/dev/null || true
  tmux -S "$E2E_SOCKET" list-sessions >/dev/null 2>&1 && return 0
  for i in $(seq 200); do
    kill -0 "$server" 2>/dev/null || return 0
    sleep 0.05
  done
}

# e2e_start DIR TERM FAKETIME COMMAND... : starts the command in DIR under tmux.
# FAKETIME is "" for the real clock or "@YYYY-MM-DD hh:mm:ss".
e2e_start() {
  local dir=$1 term=$2 fake=$3
  shift 3
  # A UTF-8 locale unless the journey names another (E2E_LANG), whatever the caller's.
  local env=(env TERM="$term" HOME="${E2E_HOME:-$HOME}" LC_ALL="${E2E_LANG:-C.UTF-8}")
  if [ -n "$fake" ]; then
    # The sanitizers of the test build refuse a library preloaded ahead of them.
    env+=(LD_PRELOAD="$FAKETIME_LIB" FAKETIME="$fake" FAKETIME_DONT_RESET=1
          ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
  fi
  local cmd
  printf -v cmd '%q ' "${env[@]}" "$@"
  E2E_EXIT="$E2E_TMP/exit-code-$E2E_SESSION"  # one a session, when a journey runs two
  rm -f "$E2E_EXIT"
  tmux -S "$E2E_SOCKET" -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "cd $(printf %q "$dir") && $cmd; echo \$? > $(printf %q "$E2E_EXIT"); sleep 600"
  tmux -S "$E2E_SOCKET" set-option -t "$E2E_SESSION" status off >/dev/null
  tmux -S "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 80 -y 25 2>/dev/null || true
}

# The screen as text, one line per row.
e2e_screen() { tmux -S "$E2E_SOCKET" capture-pane -p -t "$E2E_SESSION"; }
# The screen with colour escapes.
e2e_screen_colours() { tmux -S "$E2E_SOCKET" capture-pane -p -e -t "$E2E_SESSION"; }

# e2e_keys KEY... : tmux key names (Tab, Enter, Escape, F10, M-s, BTab, Down ...) or text.
e2e_keys() {
  local k
  for k in "$@"; do
    tmux -S "$E2E_SOCKET" send-keys -t "$E2E_SESSION" "$k"
    sleep 0.05
  done
}
# e2e_type TEXT : literal text.
e2e_type() { tmux -S "$E2E_SOCKET" send-keys -t "$E2E_SESSION" -l "$1"; sleep 0.1; }

# e2e_wait_for TEXT [SECONDS] : waits until the screen shows TEXT (20 s by default: a slow,
# busy machine running the sanitizer build still gets there).
e2e_wait_for() {
  local text=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if e2e_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "screen never showed: $text"
}

# e2e_wait_gone TEXT [SECONDS] : waits until the screen no longer shows TEXT.
e2e_wait_gone() {
  local text=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  e2e_fail "screen still shows: $text"
}

# e2e_wait_exit [SECONDS] : waits for the program to end and prints its exit code.
e2e_wait_exit() {
  local limit=${1:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if [ -s "$E2E_EXIT" ]; then cat "$E2E_EXIT"; return 0; fi
    sleep 0.1
  done
  e2e_fail "program did not end"
}

# e2e_expect_eq WHAT EXPECTED ACTUAL
e2e_expect_eq() {
  [ "$2" = "$3" ] || e2e_fail "$1: expected '$2', got '$3'"
}

# e2e_expect_printout JOB GOLDEN : the captured job is the escaped printer golden (a
# file under tests/golden/) byte for byte.
e2e_expect_printout() {
  local want="$E2E_TMP/$(basename "$2").bytes"
  "$GOLDEN_BYTES" "$E2E_SOURCE/tests/golden/$2" > "$want" || e2e_fail "cannot read golden $2"
  cmp -s "$1" "$want" || e2e_fail "job $(basename "$1") differs from $2: $(cmp "$1" "$want" 2>&1)"
}
