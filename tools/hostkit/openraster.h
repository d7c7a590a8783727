// OpenRaster files (.ora): a zip holding "mimetype" (stored first), "stack.xml", a PNG per
// layer, the merged picture and a thumbnail. The engine's page is a flat stack of layers, so a
// host writes the page's layers as one stack and reads a file back as a list of layers to put
// on the page.
//
// The three steps a host takes:
//   writeOpenRaster       the page's layers (as the host describes them) into a file;
//   readOpenRaster        a file into a list of layers, bottom first, with their pixels;
//   loadOpenRasterLayers  such a list onto the engine's page, one slot per layer.
// Every step returns false with a one-line reason in `error`. A failed write leaves no file
// behind and an existing file untouched; a failed read leaves the outputs untouched; a failed
// load may leave the slots from its first one up half made (the page is the caller's to drop).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/page.h"

namespace hostkit {

// A group of layers (a nested stack) as read. An isolated group is drawn on its own, from
// transparency up, and then laid onto what lies below with its opacity and blend mode; a group
// that is not isolated passes its layers through, as if they lay in the stack that holds it
// (its visibility still applies to them).
struct OraGroup {
    std::string name;
    int32_t opacity = 100;        // percent, 0..100
    bool visible = true;
    std::string mode = "Normal";  // the engine's blend-mode name
    bool isolated = true;
    std::shared_ptr<OraGroup> parent;  // the group holding this one; null at the top of the stack
};

// One layer of a file as read: its picture, placed with its top-left corner at (x, y) of the
// file's canvas.
struct OraLayer {
    std::string name;
    Image image;
    int32_t x = 0, y = 0;
    int32_t opacity = 100;        // percent, 0..100
    bool visible = true;
    std::string mode = "Normal";  // the engine's blend-mode name
    // The innermost group holding the layer, or null at the top of the stack. The layers of a
    // group follow one another in the list.
    std::shared_ptr<OraGroup> group;
};

// The composite-op written for a blend-mode name, and the blend-mode name read for a
// composite-op ("Normal" for one the engine has no mode for).
std::string compositeOpFor(const std::string& blendName);
std::string blendNameFor(const std::string& compositeOp);

// (a) Writes the listed layers of the engine page (width x height), bottom first in `layers`,
// with their names, visibility, opacity and blend modes; the pixels are read from the page's
// slots. The file is assembled beside `path` and renamed over it only when complete.
bool writeOpenRaster(const std::string& path, int32_t width, int32_t height, const std::vector<LayerInfo>& layers,
                     std::string& error);

// True when the file opens as a zip and holds the OpenRaster mimetype.
bool isOpenRaster(const std::string& path);

// (b) Reads the canvas size and the layers, bottom first. Refuses a file that is no zip, has no
// readable stack.xml, a canvas outside 1..10000 a side, more than 62 layers, no layer at all,
// or a layer whose picture is missing or unreadable.
bool readOpenRaster(const std::string& path, int32_t& width, int32_t& height, std::vector<OraLayer>& layers,
                    std::string& error);

// (c) Puts the layers onto the engine's width x height page (made by the caller), the first in
// `firstSlot` and each further one in the next slot up, each made anew with its options and its
// picture placed at its (x, y), clipped to the page. An isolated group becomes one layer holding
// its layers drawn together (named, shown, blended and faded as the group); the layers of a
// group that is not isolated are put one by one, hidden when the group is. `made` receives what
// was set up, bottom first, for writing the page again. Refuses a list whose layers would pass
// slot 63 (while a group is drawn its layers take a slot each).
bool loadOpenRasterLayers(const std::vector<OraLayer>& layers, int32_t firstSlot, int32_t width, int32_t height,
                          std::vector<LayerInfo>& made, std::string& error);

}  // namespace hostkit
