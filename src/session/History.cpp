/*
 * Keeps a bounded list of whole-document snapshots with a cursor at the present state, each entry
 * named after the change that led to it. CheckpointDocument captures the session document and
 * records it only if it differs. Undo and Redo move the cursor and return a snapshot, which
 * RestoreState writes back into the session before announcing DocumentReplaced. FileNamed renames
 * the stored file of the snapshots belonging to the current file.
 */
#include "session/History.h"

#include "session/Session.h"

namespace pz {

namespace {
const std::string kNoName;
}

void History::Reset(const DocumentState& now) {
    entries_.clear();
    // The first entry has no name because no change led to it.
    entries_.push_back({now, ""});
    index_ = 0;
    pending_.clear();
}

bool History::Checkpoint(const DocumentState& now) {
    if (entries_.empty()) {
        Reset(now);
        return false;
    }
    // Only content, band and test data are compared, so a save under a new path records nothing.
    if (entries_[index_].State == now) return false;
    // A new change drops what could have been redone.
    entries_.erase(entries_.begin() + static_cast<long>(index_) + 1, entries_.end());
    // A name set before the change is used once and then cleared; an unnamed change is called
    // "Edit".
    entries_.push_back({now, pending_.empty() ? std::string("Edit") : pending_});
    pending_.clear();
    // Holding kLevels + 1 states allows 200 undo steps. A 202nd entry pops the oldest, and the
    // cursor is then set to the last entry.
    while (entries_.size() > kLevels + 1)
        entries_.pop_front();
    index_ = entries_.size() - 1;
    return true;
}

const std::string& History::UndoName() const {
    return CanUndo() ? entries_[index_].Name : kNoName;
}
const std::string& History::RedoName() const {
    return CanRedo() ? entries_[index_ + 1].Name : kNoName;
}

const DocumentState* History::Undo() {
    if (!CanUndo()) return nullptr;
    --index_;
    // Clearing the pending name keeps a name given before the undo from labelling a later,
    // unrelated change.
    pending_.clear();
    return &entries_[index_].State;
}

const DocumentState* History::Redo() {
    if (!CanRedo()) return nullptr;
    ++index_;
    pending_.clear();
    return &entries_[index_].State;
}

void History::FileNamed(const std::string& path, bool untitled) {
    if (entries_.empty()) return;
    const std::string oldPath = entries_[index_].State.DocPath;
    const bool oldUntitled = entries_[index_].State.DocUntitled;
    auto sameFile = [&](const Entry& e) { return e.State.DocPath == oldPath && e.State.DocUntitled == oldUntitled; };
    // The run grows outward from the present entry while neighbours share its old path and
    // untitled flag. Earlier or later files are not renamed.
    std::size_t first = index_, last = index_;
    while (first > 0 && sameFile(entries_[first - 1]))
        --first;
    while (last + 1 < entries_.size() && sameFile(entries_[last + 1]))
        ++last;
    for (std::size_t i = first; i <= last; ++i) {
        entries_[i].State.DocPath = path;
        entries_[i].State.DocUntitled = untitled;
    }
}

DocumentState CaptureState(const Session& s) {
    return {s.doc.CodePlug, s.doc.band, s.doc.RadioTestData, s.doc.DocPath, s.doc.DocUntitled};
}

void RestoreState(Session& s, const DocumentState& state) {
    s.doc.CodePlug = state.Plug;
    s.doc.band = state.DocBand;
    s.doc.RadioTestData = state.TestData;
    s.doc.DocPath = state.DocPath;
    s.doc.DocUntitled = state.DocUntitled;
    s.changes.Announce(Change::DocumentReplaced);
}

void CheckpointDocument(Session& s) {
    s.history.Checkpoint(CaptureState(s));
}

void ResetHistory(Session& s) {
    s.history.Reset(CaptureState(s));
}

} // namespace pz
