// A fuzz input read as little-endian fields; bytes past its end read as 0.
#pragma once

#include <cstddef>
#include <cstdint>

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint64_t Take(std::size_t bytes)
    {
        uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i, ++next_) {
            value |= uint64_t{next_ < size_ ? data_[next_] : uint8_t{0}} << (8 * i);
        }
        return value;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};
