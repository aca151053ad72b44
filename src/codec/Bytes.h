// Reading and writing fixed records byte by byte: little-endian for files,
// big-endian for radio frames. No record is ever copied as a raw struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pz {

class ByteWriter {
  public:
    explicit ByteWriter(std::span<uint8_t> out) : out_(out) {}
    void U8(uint8_t v) { out_[pos_++] = v; }
    void I16LE(int16_t v) {
        auto u = static_cast<uint16_t>(v);
        out_[pos_++] = static_cast<uint8_t>(u & 0xFF);
        out_[pos_++] = static_cast<uint8_t>(u >> 8);
    }
    template <std::size_t N> void Text(const std::array<char, N>& t) {
        for (char c : t)
            out_[pos_++] = static_cast<uint8_t>(c);
    }
    std::size_t Position() const { return pos_; }

  private:
    std::span<uint8_t> out_;
    std::size_t pos_ = 0;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}
    uint8_t U8() { return in_[pos_++]; }
    int16_t I16LE() {
        uint16_t lo = in_[pos_++];
        uint16_t hi = in_[pos_++];
        return static_cast<int16_t>(lo | (hi << 8));
    }
    template <std::size_t N> void Text(std::array<char, N>& t) {
        for (char& c : t)
            c = static_cast<char>(in_[pos_++]);
    }
    std::size_t Position() const { return pos_; }

  private:
    std::span<const uint8_t> in_;
    std::size_t pos_ = 0;
};

} // namespace pz
