/*
 * Turns brush-file text into presets and keeps the list of selectable brushes. Reader::parse walks
 * the text line by line: a "[name]" line opens a new preset, and each "key = value" line goes to
 * setting, which passes the value to the numbers, curve, file or flag checks for that key. Every
 * error goes through fail, which reads line_ as parse advances it, so the checks only give correct
 * line numbers while parse is running. Presets are gathered in a local vector and moved into out
 * only after every line and the size check pass. BrushLibrary numbers the loaded presets after the
 * built-ins.
 */
#include "brush_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brushkit {

namespace {

// readBrushFile tests this after each 4096-byte chunk, so the text can pass the cap by less than
// one chunk before the file is rejected.
constexpr size_t kMaxFileBytes = 1 << 20;
// Upper bound for both "size" and "sizes" values.
constexpr int32_t kMaxBrushSize = 999;  // the engine's widest dab

// Strips spaces, tabs and carriage returns, so CRLF files read like LF files; an all-blank string
// gives "". Example: "  a b \r" gives "a b".
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Splits on any whitespace, so no single value can contain a space; this is why file names must
// not have spaces.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// The whole string must parse: "3x" fails because end stops at 'x', "" fails because end does not
// move, and "inf" or "nan" fail the isfinite test.
bool number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == 0 && std::isfinite(v);
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    q += s;
    q += '\'';
    return q;
}

// Keeps the trailing slash so folder_ + name joins directly. Example: "a/b/x.brushes" gives
// "a/b/"; a name with no slash gives "", so relative paths resolve against the working directory.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// One "key = value" line of a section, checked against its allowed ranges.
class Reader {
public:
    Reader(const std::string& name) : name_(name), folder_(folderOf(name)) {}

    bool parse(const std::string& text, std::vector<BrushPreset>& out, std::string& error) {
        std::istringstream in(text);
        std::vector<BrushPreset> got;
        BrushPreset* b = nullptr;
        std::string raw;
        // line_ starts at 1 and goes up once per getline, so it is the current line number
        // whenever fail is called.
        for (line_ = 1; std::getline(in, raw); ++line_) {
            // The comment is cut off before trimming, so a '#' anywhere ends the line, even inside
            // a value.
            const std::string s = trim(raw.substr(0, raw.find('#')));
            if (s.empty()) continue;
            if (s.front() == '[') {
                // Rejects "[abc", "[]" and "[   ]".
                if (s.back() != ']' || trim(s.substr(1, s.size() - 2)).empty())
                    return fail("a section starts with '[', a brush name and ']'", error);
                const std::string name = trim(s.substr(1, s.size() - 2));
                // A name used twice in one file is an error; the same name in different files is
                // allowed, and byName then prefers the later one.
                for (const BrushPreset& o : got)
                    if (o.name == name) return fail("brush '" + name + "' is given twice", error);
                got.emplace_back();
                // b is taken again after every emplace_back, because growing the vector can move
                // the earlier presets.
                b = &got.back();
                b->name = name;
                continue;
            }
            const size_t eq = s.find('=');
            if (eq == std::string::npos) return fail("expected 'key = value' or '[brush name]'", error);
            const std::string key = trim(s.substr(0, eq));
            if (!b) return fail(quoted(key) + " comes before the first [brush name]", error);
            if (!setting(*b, key, words(s.substr(eq + 1)), error)) return false;
        }
        // Checked only at the end because "size" and "sizes" can come in either order. Example:
        // size = 5 with sizes = 10 20 fails here.
        for (const BrushPreset& o : got)
            if (o.size < o.minSize || o.size > o.maxSize) {
                error = name_ + ": brush '" + o.name + "' has its size outside its sizes";
                return false;
            }
        out = std::move(got);
        return true;
    }

private:
    std::string name_, folder_;
    int line_ = 0;

