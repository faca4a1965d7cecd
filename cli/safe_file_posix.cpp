// Safe file replacement with POSIX calls.
#include "cli/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>  // std::min
#include <cerrno>
#include <csignal>  // sigaction
#include <climits>  // PATH_MAX
#include <cstdlib>  // mkostemp
#include <cstring>  // strerror, memcpy
#include <iterator>  // std::size

#ifdef __linux__
#include <linux/magic.h>  // PROC_SUPER_MAGIC
#include <sys/vfs.h>      // statfs
#endif

#include "cli/safe_file_steps.h"

namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

FailureReason Reason(int error)
{
    return std::strerror(error);
}

// "a/b/" for "a/b/c.txt", "" for "c.txt".
std::string FolderPrefix(const std::string& path)
{
    return path.substr(0, path.find_last_of('/') + 1);
}

// The folder that holds the path's last name: "a/b/" for "a/b/c.txt", "."
// for "c.txt".
std::string Folder(const std::string& path)
{
    const std::string prefix = FolderPrefix(path);
    return prefix.empty() ? "." : prefix;
}

// /dev/stdout and /dev/fd/N lead to /proc/self/fd/N, whose links stand for
// open descriptors rather than names: what they reach is written in place.
bool IsDescriptorLink([[maybe_unused]] const std::string& link)
{
#ifdef __linux__
    struct statfs system = {};
    return statfs(Folder(link).c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
#else
    return false;  // elsewhere such names are device nodes
#endif
}

bool ReadLink(const std::string& link, std::string& target)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    if (length < 0) {
        return false;
    }
    if (static_cast<std::size_t>(length) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(length));
    if (target.front() != '/') {
        target = FolderPrefix(link) + target;
    }
    return true;
}

enum class Way { Create, Replace, InPlace, Fail };

struct Destination {
    Way way = Way::Fail;
    std::string file;       // Create, Replace: the ordinary file, links followed
    struct stat status {};  // Replace: the file being replaced
    int error = 0;          // Fail: why
    int descriptor = -1;    // InPlace through /proc/self/fd/N: N
};

// N of a descriptor link "/proc/self/fd/N", or -1.
int DescriptorOf(const std::string& link)
{
    const std::string number = link.substr(link.find_last_of('/') + 1);
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(number);
}

