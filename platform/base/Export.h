// What libferry.so exports. Every layer is compiled with hidden visibility, so
// a symbol reaches the library's dynamic symbol table only when it is declared
// between FERRY_BEGIN_EXPORTS and FERRY_END_EXPORTS. Each header that
// include/ferry/ferry.h reaches opens with the first, right after its
// #pragma once, and closes with the second (scripts/check-exports checks it and
// --fix adds the pair to a header that lacks it); no other header exports
// anything. A class between the two exports its members, its vtable and its
// type information, so a host can derive from it and catch it. FERRY_EXPORT
// exports a single declaration outside those headers.
#pragma once

#define FERRY_BEGIN_EXPORTS _Pragma("GCC visibility push(default)")
#define FERRY_END_EXPORTS _Pragma("GCC visibility pop")
#define FERRY_EXPORT __attribute__((visibility("default")))
