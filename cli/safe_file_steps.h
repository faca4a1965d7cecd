// The steps of writing one file safely, as each system provides them; the
// order of the steps over several files is safe_file.cpp's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A new file written whole and flushed, beside the ordinary file it is to
// replace or create.
struct StagedFile {
    std::string temporary;
    std::string target;  // links followed
};

// A file that is not replaced but written in place: a device, a FIFO, a
// descriptor.
struct InPlaceFile {};

// Why a step failed, in the system's words ("No space left on device").
using FailureReason = std::string;

// Stages the bytes for an ordinary file, or says that path is written in
// place. A failure leaves no new file.
std::variant<StagedFile, InPlaceFile, FailureReason> StageFile(const std::string& path, std::string_view bytes);

std::optional<FailureReason> WriteInPlace(const std::string& path, std::string_view bytes);

// Renames the new file over its target. A failure leaves the new file, for
// DiscardStaged.
std::optional<FailureReason> MoveIntoPlace(const StagedFile& staged);

void DiscardStaged(const StagedFile& staged);

// Whether standard output is an ordinary file, which a failed write leaves
// half written like any file written in place.
bool StandardOutputIsFile();

// A path as the messages show it: UTF-8, not yet made printable.
std::string ShownPath(const std::string& path);
