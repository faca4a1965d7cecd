// A text written in place at its end, a line at a time: the listings write
// each row's line straight into room taken at the end, once, and commit
// it. The room is left uninitialised, as every byte of it is written before
// it becomes part of the text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class TextInPlace {
public:
    explicit TextInPlace(std::size_t reserve) : room_(new char[reserve]), capacity_(reserve) {}

    // At least size bytes of room at the end of the text.
    char* Room(std::size_t size)
    {
        if (capacity_ - used_ < size) {
            const std::size_t capacity = std::max(2 * capacity_, used_ + size);
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), room_.get(), used_);
            room_ = std::move(grown);
            capacity_ = capacity;
        }
        return room_.get() + used_;
    }

    // The next size bytes of the room are part of the text.
    void Commit(std::size_t size) { used_ += size; }

    void Append(std::string_view text)
    {
        std::memcpy(Room(text.size()), text.data(), text.size());
        Commit(text.size());
    }

    std::string_view Text() const { return std::string_view(room_.get(), used_); }

private:
    std::unique_ptr<char[]> room_;  // written up to used_
    std::size_t capacity_;
    std::size_t used_ = 0;
};
