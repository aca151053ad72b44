// Copies between the document and its saved snapshot, keeping the model,
// band and service-mode test data in agreement with the record.
#pragma once

namespace pz {

class Session;

void CommitToSaved(Session& s);
void TakeFromSaved(Session& s);

} // namespace pz
