#pragma once
// Reading the UTF-8 bytes SQLite stores, without a QString.
#include <bit>
#include <cstdint>
#include <cstring>

// Whether the bytes are all plain ASCII (eight at a time).
inline bool EsAscii(const unsigned char* t, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, t + i, sizeof w);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (t[i] >= 0x80) return false;
    return true;
}

// How many bytes two texts (`n` bytes at least in each) begin with alike
// and in plain ASCII, looked at eight at a time.
inline int IgualesAscii(const unsigned char* a, const unsigned char* b, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        // A bit set in each byte that differs or is not ASCII.
        const std::uint64_t otros = (x ^ y) | (x & 0x8080808080808080ull);
        if (otros)
            return i + (std::endian::native == std::endian::little ? std::countr_zero(otros) : std::countl_zero(otros)) / 8;
    }
    return i;
}

// The code point of well-formed UTF-8 at `t` (`n` > 0 bytes left) into `cp`,
// and how many bytes it takes; 0 for what QString::fromUtf8 reads its own
// way or not as SQLite converts it: a bad, cut or overlong sequence, a
// surrogate, a code point past U+10FFFF, a byte-order mark.
inline int PuntoUtf8(const unsigned char* t, int n, char32_t& cp) {
    const unsigned char b = t[0];
    int largo;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        cp = b & 0x1F;
        largo = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        cp = b & 0x0F;
        largo = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        cp = b & 0x07;
        largo = 4;
    } else {
        return 0;
    }
    if (largo > n) return 0;
    for (int k = 1; k < largo; ++k) {
        const unsigned char c = t[k];
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if ((largo == 3 && cp < 0x800) || (largo == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp == 0xFEFF)
        return 0;
    return largo;
}

// Whether QString::fromUtf8 reads the bytes as SQLite's own conversion to
// UTF-16 does: plain ASCII, or well-formed UTF-8 as PuntoUtf8 reads it
// without U+FFFE and U+FFFF (which SQLite turns into U+FFFD).
inline bool Utf8Llano(const unsigned char* t, int n) {
    int i = 0;
    // The ASCII run before the first other byte, eight at a time.
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, t + i, sizeof w);
        if (w & 0x8080808080808080ull) break;
        i += 8;
    }
    char32_t cp;
    while (i < n) {
        if (t[i] < 0x80) {
            ++i;
            continue;
        }
        const int largo = PuntoUtf8(t + i, n - i, cp);
        if (largo == 0 || cp == 0xFFFE || cp == 0xFFFF) return false;
        i += largo;
    }
    return true;
}

// The program's NOCASE order (platform/sqlite/BaseDatos.cpp) over two stored UTF-8
// texts, as SQLite calls a collation: -1, 0 or 1. The first reads the bytes
// where it can decide from them alone, and reads the rest chunk by chunk as
// the third does; the second reads both texts whole through QString, and is
// what the other two must always agree with. The third folds and weighs
// both texts a chunk at a time and stops at the first weight that differs;
// given a connection (`h`, an sqlite3*), it asks the thread's stop while it
// reads long and, told to stop, interrupts that connection's statement.
int CompararSinCaso(void* h, int n1, const void* t1, int n2, const void* t2);
int CompararSinCasoCompleto(void*, int n1, const void* t1, int n2, const void* t2);
int CompararSinCasoPorTrozos(void* h, int n1, const void* t1, int n2, const void* t2);
