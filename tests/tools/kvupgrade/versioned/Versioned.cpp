// A library that carries nothing but the version it is built with.
int versionedLibrary()
{
    return 0;
}
