// The order in which several files are written, and what a failure says.
#include "cli/safe_file.h"

#include "cli/message_line.h"
#include "cli/safe_file_steps.h"

namespace {

constexpr char kStandardOutput[] = "to standard output";

// ShownPath comes first because PrintableText expects UTF-8, which a Windows path becomes only
// there.
std::string Quoted(const std::string& path)
{
    return "'" + PrintableText(ShownPath(path)) + "'";
}

// what is a quoted path or "to standard output".
std::string Failure(const std::string& what, const FailureReason& reason,
                    const std::vector<const std::string*>& written)
{
    std::string message = "cannot write " + what + ": " + reason;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The first name opens the parenthesis that the return closes: a.txt and b.txt give "
        // (already written: 'a.txt', 'b.txt')".
        message += (i == 0 ? " (already written: " : ", ") + Quoted(*written[i]);
    }
    return written.empty() ? message : message + ")";
}

// Points into the caller's list, which must stay unchanged until WriteFilesSafely returns.
struct Pending {
    const FileToWrite* file;
    std::optional<StagedFile> staged;  // nothing for a file written in place
};

// Removes the new files from index first on; entries before it are left alone, and those written
// in place have nothing to remove.
void DiscardFrom(const std::vector<Pending>& pending, std::size_t first)
{
    for (std::size_t i = first; i < pending.size(); ++i) {
        if (pending[i].staged) {
            DiscardStaged(*pending[i].staged);
        }
    }
}

}  // namespace

std::optional<std::string> WriteFilesSafely(const std::vector<FileToWrite>& files,
                                            const StandardOutputWriter& standardOutput)
{
    std::vector<Pending> pending;
    for (const FileToWrite& file : files) {
        auto staged = StageFile(file.path, file.bytes);
        if (const auto* reason = std::get_if<FailureReason>(&staged)) {
            // The failing file is not in pending yet and StageFile has left nothing of it, so only
            // the earlier ones need removing.
            DiscardFrom(pending, 0);
            return Failure(Quoted(file.path), *reason, {});
        }
        const auto* ordinary = std::get_if<StagedFile>(&staged);
        pending.push_back({&file, ordinary != nullptr ? std::optional<StagedFile>(*ordinary) : std::nullopt});
    }
    std::vector<const std::string*> written;
    for (const Pending& each : pending) {
        // No staged file has been renamed yet, so a failure in this pass can still discard them
        // all.
        if (!each.staged) {
            if (const auto reason = WriteInPlace(each.file->path, each.file->bytes)) {
                DiscardFrom(pending, 0);
                return Failure(Quoted(each.file->path), *reason, written);
            }
            written.push_back(&each.file->path);
        }
    }
    // An empty standardOutput makes this false, and the check before the last write skips it too.
    const bool outputFirst = standardOutput && StandardOutputIsFile();
    if (outputFirst) {
        if (const auto reason = standardOutput()) {
            DiscardFrom(pending, 0);
            return Failure(kStandardOutput, *reason, written);
        }
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].staged) {
            if (const auto reason = MoveIntoPlace(*pending[i].staged)) {
                // Starts at i, not 0: the entries before it are already renamed, while the failed
                // one still has its new file, which MoveIntoPlace leaves.
                DiscardFrom(pending, i);
                return Failure(Quoted(pending[i].file->path), *reason, written);
            }
            written.push_back(&pending[i].file->path);
        }
    }
    if (standardOutput && !outputFirst) {
        // Nothing is left to discard here, as every staged file has been renamed; the message can
        // only name what was written.
        if (const auto reason = standardOutput()) {
            return Failure(kStandardOutput, *reason, written);
        }
    }
    return std::nullopt;
}
