#!/usr/bin/env bash
# A data folder its user may enter but not list (mode 0300), as a failing listing leaves
# it: brelo4 refuses to start and creates no file there, and xfer4's import stops with a
# message and keeps every child. Run as an unprivileged user: root may list any folder.
source "$(dirname "$0")/lib.sh"
e2e_begin

XFER4="$E2E_BUILD/xfer/xfer4"
chmod 0755 "$E2E_TMP"
dir=$(e2e_fresh_dir folder)
printf 'childName\r\nAMY\r\nBOB\r\nCARL\r\n' > "$E2E_TMP/three.csv"
printf 'childName\r\nDORA\r\n' > "$E2E_TMP/extra.csv"
chmod 0644 "$E2E_TMP/extra.csv"
"$XFER4" -C "$dir" import children "$E2E_TMP/three.csv" --no-backup >/dev/null
chown -R nobody:nogroup "$dir"
chmod 0300 "$dir"
before=$(ls -a "$dir" | sort | tr '\n' ' ')

set +e
message=$(runuser -u nobody -- "$XFER4" -C "$dir" import children "$E2E_TMP/extra.csv" \
  --no-backup 2>&1)
code=$?
set -e
e2e_expect_eq "import exit code" 1 "$code"
grep -qF "could not be read (Permission denied)" <<<"$message" || e2e_fail "import: $message"
grep -qF "Nothing was changed." <<<"$message" || e2e_fail "import: $message"

e2e_start "$dir" xterm-256color "" runuser -u nobody -- "$BRELO4"
e2e_expect_eq "brelo4 exit code" 1 "$(e2e_wait_exit)"
e2e_wait_for "BRELO 4 cannot start: the folder"
e2e_wait_for "(Permission denied), so its data files cannot be found."
e2e_end_session

e2e_expect_eq "files in the folder" "$before" "$(ls -a "$dir" | sort | tr '\n' ' ')"
chmod 0700 "$dir"
e2e_expect_eq "children kept" 4 "$("$XFER4" -C "$dir" export children | wc -l)"
e2e_pass
