// A flat, position-independent byte image: numbers and arrays of plain
// values one after another, in the machine's byte order, with no pointers.
// Each array starts at a multiple of 8 bytes from the image's start, so an
// image mapped at an aligned address is read in place. The reader checks
// every length against what is left and throws BadImage rather than read
// past the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace sorivant {

struct BadImage {};

class ImageWriter {
  public:
    template <class T>
    void Value(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    // The count, then the elements.
    template <class T>
    void Array(const T* p, std::size_t n) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
        bytes_.append((8 - bytes_.size() % 8) % 8, '\0');
        Value<std::uint64_t>(n);
        bytes_.append(reinterpret_cast<const char*>(p), n * sizeof(T));
    }
    template <class C>
    void Array(const C& c) {
        Array(std::data(c), std::size(c));
    }
    std::string& Bytes() { return bytes_; }

  private:
    std::string bytes_;
};

class ImageReader {
  public:
    // Reads image from offset start on.
    ImageReader(std::string_view image, std::size_t start) : image_(image), at_(start) {}

    template <class T>
    T Value() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, Take(sizeof v), sizeof v);
        return v;
    }
    // An array of at most limit elements, in place.
    template <class T>
    std::span<const T> View(std::size_t limit) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
        Take((8 - at_ % 8) % 8);
        const auto n = Value<std::uint64_t>();
        if (n > limit || n > (image_.size() - at_) / sizeof(T)) throw BadImage{};
        const char* p = Take(static_cast<std::size_t>(n) * sizeof(T));
        if (reinterpret_cast<std::uintptr_t>(p) % alignof(T) != 0) throw BadImage{};
        return {reinterpret_cast<const T*>(p), static_cast<std::size_t>(n)};
    }
    // An array of exactly out.size() elements, copied into out.
    template <class C>
    void FixedArray(C& out) {
        using T = typename C::value_type;
        const std::span<const T> in = View<T>(out.size());
        if (in.size() != out.size()) throw BadImage{};
        std::memcpy(out.data(), in.data(), in.size_bytes());
    }
    bool AtEnd() const { return at_ == image_.size(); }

  private:
    const char* Take(std::size_t n) {
        if (n > image_.size() - at_) throw BadImage{};
        const char* p = image_.data() + at_;
        at_ += n;
        return p;
    }

    std::string_view image_;
    std::size_t at_;
};

}  // namespace sorivant
