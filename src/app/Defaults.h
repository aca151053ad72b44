// A new document: the fixed defaults for the current model and band, then
// the installation's template for that model and band where there is one.
#pragma once

#include <filesystem>
#include <string>

namespace pz {

class Session;

// Builds a new document; it starts a fresh undo history unless it is a step
// the user can undo (a model change).
void NewDocument(Session& s, bool freshHistory = true);

// The channels a new document starts with: the VFO and channel 1.
void BuildDefaultChannels(Session& s);
std::filesystem::path TemplatePathFor(const Session& s);
// The fallback template of the current model, or an empty path.
std::filesystem::path FallbackTemplatePathFor(const Session& s);

} // namespace pz
