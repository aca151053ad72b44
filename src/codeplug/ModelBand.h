// A document's model and band are held in three places that must agree:
// the band the editors use (platform name, band text and its limits), the
// record's model information that files and radios carry, and the model
// fields of the radio information. They are set only through these.
#pragma once

#include <string_view>

#include "codeplug/Document.h"

namespace pz {

// Sets all three from a platform name and a band text.
void SetModelBand(Document& doc, std::string_view platform, std::string_view bandText);
// Sets the band and the radio information from the record's model
// information, after a file or a radio's memory was read into the record.
void ModelBandFromRecord(Document& doc);
// The record's model information from the band, as it is to be written.
void RecordModelBand(CodePlugRecord& plug, const Band& band);

} // namespace pz
