/*
 * Builds the paint script's path and writes the script through the one open file, a line at a
 * time; opening drops any earlier file without its end line, and closing with finish appends
 * "ScriptEnd" before the file is shut.
 */
#include "script/paint_recorder.h"

namespace orv {

std::string paintScriptPath(const char* startDirectory) {
    std::string path = startDirectory ? startDirectory : "";
    path += "scripts/luapaint.srp";
    return path;
}

bool openPaintScript(PaintRecorder& rec, const std::string& path) noexcept {
    closePaintScript(rec, false);
    rec.file = std::fopen(path.c_str(), "wb");  // line ends are written explicitly
    return rec.file != nullptr;
}

void writePaintLine(PaintRecorder& rec, std::string_view text) noexcept {
    if (!rec.file) return;
    // Because the file is opened in binary mode, the "\r\n" written here reaches the file
    // unchanged on every platform.
    for (char c : text) std::fputc(c == '\r' || c == '\n' ? ' ' : c, rec.file);
    std::fputs("\r\n", rec.file);
}

void closePaintScript(PaintRecorder& rec, bool finish) noexcept {
    if (!rec.file) return;
    if (finish) writePaintLine(rec, "ScriptEnd");
    std::fclose(rec.file);
    rec.file = nullptr;
}

}  // namespace orv
