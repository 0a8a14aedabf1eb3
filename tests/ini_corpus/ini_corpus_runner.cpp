// Runs the INI corpus (cases.txt) and prints a transcript: every call's arguments and
// result, the buffer bytes after each read and the file bytes at the end of each case.
// The same source builds natively against our INI service and with MinGW against the
// Windows one, so that compare.sh can diff the two transcripts case by case.
//
// Usage: ini_corpus_runner CASES_FILE WORK_FOLDER
// Every case gets its own file in WORK_FOLDER (a fresh name, so no cached copy of an
// earlier case can answer), reached by a relative path from WORK_FOLDER as working folder.
//
// Corpus format, one directive a line; '#' starts a comment line:
//   case NAME                 starts a case
//   file TEXT...              appends bytes to the initial file (no file line: no file)
//   target dir|nofolder       the path is a folder / lies in a folder that does not exist
//   read SECTION KEY DEFAULT SIZE
//   section SECTION SIZE      GetPrivateProfileSectionA
//   write SECTION KEY VALUE
//   end
// TEXT is "..." with C escapes (\r \n \t \\ \" \0 \xHH), optionally followed by *N to
// repeat it; an argument is one such text, or - for a null pointer.
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/ini_service.h"
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char bufferFill = '~';
constexpr std::size_t guardBytes = 8;

enum class Call { read, section, write };

struct Operation {
    Call call = Call::write;
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::string> text;
    std::uint32_t size = 0;
};

struct CorpusCase {
    std::string name;
    std::optional<std::string> fileBytes;
    std::string target;
    std::vector<Operation> operations;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads one argument at `pos`: - for null, or "text" with an optional *N.
// Returns false on a malformed line.
bool parseArgument(const std::string& line, std::size_t& pos, std::optional<std::string>& out) {
    while (pos < line.size() && line[pos] == ' ') {
        ++pos;
    }
    if (pos < line.size() && line[pos] == '-') {
        ++pos;
        out.reset();
        return true;
    }
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    std::string text;
    for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
        char c = line[pos];
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++pos >= line.size()) {
            return false;
        }
        switch (line[pos]) {
        case 'r':
            text += '\r';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case '0':
            text += '\0';
            break;
        case 'x': {
            if (pos + 2 >= line.size() || hexDigit(line[pos + 1]) < 0 ||
                hexDigit(line[pos + 2]) < 0) {
                return false;
            }
            text += static_cast<char>(hexDigit(line[pos + 1]) * 16 + hexDigit(line[pos + 2]));
            pos += 2;
            break;
        }
        default:
            text += line[pos];
            break;
        }
    }
    if (pos >= line.size()) {
        return false;
    }
    ++pos;
    if (pos < line.size() && line[pos] == '*') {
        std::size_t count = 0;
        for (++pos; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
            count = count * 10 + static_cast<std::size_t>(line[pos] - '0');
        }
        std::string repeated;
        for (std::size_t i = 0; i < count; ++i) {
            repeated += text;
        }
        text = repeated;
    }
    out = text;
    return true;
}

bool parseOperation(const std::string& line, std::size_t pos, Call call, Operation& op) {
    op.call = call;
    if (call == Call::section) {
        if (!parseArgument(line, pos, op.section) || !op.section) {
            return false;
        }
        op.size = static_cast<std::uint32_t>(std::stoul(line.substr(pos)));
        return true;
    }
    if (!parseArgument(line, pos, op.section) || !parseArgument(line, pos, op.key) ||
        !parseArgument(line, pos, op.text)) {
        return false;
    }
    if (call == Call::read) {
        op.size = static_cast<std::uint32_t>(std::stoul(line.substr(pos)));
    }
    return true;
}

std::vector<CorpusCase> loadCorpus(const char* path) {
    std::vector<CorpusCase> cases;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::size_t space = line.find(' ');
        std::string word = line.substr(0, space);
        std::size_t rest = space == std::string::npos ? line.size() : space;
        bool ok = true;
        if (word.empty() || word[0] == '#' || word == "end") {
            continue;
        } else if (word == "case") {
            cases.push_back(CorpusCase{line.substr(rest + 1), std::nullopt, "", {}});
        } else if (cases.empty()) {
            ok = false;
        } else if (word == "file") {
            std::string bytes = cases.back().fileBytes.value_or("");
            std::optional<std::string> piece;
            while (ok && rest < line.size()) {
                ok = parseArgument(line, rest, piece) && piece.has_value();
                bytes += piece.value_or("");
                while (rest < line.size() && line[rest] == ' ') {
                    ++rest;
                }
            }
            cases.back().fileBytes = bytes;
        } else if (word == "target") {
            cases.back().target = line.substr(rest + 1);
        } else if (word == "read" || word == "section" || word == "write") {
            Operation op;
            const Call call = word == "read"      ? Call::read
                              : word == "section" ? Call::section
                                                  : Call::write;
            ok = parseOperation(line, rest, call, op);
            cases.back().operations.push_back(op);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: cannot read this line\n", path, lineNumber);
            std::exit(2);
        }
    }
    return cases;
}

