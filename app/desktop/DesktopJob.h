// CDesktopJob: one job the main window hands to a ferry command of its own
// (an import, an export, an undo), run as a child process so that its
// dialogs are the command's and its failure never takes the window down;
// the store's locking keeps it and the window apart. The job's standard
// input is a file of the window's (the records of a selection) or nothing,
// its output and messages are kept in files that the job owns and removes.
// The window polls it from its timer; the job never blocks the window.
// One thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CDesktopJob {
public:
    CDesktopJob() = default;
    ~CDesktopJob();
    CDesktopJob(const CDesktopJob&) = delete;
    CDesktopJob& operator=(const CDesktopJob&) = delete;

    // The ferry command this process runs (its own executable).
    static std::string FerryPath();

    // Starts ferry with args, strInput (may be empty) as its standard input.
    // Returns false with the reason in strError when it cannot start.
    bool Start(const std::vector<std::string>& args, const std::string& strInput,
               std::string& strError);
    bool IsRunning() const { return m_pid > 0; }

    // Whether the job has ended; when it has, its exit status (-1 when it
    // was killed) is in nStatus and its output is ready. Never waits.
    bool Poll(int& nStatus);
    // Waits for the job to end (the window is closing). Returns its status.
    int Wait();

    // What the job wrote to its standard output and standard error.
    const std::string& GetOutput() const { return m_strOutput; }
    const std::string& GetErrors() const { return m_strErrors; }

private:
    void Collect(int nWaitStatus);
    void RemoveFiles();

    pid_t m_pid = -1;
    std::string m_strOutPath;
    std::string m_strErrPath;
    std::string m_strOutput;
    std::string m_strErrors;
};
