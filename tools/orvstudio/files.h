// Opening and saving the document: OpenRaster (.ora) keeps the layers, every other format
// holds the flattened page. Writes go through a temporary file renamed over the old one only
// when complete, so a failed save leaves the old file as it was.
#pragma once
#include <string>
#include <vector>

#include "document.h"

namespace studio {

// The extensions a page can be saved with, the layered one first.
const std::vector<std::string>& saveExtensions();
bool isLayeredPath(const std::string& path);

// Replaces the document by the file's page: an OpenRaster file's layers, or a picture as the
// background with an empty layer above it. A file that cannot be read leaves the document; one
// whose layers cannot all be made (memory) leaves a blank page of its size.
bool openFile(const std::string& path, Document& doc, std::string& error);
// Writes the page; on success the document counts as saved to path.
bool saveFile(const std::string& path, Document& doc, std::string& error);
// Writes the layers to path without touching the document's own file and state.
bool writeLayered(const std::string& path, const Document& doc, std::string& error);

// The recovery copy a crashed or killed session leaves behind: ORVSTUDIO_RECOVERY_DIR, else
// $XDG_STATE_HOME/orvstudio, else ~/.local/state/orvstudio.
std::string recoveryPath();
bool writeRecovery(const Document& doc, std::string& error);
bool hasRecovery();
void discardRecovery();

}  // namespace studio
