/*
 * Stands in for the C library's writing calls, so that a forked child can be stopped at a chosen
 * one. EndedAt forks and arms a countdown in the child, then runs the body there. Each wrapper
 * below passes through CutWrite or CutOther before it makes the real call, and the one that brings
 * the countdown to zero exits with a status the parent recognises. The parent's countdown stays at
 * zero, so its own calls go straight through.
 */
#include "tests/kills/write_cut.h"

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace kills_test {

namespace {

constexpr int kEnded = 77;
constexpr int kReturned = 0;

// Armed in the forked child only.
int callsLeft = 0;
Cut armedCut = Cut::Before;

template <typename F>
F* Real(const char* name) {
  // RTLD_NEXT skips this program's definition; a plain call by name would come back into the
  // wrapper without end.
  return reinterpret_cast<F*>(::dlsym(RTLD_NEXT, name));
}

// Whether this counted call is the one that ends the child; a write cut torn ends it itself.
bool Ends(bool isWrite) {
  // A torn cut leaves fsync, rename and the like uncounted, so the same call number can mean
  // different places under the two cuts.
  if (callsLeft <= 0 || (armedCut == Cut::Torn && !isWrite)) return false;
  return --callsLeft == 0;
}

// _exit runs no destructors, exit handlers or stdio flushes, so nothing tidies up or writes after
// the cut.
[[noreturn]] void End() {
  ::_exit(kEnded);
}

// Before a counted write of `n` bytes made by `write`: ends the child there when it is the one.
template <typename Write>
void CutWrite(size_t n, Write write) {
  if (!Ends(true)) return;
  // Half of 9 bytes is 4; a single byte has no half, so nothing of it is written.
  if (armedCut == Cut::Torn && n > 1) write(n / 2);
  End();
}

void CutOther() {
  if (Ends(false)) End();
}

}  // namespace

bool EndedAt(int call, Cut cut, const std::function<void()>& body) {
  // Output still buffered at the fork would be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    callsLeft = call;
    armedCut = cut;
    body();
    ::_exit(kReturned);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == kEnded;
}

}  // namespace kills_test

using kills_test::CutOther;
using kills_test::CutWrite;
using kills_test::Real;

extern "C" {

ssize_t write(int fd, const void* bytes, size_t n) {
  static auto* const real = Real<ssize_t(int, const void*, size_t)>("write");
  CutWrite(n, [&](size_t part) { real(fd, bytes, part); });
  return real(fd, bytes, n);
}
ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at) {
  static auto* const real = Real<ssize_t(int, const void*, size_t, off_t)>("pwrite");
  CutWrite(n, [&](size_t part) { real(fd, bytes, part, at); });
  return real(fd, bytes, n, at);
}
// Large-file builds call the 64-bit names, so these are counted as well as the plain ones.
ssize_t pwrite64(int fd, const void* bytes, size_t n, off64_t at) {
  static auto* const real = Real<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
  CutWrite(n, [&](size_t part) { real(fd, bytes, part, at); });
  return real(fd, bytes, n, at);
}
int fsync(int fd) {
  static auto* const real = Real<int(int)>("fsync");
  CutOther();
  return real(fd);
}
int fdatasync(int fd) {
  static auto* const real = Real<int(int)>("fdatasync");
  CutOther();
  return real(fd);
}
int ftruncate(int fd, off_t size) {
  static auto* const real = Real<int(int, off_t)>("ftruncate");
  CutOther();
  return real(fd, size);
}
int ftruncate64(int fd, off64_t size) {
  static auto* const real = Real<int(int, off64_t)>("ftruncate64");
  CutOther();
  return real(fd, size);
}
int rename(const char* from, const char* to) {
  static auto* const real = Real<int(const char*, const char*)>("rename");
  CutOther();
  return real(from, to);
}
int unlink(const char* path) {
  static auto* const real = Real<int(const char*)>("unlink");
  CutOther();
  return real(path);
}

}  // extern "C"
