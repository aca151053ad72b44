/*
 * Converts a code-plug record to its fixed-size byte image and back by running the shared record
 * walk with a visitor that only moves bytes. One ByteVisitor template serves both directions: the
 * requires clauses pick the const overloads for the writer and the mutable ones for the reader.
 * The structure callbacks do nothing, so walk order alone fixes each byte offset.
 */
#include "codeplug/DatLayout.h"

#include <cassert>

#include <type_traits>

#include "codec/Bytes.h"
#include "codeplug/RecordWalk.h"

namespace pz {

namespace {

// The record's walk, byte by byte: names and structure mean nothing here.
template <class IO> struct ByteVisitor {
    IO& io;
    // Two-byte values go little-endian, through the cursor's own I16LE.
    void Field(const char*, const int16_t& v) requires std::is_same_v<IO, ByteWriter> { io.I16LE(v); }
    void Field(const char*, int16_t& v) requires std::is_same_v<IO, ByteReader> { v = io.I16LE(); }
    void Field(const char*, const uint8_t& v) requires std::is_same_v<IO, ByteWriter> { io.U8(v); }
    void Field(const char*, uint8_t& v) requires std::is_same_v<IO, ByteReader> { v = io.U8(); }
    template <std::size_t N> void Field(const char*, const FixedText<N>& t) requires std::is_same_v<IO, ByteWriter> {
        io.Text(t);
    }
    template <std::size_t N> void Field(const char*, FixedText<N>& t) requires std::is_same_v<IO, ByteReader> {
        io.Text(t);
    }
    // The .dat form has no markers between objects or arrays, so these emit and consume nothing.
    void BeginObject(const char*) {}
    void EndObject() {}
    void BeginArray(const char*, int) {}
    void EndArray() {}
    void BeginElement(int) {}
    void EndElement() {}
};

} // namespace

DatImage EncodeCodePlug(const CodePlugRecord& plug) {
    DatImage out{};
    ByteWriter w(out);
    ByteVisitor<ByteWriter> v{w};
    WalkCodePlug(v, plug);
    // If a member is added to the walk without the size growing, the cursor ends elsewhere and
    // this fires in builds with asserts enabled.
    assert(w.Position() == kDatFileSize);
    return out;
}

CodePlugRecord DecodeCodePlug(std::span<const uint8_t, kDatFileSize> bytes) {
    CodePlugRecord plug;
    ByteReader r(bytes);
    ByteVisitor<ByteReader> v{r};
    WalkCodePlug(v, plug);
    assert(r.Position() == kDatFileSize);
    return plug;
}

} // namespace pz
