// The main of the Win32 window tests: the thread is the windows' single-threaded apartment, as
// the updater's is (the skin's decoder and the folder dialog are COM objects).

#include <gtest/gtest.h>

#include <objbase.h>

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing::InitGoogleTest(&argc, argv);
    int failed = RUN_ALL_TESTS();
    CoUninitialize();
    return failed;
}
