/*
 * Copies the code-plug between the edited record and the saved snapshot, with test data only in
 * service mode. Committing first stamps the record's model information from the session's band.
 * Restoring then rebuilds the band, radio information and limits from the restored record and
 * reapplies the ID-code length.
 */
#include "codeplug/Snapshot.h"

#include "app/Session.h"
#include "channels/ChannelTable.h"
#include "codeplug/Catalogue.h"

namespace pz {

void CommitToSaved(Session& s) {
    auto& plug = s.doc.CodePlug;
    SetField(plug.ModelInfo.Platform, s.band().PlatformName);
    plug.ModelInfo.BandCode = BandCodeOf(s.band().BandText);
    if (s.settings.ServiceMode) s.doc.SavedTestData = s.doc.RadioTestData;
    s.doc.SavedCodePlug = plug;
}

void TakeFromSaved(Session& s) {
    if (s.settings.ServiceMode) s.doc.RadioTestData = s.doc.SavedTestData;
    s.doc.CodePlug = s.doc.SavedCodePlug;
    const auto& info = s.doc.CodePlug.ModelInfo;
    s.band().PlatformName = FieldValue(info.Platform);
    s.band().BandText = BandTextOf(info.BandCode);
    s.doc.Info.InfoPlatform = s.band().PlatformName;
    s.doc.Info.BandCode = info.BandCode;
    // Must run after platform and band text are set from the record.
    LoadBandLimits(s.band());
    ApplyIdCodeLength(s);
}

} // namespace pz
