// CReadWindow: the unread bytes of a stdio stream's buffer, for readers that
// take their input in runs rather than a byte per call.
//
// A reader asks for the window, takes a run of bytes from it, marks them as
// read, and reads the byte after them with getc_unlocked, which also refills
// the buffer when the window is empty. The window may always be empty: then
// the reader takes every byte with getc_unlocked, which is correct on any C
// library, only slower. That is the portable form, used wherever the fast one
// below is not known to be safe, and in every build with FERRY_PORTABLE (CI
// runs the tests so once).
//
// The fast form, with glibc, is the one place that knows how a FILE is laid
// out. It is safe because it uses only what glibc's own public headers use:
// getc_unlocked and feof_unlocked are inline code in <stdio.h> (through
// bits/types/struct_FILE.h) that read a byte at _IO_read_ptr, step the
// pointer while it is below _IO_read_end and call __uflow otherwise, and test
// _IO_EOF_SEEN in _flags. Every program built against glibc carries that code,
// so these fields keep their meaning for as long as glibc keeps its ABI.
// Taking a run from [_IO_read_ptr, _IO_read_end) and moving _IO_read_ptr past
// it is exactly what as many getc_unlocked calls do, so stdio's state after it
// is the same, ungetc and ftell included; that holds too while ungetc's
// push-back area is the read area, since getc_unlocked reads it the same way.
//
// The window borrows the stream; a stream is read by one caller at a time.
#pragma once

#include <cstdio>

#if defined(__GLIBC__) && !defined(FERRY_PORTABLE)

class CReadWindow {
public:
    explicit CReadWindow(FILE* pFile) : m_pFile(pFile) {}
    const unsigned char* Begin() const {
        return reinterpret_cast<const unsigned char*>(m_pFile->_IO_read_ptr);
    }
    const unsigned char* End() const {
        return reinterpret_cast<const unsigned char*>(m_pFile->_IO_read_end);
    }
    // Marks the bytes before pch, which lies in [Begin(), End()], as read.
    void ConsumeTo(const unsigned char* pch) {
        m_pFile->_IO_read_ptr = const_cast<char*>(reinterpret_cast<const char*>(pch));
    }
    // Pushes back c, the byte just read, as ungetc does: its first step (the
    // byte is still in the buffer, so the read pointer steps back over it and
    // the end-of-file indicator is cleared) is taken here without ungetc's
    // lock; anything else is left to ungetc.
    void Unget(int c) {
        if (m_pFile->_IO_read_ptr > m_pFile->_IO_read_base &&
            static_cast<unsigned char>(m_pFile->_IO_read_ptr[-1]) == c) {
            --m_pFile->_IO_read_ptr;
            m_pFile->_flags &= ~_IO_EOF_SEEN;
        } else {
            ungetc(c, m_pFile);
        }
    }

private:
    FILE* m_pFile;
};

#else

// The portable form: no window, so every byte comes from getc_unlocked.
class CReadWindow {
public:
    explicit CReadWindow(FILE* pFile) : m_pFile(pFile) {}
    const unsigned char* Begin() const { return nullptr; }
    const unsigned char* End() const { return nullptr; }
    void ConsumeTo(const unsigned char*) {}
    void Unget(int c) { ungetc(c, m_pFile); }

private:
    FILE* m_pFile;
};

#endif
