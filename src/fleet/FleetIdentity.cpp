/*
 * Hands out PTT ID and ID code numbers for a fleet and writes them into a document. NumberSeries
 * parses a start number and keeps its digit count, which bounds the highest number and pads the
 * text. IdentityAllocator first takes the log's past radios through Remember, so known serials
 * keep their identity and new numbers continue after the highest one logged. CheckRoom then tests
 * a planned count, For hands out identities one radio at a time, and GiveBack undoes the last
 * hand-out to a serial. ApplyIdentity copies an identity into the code-plug's DTMF codes and
 * channels.
 */
#include "fleet/FleetIdentity.h"

#include <algorithm>

#include "channels/ChannelTable.h"

namespace pz::fleet {

namespace {

bool AllDigits(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// At most 18 digits always fit in a long long, so stoll cannot overflow; longer or non-digit text
// yields no number.
std::optional<long long> NumberOf(const std::string& t) {
    if (!AllDigits(t) || t.size() > 18) return std::nullopt;
    return std::stoll(t);
}

} // namespace

std::optional<NumberSeries> NumberSeries::Parse(const std::string& start, int maxDigits, const std::string& what,
                                                std::string& error) {
    if (start.empty()) return std::nullopt;
    if (!AllDigits(start) || static_cast<int>(start.size()) > maxDigits) {
        error = what + " \"" + start + "\" must be 1 to " + std::to_string(maxDigits) + " digits";
        return std::nullopt;
    }
    NumberSeries s;
    s.start_ = std::stoll(start);
    s.digits_ = static_cast<int>(start.size());
    return s;
}

// All nines of the digit count: 3 digits give 999.
long long NumberSeries::Last() const {
    long long last = 0;
    for (int i = 0; i < digits_; ++i)
        last = last * 10 + 9;
    return last;
}

// Pads with leading zeros to the digit count: 42 with 4 digits gives 0042; a wider number is left
// as it is.
std::string NumberSeries::Text(long long number) const {
    std::string t = std::to_string(number);
    if (static_cast<int>(t.size()) < digits_) t.insert(0, static_cast<std::size_t>(digits_) - t.size(), '0');
    return t;
}

void IdentityAllocator::Remember(const std::vector<PastRadio>& past) {
    // Rows without any identity are skipped; a row with a serial maps it to its identity, and
    // numeric PTT IDs and ID codes raise the highest number seen.
    for (const auto& r : past) {
        if (r.Given.Empty()) continue;
        if (!r.Serial.empty()) bySerial_[r.Serial] = r.Given;
        if (auto n = NumberOf(r.Given.PttId)) highPtt_ = std::max(highPtt_.value_or(*n), *n);
        if (auto n = NumberOf(r.Given.IdCode)) highId_ = std::max(highId_.value_or(*n), *n);
    }
}

// Needs ptt_ set. The next number is the start, or one past the highest given if that is larger:
// start 100 with 250 logged gives 251, start 300 gives 300.
long long IdentityAllocator::nextPtt_() const {
    return highPtt_ ? std::max(ptt_->Start(), *highPtt_ + 1) : ptt_->Start();
}

long long IdentityAllocator::nextId_() const {
    return highId_ ? std::max(id_->Start(), *highId_ + 1) : id_->Start();
}

bool IdentityAllocator::CheckRoom(int count, std::string& error, const std::string& pttName,
                                  const std::string& idName) const {
    // Without a count (programming until stopped) there is nothing to check ahead.
    if (count < 1) return true;
    // A start below the numbers of earlier runs continues after them: say so.
    auto afterLog = [](const std::optional<NumberSeries>& series, long long next) {
        return next > series->Start() ? " (the log's radios have numbers up to " + std::to_string(next - 1) + ")"
                                      : std::string();
    };
    // Example: 3 digits, next 995, count 10 needs numbers up to 1004, past 999, so the check
    // fails.
    if (ptt_ && nextPtt_() + count - 1 > ptt_->Last()) {
        error = pttName + ": " + std::to_string(count) + " radios from " + ptt_->Text(nextPtt_()) + " need more than " +
                std::to_string(ptt_->Digits()) + " digits" + afterLog(ptt_, nextPtt_());
        return false;
    }
    if (id_ && nextId_() + count - 1 > id_->Last()) {
        error = idName + ": " + std::to_string(count) + " radios from " + id_->Text(nextId_()) + " need more than " +
                std::to_string(id_->Digits()) + " digits" + afterLog(id_, nextId_());
        return false;
    }
    return true;
}

std::optional<Identity> IdentityAllocator::For(const std::string& serial, std::string& error) {
    Identity known;
    if (!serial.empty()) {
        auto it = bySerial_.find(serial);
        if (it != bySerial_.end()) known = it->second;
    }
    Identity given;
    // A series gives a new number only when the serial has none from before; a known part is
    // reused as it is.
    const bool newPtt = ptt_ && known.PttId.empty();
    const bool newId = id_ && known.IdCode.empty();
    // Checked before any state changes, so a refusal hands out nothing.
    if ((newPtt && nextPtt_() > ptt_->Last()) || (newId && nextId_() > id_->Last())) {
        error = "no identity numbers left within their digits";
        return std::nullopt;
    }
    // Each call resets the serial's fresh record, so GiveBack returns only what this call handed
    // out; every radio without a serial shares the empty key.
    auto& fresh = fresh_[serial];
    fresh = {};
    if (ptt_) {
        given.PttId = newPtt ? ptt_->Text(nextPtt_()) : known.PttId;
        // Raising the highest number is what moves nextPtt_ on for the next radio.
        if (newPtt) fresh.first = highPtt_ = nextPtt_();
    }
    if (id_) {
        given.IdCode = newId ? id_->Text(nextId_()) : known.IdCode;
        if (newId) fresh.second = highId_ = nextId_();
    }
    // Radios without a serial are never remembered, so each of them gets new numbers.
    if (!serial.empty() && !given.Empty()) bySerial_[serial] = given;
    return given;
}

void IdentityAllocator::GiveBack(const std::string& serial) {
    const auto it = fresh_.find(serial);
    if (it == fresh_.end()) return;
    const auto [ptt, id] = it->second;
    fresh_.erase(it);
    if (!ptt && !id) return;
    // Only the latest hand-out can be undone: if either highest number moved on since, both
    // numbers stay used.
    if ((ptt && highPtt_ != ptt) || (id && highId_ != id)) return;
    // Start 100 with nothing logged: giving back 100 sets the highest to 99, and nextPtt_ yields
    // 100 again.
    if (ptt) highPtt_ = *ptt - 1;
    if (id) highId_ = *id - 1;
    // Numbers kept from before stay with the serial number.
    const auto known = bySerial_.find(serial);
    if (known == bySerial_.end()) return;
    if (ptt) known->second.PttId.clear();
    if (id) known->second.IdCode.clear();
    if (known->second.Empty()) bySerial_.erase(known);
}

int IdCodeDigitsOf(const Document& doc) {
    return RequiredIdCodeLength(doc.CodePlug);
}

void ApplyIdentity(Document& doc, const Identity& identity) {
    auto& plug = doc.CodePlug;
    if (!identity.PttId.empty()) {
        // The same code at the start and at the end of a transmission.
        for (int i = 0; i < 2; ++i) {
            auto& code = plug.Features.Dtmf.Special[i];
            code.Length = static_cast<int16_t>(identity.PttId.size());
            SetField(code.Digits, identity.PttId);
        }
    }
    if (!identity.IdCode.empty()) {
        const int limit = RequiredIdCodeLength(plug);
        // Only channels numbered from 1 up to below kVfoNumber get the code; each takes the plug's
        // required length as its maximum and the code cut to that length.
        for (int i = 0; i < UsedChannels(plug); ++i) {
            auto& ch = plug.Channels[i];
            if (ch.Number < 1 || ch.Number >= kVfoNumber) continue;
            ch.IdCodeMaxLen = static_cast<int16_t>(limit);
            SetField(ch.IdCode, identity.IdCode.substr(0, static_cast<std::size_t>(limit)));
        }
    }
}

} // namespace pz::fleet
