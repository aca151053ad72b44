/*
 * Compares two radio images byte by byte and groups the differences. Each changed bit is charged,
 * through ImageFieldsAt, to the fields that hold it, and changed bits that no field holds go to
 * runs of filler addresses. A field's difference covers its span from FieldSpans, and a filler run
 * covers its consecutive addresses. Each difference then gets the sent and read bytes of its span
 * and is ordered by first address. The test data, when both sides carry it and it differs, is
 * appended last as one 16-byte difference.
 */
#include "link/ImageCompare.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace pz {

namespace {

std::string Address(int a) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", a);
    return text;
}

// Where each field lies: its first and last byte.
const std::map<std::string, std::pair<int, int>>& FieldSpans() {
    // Built on first use: for each field name, the lowest and highest address where any of its
    // bits lie. A span can take in bytes that belong to other fields or to none. An ID code, for
    // example, has five digit bytes and a length byte at offset 8, which make one nine-byte span.
    static const std::map<std::string, std::pair<int, int>> spans = [] {
        std::map<std::string, std::pair<int, int>> m;
        for (int a = 0; a < kRadioImageSize; ++a)
            for (const ImageField& f : ImageFieldsAt(a)) {
                auto [it, fresh] = m.emplace(f.Name, std::pair{a, a});
                if (!fresh) it->second.second = a;
            }
        return m;
    }();
    return spans;
}

} // namespace

std::vector<ImageDifference> CompareRadioBytes(const RadioBytes& sent, const RadioBytes& read) {
    std::vector<ImageDifference> out;
    std::map<std::string, std::size_t> byName;
    auto note = [&](const std::string& name, int address) {
        // A field is noted once, at the first address where it differs. Later bytes add nothing,
        // because its span already covers them.
        auto it = byName.find(name);
        if (it != byName.end()) return;
        // A field's difference shows the whole field.
        const auto [first, last] = FieldSpans().at(name);
        byName.emplace(name, out.size());
        out.push_back({name, first, std::max(last, address), {}, {}});
    };
    int fillerStart = -1, fillerLast = -2;
    auto endFiller = [&] {
        if (fillerStart < 0) return;
        const std::string where =
            fillerStart == fillerLast ? Address(fillerStart) : Address(fillerStart) + ".." + Address(fillerLast);
        out.push_back({where, fillerStart, fillerLast, {}, {}});
        fillerStart = -1;
    };
    for (int a = 0; a < kRadioImageSize; ++a) {
        const uint8_t differs = sent.Image[a] ^ read.Image[a];
        if (!differs) continue;
        // named collects every bit that any field holds at this address. A differing bit outside
        // it makes the address filler, and the same address can also count for a field.
        uint8_t named = 0;
        for (const ImageField& f : ImageFieldsAt(a)) {
            if (f.Bits & differs) note(f.Name, a);
            named |= f.Bits;
        }
        if (!(differs & static_cast<uint8_t>(~named))) continue;
        // A gap between differing filler addresses closes the run. For example, 0x12E4..0x12E6 and
        // 0x12E9 make two differences.
        if (fillerStart >= 0 && fillerLast != a - 1) endFiller();
        if (fillerStart < 0) fillerStart = a;
        fillerLast = a;
    }
    endFiller();
    for (auto& d : out)
        for (int a = d.First; a <= d.Last; ++a) {
            d.Sent.push_back(sent.Image[a]);
            d.Read.push_back(read.Image[a]);
        }
    // Fields are noted at the address where they first differ but listed by the start of their
    // span, so they need sorting. The stable sort keeps ties in the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const ImageDifference& x, const ImageDifference& y) { return x.First < y.First; });
    // This is appended after sorting, so the test data always comes last.
    if (sent.TestData && read.TestData && *sent.TestData != *read.TestData)
        out.push_back({"TestData", kTestDataAddress, kTestDataAddress + 15,
                       std::vector<uint8_t>(sent.TestData->begin(), sent.TestData->end()),
                       std::vector<uint8_t>(read.TestData->begin(), read.TestData->end())});
    return out;
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string out;
    char text[4];
    for (uint8_t b : bytes) {
        std::snprintf(text, sizeof text, "%02X", b);
        out += (out.empty() ? "" : " ") + std::string(text);
    }
    return out;
}

std::string DifferencePlace(const ImageDifference& d) {
    const std::string span = d.First == d.Last ? Address(d.First) : Address(d.First) + ".." + Address(d.Last);
    // A filler difference's name is its span, so the span is shown once; a field shows as its name
    // followed by its span.
    return d.Where == span ? span : d.Where + " (" + span + ")";
}

std::string ImageDifferencesText(const std::vector<ImageDifference>& differences) {
    std::string out;
    for (const auto& d : differences)
        out += DifferencePlace(d) + ": \"" + HexBytes(d.Sent) + "\" -> \"" + HexBytes(d.Read) + "\"\n";
    return out;
}

} // namespace pz
