/*
 * Keeps one malloc'd buffer per object: copying duplicates it, while moves and takeBuffer hand it
 * over and leave the source null, so one owner frees it.
 */
#include "fs/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace fw {

const Data Data::Null;

Data::Data(const Data& other) { copy(other._bytes, other._size); }

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size) {
    other._bytes = nullptr;
    other._size = 0;
}

Data& Data::operator=(const Data& other) {
    // copy() frees the current buffer first, so without this test self-assignment would read freed
    // memory.
    if (this != &other) copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        // Both members are empty after clear(), so the swap leaves other null with size 0.
        std::swap(_bytes, other._bytes);
        std::swap(_size, other._size);
    }
    return *this;
}

Data::~Data() { clear(); }

void Data::copy(const unsigned char* bytes, ssize_t size) {
    clear();
    if (!bytes || size <= 0) return;
    _bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    // A failed allocation leaves a null Data, with no error reported.
    if (!_bytes) return;
    std::memcpy(_bytes, bytes, static_cast<size_t>(size));
    _size = size;
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    clear();
    _bytes = bytes;
    _size = bytes ? size : 0;
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* bytes = _bytes;
    if (size) *size = _size;
    _bytes = nullptr;
    _size = 0;
    return bytes;
}

}  // namespace fw
