// Barmark.dll as the sales application meets it: loaded by name, DrawEan13 found by its
// plain name, and the pictures read back by the system's own metafile functions.

#include "KnownPictures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using DrawEan13Function = int(__cdecl*)(const char* code, const char* fileName);

std::optional<std::string> ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder of this program, where the library and the known pictures lie.
fs::path ProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

class Library : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library) << "Barmark.dll does not load: error " << GetLastError();
        draw = reinterpret_cast<DrawEan13Function>(reinterpret_cast<void*>(GetProcAddress(library, "DrawEan13")));
        ASSERT_TRUE(draw) << "no export named DrawEan13";
    }
    ~Library() override
    {
        if (library)
            FreeLibrary(library);
    }

    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    HMODULE library = LoadLibraryW(L"Barmark.dll");
    DrawEan13Function draw = nullptr;
    TempFolder folder;
};

TEST_F(Library, WritesTheSamePicturesAsEverywhere)
{
    for (const KnownPicture& known : KnownPictures) {
        ASSERT_EQ(draw(known.code, Path(known.file).c_str()), 1) << known.code;
        EXPECT_EQ(ReadWholeFile(Path(known.file)), ReadWholeFile(ProgramFolder() / "barmark-pictures" / known.file))
            << known.code;
    }
}

// The pictures as the system's metafile functions read them.
class SystemReading : public Library {
protected:
    HENHMETAFILE Open(const char* code)
    {
        EXPECT_EQ(draw(code, Path("code.emf").c_str()), 1);
        HENHMETAFILE picture = GetEnhMetaFileW((folder.Path() / "code.emf").wstring().c_str());
        EXPECT_TRUE(picture) << "the system does not read the file";
        return picture;
    }

    // The strings of the picture's text records, in order.
    static std::vector<std::u16string> Texts(HENHMETAFILE picture)
    {
        std::vector<std::u16string> texts;
        EnumEnhMetaFile(
            nullptr, picture,
            [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found) -> int {
                if (record->iType == EMR_EXTTEXTOUTW) {
                    const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                    const auto* characters = reinterpret_cast<const char16_t*>(
                        reinterpret_cast<const char*>(record) + text->emrtext.offString);
                    reinterpret_cast<std::vector<std::u16string>*>(found)->emplace_back(characters,
                                                                                       text->emrtext.nChars);
                }
                return 1;
            },
            &texts, nullptr);
        return texts;
    }