// Follows the links one by one, to see what the path names in the end.
Destination FindDestination(const std::string& path)
{
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        Destination found;
        if (lstat(current.c_str(), &found.status) != 0) {
            if (errno != ENOENT) {
                found.error = errno;
            } else if (links == 0) {
                found.way = Way::Create;
                found.file = current;
            } else {
                found.way = Way::InPlace;  // a link to nothing: opening it says so
            }
            return found;
        }
        if (S_ISREG(found.status.st_mode)) {
            found.way = Way::Replace;
            found.file = current;
            return found;
        }
        if (!S_ISLNK(found.status.st_mode)) {
            found.way = Way::InPlace;
            return found;
        }
        if (IsDescriptorLink(current)) {
            found.way = Way::InPlace;
            found.descriptor = DescriptorOf(current);
            return found;
        }
        std::string target;
        if (!ReadLink(current, target)) {
            found.error = errno;
            return found;
        }
        current = target;
    }
    Destination loop;
    loop.error = ELOOP;
    return loop;
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;  // a device that takes nothing would loop for ever
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Closes the descriptor; returns 0 or the first failure's errno.
int CloseAfter(int descriptor, bool succeeded)
{
    int error = succeeded ? 0 : errno;
    if (close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// The replaced file's owner, group and mode, or a new file's usual mode.
// Only root may give a file to another owner, and only a member of the group
// to its group; otherwise the new file stays the writer's own.
bool TakeMode(int descriptor, const struct stat* replaced)
{
    if (replaced == nullptr) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(descriptor, 0666 & ~mask) == 0;
    }
    // Ownership first: a change of owner clears the set-user-ID bits.
    if (fchown(descriptor, replaced->st_uid, replaced->st_gid) != 0) {
        if (errno != EPERM) {
            return false;
        }
        if (fchown(descriptor, static_cast<uid_t>(-1), replaced->st_gid) != 0 && errno != EPERM) {
            return false;
        }
    }
    return fchmod(descriptor, replaced->st_mode & 07777) == 0;
}

// The rename is done and cannot be undone; a folder that refuses to be
// synced (some file systems do) leaves it to the system.
void SyncFolder(const std::string& file)
{
    const int descriptor = open(Folder(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

// The new files not yet renamed into place, which SIGINT, SIGTERM and SIGHUP
// remove before they end the program. The list changes only while those
// signals are blocked, so the handler always finds it whole.
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kMostTemporaries = 8;  // the export and the chart
char s_temporaries[kMostTemporaries][PATH_MAX];
volatile std::sig_atomic_t s_temporaryCount = 0;
struct sigaction s_savedActions[std::size(kCleanedSignals)];

void RemoveTemporariesAndEnd(int signal)
{
    for (std::sig_atomic_t i = 0; i < s_temporaryCount; ++i) {
        unlink(s_temporaries[i]);
    }
    // Ended by the signal itself, so that the caller sees the usual status.
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    sigaction(signal, &usual, nullptr);
    raise(signal);
}

// Blocks the cleaned signals for its lifetime.
class CleanedSignalsBlocked {
public:
    CleanedSignalsBlocked()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal : kCleanedSignals) {
            sigaddset(&blocked, signal);
        }
        sigprocmask(SIG_BLOCK, &blocked, &saved_);
    }
    ~CleanedSignalsBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    CleanedSignalsBlocked(const CleanedSignalsBlocked&) = delete;
    CleanedSignalsBlocked& operator=(const CleanedSignalsBlocked&) = delete;

private:
    sigset_t saved_;
};

// Called with the signals blocked. A signal that was ignored (as nohup
// ignores SIGHUP) stays ignored.
void RememberTemporary(const std::string& temporary)
{
    if (s_temporaryCount == 0) {
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            sigaction(kCleanedSignals[i], nullptr, &s_savedActions[i]);
            if (s_savedActions[i].sa_handler != SIG_IGN) {
                struct sigaction cleaning = {};
                cleaning.sa_handler = RemoveTemporariesAndEnd;
                sigfillset(&cleaning.sa_mask);
                sigaction(kCleanedSignals[i], &cleaning, nullptr);
            }
        }
    }
    temporary.copy(s_temporaries[s_temporaryCount], PATH_MAX - 1);
    s_temporaries[s_temporaryCount][std::min<std::size_t>(temporary.size(), PATH_MAX - 1)] = '\0';
    s_temporaryCount = s_temporaryCount + 1;
}

// Called with the signals blocked, once the temporary is renamed or removed.
void ForgetTemporary(const std::string& temporary)
{
    for (std::sig_atomic_t i = 0; i < s_temporaryCount; ++i) {
        if (temporary == s_temporaries[i]) {
            for (std::sig_atomic_t j = i + 1; j < s_temporaryCount; ++j) {
                std::memcpy(s_temporaries[j - 1], s_temporaries[j], PATH_MAX);
            }
            s_temporaryCount = s_temporaryCount - 1;
            break;
        }
    }
    if (s_temporaryCount == 0) {
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            sigaction(kCleanedSignals[i], &s_savedActions[i], nullptr);
        }
    }
}

std::variant<StagedFile, InPlaceFile, FailureReason> Stage(const std::string& file, const struct stat* replaced,
                                                           std::string_view bytes)
{
    if (replaced != nullptr) {
        if (access(file.c_str(), W_OK) != 0) {
            return Reason(errno);
        }
        if ((replaced->st_mode & 0222) == 0) {
            return Reason(EACCES);  // root passes access() whatever the mode
        }
    }
    // mkostemp creates the file exclusively (O_CREAT | O_EXCL, mode 0600), so
    // nothing planted at its name, a link least of all, is followed.
    std::string temporary = FolderPrefix(file) + ".pelmaro-cli-XXXXXX";
    if (temporary.size() >= PATH_MAX || s_temporaryCount == kMostTemporaries) {
        return Reason(ENAMETOOLONG);
    }
    int descriptor = -1;
    {
        const CleanedSignalsBlocked blocked;
        descriptor = mkostemp(temporary.data(), O_CLOEXEC);
        if (descriptor < 0) {
            return Reason(errno);
        }
        RememberTemporary(temporary);
    }
    const bool filled = WriteAll(descriptor, bytes) && TakeMode(descriptor, replaced) && fsync(descriptor) == 0;
    const int error = CloseAfter(descriptor, filled);
    const StagedFile staged{temporary, file};
    if (error != 0) {
        DiscardStaged(staged);
        return Reason(error);
    }
    return staged;
}

