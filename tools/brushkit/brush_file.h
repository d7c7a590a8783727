// Brushes as data: the brush file format read by the hosts (documented in docs/orvpaint.md).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "brushes.h"

namespace brushkit {

// Reads every brush section of a brush file into out (in file order). Paths of shapes and
// paper grains are taken relative to the file's folder and must name readable files. On a
// bad file returns false with "FILE:LINE: what is wrong" in error and leaves out unchanged.
bool readBrushFile(const std::string& path, std::vector<BrushPreset>& out, std::string& error);

// The same for a file's text; name is used in the error texts and for relative paths.
bool parseBrushText(const std::string& text, const std::string& name, std::vector<BrushPreset>& out,
                    std::string& error);

// The brushes a script can select: the built-in ones (numbers 0..7), then those loaded from
// brush files, numbered on in load order. Pointers it returns stay valid while it lives.
class BrushLibrary {
public:
    int count() const;
    const BrushPreset* byNumber(int number) const;
    // The brush of a name; the latest loaded brush of that name first, then a built-in one.
    const BrushPreset* byName(const std::string& name) const;
    // The brush a SelectBrush value names: number (a whole number) or, when the script reader
    // found no number (NaN), text as a name. Null with the error text when there is none.
    const BrushPreset* select(const std::string& text, double number, std::string& error) const;
    // Adds the file's brushes; on a bad file nothing is added and error names file and line.
    bool load(const std::string& path, std::string& error);

private:
    std::deque<BrushPreset> loaded_;
};

}  // namespace brushkit
