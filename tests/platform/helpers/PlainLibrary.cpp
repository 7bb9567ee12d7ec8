// A library without the registration entry point.
extern "C" int PlainLibraryFunction()
{
    return 1;
}
