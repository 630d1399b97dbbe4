#!/usr/bin/env bash
# Builds brelo4 and starts it in the working directory run/, which is made from the
# distribution files when it does not exist yet. Existing data is never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRELO_TESTS=OFF >/dev/null
echo "Building BRELO 4..."
if ! cmake --build build/release -j"$(nproc)" --target brelo4 medium > build/release/build.log 2>&1; then
  cat build/release/build.log
  exit 1
fi
mkdir -p run
for f in build/release/medium/*.400; do
  name=$(basename "$f")
  # The data files are copied only where no file of that name (in any case) exists.
  if ! ls run 2>/dev/null | grep -qix "$name"; then
    cp "$f" "run/$name"
    chmod 600 "run/$name"
  fi
done
cd run
exec ../build/release/shell/brelo4
