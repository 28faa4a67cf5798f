// The small shared vocabulary of the vCard reader and writer: result codes,
// versions, the kinds of a phone or e-mail entry, and the limits the reader
// enforces on what it will hold in memory.
//
// Constants only; nothing is owned. UI thread only, like the rest of the
// module.
#pragma once

#include <cstddef>

// Results of reading and writing vCard files.
enum VCardError {
    VCardOK = 0,
    VCardOpenFailed = 1,   // the file cannot be opened
    VCardMalformed = 2,    // strict reading met a problem
    VCardReadFailed = 3,   // the stream reported an error while reading
    VCardWriteFailed = 4,  // writing or closing the file failed
    VCardUnsupported = 5,  // the writer was asked for a version it does not write
    VCardOutOfMemory = 6,  // memory ran out; nothing was appended
};

// vCard versions as numbers: 2.1, 3.0 and 4.0 are read; 3.0 and 4.0 written.
enum VCardVersion {
    VCardVersion21 = 21,
    VCardVersion30 = 30,
    VCardVersion40 = 40,
};

// What a phone or e-mail entry of a contact is. Stored as TEL types (work,
// home, fax, cell, pager, main; other has none) or as an EMAIL property.
enum VCardPhoneKind {
    VCardKindWork = 0,
    VCardKindHome = 1,
    VCardKindFax = 2,
    VCardKindMobile = 3,
    VCardKindPager = 4,
    VCardKindMain = 5,
    VCardKindOther = 6,
    VCardKindEmail = 7,
};

// Limits of the reader. A property that passes one is reported and left out,
// a card that passes the last two is skipped;
// together they bound the memory one card can take (about two cards are held
// at a time) and keep every step linear in the input.
//
// One property, unfolded, before its encoding is undone. Large enough for a
// contact photo of a few megabytes in base64.
constexpr size_t kVCardMaxPropertyBytes = 4u << 20;
// Physical lines of one folded property: a 4 MiB value folded at 75 octets
// takes about 56,000.
constexpr size_t kVCardMaxPropertyLines = 100000;
// All the properties of one card together.
constexpr size_t kVCardMaxCardBytes = 16u << 20;
// Properties in one card.
constexpr size_t kVCardMaxCardProperties = 10000;
// Problems kept in detail by one read; later ones are only counted.
constexpr size_t kVCardMaxIssues = 1000;
