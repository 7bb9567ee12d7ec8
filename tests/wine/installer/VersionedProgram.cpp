// A program that does nothing and carries a file version: copies of it under the names of
// the installer's programs let its rules on versions be tried at any version.
int main()
{
    return 0;
}
