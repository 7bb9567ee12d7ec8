#include "barmark.h"

#include "barmark/AnsiText.h"
#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"
#include "barmark/PictureFile.h"
#include "platform/DesktopMessage.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t KeptCharacters = 12;

// One byte is one character in the code page, so a long code is never read past what is kept.
std::u16string KeptCode(const char* code)
{
    if (!code)
        return {};
    return AnsiToUtf16(std::string_view(code, strnlen(code, KeptCharacters)));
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

} // namespace

extern "C" __attribute__((visibility("default"))) int DrawEan13(const char* code, const char* fileName)
{
    std::u16string kept = KeptCode(code);
    if (kept.size() != 12 && kept.size() != 8) {
        ShowDesktopWarning("Barmark", "Invalid code format.");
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
