/*
 * Parses image scripts one line at a time through Parser, which fills a local ImageScript and
 * checks rules spanning lines in finish(); the caller's script is written only on success. Loading
 * reads a size-capped file and resolves relative sources against the script's own directory.
 * Executing renders a base (a flat fill, or a source image read and resampled when its size
 * differs), then runs the effects on a packed copy that is written back only after every effect
 * succeeds.
 */
#include "imaging/image_script.h"

#include <charconv>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/formats.h"
#include "imaging/rect_copy.h"
#include "imaging/resample.h"

namespace orv {
namespace {

constexpr std::string_view kMagic = "orv-image-script";
constexpr std::string_view kSpaces = " \t\r";

// Only space, tab and CR count as blanks, so CRLF line ends parse. An all-blank string gives an
// empty view.
std::string_view trim(std::string_view s) noexcept {
    const size_t a = s.find_first_not_of(kSpaces);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(kSpaces) - a + 1);
}

// Splits off the first word of s (s keeps the rest, trimmed).
std::string_view nextWord(std::string_view& s) noexcept {
    s = trim(s);
    // With no blank left, end is npos: the whole of s is the word and s becomes empty.
    const size_t end = s.find_first_of(kSpaces);
    const std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return w;
}

bool toInt(std::string_view w, int32_t& v) noexcept {
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be consumed, so "12x" fails; from_chars takes no leading '+' and reports
    // overflow as an error, so out-of-range numbers fail too.
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

bool isAbsolutePath(std::string_view p) noexcept {
    // A second character ':' marks a drive-letter path such as C:.
    return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() > 1 && p[1] == ':');
}

class Parser {
public:
    Parser(std::string_view baseDir, ImageScript& out) : baseDir_(baseDir), s_(out) {}

    bool line(std::string_view text, int number) {
        std::string_view rest = text;
        const std::string_view key = nextWord(rest);
        // Blank and '#' lines are skipped even before the magic line, so the magic may follow
        // leading comments.
        if (key.empty() || key[0] == '#') return true;
        if (!sawMagic_) {
            int32_t version = 0;
            // Exactly version 1 with nothing after it; any other first keyword fails here.
            if (key != kMagic || !toInt(nextWord(rest), version) || version != 1 || !rest.empty())
                return fail(number, "the first line must be \"orv-image-script 1\"");
            // The assignment yields true.
            return sawMagic_ = true;
        }
        if (key == "size") return size(rest, number);
        if (key == "fill") return fill(rest, number);
        if (key == "source") return source(rest, number);
        if (key == "effect") return effect(rest, number);
        return fail(number, "unknown keyword \"" + std::string(key) + "\"");
    }

    bool finish() {
        if (!sawMagic_) return fail(0, "empty script");
        // size rejects values below 1, so a width still 0 means no size line was seen.
        if (s_.width == 0) return fail(0, "no size line");
        // Checked here because fill and source may come in any order.
        if (!s_.source.empty() && sawFill_) return fail(0, "fill and source exclude each other");
        return true;
    }

    std::string error;

private:
    bool fail(int number, const std::string& what) {
        // Number 0 marks whole-script errors, which carry no line prefix.
        error = number > 0 ? "line " + std::to_string(number) + ": " + what : what;
        return false;
    }

    bool size(std::string_view rest, int number) {
        int32_t w = 0, h = 0;
        if (s_.width != 0) return fail(number, "size given twice");
        if (!toInt(nextWord(rest), w) || !toInt(nextWord(rest), h) || !rest.empty() || w < 1 || h < 1 ||
            w > kMaxScriptSide || h > kMaxScriptSide)
            return fail(number, "size takes a width and a height of 1..10000");
        s_.width = w;
        s_.height = h;
        return true;
    }

    bool fill(std::string_view rest, int number) {
        // Four values in red, green, blue, alpha order; a repeated fill line overwrites the
        // earlier one.
        for (uint8_t& c : s_.fill) {
            int32_t v = 0;
            if (!toInt(nextWord(rest), v) || v < 0 || v > 255) return fail(number, "fill takes four values of 0..255");
            c = static_cast<uint8_t>(v);
        }
        sawFill_ = true;
        return rest.empty() ? true : fail(number, "fill takes four values of 0..255");
    }

    bool source(std::string_view rest, int number) {
        if (rest.empty()) return fail(number, "source needs a path");
        // rest is the whole trimmed remainder, so a path may contain inner spaces; a later source
        // line replaces an earlier one.
        if (isAbsolutePath(rest) || baseDir_.empty()) s_.source = std::string(rest);
        else s_.source = std::string(baseDir_) + "/" + std::string(rest);
        return true;
    }

