// Fuzzes what is done with an opened code-plug: any file the loader takes
// can be shown as text and JSON, checked, opened in the feature windows'
// rules, edited and saved, never crash.
#include <cstdint>

#include "FuzzSession.h"
#include "app/DocumentFile.h"
#include "app/Snapshot.h"
#include "channels/ChannelTable.h"
#include "cli/ShowDocument.h"
#include "features/DtmfRules.h"
#include "features/EmbMsgRules.h"
#include "features/FeatureSettings.h"
#include "features/FmPresetRules.h"
#include "features/OptFeaturesRules.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pz::fuzz::QuietPrompter prompter;
    pz::Session s(prompter);
    pz::fuzz::PrepareSession(s);
    if (pz::LoadDocumentBytes(s, data, size, "input.dat") != pz::LoadOutcome::Loaded) return 0;
    (void)pz::DocumentText(s);
    (void)pz::DocumentJson(s);
    // The feature windows on whatever the blocks hold: what they would
    // change, then opening each of them.
    (void)pz::CheckDocument(s);
    pz::OptView opt = pz::OpenOptFeatures(s);
    pz::DtmfView dtmf = pz::OpenDtmf(s);
    (void)pz::OpenEmbMsg(s);
    if (size > 40) {
        pz::ChooseOptCombo(s, opt, data[30] % pz::kOptCombos, data[31] % 70);
        pz::ChooseDtmfDecode(s, dtmf, data[32] % pz::kDtmfDecodeLists, data[33] % 20);
        pz::StoreFmPreset(s, 1 + data[34] % 20, std::string(reinterpret_cast<const char*>(data + 35), 5));
        pz::ReshowOptByCh(s, opt);
    }
    // A few edits driven by the input itself.
    const char* values[] = {"438.125", "", "-5", "4.3.8", "67.0", "1"};
    for (size_t i = 0; i + 2 < size && i < 24; i += 3) {
        int number = 1 + data[i] % 129;
        int code = 1 + data[i + 1] % 21;
        try {
            pz::SetChannelCell(s, number, code, values[data[i + 2] % 6]);
        } catch (const pz::FrequencyError&) {
        }
    }
    (void)pz::HasUnsavedChanges(s);
    pz::CommitToSaved(s);
    (void)pz::EncodeCodePlug(s.doc.SavedCodePlug);
    return 0;
}