    // Writes "name:line: what" into error and returns false, so each caller can return its result
    // directly.
    bool fail(const std::string& what, std::string& error) const {
        error = name_ + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    // Reads n whole or decimal numbers within lo..hi.
    bool numbers(const std::string& key, const std::vector<std::string>& w, size_t n, double lo, double hi,
                 std::vector<double>& v, std::string& error, bool whole = true) const {
        // The count must match exactly; extra values are an error, not ignored.
        if (w.size() != n) return fail("'" + key + "' needs " + std::to_string(n) + " value(s)", error);
        v.clear();
        for (const std::string& x : w) {
            double d;
            // lo and hi are inclusive; with whole set, "2.5" is rejected even inside the range.
            if (!number(x, d) || (whole && d != std::floor(d)) || d < lo || d > hi) {
                std::ostringstream range;
                // The range is printed with default stream formatting, for example "0.01..10" for
                // spacing.
                range << lo << ".." << hi;
                return fail("'" + key + "' value '" + x + "' is not " + (whole ? "a whole number " : "a number ") +
                                "in " + range.str(),
                            error);
            }
            v.push_back(d);
        }
        return true;
    }

    bool curve(const std::string& key, const std::vector<std::string>& w, PressureCurve& c, std::string& error) const {
        std::vector<double> v;
        // Needs 2 to 32 words, which is 1 to 16 pressure/factor pairs.
        if (w.empty() || w.size() % 2 != 0 || w.size() > 32)
            return fail("'" + key + "' needs 1 to 16 pairs of pressure and factor", error);
        if (!numbers(key, w, w.size(), 0, 1, v, error, false)) return false;
        c.points.clear();
        for (size_t i = 0; i < v.size(); i += 2) {
            // Pressures may stay equal but must never fall; two equal pressures make a step,
            // because at() then returns the later factor. Factors may go in any order within 0..1.
            if (!c.points.empty() && v[i] < c.points.back().first)
                return fail("'" + key + "' pressures must rise from point to point", error);
            c.points.emplace_back(v[i], v[i + 1]);
        }
        return true;
    }

    bool file(const std::string& key, const std::vector<std::string>& w, std::string& path, std::string& error) const {
        if (w.size() != 1) return fail("'" + key + "' needs one file name (without spaces)", error);
        // An absolute path is kept as given; any other path is taken from the brush file's folder.
        // Readability is checked only now, at parse time.
        path = !w[0].empty() && w[0][0] == '/' ? w[0] : folder_ + w[0];
        if (!std::ifstream(path).good()) return fail("'" + key + "' file '" + path + "' cannot be read", error);
        return true;
    }

    bool flag(const std::string& key, const std::vector<std::string>& w, bool& f, std::string& error) const {
        // Only the exact lowercase words "yes" and "no" are accepted.
        if (w.size() == 1 && (w[0] == "yes" || w[0] == "no")) {
            f = w[0] == "yes";
            return true;
        }
        return fail("'" + key + "' is yes or no", error);
    }

    bool setting(BrushPreset& b, const std::string& k, const std::vector<std::string>& w, std::string& error) const {
        std::vector<double> v;
        // Truncates the parsed double; it is exact for the keys read with whole numbers.
        const auto i = [&](size_t n) { return static_cast<int32_t>(v[n]); };
        if (k == "size") {
            if (!numbers(k, w, 1, 1, kMaxBrushSize, v, error)) return false;
            b.size = i(0);
        } else if (k == "sizes") {
            if (!numbers(k, w, 2, 1, kMaxBrushSize, v, error)) return false;
            if (v[0] > v[1]) return fail("'sizes' gives the smallest size first", error);
            b.minSize = i(0), b.maxSize = i(1);
        } else if (k == "opacity") {
            if (!numbers(k, w, 1, 1, 100, v, error)) return false;
            b.opacity = i(0);
        } else if (k == "spacing") {
            if (!numbers(k, w, 1, 0.01, 10, v, error, false)) return false;
            b.spacing = static_cast<float>(v[0]);
        } else if (k == "softness") {
            if (!numbers(k, w, 1, 0, 255, v, error)) return false;
            b.edgeSoftness = static_cast<uint8_t>(v[0]);
        } else if (k == "size pressure") {
            return curve(k, w, b.sizePressure, error);
        } else if (k == "opacity pressure") {
            return curve(k, w, b.opacityPressure, error);
        } else if (k == "grit") {
            if (!numbers(k, w, 4, 0, 255, v, error)) return false;
            // The shared range allows 0, but a repeat of 0 is rejected here.
            if (v[3] < 1) return fail("'grit' repeat is 1 or more", error);
            b.gritCellSize = i(0), b.gritCellThreshold = i(1), b.gritPixelThreshold = i(2), b.gritRepeat = i(3);
        } else if (k == "density") {
            if (!numbers(k, w, 1, 1, 256, v, error)) return false;
            b.density = i(0);
        } else if (k == "mix") {
            if (!numbers(k, w, 2, 0, 256, v, error)) return false;
            b.mixMode = i(0), b.mixAmount = i(1);
        } else if (k == "pickup") {
            if (!numbers(k, w, 2, 0, 256, v, error)) return false;
            b.blendStrength = i(0), b.blendPrimary = i(1);
        } else if (k == "pickup from") {
            if (w.size() != 1 || (w[0] != "layer" && w[0] != "picture"))
                return fail("'pickup from' is layer or picture", error);
            b.pickupPicture = w[0] == "picture";
        } else if (k == "remix") {
            bool f = false;
            if (!flag(k, w, f, error)) return false;
            // remix is stored as 0 or 1.
            b.remix = f ? 1 : 0;
        } else if (k == "colour vary") {
            if (!numbers(k, w, 1, 0, 255, v, error)) return false;
            b.colorVary = i(0);
        } else if (k == "erase") {
            return flag(k, w, b.erase, error);
        } else if (k == "paint layer") {
            return flag(k, w, b.usePaintLayer, error);
        } else if (k == "shape") {
            return file(k, w, b.shape, error);
        } else if (k == "shape angle") {
            if (!numbers(k, w, 1, -360, 360, v, error)) return false;
            b.shapeAngle = i(0);
        } else if (k == "paper") {
            return file(k, w, b.paper, error);
        } else {
            return fail("unknown setting '" + k + "'", error);
        }
        return true;
    }
};

}  // namespace