    bool effect(std::string_view rest, int number) {
        int32_t id = 0;
        if (!toInt(nextWord(rest), id)) return fail(number, "effect needs an id");
        if (!findScriptOp(id)) return fail(number, "unknown effect id " + std::to_string(id));
        if (s_.effects.size() >= kMaxScriptEffects) return fail(number, "too many effects");
        // The effect is appended before its values are read; a bad value aborts the whole parse,
        // so the partly filled effect never reaches out.
        ScriptEffect& e = s_.addEffect(id);
        while (!rest.empty()) {
            const std::string_view pair = nextWord(rest);
            const size_t eq = pair.find('=');
            int32_t index = 0, v = 0;
            // e.set rejects an index outside 0..31; a repeated index keeps the later value.
            if (eq == std::string_view::npos || !toInt(pair.substr(0, eq), index) ||
                !toInt(pair.substr(eq + 1), v) || !e.set(index, v))
                return fail(number, "effect values are index=value with an index of 0..31");
        }
        return true;
    }

    std::string_view baseDir_;
    ImageScript& s_;
    bool sawMagic_ = false;
    bool sawFill_ = false;
};

std::string_view directoryOf(std::string_view path) noexcept {
    // Either separator counts; a path with no separator gives an empty base, so relative sources
    // stay as written.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

bool renderBase(const ImageScript& script, RgbaImage& img) {
    if (script.source.empty()) {
        img.resize(script.width, script.height);
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            for (size_t c = 0; c < 4; ++c) img.rgba[i + c] = script.fill[c];
        return true;
    }
    RgbaImage src;
    // A source that cannot be read, or reads as empty, fails the render.
    if (!readImageFile(script.source.c_str(), kWhiteBackground, src) || src.empty()) return false;
    if (src.width == script.width && src.height == script.height) {
        img = std::move(src);
        return true;
    }
    img.resize(script.width, script.height);
    // A source of another size is resampled into the script's size.
    return resampleImage(src.view(), img.view());
}

}  // namespace

bool parseImageScript(std::string_view text, std::string_view baseDir, ImageScript& out, std::string* error) {
    ImageScript s;
    Parser p(baseDir, s);
    int number = 0;
    bool ok = true;
    // A last line with no newline is still read; a trailing newline adds no extra empty line.
    // Numbers start at 1.
    while (ok && !text.empty()) {
        const size_t nl = text.find('\n');
        ok = p.line(text.substr(0, nl), ++number);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    }
    if (ok) ok = p.finish();
    if (!ok) {
        if (error) *error = p.error;
        return false;
    }
    // out is written only here, after every line and finish() have passed.
    out = std::move(s);
    return true;
}

bool loadImageScript(const char* path, ImageScript& out) {
    if (!path) return false;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, kMaxScriptFileBytes)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The parse reason is dropped; the script's directory resolves relative sources.
    return parseImageScript(text, directoryOf(path), out);
}

SourceRead readImageSource(const char* path, RgbaImage& out, bool fileOnly) {
    if (!path) return SourceRead::None;
    if (!fileOnly) {
        ImageScript script;
        // Only a path that parses as a script reaches here; a parse failure falls through to
        // reading the path as an image file.
        if (loadImageScript(path, script))
            return executeImageScript(script, out) ? SourceRead::Script : SourceRead::ScriptNotRendered;
    }
    RgbaImage img;
    if (!readImageFile(path, kWhiteBackground, img) || img.empty()) return SourceRead::None;
    out = std::move(img);
    return SourceRead::File;
}

bool executeImageScript(const ImageScript& script, RgbaImage& out) {
    try {
        RgbaImage img;
        if (!renderBase(script, img) || !runScriptEffects(script.effects, img)) return false;
        out = std::move(img);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool runScriptEffects(std::span<const ScriptEffect> effects, const View8& image) {
    if (!image.valid()) return false;
    const size_t rowBytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.bytesPerPixel);
    const size_t stride = static_cast<size_t>(image.stride);
    try {
        // Effects run on a packed copy, so a failing effect leaves the caller's view untouched;
        // the copy is written back row by row through the caller's stride.
        std::vector<uint8_t> copy(checkedSize(image.width, image.height, image.bytesPerPixel));
        const View8 work = View8::packed(copy.data(), image.width, image.height, image.bytesPerPixel);
        copyRect(work.data, rowBytes, image.data, stride, rowBytes, static_cast<size_t>(image.height));
        for (const ScriptEffect& e : effects) {
            const ImageOp* op = findScriptOp(e.id);
            // Ids are looked up again because effects may come from callers that never went
            // through the parser.
            if (!op || !runImageOp(*op, work, e.values)) return false;
        }
        copyRect(image.data, stride, work.data, rowBytes, rowBytes, static_cast<size_t>(image.height));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// An empty image gives an invalid view, which fails.
bool runScriptEffects(std::span<const ScriptEffect> effects, RgbaImage& image) {
    return runScriptEffects(effects, image.view());
}

}  // namespace orv
