// Undo and redo: the document is one small record, so each change keeps a
// whole snapshot of it (with its model and band). A change is recorded when
// the program is idle again after it, under the name its command gave it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "codec/Frequency.h"
#include "codeplug/CodePlug.h"

namespace pz {

class Session;

struct DocumentState {
    CodePlugRecord Plug;
    Band DocBand;
    std::array<uint8_t, 16> TestData{};
    // The file the document was at this state: a model change or a read
    // makes a new, untitled document, and undoing it gives the file back.
    // Not compared: saving under another name changes no content.
    std::string DocPath;
    bool DocUntitled = true;
    bool operator==(const DocumentState& o) const {
        return Plug == o.Plug && TestData == o.TestData && DocBand.PlatformName == o.DocBand.PlatformName &&
               DocBand.BandText == o.DocBand.BandText;
    }
};

class History {
  public:
    static constexpr std::size_t kLevels = 200;

    // A fresh history that starts at this state.
    void Reset(const DocumentState& now);
    // The name the next recorded change gets ("Paste Channel 5").
    void NameNextChange(std::string name) { pending_ = std::move(name); }
    void NameNextChangeIfUnnamed(std::string name) {
        if (pending_.empty()) pending_ = std::move(name);
    }
    // Records the state if it differs from the last one; true when it did.
    bool Checkpoint(const DocumentState& now);
    bool Differs(const DocumentState& now) const { return entries_.empty() || !(entries_[index_].State == now); }
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ + 1 < entries_.size(); }
    const std::string& UndoName() const;
    const std::string& RedoName() const;
    // The state to go back (or forward) to; nullptr when there is none.
    const DocumentState* Undo();
    const DocumentState* Redo();
    std::size_t Levels() const { return entries_.size(); }
    // The document was saved under this name: the states recorded for the
    // file it was until now (those around the present one) take the name.
    void FileNamed(const std::string& path, bool untitled);

  private:
    struct Entry {
        DocumentState State;
        std::string Name; // the change that led to this state
    };
    std::deque<Entry> entries_;
    std::size_t index_ = 0;
    std::string pending_;
};

DocumentState CaptureState(const Session& s);
// Puts a recorded state back as the document and tells every window.
void RestoreState(Session& s, const DocumentState& state);
// Records the change just made, if any (the program calls this when idle).
void CheckpointDocument(Session& s);
// Starts a fresh history at the document as it is (new, opened).
void ResetHistory(Session& s);

} // namespace pz
