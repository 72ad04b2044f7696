#pragma once
// RunPlay: one headless run of the built `play` binary for an end-to-end test, and the rule every such
// test follows.
//
// The rule: a run steps at a fixed frame time (play's headless default, 1/60 s, or --fixed-dt), and
// in such a run a requested scene load, in the background or not, is complete at the scene-change
// stage of the frame it was asked in (that frame waits for the loader thread's file work); its build
// then goes on at its per-frame budget. So the same --input gives the same --dump on any machine,
// however busy. Never sleep, never raise a run's frame count "for a slow machine" and never retry a
// run: stop it a few frames after what it checks. A step that takes more frames on one machine than
// on another is a fault to report, not to pad.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace playhouse_test {

struct PlayResult {
    int status = -1;   // play's exit status; -1 when it did not exit normally
    std::string err;   // what it wrote to stderr (its log)
    std::string dump;  // the --dump file's text, empty when there is none
};

/// Removes the rooms' saves play keeps beside the preferences file `prefs` ("<prefs name>.<Room>.save",
/// with their temporaries and damaged copies), so a run leaves nothing behind for the next.
inline void RemoveRoomSaves(const std::string& prefs) {
    namespace fs = std::filesystem;
    const fs::path p(prefs);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string head = p.stem().string() + ".";
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(head, 0) == 0 && name.find(".save") != std::string::npos) doomed.push_back(it->path());
    }
    for (const fs::path& f : doomed) fs::remove(f, ec);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

/// A prefix for the files of a run of the current test: its suite and name, `what` tells the runs of
/// one test apart, and the process id keeps runs of the same test in other checkouts on this machine
/// out of them.
inline std::string TestScratch(const std::string& what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : tag)
        if (ch == '/') ch = '_';
    return ::testing::TempDir() + what + "_" + tag + "_" + std::to_string(::getpid());
}

/// A run that played as it should logged no warning and no error: each such line fails the test.
inline void ExpectNoProblemsLogged(const std::string& err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("warning: ", 0) != 0 && line.rfind("error: ", 0) != 0) << line;
}

/// Starts `play --headless <args>` and does not wait: for runs a test kills at a moment of its own.
/// Its output is thrown away. Returns its process id.
inline pid_t SpawnQuietPlay(std::vector<std::string> args) {
    args.insert(args.begin(), {PLAY_BINARY, "--headless"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

/// Runs `play --headless <args>` (args are given as the shell should read them, quoted where they
/// need it), with `env` ("NAME='value' ...") before it. `scratch` is a prefix for the files of the run:
/// <scratch>.dump.json is passed as --dump and <scratch>.err takes stderr; both are removed afterwards.
inline PlayResult RunPlay(const std::string& args, const std::string& scratch, const std::string& env = {}) {
    const std::string dump = scratch + ".dump.json", err = scratch + ".err";
    std::remove(dump.c_str());
    const std::string cmd = env + (env.empty() ? "" : " ") + "'" PLAY_BINARY "' --headless " + args +
                            " --dump '" + dump + "' >/dev/null 2>'" + err + "'";
    PlayResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = ReadFile(err);
    r.dump = ReadFile(dump);
    std::remove(dump.c_str());
    std::remove(err.c_str());
    return r;
}

}  // namespace playhouse_test