// Bytes as the corpus writes them, with runs of 8 or more of one byte as "c"*N.
std::string escape(const std::string& bytes) {
    std::string out;
    std::string open;
    auto flush = [&] {
        if (!open.empty()) {
            out += (out.empty() ? "\"" : " \"") + open + "\"";
            open.clear();
        }
    };
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i]) {
            ++run;
        }
        std::string one;
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            one = "\\r";
        } else if (c == '\n') {
            one = "\\n";
        } else if (c == '\t') {
            one = "\\t";
        } else if (c == '\\' || c == '"') {
            one = std::string("\\") + static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            one = hex;
        } else {
            one = std::string(1, static_cast<char>(c));
        }
        if (run >= 8) {
            flush();
            out += (out.empty() ? "\"" : " \"") + one + "\"*" + std::to_string(run);
            i += run;
        } else {
            open += one;
            ++i;
        }
    }
    flush();
    return out.empty() ? "\"\"" : out;
}

std::string describe(const std::optional<std::string>& text) {
    return text ? escape(*text) : "-";
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

void runCase(const CorpusCase& corpusCase, int index) {
    std::string fileName = "case" + std::to_string(index) + ".ini";
    std::string path = "./" + fileName;
    if (corpusCase.target == "nofolder") {
        path = "./missing" + std::to_string(index) + "/" + fileName;
    } else if (corpusCase.target == "dir") {
        std::filesystem::create_directory(fileName);
    }
    if (corpusCase.fileBytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(corpusCase.fileBytes->data(),
                  static_cast<std::streamsize>(corpusCase.fileBytes->size()));
    }
    std::printf("case %s\n", corpusCase.name.c_str());
    for (const Operation& op : corpusCase.operations) {
        if (op.call == Call::section) {
            std::string buffer(op.size + guardBytes, bufferFill);
            std::uint32_t ret = GetPrivateProfileSectionA(op.section->c_str(), buffer.data(),
                                                          op.size, path.c_str());
            bool overrun = buffer.find_first_not_of(bufferFill, op.size) != std::string::npos;
            std::printf("section %s %u -> %u %s%s\n", describe(op.section).c_str(), op.size,
                        static_cast<unsigned>(ret), escape(buffer.substr(0, op.size)).c_str(),
                        overrun ? " OVERRUN" : "");
        } else if (op.call == Call::read) {
            std::string buffer(op.size + guardBytes, bufferFill);
            std::uint32_t ret =
                GetPrivateProfileStringA(orNull(op.section), orNull(op.key), orNull(op.text),
                                         buffer.data(), op.size, path.c_str());
            bool overrun = buffer.find_first_not_of(bufferFill, op.size) != std::string::npos;
            std::printf("read %s %s %s %u -> %u %s%s\n", describe(op.section).c_str(),
                        describe(op.key).c_str(), describe(op.text).c_str(), op.size,
                        static_cast<unsigned>(ret), escape(buffer.substr(0, op.size)).c_str(),
                        overrun ? " OVERRUN" : "");
        } else {
            int ret = WritePrivateProfileStringA(orNull(op.section), orNull(op.key),
                                                 orNull(op.text), path.c_str());
            std::printf("write %s %s %s -> %d\n", describe(op.section).c_str(),
                        describe(op.key).c_str(), describe(op.text).c_str(), ret ? 1 : 0);
        }
    }
    if (corpusCase.target == "dir") {
        std::printf("file <folder>\n");
    } else if (std::optional<std::string> bytes = readWholeFile(path)) {
        std::printf("file %s\n", escape(*bytes).c_str());
    } else {
        std::printf("file <none>\n");
    }
    std::printf("end\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CASES_FILE WORK_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<CorpusCase> cases = loadCorpus(argv[1]);
    std::filesystem::remove_all(argv[2]);
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        runCase(cases[i], static_cast<int>(i + 1));
    }
    return 0;
}
