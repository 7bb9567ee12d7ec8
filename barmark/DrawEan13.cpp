#include "barmark.h"

#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"
#include "platform/AnsiText.h"
#include "platform/DesktopMessage.h"
#include "platform/WholeFile.h"

#include <array>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr size_t KeptCharacters = 12;

// The first characters of the code. One byte is one character in the code page, so a long
// code is never read past what is kept.
struct KeptCode {
    explicit KeptCode(const char* code)
    {
        while (code && length < KeptCharacters && code[length] != '\0') {
            characters[length] = CharacterOfAnsi(code[length]);
            ++length;
        }
    }
    std::u16string_view Text() const { return {characters.data(), length}; }

    std::array<char16_t, KeptCharacters> characters{};
    size_t length = 0;
};

// Each thread draws its pictures in one buffer of its own, kept from call to call.
thread_local std::string pictureBuffer;

// A picture is made to be printed at once and is drawn again when lost: it is not flushed.
bool WritePicture(std::u16string_view code, const char* fileName)
{
    const bool ean13 = code.size() == 12;
    const int width = ean13 ? Ean13Width : Ean8Width;
    EmfSurface surface(std::move(pictureBuffer));
    surface.FillRectangle({0, 0, width, EanHeight}, White);
    if (ean13)
        RenderEan13(surface, code, width, EanHeight);
    else
        RenderEan8(surface, code, width, EanHeight);
    std::optional<std::string> picture = surface.Finish();
    if (!picture)
        return false;
    bool written = WriteFileUnflushed(fileName, *picture);
    pictureBuffer = std::move(*picture);
    return written;
}

int Draw(const char* code, const char* fileName)
{
    const KeptCode kept(code);
    if (kept.length != 12 && kept.length != 8) {
        ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "Invalid code format.");
        return 0;
    }
    // The caller's name is bytes of the code page, as the system's file names are.
    if (!fileName || !WritePicture(kept.Text(), fileName)) {
        std::fprintf(stderr, "Barmark: the picture could not be written to \"%s\".\n", fileName ? fileName : "");
        return 0;
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int DrawEan13(const char* code, const char* fileName)
{
    // The caller is C: nothing may be thrown across to it, not even running out of memory.
    try {
        return Draw(code, fileName);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Barmark: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Barmark: the picture could not be drawn.\n");
    }
    return 0;
}
