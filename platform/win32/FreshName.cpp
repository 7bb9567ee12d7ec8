#include "platform/win32/FreshName.h"

#include "platform/win32/HandleWrite.h"

#include <random>
#include <string>

namespace {

constexpr size_t RandomPart = 6;
constexpr int Attempts = 100;

// Lower case only: names that differ in case alone are one name on Windows.
std::wstring RandomCharacters()
{
    static constexpr wchar_t Alphabet[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, std::size(Alphabet) - 2);
    std::wstring characters(RandomPart, L'\0');
    for (wchar_t& character : characters)
        character = Alphabet[pick(engine)];
    return characters;
}

} // namespace

FreshFile CreateFreshFile(const std::filesystem::path& pattern)
{
    std::wstring name = pattern.filename().native();
    if (name.size() < RandomPart) {
        SetLastError(ERROR_INVALID_NAME);
        return {};
    }
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        name.replace(name.size() - RandomPart, RandomPart, RandomCharacters());
        std::filesystem::path candidate = pattern.parent_path() / name;
        HANDLE handle = CreateNewFile(candidate);
        if (handle != INVALID_HANDLE_VALUE)
            return {candidate, handle};
        if (GetLastError() != ERROR_FILE_EXISTS)
            return {};
    }
    return {};
}

std::filesystem::path WriteUnderFreshName(const std::filesystem::path& pattern, std::string_view bytes, bool flushed)
{
    FreshFile file = CreateFreshFile(pattern);
    if (file.handle == INVALID_HANDLE_VALUE)
        return {};
    bool written = WriteWhole(file.handle, bytes) && (!flushed || FlushFileBuffers(file.handle));
    if (CloseHandle(file.handle) && written)
        return file.name;
    DeleteFileW(file.name.c_str());
    return {};
}
