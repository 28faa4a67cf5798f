// WriteUnlocked: fwrite without taking the stream's lock, where the C library
// offers that.
//
// getc_unlocked and putc_unlocked are POSIX; fwrite_unlocked is a GNU
// extension. With glibc it is used; elsewhere, and in every build with
// FERRY_PORTABLE, plain fwrite does the same work with a lock per call. The
// caller owns the stream and uses it from one thread.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes nBytes bytes from pv to pFile; returns how many were written, which
// is less than nBytes only when the stream failed.
inline size_t WriteUnlocked(const void* pv, size_t nBytes, FILE* pFile) {
#if defined(__GLIBC__) && !defined(FERRY_PORTABLE)
    return fwrite_unlocked(pv, 1, nBytes, pFile);
#else
    return fwrite(pv, 1, nBytes, pFile);
#endif
}
