/*
 * Runs this process's own executable as a child with its standard streams on temporary files, so
 * no pipe has to be drained meanwhile. Start makes the files and spawns; Poll or Wait reaps the
 * child and, through Collect, loads the output into memory and removes the files. A positive m_pid
 * marks a job not yet reaped, and the output strings stay empty until it is.
 */
#include "app/desktop/DesktopJob.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// A new file in the temporary folder, opened for reading and writing and
// already without a name when bUnnamed; returns its descriptor, -1 on failure.
int TempFile(std::string& strPath, bool bUnnamed) {
    const char* pszDir = getenv("TMPDIR");
    strPath =
        std::string(pszDir != nullptr && pszDir[0] != '\0' ? pszDir : "/tmp") + "/ferry-job-XXXXXX";
    // mkstemp replaces the XXXXXX in place, so strPath then holds the real name.
    const int fd = mkstemp(strPath.data());
    if (fd >= 0 && bUnnamed) {
        // An unlinked file lives on while a descriptor to it is open, so the child can still read
        // it and nothing is left to remove.
        unlink(strPath.c_str());
        strPath.clear();
    }
    return fd;
}

std::string ReadAll(const std::string& strPath) {
    std::string strText;
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        return strText;
    }
    char szBuffer[4096];
    size_t n;
    while ((n = fread(szBuffer, 1, sizeof szBuffer, pFile)) > 0) {
        strText.append(szBuffer, n);
    }
    fclose(pFile);
    return strText;
}

}  // namespace

CDesktopJob::~CDesktopJob() {
    // Destroying a running job blocks until the child ends, so it is reaped and its files can go.
    if (m_pid > 0) {
        Wait();
    }
    RemoveFiles();
}

std::string CDesktopJob::FerryPath() {
    char szPath[4096];
    const ssize_t n = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    if (n <= 0) {
        return "ferry";
    }
    // readlink adds no terminating null, so the length it returned bounds the string.
    return std::string(szPath, static_cast<size_t>(n));
}

bool CDesktopJob::Start(const std::vector<std::string>& args, const std::string& strInput,
                        std::string& strError) {
    RemoveFiles();
    m_strOutput.clear();
    m_strErrors.clear();
    std::string strInPath;
    const int fdIn = TempFile(strInPath, true);
    const int fdOut = TempFile(m_strOutPath, false);
    const int fdErr = TempFile(m_strErrPath, false);
    bool bOk = fdIn >= 0 && fdOut >= 0 && fdErr >= 0;
    if (bOk && !strInput.empty()) {
        // The child shares this descriptor's file offset; without the rewind it would start
        // reading at the end and find no input.
        bOk = write(fdIn, strInput.data(), strInput.size()) ==
                  static_cast<ssize_t>(strInput.size()) &&
              lseek(fdIn, 0, SEEK_SET) == 0;
    }
    if (!bOk) {
        strError = std::string("cannot make the job's files: ") + strerror(errno);
    } else {
        std::string strFerry = FerryPath();
        std::vector<char*> argv = {strFerry.data()};
        // argv needs writable char pointers, and args is const; the copies must stay alive and
        // unchanged until posix_spawn returns.
        std::vector<std::string> copies(args);
        for (std::string& strArg : copies) {
            argv.push_back(strArg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fdIn, 0);
        posix_spawn_file_actions_adddup2(&actions, fdOut, 1);
        posix_spawn_file_actions_adddup2(&actions, fdErr, 2);
        const int nSpawn =
            posix_spawn(&m_pid, strFerry.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself, hence strerror(nSpawn) and not errno.
        if (nSpawn != 0) {
            m_pid = -1;
            strError = "cannot start " + strFerry + ": " + strerror(nSpawn);
            bOk = false;
        }
    }
    // The child has its own duplicates, so these are closed whether or not the start worked.
    for (const int fd : {fdIn, fdOut, fdErr}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (!bOk) {
        RemoveFiles();
    }
    return bOk;
}

void CDesktopJob::Collect(int nWaitStatus) {
    // Once reaped, the process id may be reused by the system, so it must not be waited on again.
    m_pid = -1;
    m_strOutput = ReadAll(m_strOutPath);
    m_strErrors = ReadAll(m_strErrPath);
    RemoveFiles();
    (void)nWaitStatus;
}

bool CDesktopJob::Poll(int& nStatus) {
    if (m_pid <= 0) {
        return false;
    }
    int nWait = 0;
    const pid_t pid = waitpid(m_pid, &nWait, WNOHANG);
    if (pid == 0 || (pid < 0 && errno == EINTR)) {
        return false;
    }
    // An exit with status 2 gives 2; death by a signal, or a waitpid error other than EINTR, gives
    // -1 and also ends the job.
    nStatus = pid > 0 && WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    Collect(nWait);
    return true;
}

int CDesktopJob::Wait() {
    if (m_pid <= 0) {
        return -1;
    }
    int nWait = 0;
    pid_t pid;
    while ((pid = waitpid(m_pid, &nWait, 0)) < 0 && errno == EINTR) {
    }
    const int nStatus = pid > 0 && WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    Collect(nWait);
    return nStatus;
}

void CDesktopJob::RemoveFiles() {
    for (std::string* pPath : {&m_strOutPath, &m_strErrPath}) {
        if (!pPath->empty()) {
            unlink(pPath->c_str());
            // The cleared path makes a repeated call harmless, as when the destructor follows
            // Collect.
            pPath->clear();
        }
    }
}