// While the new files wait to be renamed, a reader that went away must not
// end the program by SIGPIPE and leave them behind: the write fails instead.
class PipeSignalIgnored {
public:
    PipeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~PipeSignalIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
    PipeSignalIgnored(const PipeSignalIgnored&) = delete;
    PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

private:
    struct sigaction saved_ = {};
};

// What an output names: "-" is standard output.
bool StatusOf(const std::string& path, struct stat& status)
{
    return path == "-" ? fstat(STDOUT_FILENO, &status) == 0 : stat(path.c_str(), &status) == 0;
}

bool SameInode(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::variant<StagedFile, InPlaceFile, FailureReason> StageFile(const std::string& path, std::string_view bytes)
{
    const Destination destination = FindDestination(path);
    switch (destination.way) {
    case Way::Create:
        return Stage(destination.file, nullptr, bytes);
    case Way::Replace:
        return Stage(destination.file, &destination.status, bytes);
    case Way::InPlace:
        return InPlaceFile{};
    case Way::Fail:
        break;
    }
    return Reason(destination.error);
}

std::optional<FailureReason> WriteInPlace(const std::string& path, std::string_view bytes)
{
    const PipeSignalIgnored ignored;
    // An ordinary file reached through a descriptor opened for appending
    // (/dev/fd/3 of "3>>log") is appended to, as writing that descriptor
    // would; otherwise O_TRUNC empties it, as a redirection does. A device
    // or a FIFO ignores either.
    const int given = FindDestination(path).descriptor;
    const int flags = given >= 0 ? fcntl(given, F_GETFL) : -1;
    const int start = flags >= 0 && (flags & O_APPEND) != 0 ? O_APPEND : O_TRUNC;
    // No O_CREAT: what is written in place exists, and a link to nothing must
    // fail rather than create its target.
    const int descriptor = open(path.c_str(), O_WRONLY | start | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Reason(errno);
    }
    const int error = CloseAfter(descriptor, WriteAll(descriptor, bytes));
    return error == 0 ? std::nullopt : std::optional<FailureReason>(Reason(error));
}

std::optional<FailureReason> MoveIntoPlace(const StagedFile& staged)
{
    {
        const CleanedSignalsBlocked blocked;
        if (rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
            return Reason(errno);
        }
        ForgetTemporary(staged.temporary);
    }
    SyncFolder(staged.target);
    return std::nullopt;
}

void DiscardStaged(const StagedFile& staged)
{
    const CleanedSignalsBlocked blocked;
    unlink(staged.temporary.c_str());
    ForgetTemporary(staged.temporary);
}

bool StandardOutputIsFile()
{
    struct stat status = {};
    return fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode);
}

std::string ShownPath(const std::string& path)
{
    return path;
}

bool SameFile(const std::string& first, const std::string& second)
{
    if (first == second) {
        return true;
    }
    struct stat firstStatus = {};
    struct stat secondStatus = {};
    const bool firstExists = StatusOf(first, firstStatus);
    const bool secondExists = StatusOf(second, secondStatus);
    if (firstExists || secondExists) {
        return firstExists && secondExists && SameInode(firstStatus, secondStatus);
    }
    if (first == "-" || second == "-") {
        return false;  // standard output is closed
    }
    // Neither exists yet: the same name in the same folder.
    const std::size_t firstName = first.find_last_of('/') + 1;
    const std::size_t secondName = second.find_last_of('/') + 1;
    return first.compare(firstName, std::string::npos, second, secondName) == 0 &&
           StatusOf(Folder(first), firstStatus) && StatusOf(Folder(second), secondStatus) &&
           SameInode(firstStatus, secondStatus);
}
