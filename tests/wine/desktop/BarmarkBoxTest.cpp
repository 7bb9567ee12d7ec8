// Barmark.dll's rejection of a code as a person at the till sees it.

#include "ShownBox.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using DrawEan13Function = int(__cdecl*)(const char* code, const char* fileName);

// The same code path is tried with an empty code, 7 digits and 10 digits, and each must give
// result 0, one box and no file.
TEST(BarmarkBox, ACodeOfNoLengthItDrawsIsRefusedInABoxAndNothingIsWritten)
{
    HMODULE library = LoadLibraryW(L"Barmark.dll");
    ASSERT_TRUE(library);
    // The cast goes through void* because compilers may warn about casting directly between unlike
    // function types.
    auto draw = reinterpret_cast<DrawEan13Function>(reinterpret_cast<void*>(GetProcAddress(library, "DrawEan13")));
    ASSERT_TRUE(draw);
    TempFolder folder;
    for (const char* code : {"", "1234567", "1234567890"}) {
        // The watcher must run before draw is called, since a message box holds up its caller
        // until someone closes it.
        std::future<ShownBox> box = PressOkWhenShown(L"Barmark");
        testing::internal::CaptureStderr();
        EXPECT_EQ(draw(code, (folder / "code.emf").string().c_str()), 0) << code;
        // Ends this pass's capture so that the next pass can begin one; the text is dropped
        // unchecked.
        testing::internal::GetCapturedStderr();
        ShownBox seen = box.get();
        ASSERT_TRUE(seen.found) << code;
        EXPECT_EQ(seen.text, L"Invalid code format.");
        EXPECT_EQ(seen.icon, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION)));
        EXPECT_TRUE(seen.onlyOk);
        EXPECT_FALSE(std::filesystem::exists(folder / "code.emf"));
    }
    FreeLibrary(library);
}

} // namespace