bool parseBrushText(const std::string& text, const std::string& name, std::vector<BrushPreset>& out,
                    std::string& error) {
    return Reader(name).parse(text, out, error);
}

// Reads in binary mode so the bytes are kept unchanged before the line split.
bool readBrushFile(const std::string& path, std::vector<BrushPreset>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    char buf[4096];
    // The last chunk is usually partial, so read() returns false, but gcount() > 0 keeps the loop
    // running long enough to append it.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = path + ": longer than 1 MB, not a brush file";
            return false;
        }
    }
    return parseBrushText(text, path, out, error);
}

int BrushLibrary::count() const { return brushCount() + static_cast<int>(loaded_.size()); }

// Numbers below brushCount() are built-ins and the ones after are loaded presets. Example: with
// the 8 built-ins, number 9 gives loaded_[1].
const BrushPreset* BrushLibrary::byNumber(int n) const {
    if (n >= 0 && n < brushCount()) return brushPreset(n);
    const int i = n - brushCount();
    return i >= 0 && i < static_cast<int>(loaded_.size()) ? &loaded_[static_cast<size_t>(i)] : nullptr;
}

// Loaded presets are searched newest first, so a later file overrides an earlier one or a built-in
// with the same name.
const BrushPreset* BrushLibrary::byName(const std::string& name) const {
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (it->name == name) return &*it;
    for (int i = 0; i < brushCount(); ++i)
        if (brushPreset(i)->name == name) return brushPreset(i);
    return nullptr;
}

// A number must be whole, at least 0 and below count(). For example, 2.5 or 8 with nothing loaded
// gives null, and the error then shows the range "0..7".
const BrushPreset* BrushLibrary::select(const std::string& text, double number, std::string& error) const {
    const bool named = std::isnan(number);
    const BrushPreset* b = named ? byName(text)
                           : number >= 0 && number == std::floor(number) && number < count() ? byNumber(static_cast<int>(number))
                                                                                             : nullptr;
    if (!b)
        error = (named ? "no brush named " + quoted(text) : "no brush number " + text) + " (0.." +
                std::to_string(count() - 1) + " or a brush name)";
    return b;
}

bool BrushLibrary::load(const std::string& path, std::string& error) {
    std::vector<BrushPreset> got;
    if (!readBrushFile(path, got, error)) return false;
    // push_back on a deque does not move existing elements, so pointers handed out earlier stay
    // valid.
    for (BrushPreset& b : got) loaded_.push_back(std::move(b));
    return true;
}

}  // namespace brushkit
