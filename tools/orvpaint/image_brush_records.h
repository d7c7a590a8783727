// The SelectImageBrush record: painting with a picture (or a strip of frames) in place of the
// brush colour, through the engine's image brushes.
#pragma once
#include <cstdint>
#include <string>

#include "paint_script.h"

namespace orvpaint {

struct ImageBrushChoice {
    bool active = false;
    int32_t frames = 1;     // frames of the strip; 1: a single picture
    int32_t turn = 0;       // degrees the picture turns further at each dab; 0: never turned
    int32_t dabs = 0;       // dabs painted since it was chosen (picks the frame and the angle)
};

// Reads the record (path, frame count, turn per dab) and loads the picture. False with a
// one-line reason when the file cannot be read, a frame is larger than maxBrush, or the frame
// count does not divide the strip into square frames.
bool selectImageBrush(const Record& r, int32_t maxBrush, ImageBrushChoice& out, std::string& error);
// After the tool is configured: pickup and image-brush mode on while a picture is chosen, off otherwise.
void applyImageBrush(const ImageBrushChoice& c);
// Before each dab: the next frame and angle of the picture into the pickup buffer.
void imageBrushDab(ImageBrushChoice& c);

// Writes the demonstration's picture strip (four frames of a leaf turning from green to
// brown) to a temporary file removed at exit; its path, or empty when it cannot be written.
const std::string& demoImageBrushPath();

}  // namespace orvpaint
