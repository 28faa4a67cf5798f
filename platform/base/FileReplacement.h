// CFileReplacement: a text-mode stream that takes the place of a file only
// once everything written to it is safely on disk.
//
// Open creates a new file in the folder of the target and returns a text
// stream on it (TextStream.h); the target stays as it was meanwhile. The new
// file has no name (O_TMPFILE) where the file system allows it, so that even
// a kill leaves nothing behind; elsewhere it is a hidden file, ".NAME.XXXXXX",
// locked while it is in use, and Open removes such files of the same target
// that no live process holds (left by a process that was killed). Commit
// flushes the stream, syncs the new file to the disk, gives it its hidden name
// if it had none, and renames it over the target, so that a reader sees
// either the old file whole or the new one whole. When anything fails, or
// Abandon is called, or the object is destroyed before Commit, the new file
// is removed and the target is untouched. While a named new file exists,
// SIGINT and SIGTERM remove it before the process ends as the signal would
// end it.
//
// A target that exists and is not a regular file (a device such as /dev/full,
// a pipe) cannot be replaced: the stream then writes to it directly, as a
// plain "w" stream would. A symbolic link keeps its place: the file it names
// is replaced, also when it does not exist yet (a dangling link is written
// through). A replaced file keeps its permission bits; a new one gets
// those a "w" stream would give it.
//
// The object owns the stream between Open and Commit or Abandon. UI thread
// only; one object per export.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>
#include <string>

#include "platform/base/Types.h"

class CFileReplacement {
public:
    CFileReplacement() = default;
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // On success returns the stream to write the new content to (owned by
    // this object; do not fclose it). On failure returns null with errno set
    // (ENOENT for a missing folder, EACCES, EISDIR when the target is a
    // folder, ...), and nothing is created. With bBinary the stream is not a
    // text-mode one: it writes its bytes unchanged (a vCard's own CR LF).
    FILE* Open(const char* pszTarget, bool bBinary = false);
    // Puts the new content in place. Returns TRUE on success. On failure
    // returns FALSE with errno set to the first failure's cause (a write that
    // failed earlier included), having removed the new file; the target is
    // as it was before Open.
    BOOL Commit();
    // Closes the stream and removes the new file; the target is untouched.
    // Does nothing when nothing is open.
    void Abandon();

    // The path of the new file while one is open ("" otherwise, and while
    // the new file has no name), for tests.
    const std::string& GetTempPath() const { return m_strTemp; }

private:
    bool NameUnnamedFile();

    FILE* m_pFile = nullptr;
    int m_nFd = -1;            // the new file, held open and locked; -1 for a device
    std::string m_strPattern;  // the hidden name's form, ".NAME.XXXXXX" beside the target
    std::string m_strTarget;   // the file the rename replaces
    std::string m_strTemp;     // empty when the stream writes the target itself
    int m_nSlot = -1;          // the signal handler's record of m_strTemp
};

// Removes the new file of every replacement still open, for a process that
// must end at once without its destructors (the live display lost). Safe in
// a signal handler.
void RemovePendingReplacementFiles();

// false makes the replacements that open from now on use a hidden named file
// as on a file system without unnamed ones; true (the default) goes back.
void SetUnnamedReplacementFilesForTesting(bool bUnnamed);

FERRY_END_EXPORTS
