// The radio's information area as the program keeps it (serial number,
// dates, dealer and repair data), with the model and band it belongs to.
#pragma once

#include <cstdint>
#include <string>

#include "codec/TextHelpers.h"

namespace pz {

struct RadioInfo {
    int16_t BandCode = 0;
    FixedText<16> Spare16{};
    FixedText<16> SerialNo{};
    FixedText<16> FactoryDate{};
    FixedText<16> RepairDate{};
    FixedText<96> RepairReason{};
    std::string VersionInfo;
    std::string InfoPlatform;
    std::string AreaCode;
    FixedText<8> BatchNo{};
    FixedText<4> CustomerCode{};
    FixedText<16> DealerCode{};
    FixedText<16> StockInDate{};
    FixedText<16> SaleDate{};
    FixedText<16> Handler{};
};

} // namespace pz
