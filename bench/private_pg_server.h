// A PostgreSQL server of a benchmark's own, started with the tests' script: its Unix socket
// in a folder of /tmp (no TCP port), and commits flushed to the disk as on a day care's
// server. Stopped, and its folder removed, when it goes out of scope. The folder is named
// after the benchmark's program, so a server left over by a run that was killed is stopped
// by the next run.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/pg_connection.h"
#include "store/pg_schema.h"

namespace bench {

// Runs a program with these words and waits for it; its output is dropped, its errors shown.
inline void RunQuietly(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + words[0]);
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(words[0] + " " + words[1] + " failed");
}

class PrivatePgServer {
 public:
  PrivatePgServer() : dir_(FolderOfThisProgram()) {
    RunQuietly({script(), "start", dir_, kUser, "-c", "fsync=on", "-c", "max_connections=150"});
  }
  ~PrivatePgServer() {
    try {
      RunQuietly({script(), "stop", dir_});
    } catch (const std::exception&) {
      // The script has said why on standard error; nothing more can be done here.
    }
  }
  PrivatePgServer(const PrivatePgServer&) = delete;
  PrivatePgServer& operator=(const PrivatePgServer&) = delete;

  std::string conninfo(const std::string& database) const {
    return "host=" + dir_ + " user=" + kUser + " dbname=" + database;
  }

  // A new database `name` (a fixed word of the benchmark's) holding BRELO's empty tables;
  // its connection string.
  std::string makeDatabase(const std::string& name) const {
    store::PgConnection server = connect(conninfo("postgres"));
    // Each its own statement: CREATE DATABASE runs outside a transaction only.
    for (const std::string& sql : {"DROP DATABASE IF EXISTS " + name, "CREATE DATABASE " + name})
      if (auto done = server.runScript(sql); !done.ok())
        throw std::runtime_error(sql + ": " + done.failure.message);
    store::PgConnection database = connect(conninfo(name));
    if (auto made = store::InitSchema(database); !made) throw std::runtime_error(made.message());
    return conninfo(name);
  }

 private:
  static constexpr const char* kUser = "brelo_bench";
  static std::string FolderOfThisProgram() {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(program));
    return "/tmp/brelo-bench-pg-" + std::string(hash);
  }
  static std::string script() { return std::string(BRELO_SOURCE_DIR) + "/tests/pg_server.sh"; }
  static store::PgConnection connect(const std::string& conninfo) {
    auto connection = store::PgConnection::Open(conninfo);
    if (!connection) throw std::runtime_error(connection.message());
    return std::move(*connection);
  }

  std::string dir_;
};

}  // namespace bench
