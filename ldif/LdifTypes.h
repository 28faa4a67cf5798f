// The small shared vocabulary of the LDIF reader and writer: result codes,
// the host's format code for LDIF, and the limits the reader enforces on what
// it will hold in memory.
//
// Constants only; nothing is owned. UI thread only, like the rest of the
// module.
#pragma once

#include <cstddef>

// Results of reading and writing LDIF files.
enum LdifError {
    LdifOK = 0,
    LdifOpenFailed = 1,   // the file cannot be opened
    LdifMalformed = 2,    // strict reading met a problem
    LdifReadFailed = 3,   // the stream reported an error while reading
    LdifWriteFailed = 4,  // writing or closing the file failed
    LdifOutOfMemory = 5,  // memory ran out; nothing was appended
};

// The format code the host gives LDIF. The catalogue of file types has no
// entry for it (its codes end at 9), so the code lies well past them.
constexpr int FmtLDIF = 100;

// Limits of the reader. An attribute that passes the first is reported and
// left out; an entry that passes one of the others is skipped. Together they
// bound the memory one entry takes and keep every step linear in the input.
//
// One value, unfolded, before base64 is undone: room for a photo of a few
// megabytes.
constexpr size_t kLdifMaxValueBytes = 4u << 20;
// All the attributes of one entry together.
constexpr size_t kLdifMaxEntryBytes = 16u << 20;
// Attributes in one entry: room for a list of many thousand members.
constexpr size_t kLdifMaxEntryAttributes = 100000;
// Problems kept in detail by one read; later ones are only counted.
constexpr size_t kLdifMaxIssues = 1000;
