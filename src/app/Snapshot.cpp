/*
 * Copies the code plug between the working document and its saved snapshot. Each direction keeps
 * model, band and ID-code lengths matched to the record.
 */
#include "app/Snapshot.h"

#include "channels/ChannelTable.h"
#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"
#include "session/Session.h"

namespace pz {

void CommitToSaved(Session& s) {
    auto& plug = s.doc.CodePlug;
    // The model and band are written into the record before the copy, so the snapshot carries
    // them.
    RecordModelBand(plug, s.band());
    if (s.settings.ServiceMode) s.doc.SavedTestData = s.doc.RadioTestData;
    s.doc.SavedCodePlug = plug;
}

void TakeFromSaved(Session& s) {
    if (s.settings.ServiceMode) s.doc.RadioTestData = s.doc.SavedTestData;
    s.doc.CodePlug = s.doc.SavedCodePlug;
    // Runs after the copy because it reads the restored record. ApplyIdCodeLength then fits each
    // channel to that record's DTMF setting.
    ModelBandFromRecord(s.doc);
    ApplyIdCodeLength(s);
}

} // namespace pz
