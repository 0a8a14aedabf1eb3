// Under Wine, with Windows' own INI service: every file of the INI corpus and every generated
// portal file read with one read of its whole section gives exactly what one read per key
// gives (tests/support/section_reads.h). Prints each difference; exit status 1 when there is
// one, 2 when the corpus cannot be read.
//
// Usage: section_reads CASES_FILE

#include "support/section_reads.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc != 2) {
        std::fprintf(stderr, "usage: section_reads CASES_FILE\n");
        return 2;
    }
    std::vector<sectionreads::FileCase> files = sectionreads::corpusFiles(argv[1]);
    if (files.size() < 80) {
        std::fprintf(stderr, "%s: only %zu corpus files\n", argv[1], files.size());
        return 2;
    }
    const std::size_t corpusCount = files.size();
    for (sectionreads::FileCase& file : sectionreads::generatedCases()) {
        files.push_back(std::move(file));
    }

    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "portals-section-reads-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    SetCurrentDirectoryA(folder.c_str());

    std::size_t differing = 0;
    std::size_t keys = 0;
    std::size_t leftToTheService = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A fresh name each, so that no cached copy of an earlier file can answer.
        const std::string path = ".\\file" + std::to_string(i) + ".ini";
        HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(handle, files[i].bytes.data(), static_cast<DWORD>(files[i].bytes.size()),
                  &written, nullptr);
        CloseHandle(handle);
        const sectionreads::Comparison comparison =
            sectionreads::compareReads(files[i], path.c_str());
        keys += comparison.keysCompared;
        leftToTheService += comparison.keysLeftToTheService;
        if (!comparison.differences.empty()) {
            ++differing;
            std::printf("DIFFERENT: %s\n", files[i].name.c_str());
            for (const std::string& difference : comparison.differences) {
                std::printf("  %s\n", difference.c_str());
            }
        }
        DeleteFileA(path.c_str());
    }
    SetCurrentDirectoryA(temp);
    RemoveDirectoryA(folder.c_str());
    std::printf("%zu files (%zu of the corpus, %zu generated), %zu key reads compared, %zu left "
                "to a read by key: %zu differ\n",
                files.size(), corpusCount, files.size() - corpusCount, keys, leftToTheService,
                differing);
    return differing == 0 ? 0 : 1;
}