    // The picture played into a white bitmap of its frame's size: true where a pixel is dark.
    struct Pixels {
        int width;
        int height;
        std::vector<bool> dark;
        bool Dark(int x, int y) const { return dark[static_cast<size_t>(y * width + x)]; }
    };
    static Pixels Play(HENHMETAFILE picture, int width, int height)
    {
        BITMAPINFO format{};
        format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC canvas = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateDIBSection(canvas, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(canvas, bitmap);
        RECT frame{0, 0, width, height};
        FillRect(canvas, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_TRUE(PlayEnhMetaFile(canvas, picture, &frame));
        GdiFlush();
        Pixels pixels{width, height, std::vector<bool>(static_cast<size_t>(width * height))};
        const auto* colours = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < pixels.dark.size(); ++i)
            pixels.dark[i] = (colours[i] & 0xFFFFFF) == 0;
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
        ReleaseDC(nullptr, screen);
        return pixels;
    }

    // Dark runs along a row.
    static int BarsOnRow(const Pixels& pixels, int y)
    {
        int bars = 0;
        for (int x = 0; x < pixels.width; ++x)
            bars += pixels.Dark(x, y) && (x == 0 || !pixels.Dark(x - 1, y));
        return bars;
    }
};

TEST_F(SystemReading, HeaderBoundsTheFrameOnAScreenOf96DotsPerInch)
{
    HENHMETAFILE picture = Open("590123412345");
    ASSERT_TRUE(picture);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(picture, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.nBytes, fs::file_size(folder.Path() / "code.emf"));
    EXPECT_EQ(header.rclBounds.left, 0);
    EXPECT_EQ(header.rclBounds.top, 0);
    EXPECT_EQ(header.rclBounds.right, 209);
    EXPECT_EQ(header.rclBounds.bottom, 99);
    EXPECT_EQ(header.rclFrame.right, 5556);
    EXPECT_EQ(header.rclFrame.bottom, 2646);
    DeleteEnhMetaFile(picture);
}

TEST_F(SystemReading, Ean13PlaysBackItsBarsAndDigits)
{
    HENHMETAFILE picture = Open("5901234123450");
    ASSERT_TRUE(picture);
    EXPECT_EQ(Texts(picture), (std::vector<std::u16string>{u"5", u"901234", u"123457"}));
    Pixels pixels = Play(picture, 210, 100);
    DeleteEnhMetaFile(picture);
    // Three guards of two bars and twelve digits of two.
    EXPECT_EQ(BarsOnRow(pixels, 40), 30);
    // The start guard's first bar is 100 high; the first bar of the left half (the 9 in set
    // A, module 15) stops where the digits begin.
    EXPECT_FALSE(pixels.Dark(9, 50));
    EXPECT_TRUE(pixels.Dark(10, 0) && pixels.Dark(10, 99));
    EXPECT_TRUE(pixels.Dark(22, 79));
    EXPECT_FALSE(pixels.Dark(22, 80));
}

TEST_F(SystemReading, Ean8PlaysBackItsBarsAndOneLineOfDigits)
{
    HENHMETAFILE picture = Open("96385074");
    ASSERT_TRUE(picture);
    EXPECT_EQ(Texts(picture), std::vector<std::u16string>{u"96385074"});
    Pixels pixels = Play(picture, 145, 100);
    DeleteEnhMetaFile(picture);
    EXPECT_EQ(BarsOnRow(pixels, 40), 22);
    // Every bar, the guards too, is 88 high: the first one is module 3.
    EXPECT_TRUE(pixels.Dark(6, 87));
    EXPECT_FALSE(pixels.Dark(6, 88));
}

TEST_F(SystemReading, CodeBytesAreCharactersOfTheSystemCodePage)
{
    const char code[] = "\xAA\xE3" "0123456789";
    wchar_t expected[2] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, code, 2, expected, 2), 2);
    HENHMETAFILE picture = Open(code);
    ASSERT_TRUE(picture);
    std::vector<std::u16string> texts = Texts(picture);
    DeleteEnhMetaFile(picture);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::u16string(1, static_cast<char16_t>(expected[0])));
    EXPECT_EQ(texts[1].substr(0, 1), std::u16string(1, static_cast<char16_t>(expected[1])));
}

// What the library's file shows the system that loads it.
class LibraryImage : public Library {
protected:
    const IMAGE_DATA_DIRECTORY& Directory(int entry) const
    {
        const auto* base = reinterpret_cast<const BYTE*>(library);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
        return nt->OptionalHeader.DataDirectory[entry];
    }
    template <typename T>
    const T* At(DWORD address) const
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(library) + address);
    }
};

TEST_F(LibraryImage, ExportsDrawEan13ByItsPlainNameAndNothingElse)
{
    const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    std::vector<std::string> names;
    const DWORD* nameAddresses = At<DWORD>(exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(At<char>(nameAddresses[i]));
    EXPECT_EQ(names, std::vector<std::string>{"DrawEan13"});
    EXPECT_EQ(exports->NumberOfFunctions, 1u) << "nothing is exported by number alone";
}

TEST_F(LibraryImage, ImportsOnlyLibrariesOfTheSystem)
{
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    fs::path systemFolder(std::wstring(system, length));
    const auto* imports = At<IMAGE_IMPORT_DESCRIPTOR>(Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    int count = 0;
    for (; imports->Name != 0; ++imports, ++count) {
        std::string name = At<char>(imports->Name);
        EXPECT_TRUE(fs::exists(systemFolder / name)) << name << " would have to be shipped beside the library";
    }
    EXPECT_GT(count, 0);
}

} // namespace
