// The paint script format the host plays back: one keyword per line, followed by its
// values one per line. The first line is "1554"; a finished script ends with "ScriptEnd".
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace orvpaint {

struct Record {
    std::string keyword;
    std::vector<std::string> text;  // the value lines as written
    std::vector<double> num;        // the same values as numbers (empty for text-valued records)
    int line = 0;                   // line number of the keyword, from 1
};

struct Script {
    std::vector<Record> records;  // without the leading "1554"; ends with "ScriptEnd"
};

// Value-line count of a keyword, or -1 when the keyword is unknown.
int valueCount(const std::string& keyword);

// Reads a script record by record from a stream, holding no more than one record (lines are
// at most kMaxLineBytes long), so a script of any length plays in bounded memory.
class ScriptReader {
public:
    static constexpr size_t kMaxLineBytes = 4096;
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // 1: a record was read into r; 0: the script ended properly (ScriptEnd, then only blank
    // lines); -1: a fault, with error "LINE: what is wrong".
    int next(Record& r, std::string& error);
    uint64_t bytesRead() const { return bytes_; }

private:
    // 1: a line; 0: end of input; -1: fault (error set).
    int line(std::string& out, std::string& error);
    std::istream& in_;
    uint64_t bytes_ = 0;
    int lineNo_ = 0;
    bool started_ = false, ended_ = false;
};

// Parses a whole script. On failure returns false and sets error to a one-line message of
// the form "LINE: what is wrong" (the caller prefixes the file name).
bool parseScript(const std::string& content, Script& out, std::string& error);

}  // namespace orvpaint
