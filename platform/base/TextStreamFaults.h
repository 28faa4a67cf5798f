// A seam for tests: makes a text-mode stream's read, write or close fail, so
// that the callers' error paths run on purpose rather than on a full disk.
//
// One fault is armed at a time, process-wide, across every stream opened by
// OpenTextStream. It fires once and disarms itself; a stream that has met a
// read or write failure keeps failing (see TextStream.cpp). UI thread only.
#pragma once

enum TextStreamFault {
    TextStreamFaultNone = 0,
    // The underlying read that fills the stream's buffer.
    TextStreamFaultRead = 1,
    // The underlying write that empties the stream's buffer (fflush, fclose,
    // or a full buffer).
    TextStreamFaultWrite = 2,
    // The close of the file descriptor at fclose.
    TextStreamFaultClose = 3,
};

// Arms eFault: the calls of that kind succeed nSucceedFirst times, then the
// next one fails with errno nErrno. TextStreamFaultNone disarms.
void SetTextStreamFaultForTesting(TextStreamFault eFault, int nSucceedFirst, int nErrno);

// Disarms any armed fault.
void ClearTextStreamFaultForTesting();
