// The paint script recorder: a plain-text script for the host to play back, one keyword or
// value per line, every line ending in carriage return and line feed. At most one file is
// open at a time.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace orv {

struct PaintRecorder {
    std::FILE* file = nullptr;
    bool isOpen() const noexcept { return file != nullptr; }
};

// The file's place: the start directory exactly as the host set it, immediately followed by
// "scripts/luapaint.srp". No separator is added: the host ends the directory with its own
// (a directory without one runs into "scripts").
std::string paintScriptPath(const char* startDirectory);

// Creates or truncates the file (an open one is closed first, unfinished). False, recorder
// closed, when it cannot be created.
bool openPaintScript(PaintRecorder& rec, const std::string& path) noexcept;

// One line; nothing when the recorder is closed. Carriage returns and line feeds inside
// the text become spaces, so a value can never start a record of its own.
void writePaintLine(PaintRecorder& rec, std::string_view text) noexcept;

// With finish, writes "ScriptEnd" first. Nothing when closed.
void closePaintScript(PaintRecorder& rec, bool finish) noexcept;

}  // namespace orv
