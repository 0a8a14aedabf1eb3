// Portal file moves and title writes.

#include "portals/portal_files.h"

#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/log_services.h"
#include "portals/file_format.h"

namespace {
constexpr int lastFreeNumber = 9999;

// The blanks the INI service trims from both ends of a value.
bool isTrimmedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string portalFilePath(std::string_view fileName) {
    return platformPath(portalPathText(fileName));
}

// A file an edit may go ahead on; else the system's last error says why not. The INI service
// would make a missing file anew, holding nothing but the keys written; an administrator may
// write a read-only file anyway.
bool isEditablePortalFile(std::string_view fileName, const std::string& path) {
    if (fileName.empty() || !pathExists(path.c_str())) {
        setLastSystemError(fileNotFoundError());
        return false;
    }
    if (isReadOnlyFile(path.c_str())) {
        setLastSystemError(accessDeniedError());
        return false;
    }
    return true;
}
} // namespace

bool isDeletedFolderName(std::string_view name) {
    return equalsIgnoreCase(name, deletedFolderName);
}

std::string freeFileName(std::string_view name,
                         const std::function<bool(const std::string&)>& isTaken) {
    if (!isTaken(std::string(name))) {
        return std::string(name);
    }
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (int number = 2; number <= lastFreeNumber; ++number) {
        std::string candidate(stem);
        candidate.append(" (").append(std::to_string(number)).append(")").append(extension);
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

bool movePortalFileToDeleted(std::string_view fileName, DeletedPortalFile* moved) {
    const std::string from = portalFilePath(fileName);
    // No name would make the path the Portals folder itself.
    if (fileName.empty() || !pathExists(from.c_str())) {
        setLastSystemError(fileNotFoundError());
        return false;
    }
    const std::string folder = platformPath(portalPathText(deletedFolderName));
    if (isDeletedFolderBlocked() || !makeFolder(folder.c_str()) || !isRealFolder(folder.c_str())) {
        return false;
    }
    // Under the file's real name: the listing may have given its short one.
    MovedFileNames names;
    if (!moveFileIntoFolder(from.c_str(), folder.c_str(), freeFileName, &names)) {
        return false;
    }
    if (moved != nullptr) {
        *moved = DeletedPortalFile{names.own, names.taken};
    }
    return true;
}

bool isDeletedFolderBlocked() {
    const std::string folder = platformPath(portalPathText(deletedFolderName));
    return pathExists(folder.c_str()) && !isRealFolder(folder.c_str());
}

RestoreOutcome restorePortalFile(const DeletedPortalFile& file) {
    const std::string deletedFolder = platformPath(portalPathText(deletedFolderName));
    if (isDeletedFolderBlocked()) {
        return RestoreOutcome::deletedBlocked;
    }
    std::string portalsFolder = platformPath(portalsFolderText);
    portalsFolder.pop_back(); // the trailing separator
    if (file.nameInDeleted.empty() || !hasEntryNamed(deletedFolder.c_str(), file.nameInDeleted)) {
        return RestoreOutcome::goneFromDeleted;
    }
    if (file.name.empty() || hasEntryNamed(portalsFolder.c_str(), file.name)) {
        return RestoreOutcome::nameTaken;
    }
    // The move itself refuses a name taken meanwhile: it never replaces a file.
    return moveNamedEntry(deletedFolder.c_str(), file.nameInDeleted, portalsFolder.c_str(),
                          file.name)
               ? RestoreOutcome::restored
               : RestoreOutcome::failed;
}

std::string iniValueOfTitle(std::string_view title) {
    const bool blankAtAnEnd =
        !title.empty() && (isTrimmedBlank(title.front()) || isTrimmedBlank(title.back()));
    const bool quotedAlready = title.size() >= 2 && title.front() == title.back() &&
                               (title.front() == '"' || title.front() == '\'');
    if (!blankAtAnEnd && !quotedAlready) {
        return std::string(title);
    }
    // The service takes off exactly one pair of outer quotes and leaves the inside alone.
    std::string value = "\"";
    value.append(title).append("\"");
    return value;
}

bool writePortalTitle(std::string_view fileName, bool secondEnd, std::string_view title) {
    const std::string path = portalFilePath(fileName);
    if (!isEditablePortalFile(fileName, path)) {
        return false;
    }
    // In one step, as every save: a failed write leaves the file as it was.
    const std::string value = iniValueOfTitle(title);
    return writePortalValue(path.c_str(), secondEnd ? secondTitleKey : firstTitleKey,
                            value.c_str());
}

bool writePortalEnd(std::string_view fileName, bool secondEnd, const WorldPosition& position,
                    std::optional<float> heading) {
    const std::string path = portalFilePath(fileName);
    if (!isEditablePortalFile(fileName, path)) {
        return false;
    }
    // The keys together, as a rename writes its one: all of them or none.
    return editFileInOneStep(
        path.c_str(),
        [&](const char* tempPath) {
            return writeEndCoordinates(tempPath, secondEnd, position) &&
                   (!heading || writeEndHeading(tempPath, secondEnd, *heading));
        },
        LinkAtTarget::readThrough);
}

bool writePortalFavourite(std::string_view fileName, bool favourite) {
    const std::string path = portalFilePath(fileName);
    if (!isEditablePortalFile(fileName, path)) {
        return false;
    }
    // A null value removes the key, and answers success also when there was none.
    return writePortalValue(path.c_str(), favouriteKey, favourite ? favouriteOnValue : nullptr);
}
