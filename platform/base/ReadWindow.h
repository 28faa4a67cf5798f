// CReadWindow: the unread bytes of a stdio stream's buffer, for readers that
// take their input in runs rather than a byte per call.
//
// This is the one place that knows how glibc lays out a FILE: the unread part
// of its buffer is [_IO_read_ptr, _IO_read_end), and glibc's own inline
// getc_unlocked takes each byte from there. Taking a run from the window thus
// reads exactly the bytes, in the same order, that as many getc_unlocked
// calls would, and an ungetc afterwards works as after getc_unlocked. When the
// window is empty the caller refills it with getc_unlocked.
//
// The window borrows the stream; a stream is read by one caller at a time.
#pragma once

#include <cstdio>

class CReadWindow {
public:
    explicit CReadWindow(FILE* pFile) : m_pFile(pFile) {}
    const unsigned char* Begin() const {
        return reinterpret_cast<const unsigned char*>(m_pFile->_IO_read_ptr);
    }
    const unsigned char* End() const {
        return reinterpret_cast<const unsigned char*>(m_pFile->_IO_read_end);
    }
    // Marks the bytes before pch as read.
    void ConsumeTo(const unsigned char* pch) {
        m_pFile->_IO_read_ptr = const_cast<char*>(reinterpret_cast<const char*>(pch));
    }
    // Pushes back c, the byte just read, as ungetc does: its first step (the
    // byte is still in the buffer, so the read pointer steps back over it)
    // is taken here without ungetc's lock.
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
