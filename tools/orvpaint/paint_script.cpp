/*
 * Turns paint-script text into Records. A reader pulls bytes one line at a time and checks the
 * leading "1554" line once. It then looks each keyword up in a fixed table that says how many
 * value lines follow and whether they must be numbers. Each call to next yields one record, so
 * playback can stream a file, while parseScript drives the same reader over a whole string and
 * keeps every record. After ScriptEnd only blank lines may follow, and input that ends before
 * ScriptEnd is an error.
 */
#include "paint_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace orvpaint {

namespace {

// One table row: the keyword as written, how many value lines follow it, and whether next must
// parse those lines into Record::num.
struct KeywordInfo {
    const char* keyword;
    int values;
    bool numeric;  // false: the values are free text
};

// The records of the format, plus the host's own layer and selection records.
constexpr KeywordInfo kKeywords[] = {
    {"Description", 2, false}, {"RandomSeed", 1, true},     {"DrawStart", 3, true},
    {"SmoothPlot2", 5, true},  {"DrawStop", 1, true},       {"SelectBrush", 3, true},
    {"SetBrushSize", 1, true}, {"SetBrushDensity", 1, true}, {"SetBrushOpacity", 1, true},
    {"SetColor", 3, true},     {"SetColorBanks", 13, true}, {"Line2", 4, true},
    {"Spline", 8, true},       {"Dab", 3, true},            {"Filter", 20, false},
    {"ScriptEnd", 0, true},
    // Host records: the layer to paint on, the selection and the image brush.
    {"Layer", 4, false},       {"MaskRect", 5, true},       {"MaskEllipse", 5, true},
    {"MaskAll", 0, true},      {"SelectImageBrush", 3, false}, {"LoadBrushes", 1, false},
    // Host records: page geometry and drawing (tools/orvpaint/geometry_records.cpp).
    {"Text", 6, false},        {"Gradient", 18, false},     {"Fill", 7, false},
    {"Resize", 3, false},      {"Crop", 4, true},           {"Rotate", 1, false},
};

// A linear scan with exact, case-sensitive matching, so "dab" or "Dab " with a trailing blank is
// unknown.
const KeywordInfo* findKeyword(const std::string& k) {
    for (const auto& info : kKeywords)
        if (k == info.keyword) return &info;
    return nullptr;
}

// Accepts the whole line as one finite number, with optional blanks or tabs on either side. "12 "
// gives 12, while "12x", "", "inf", "nan" and 1e999 are all refused.
bool parseNumber(const std::string& s, double& v) {
    const char* b = s.c_str();
    while (*b == ' ' || *b == '\t') ++b;
    if (!*b) return false;
    char* end = nullptr;
    // Cleared first because strtod sets errno only on a range error and never resets it.
    errno = 0;
    v = std::strtod(b, &end);
    while (*end == ' ' || *end == '\t') ++end;
    return *end == 0 && errno == 0 && std::isfinite(v);
}

std::string at(int line, const std::string& what) { return std::to_string(line) + ": " + what; }

}  // namespace

int valueCount(const std::string& keyword) {
    const KeywordInfo* k = findKeyword(keyword);
    return k ? k->values : -1;
}

// Reads straight from the stream buffer byte by byte, so a NUL or an overlong line is refused
// before it is stored. The newline is consumed but not kept. It returns 0 only when no byte at all
// is left, so a last line without a newline still counts.
int ScriptReader::line(std::string& out, std::string& error) {
    out.clear();
    std::streambuf* sb = in_.rdbuf();
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) return 0;
    // Counted before the bytes are read, so errors on this line report its own number, from 1.
    ++lineNo_;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        // Every consumed byte is counted, including a '\r' and the newline, so bytesRead() tracks
        // the position in the input for progress reports.
        ++bytes_;
        if (c == 0) {
            error = at(lineNo_, "not a paint script (binary data)");
            return -1;
        }
        // Checked before appending: a line of exactly 4096 bytes passes, and the 4097th byte
        // fails.
        if (out.size() >= kMaxLineBytes) {
            error = at(lineNo_, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return -1;
        }
        out += static_cast<char>(c);
        c = sb->sbumpc();
    }
    if (c == '\n') ++bytes_;
    // A CRLF line end leaves '\r' before the newline; dropping it lets "Dab\r" match Dab.
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return 1;
}

int ScriptReader::next(Record& r, std::string& error) {
    std::string k;
    if (!started_) {
        started_ = true;
        const int got = line(k, error);
        if (got < 0) return -1;
        // The header must be exactly "1554" once the '\r' is removed; an empty input fails here
        // too.
        if (got == 0 || k != "1554") {
            error = at(1, "not a paint script: the first line must be 1554");
            return -1;
        }
    }
    // Before ScriptEnd every line is taken as a keyword, so a blank line there becomes an unknown
    // keyword. After ScriptEnd the loop accepts only blank or whitespace lines until the input
    // ends, then returns 0.
    for (;;) {
        const int got = line(k, error);
        if (got < 0) return -1;
        if (got == 0) {
            if (ended_) return 0;
            error = at(lineNo_, "the script ends without ScriptEnd (truncated?)");
            return -1;
        }
        if (!ended_) break;
        if (k.find_first_not_of(" \t") != std::string::npos) {
            error = at(lineNo_, "'" + k.substr(0, 60) + "' after ScriptEnd");
            return -1;
        }
    }
    // Saved because reading the value lines advances lineNo_. r.line and most errors name the
    // keyword's line, but a bad number reports the value's own line.
    const int lineNo = lineNo_;
    const KeywordInfo* info = findKeyword(k);
    if (!info) {
        error = at(lineNo, "unknown keyword '" + k.substr(0, 60) + "'");
        return -1;
    }
    r.keyword = k;
    r.line = lineNo;
    r.text.clear();
    r.num.clear();
    // Every value line is kept in text. num gains one entry per value only for numeric keywords:
    // for Dab both vectors hold 3, and for Layer num stays empty.
    for (int v = 0; v < info->values; ++v) {
        std::string value;
        const int got = line(value, error);
        if (got < 0) return -1;
        if (got == 0) {
            error = at(lineNo, "'" + k + "' needs " + std::to_string(info->values) + " value lines, the file ends after " +
                                   std::to_string(v) + " (truncated?)");
            return -1;
        }
        if (info->numeric) {
            double d;
            // In the name case num still gets an entry (NaN), which keeps num index-aligned with
            // text.
            if (parseNumber(value, d)) {
            } else if (k == "SelectBrush" && v == 0) {
                d = std::nan("");  // SelectBrush takes a brush number or a brush name
            } else {
                error = at(lineNo_, "value " + std::to_string(v + 1) + " of '" + k + "' is not a number: '" + value.substr(0, 60) + "'");
                return -1;
            }
            r.num.push_back(d);
        }
        r.text.push_back(std::move(value));
    }
    // Set only after the record is complete, so ScriptEnd itself is returned as a record, and the
    // following calls start the trailing-blank check.
    if (k == "ScriptEnd") ended_ = true;
    return 1;
}

// Collects every record, ScriptEnd included, into a local Script and moves it into out only on
// success, so a failed parse leaves out unchanged.
bool parseScript(const std::string& content, Script& out, std::string& error) {
    std::istringstream in(content);
    ScriptReader reader(in);
    Script s;
    Record r;
    for (;;) {
        const int got = reader.next(r, error);
        if (got < 0) return false;
        if (got == 0) break;
        // r is reused between calls, and push_back copies it, so the clearing of text and num in
        // the next call does not touch stored records.
        s.records.push_back(r);
    }
    out = std::move(s);
    return true;
}

}  // namespace orvpaint
