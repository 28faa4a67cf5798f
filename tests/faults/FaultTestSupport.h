// Helpers for the fault tests: whole-file reads and writes, and a way to run
// the built ferry command as a child process (to completion, or started and
// killed part way). Each test takes its folder from tests/support.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace faulttest {

// The file's bytes; "<missing>" when it cannot be read.
std::string ReadBytes(const std::string& strPath);
// Writes the bytes, replacing the file; fails the test when it cannot.
void WriteBytes(const std::string& strPath, const std::string& bytes);
bool Exists(const std::string& strPath);
// Copies a file byte for byte; fails the test when it cannot.
void CopyFile(const std::string& strFrom, const std::string& strTo);

struct CRun {
    int nStatus = -1;    // the exit status, or -1 when the child did not exit
    int nSignal = 0;     // the signal that ended it, or 0
    std::string strOut;  // what it wrote to stdout
    std::string strErr;  // and to stderr
};

// The built ferry command.
std::string FerryPath();

// Runs ferry with args, stdin from /dev/null, HOME and XDG_DATA_HOME set to
// strHome. nFileSizeLimit, when not 0, caps the size of every file the
// child writes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails
// as on a full disk).
CRun RunFerry(const std::vector<std::string>& args, const std::string& strHome,
              long nFileSizeLimit = 0);

// Starts ferry as RunFerry does, its output thrown away; returns its pid.
pid_t StartFerry(const std::vector<std::string>& args, const std::string& strHome);

}  // namespace faulttest
