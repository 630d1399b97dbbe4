// Ends a forked child at one call that writes (write, pwrite, fsync, fdatasync, ftruncate,
// rename, unlink) of whatever it runs: this test program's own definitions of those calls
// stand before the C library's and count them, doing nothing else unless a cut is armed.
#pragma once

#include <functional>

namespace kills_test {

enum class Cut {
  Before,  // the call is not made
  Torn,    // only writes count: half the bytes are written
};

// Runs `body` in a forked child ended at its `call`-th counted call (from 1). True when it
// was ended there; false when `body` returned first.
bool EndedAt(int call, Cut cut, const std::function<void()>& body);

}  // namespace kills_test
