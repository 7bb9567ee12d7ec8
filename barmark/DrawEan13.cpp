#include "barmark.h"

#include "barmark/AnsiText.h"
#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"
#include "barmark/PictureFile.h"
#include "platform/DesktopMessage.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr size_t KeptCharacters = 12;

// One byte is one character in the code page, so a long code is never read past what is kept.
std::u16string KeptCode(const char* code)
{
    size_t length = 0;
    while (code && length < KeptCharacters && code[length] != '\0')
        ++length;
    return AnsiToUtf16(std::string_view(code ? code : "", length));
}

std::optional<std::string> Picture(std::u16string_view code)
{
    const bool ean13 = code.size() == 12;
    const int width = ean13 ? Ean13Width : Ean8Width;
    EmfSurface surface;
    surface.FillRectangle({0, 0, width, EanHeight}, White);
    if (ean13)
        RenderEan13(surface, code, width, EanHeight);
    else
        RenderEan8(surface, code, width, EanHeight);
    return surface.Finish();
}

int Draw(const char* code, const char* fileName)
{
    std::u16string kept = KeptCode(code);
    if (kept.size() != 12 && kept.size() != 8) {
        ShowDesktopMessage(MessageIcon::Exclamation, "Barmark", "Invalid code format.");
        return 0;
    }
    // File names are bytes on this system: the caller's name is used as it stands.
    std::optional<std::string> picture = Picture(kept);
    if (!fileName || !*fileName || !picture || !WritePictureFile(fileName, *picture)) {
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
