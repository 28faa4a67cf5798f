/*
 * Lets the tests run the built ferry command in a forked child and move whole files between disk
 * and memory. RunFerry and StartFerry both fork into ExecFerry, which sets limits, descriptors and
 * environment and then turns the child into the command. RunFerry waits for the end and reads the
 * child's output back through ReadBytes from two files in the home folder. StartFerry returns at
 * once, so its caller must wait for the pid itself.
 */
#include "tests/faults/FaultTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace faulttest {

std::string ReadBytes(const std::string& strPath) {
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        // A marker rather than an empty string, so that a comparison can tell an absent file from
        // an empty one.
        return "<missing>";
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pFile)) > 0) {
        bytes.append(buffer, n);
    }
    fclose(pFile);
    return bytes;
}

void WriteBytes(const std::string& strPath, const std::string& bytes) {
    FILE* pFile = fopen(strPath.c_str(), "wb");
    // A failed ASSERT returns from this function only, so the caller runs on with the failure
    // recorded.
    ASSERT_NE(nullptr, pFile) << strPath;
    ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), pFile)) << strPath;
    // Buffered bytes may reach the disk only at the close, so its result counts as part of the
    // write.
    ASSERT_EQ(0, fclose(pFile)) << strPath;
}

bool Exists(const std::string& strPath) {
    struct stat st;
    return stat(strPath.c_str(), &st) == 0;
}

void CopyFile(const std::string& strFrom, const std::string& strTo) {
    const std::string bytes = ReadBytes(strFrom);
    ASSERT_NE("<missing>", bytes) << strFrom;
    WriteBytes(strTo, bytes);
}

std::string FerryPath() {
    return std::string(FERRY_BINARY_DIR) + "/ferry";
}

namespace {

// The child's side: limits, output files, environment, then the command.
// Only async-signal-safe calls and exec after the fork, bar setenv, which is
// safe here because the test process runs one thread.
[[noreturn]] void ExecFerry(const std::vector<std::string>& args, const std::string& strHome,
                            const std::string& strOut, const std::string& strErr,
                            long nFileSizeLimit) {
    if (nFileSizeLimit > 0) {
        struct rlimit limit;
        limit.rlim_cur = static_cast<rlim_t>(nFileSizeLimit);
        limit.rlim_max = static_cast<rlim_t>(nFileSizeLimit);
        // An ignored signal stays ignored across execv, whereas a handler would be reset to the
        // default.
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
    }
    int nIn = open("/dev/null", O_RDONLY);
    int nOut = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int nErr = open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (nIn < 0 || nOut < 0 || nErr < 0) {
        _exit(126);
    }
    dup2(nIn, 0);
    dup2(nOut, 1);
    dup2(nErr, 2);
    setenv("HOME", strHome.c_str(), 1);
    setenv("XDG_DATA_HOME", (strHome + "/data").c_str(), 1);
    unsetenv("FERRY_LANG_DIR");
    std::vector<std::string> argv = {FerryPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& strArg : argv) {
        pointers.push_back(strArg.data());
    }
    // execv needs the null at the end. The pointers lead into the strings of argv, which must not
    // change from here on.
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
}

}  // namespace

CRun RunFerry(const std::vector<std::string>& args, const std::string& strHome,
              long nFileSizeLimit) {
    CRun run;
    // Both files are truncated by each run, so a second run in the same home folder replaces the
    // first one's output.
    const std::string strOut = strHome + "/.stdout";
    const std::string strErr = strHome + "/.stderr";
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    if (pid == 0) {
        ExecFerry(args, strHome, strOut, strErr, nFileSizeLimit);
    }
    int nWait = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
    while (waitpid(pid, &nWait, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return run;
        }
    }
    if (WIFEXITED(nWait)) {
        run.nStatus = WEXITSTATUS(nWait);
    } else if (WIFSIGNALED(nWait)) {
        run.nSignal = WTERMSIG(nWait);
    }
    run.strOut = ReadBytes(strOut);
    run.strErr = ReadBytes(strErr);
    return run;
}

pid_t StartFerry(const std::vector<std::string>& args, const std::string& strHome) {
    const pid_t pid = fork();
    if (pid == 0) {
        ExecFerry(args, strHome, "/dev/null", "/dev/null", 0);
    }
    // The parent gets here, also with -1 when the fork failed, which the caller has to check.
    return pid;
}

}  // namespace faulttest
