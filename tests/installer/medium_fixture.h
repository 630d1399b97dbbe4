// A temporary machine for installer tests: a medium folder (drive A:) and a home folder
// (drive C:), with helpers to lay out distribution files and read what was installed.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "installer/copy_list.h"
#include "installer/dos_path.h"
#include "platform/instance_lock.h"
#include "platform/unique_fd.h"
#include "tests/support/temp_dir.h"

namespace installer_test {

class Machine {
 public:
  Machine() {
    std::filesystem::create_directories(medium());
    std::filesystem::create_directories(home());
    std::filesystem::create_directories(build());
  }
  std::filesystem::path medium() const { return dir_.path() / "medium"; }
  std::filesystem::path home() const { return dir_.path() / "home"; }
  // A folder that holds the installer but is no installation medium.
  std::filesystem::path build() const { return dir_.path() / "build"; }
  installer::Drives drives() const { return {medium(), home()}; }

  static void Write(const std::filesystem::path& file, std::string_view bytes, mode_t mode = 0644) {
    std::ofstream(file, std::ios::binary) << bytes;
    ::chmod(file.c_str(), mode);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static mode_t Mode(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
  }

  // Every file of the copy list on the medium, its content naming it; programs 0755.
  void LayOutMedium(std::string_view contentPrefix = "") const {
    for (const installer::CopyPair& pair : installer::kCopyList) {
      const std::string name(pair.source.substr(3));
      const bool program = name.ends_with(".Exe");
      Write(medium() / name, std::string(contentPrefix) + "content of " + name,
            program ? 0755 : 0644);
    }
  }

 private:
  testing_support::TempDir dir_;
};

// The lock a running copy of the program holds in its folder, taken as the program does.
class HeldLock {
 public:
  explicit HeldLock(const std::filesystem::path& dir)
      : fd_(::open((dir / platform::kProgramLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                   0600)) {
    ::flock(fd_.get(), LOCK_EX | LOCK_NB);
  }

 private:
  platform::UniqueFd fd_;
};

}  // namespace installer_test
