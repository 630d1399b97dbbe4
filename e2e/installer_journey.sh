# Helpers of the installer journeys: a fresh home folder (drive C:) and a run of the
# installer from a medium folder (drive A:) up to its closing line.
# shellcheck source=e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

MEDIUM="$E2E_BUILD/medium"

installer_begin() {
  e2e_begin
  [ -x "$MEDIUM/INSTALL" ] || e2e_fail "no installation medium in $MEDIUM (build the medium target)"
  E2E_HOME="$E2E_TMP/home"
  mkdir -p "$E2E_HOME"
}

# installer_run PROGRAM KEYS... : starts that installer (a medium's INSTALL, say), sends the
# keys once the panel shows, and waits for the closing line, whatever it says.
installer_run() {
  local program=$1
  shift
  e2e_end_session
  e2e_start "$E2E_HOME" xterm-mono "" "$program"
  e2e_wait_for "Enter The Destination Drive And Path"
  e2e_keys "$@"
  e2e_wait_for ". Press Enter To Exit"
}

# installer_finish : Enter on the closing line; the installer must end with 0.
installer_finish() {
  e2e_keys Enter
  e2e_expect_eq "installer exit code" 0 "$(e2e_wait_exit)"
}

file_mode() { stat -c %a "$1"; }
