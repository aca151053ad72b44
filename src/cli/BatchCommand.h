// pzcps-cli batch: one batch of channel settings, given as options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/BatchRules.h"

namespace pz {

class Session;

struct BatchOptions {
    std::string File;
    BatchRequest Request;
    std::optional<unsigned> Seed;
};

// Reads the options into a request as the dialog would hold it; throws
// std::invalid_argument with one line naming the option, the value and what
// is allowed.
BatchOptions ParseBatchOptions(const Session& s, const std::vector<std::string>& args);
// Lines for the frequencies the batch would run outside the band (the batch
// sets them to the band's edge): "--rx: 16 channels are outside the band ...".
std::vector<std::string> BatchBandEdgeWarnings(const Session& s, const BatchRequest& r);
// The FILE among the arguments (every option but --delete-outside takes a value), or "".
std::string BatchFileArgument(const std::vector<std::string>& args);

} // namespace pz
