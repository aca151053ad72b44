/*
 * Moves model and band between the editors' band, the record's model information and the radio
 * information, translating band text to a catalogue band code and back.
 */
#include "codeplug/ModelBand.h"

#include <string>

#include "codeplug/Catalogue.h"

namespace pz {

void RecordModelBand(CodePlugRecord& plug, const Band& band) {
    SetField(plug.ModelInfo.Platform, band.PlatformName);
    plug.ModelInfo.BandCode = BandCodeOf(band.BandText);
}

void SetModelBand(Document& doc, std::string_view platform, std::string_view bandText) {
    doc.band.PlatformName = std::string(platform);
    doc.band.BandText = std::string(bandText);
    // The limits are looked up from platform and band text, so this must follow both assignments.
    LoadBandLimits(doc.band);
    RecordModelBand(doc.CodePlug, doc.band);
    doc.Info.InfoPlatform = doc.band.PlatformName;
    // Takes the code just stored in the record, so the record and the information cannot differ.
    doc.Info.BandCode = doc.CodePlug.ModelInfo.BandCode;
}

void ModelBandFromRecord(Document& doc) {
    const ModelInfo& info = doc.CodePlug.ModelInfo;
    doc.band.PlatformName = FieldValue(info.Platform);
    doc.band.BandText = BandTextOf(info.BandCode);
    LoadBandLimits(doc.band);
    doc.Info.InfoPlatform = doc.band.PlatformName;
    doc.Info.BandCode = info.BandCode;
}

} // namespace pz
