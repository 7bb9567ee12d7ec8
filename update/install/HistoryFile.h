#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

// The history of applied updates, "localupdate.log": one record (HistoryRecord) per line,
// four fields separated by "|": the update's number, the members of its package joined by
// " ? ", the date and time it was applied, and the size text of its package. The readers end
// an item at a comma as at a line end, and the repair finds the end of a record by its size
// unit, so a record holds no comma, no line end, exactly three "|", and " MB" only in its size.

// A record as read back: fields it lacks are empty.
struct HistoryRecord {
    std::string Number;
    std::string Files;
    std::string AppliedAt;
    std::string PackageSize;
};

HistoryRecord ParseHistoryRecord(std::string_view text);

// The record of one update. fileList is the list AppendToUpdateFileList built, which keeps
// "|", commas and line ends out of it; appliedAt is the local time of the program's clock,
// written "dd.mm.yyyy  HH:MM:SS"; packageSizeText is what FileSize gave for the package, a
// decimal comma turned into a point here.
std::string BuildHistoryRecord(const std::string& number, const std::string& fileList, const std::tm& appliedAt,
                               const std::string& packageSizeText);

// Adds the records of a run (joined by CR LF) and a CR LF after them to the file, which is
// created when missing. A last line the file left open is ended first, so no record is glued
// to it. The whole file is rewritten and renamed over the old one, so a crash leaves either
// the history as it was or with the whole run. False, the file unchanged, when it exists but
// cannot be read, or when it could not be written.
bool AppendHistory(const std::filesystem::path& file, const std::string& historyLines);

// Repairs the file so that every line is one record, in two passes: the first drops empty
// lines; the second replaces each line without exactly three "|" by the error record
// "i|Eroare|01.01.1900  10:27:31|00.00 KB" (i its position from 0 among the kept lines), and
// cuts a line whose size field (after its third "|") goes on after its unit (" MB", else
// " KB", else " Bytes", in any letter case, the first occurrence) into the record and a line
// of the rest, which the next repair judges; before each cut it waits 100 ms handling window
// events. A line with three "|" and no unit in its last field is kept as it is. Only a unit in
// the last field counts, so a member named "total 5 KB.txt" never cuts its record. Every line
// is written with CR LF; the file is rewritten (atomically) only when that changes it. A
// missing or empty file is left alone. False when the file exists but could not be read, or
// its repair could not be written; it is then unchanged.
bool RegenerareLocalUpdate(const std::filesystem::path& file);
