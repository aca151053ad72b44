// The tool bar's icons, drawn at the size they are shown: the program starts
// without decoding image files or searching icon-theme folders for them.
#pragma once

#include <string>

class QIcon;

namespace pz {

// The drawn icon of the tool bar button named key ("NewFile", "OpenFile",
// "SaveFile", "Print", "ReadRadio", "CommSet", "WriteRadio", "Undo", "Redo",
// "CHCut", "CHCopy", "CHPaste", "CHInsert", "CHDelete", "CHMoveUp",
// "CHMoveDown", "About", "HideTree").
QIcon ToolIcon(const std::string& key);

// The desktop theme's icon for the button where the theme has one, and
// otherwise the drawn one. Looking it up searches the theme's folders: do
// it once the window is up.
QIcon ThemedToolIcon(const std::string& key);

} // namespace pz
