// The identity each radio of a fleet gets: a PTT ID (the DTMF code sent at
// the start and at the end of a transmission) and an ID code for every used
// memory channel, both counted up from a start number that keeps its digit
// count. Numbers are handed out once, in the order radios are identified;
// a radio seen before keeps what it got.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/Document.h"

namespace pz::fleet {

// One counted number: its start, as typed, and the digits it must keep.
class NumberSeries {
  public:
    // An empty text: no such number is given. Otherwise 1..maxDigits decimal
    // digits; error says what is wrong.
    static std::optional<NumberSeries> Parse(const std::string& start, int maxDigits, const std::string& what,
                                             std::string& error);
    int Digits() const { return digits_; }
    long long Start() const { return start_; }
    // The largest number the digit count can hold.
    long long Last() const;
    std::string Text(long long number) const; // zero-padded to the digit count

  private:
    long long start_ = 0;
    int digits_ = 0;
};

struct Identity {
    std::string PttId;  // empty when not given
    std::string IdCode; // empty when not given
    bool Empty() const { return PttId.empty() && IdCode.empty(); }
};

// What the log says about the radios seen before.
struct PastRadio {
    std::string Serial;
    Identity Given;
};

class IdentityAllocator {
  public:
    IdentityAllocator() = default;
    IdentityAllocator(std::optional<NumberSeries> ptt, std::optional<NumberSeries> id) : ptt_(ptt), id_(id) {}

    // Radios of earlier runs: a serial number keeps the identity it got, and
    // new numbers continue after the highest one given.
    void Remember(const std::vector<PastRadio>& past);
    // False (and why) when count new radios would run past the digits; the
    // numbers are named as the caller's user knows them.
    bool CheckRoom(int count, std::string& error, const std::string& pttName = "--ptt-id",
                   const std::string& idName = "--id-code") const;
    // The identity of the radio with this serial number: the one it got
    // before, or the next numbers. Nullopt (and why) when the numbers ran out.
    std::optional<Identity> For(const std::string& serial, std::string& error);
    // The radio was refused before anything was written: the numbers just
    // handed to it are given back, unless a later radio has taken numbers
    // since (then they stay unused).
    void GiveBack(const std::string& serial);
    bool GivesIdentity() const { return ptt_ || id_; }
    // The numbers the next new radio gets.
    std::optional<long long> NextPtt() const { return ptt_ ? std::optional(nextPtt_()) : std::nullopt; }
    std::optional<long long> NextId() const { return id_ ? std::optional(nextId_()) : std::nullopt; }

  private:
    long long nextPtt_() const;
    long long nextId_() const;
    std::optional<NumberSeries> ptt_, id_;
    std::optional<long long> highPtt_, highId_; // highest number given so far
    std::map<std::string, Identity> bySerial_;
    // The new numbers each radio last got (none: it kept an earlier one).
    std::map<std::string, std::pair<std::optional<long long>, std::optional<long long>>> fresh_;
};

// Writes the identity into the document: the PTT ID as the code sent at the
// start and at the end of a transmission, the ID code into every used memory
// channel. Parts left empty are not touched.
void ApplyIdentity(Document& doc, const Identity& identity);

// How many digits the document's channels take for an ID code (3 or 10).
int IdCodeDigitsOf(const Document& doc);

} // namespace pz::fleet
