#pragma once
// An owned block of bytes (malloc'd), as read from a file. A null Data has no buffer and size 0.
#include <cstddef>
#include <sys/types.h>

namespace fw {

class Data {
public:
    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;
    ~Data();

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }
    bool isNull() const { return _bytes == nullptr || _size == 0; }

    // Copies size bytes.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a malloc'd buffer.
    void fastSet(unsigned char* bytes, ssize_t size);
    void clear();
    // Gives up the buffer; the caller frees it.
    unsigned char* takeBuffer(ssize_t* size);

    static const Data Null;

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

}  // namespace fw
