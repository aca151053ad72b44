// Fuzzes the code-plug file loader over bytes in memory: any bytes must be
// either refused with a message, leaving the document as it was, or taken
// over as a document that saves back to a record of its own.
#include <cstdint>

#include "FuzzSession.h"
#include "app/DocumentFile.h"
#include "app/Snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pz::fuzz::QuietPrompter prompter;
    pz::Session s(prompter);
    pz::fuzz::PrepareSession(s);
    const pz::CodePlugRecord before = s.doc.CodePlug;
    if (pz::LoadDocumentBytes(s, data, size, "input.dat") != pz::LoadOutcome::Loaded) {
        if (!(s.doc.CodePlug == before)) __builtin_trap(); // a refused file changed the document
        return 0;
    }
    (void)pz::HasUnsavedChanges(s);
    pz::CommitToSaved(s);
    const pz::DatImage saved = pz::EncodeCodePlug(s.doc.SavedCodePlug);
    if (!(pz::DecodeCodePlug(saved) == s.doc.SavedCodePlug)) __builtin_trap(); // saving loses nothing
    return 0;
}
