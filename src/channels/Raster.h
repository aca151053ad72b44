// The channel raster: a channel's receive frequency and transmit offset
// moved onto the 5 kHz or 6.25 kHz raster (12.5 kHz in the 24x bands), with
// the step kinds that say which.
#pragma once

#include "codec/Frequency.h"
#include "codeplug/CodePlug.h"

namespace pz {

void SnapChannelFre(const Band& band, ChannelRecord& channel, Alerts* alerts);

} // namespace pz
